/*
 * Maps an X key symbol to a key code through one table of symbol ranges, which `keyCodeOf` scans
 * from the top. A symbol's distance from the start of its range is added to the range's code, so
 * one row can serve a whole run of keys.
 */
#include "platform/x11/KeyCodes.h"

#include <X11/keysym.h>

namespace velt::platform {
namespace {

/// Key symbols that follow each other, and the code of the first.
struct KeyRange {
    unsigned long first;
    unsigned long last;
    // Belongs to `first`. The symbols after it take the codes after this one, so a row may span
    // several symbols only where both run in step.
    std::uint32_t code;
};

// No two rows overlap, so their order has no effect on the result.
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
    {XK_Pause, XK_Pause, 0x13},
    {XK_Caps_Lock, XK_Caps_Lock, 0x14},
    {XK_Super_L, XK_Super_L, 0x5B},
    {XK_Super_R, XK_Super_R, 0x5C},
    {XK_Menu, XK_Menu, 0x5D},
    {XK_Num_Lock, XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, XK_Scroll_Lock, 0x91},
    // The punctuation keys of a US layout, each under both of its symbols.
    {XK_semicolon, XK_semicolon, 0xBA},
    {XK_colon, XK_colon, 0xBA},
    {XK_equal, XK_equal, 0xBB},
    {XK_plus, XK_plus, 0xBB},
    {XK_comma, XK_comma, 0xBC},
    {XK_less, XK_less, 0xBC},
    {XK_minus, XK_minus, 0xBD},
    {XK_underscore, XK_underscore, 0xBD},
    {XK_period, XK_period, 0xBE},
    {XK_greater, XK_greater, 0xBE},
    {XK_slash, XK_slash, 0xBF},
    {XK_question, XK_question, 0xBF},
    {XK_grave, XK_grave, 0xC0},
    {XK_asciitilde, XK_asciitilde, 0xC0},
    {XK_bracketleft, XK_bracketleft, 0xDB},
    {XK_braceleft, XK_braceleft, 0xDB},
    {XK_backslash, XK_backslash, 0xDC},
    {XK_bar, XK_bar, 0xDC},
    {XK_bracketright, XK_bracketright, 0xDD},
    {XK_braceright, XK_braceright, 0xDD},
    {XK_apostrophe, XK_apostrophe, 0xDE},
    {XK_quotedbl, XK_quotedbl, 0xDE},
};

} // namespace

std::optional<std::uint32_t> keyCodeOf(unsigned long keySymbol)
{
    // Both ends count. XK_End is two after XK_Page_Up, so it gives 0x21 + 2 = 0x23.
    for (const KeyRange& range : keyRanges) {
        if (keySymbol >= range.first && keySymbol <= range.last)
            return range.code + static_cast<std::uint32_t>(keySymbol - range.first);
    }
    // Such as the keypad's XK_KP_Home, after which `keyEvent` tries the key's second symbol.
    return std::nullopt;
}

} // namespace velt::platform
