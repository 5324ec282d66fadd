#include "platform/x11/KeyCodes.h"

#include <X11/keysym.h>

namespace velt::platform {
namespace {

/// Key symbols that follow each other, and the code of the first.
struct KeyRange {
    unsigned long first;
    unsigned long last;
    std::uint32_t code;
};

constexpr KeyRange keyRanges[] = {
    {XK_a, XK_z, 'A'},
    {XK_A, XK_Z, 'A'},
    {XK_0, XK_9, '0'},
    {XK_space, XK_space, ' '},
    {XK_BackSpace, XK_Tab, 0x08},
    {XK_Return, XK_Return, 0x0D},
    {XK_KP_Enter, XK_KP_Enter, 0x0D},
    {XK_Shift_L, XK_Shift_L, 0x10},
    {XK_Shift_R, XK_Shift_R, 0x10},
    {XK_Control_L, XK_Control_L, 0x11},
    {XK_Control_R, XK_Control_R, 0x11},
    {XK_Escape, XK_Escape, 0x1B},
    {XK_Page_Up, XK_End, 0x21},
    {XK_Home, XK_Down, 0x24}, // Home, left, up, right, down.
    {XK_Insert, XK_Insert, 0x2D},
    {XK_Delete, XK_Delete, 0x2E},
    {XK_KP_0, XK_KP_9, 0x60},
    {XK_KP_Multiply, XK_KP_Divide, 0x6A},
    {XK_F1, XK_F24, 0x70},
};

} // namespace

std::optional<std::uint32_t> keyCodeOf(unsigned long keySymbol)
{
    for (const KeyRange& range : keyRanges) {
        if (keySymbol >= range.first && keySymbol <= range.last)
            return range.code + static_cast<std::uint32_t>(keySymbol - range.first);
    }
    return std::nullopt;
}

} // namespace velt::platform
