// The classes that some native library must provide, or the runtime does not start.
#pragma once

namespace velt {

inline constexpr const char16_t* appletClassName = u"Library.VGX.Applet";
inline constexpr const char16_t* componentClassName = u"Library.VGX.Component";
inline constexpr const char16_t* graphicsClassName = u"Library.VGX.Graphics";

} // namespace velt
