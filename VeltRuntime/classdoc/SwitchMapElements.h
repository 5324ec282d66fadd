// The element "switchMaps" of a method. Bytecode names a map by its position there.
#pragma once

#include "classdoc/XMLNode.h"
#include "model/VSwitchMap.h"

namespace velt {

using VSwitchMaps = std::vector<std::unique_ptr<VSwitchMapBase>>;

/// Adds nothing to the method's element when there are no maps.
void writeSwitchMaps(const VSwitchMaps& maps, XMLElementComplex& methodElement);
bool readSwitchMaps(const XMLElementComplex& methodElement, VSwitchMaps& maps);

} // namespace velt
