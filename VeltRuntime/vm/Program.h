// Makes the loaded classes ready to run: verifies every bytecode method, and translates it for the interpreter.
#pragma once

namespace velt {

/// Whether further classes may be loaded later, as a host of applets can do. They could override any virtual method.
enum class Extent { Open, Whole };

/// Prepares the methods that are not prepared yet. Their classes must be finished. A refusal is printed.
bool prepareProgram(Extent extent);
/// Goes with the deletion of the classes.
void releaseProgram();

/// Forgets the declared types of locals wherever the verifier comes to the same result without them, so that class
/// documents carry them only where they are needed.
void dropInferableLocalTypes();

} // namespace velt
