// The static constants of the class `OpenGL`.
#pragma once

#include "velt/VLibInterface.h"

namespace velt {

void declareConstants(VClass* openGL);
/// Once the static attributes have their memory.
void setConstants();

} // namespace velt
