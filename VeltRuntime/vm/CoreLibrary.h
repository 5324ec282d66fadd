// What start-up must ask of the core library above it, in this order. `corelib` defines all three.
#pragma once

namespace velt {

/// Creates the descriptors of `Velt.Lang`. The class table holds only `void`, so each gets its id of `coreClasses`.
void registerCoreClasses();
/// Declares their members, once the native libraries have declared their names.
void loadCoreImplementation();
/// Stores their static values, once the static memory exists. The objects among them are made with `new`.
void initCoreStaticAttributes();

} // namespace velt
