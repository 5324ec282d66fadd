// What the library writes into the registry at registration, and takes out again at unregistration.
#pragma once

#include "com/Registry.h"

namespace velt {

/// The keys of the registration scripts and of the type library, for the library at `modulePath`.
Registry registrationKeys(const std::string& modulePath);

} // namespace velt
