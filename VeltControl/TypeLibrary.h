// The control's identity: its own interface, and the type library that describes it to scripts and to the registry.
#pragma once

#include "com/ControlInterfaces.h"

namespace velt {

struct IVeltCtl : Interface<IVeltCtl, IDispatch> {
    static constexpr Guid iid{0xC3A95E12'6B0D'4F77, 0xA1E4'08D93B7C65F1};

    /// The location of the applet's code file, relative to the page.
    virtual HResult get_VELT(BStr& value) = 0;
    virtual HResult put_VELT(const BStr& value) = 0;
};

inline constexpr Guid veltControlAppId{0x5D82F7B4'91C6'4E0A, 0x8F35'D6214AE09B7C};

inline constexpr PropertyDescription veltProperty{.name = u"VELT", .id = 1, .help = u"property CODE"};

inline constexpr TypeLibraryDescription veltControlLib{
    .name = u"VeltControlLib",
    .id = {0x2F6B0C88'D4E1'4393, 0xB27A'9C50E1F3846D},
    .help = u"VeltControl 1.0 Type Library",
    .version = u"1.0",
    .coclass = {.name = u"VeltCtl",
                .id = {0x94E7D1A0'3C5F'4B28, 0x86D9'71FA2C0B5E43},
                .help = u"VeltCtl Class",
                .defaultInterface = {.name = u"IVeltCtl",
                                     .id = IVeltCtl::iid,
                                     .help = u"IVeltCtl Interface",
                                     .isDual = true,
                                     .properties = {&veltProperty, 1}},
                .defaultSource = {.name = u"_IVeltCtlEvents",
                                  .id = {0x61B4A9D7'E820'4C5E, 0x9A06'3F8D7B12C4E9},
                                  .help = u"_IVeltCtlEvents Interface",
                                  .isDual = false,
                                  .properties = {}}}};

} // namespace velt
