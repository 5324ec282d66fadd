// The members of `Object`, `Array` and the exception classes, whose native objects belong to the virtual machine.
#pragma once

namespace velt {

void loadObjectMembers();
void loadArrayMembers();
/// For `Exception` and its three subclasses.
void loadExceptionMembers();

} // namespace velt
