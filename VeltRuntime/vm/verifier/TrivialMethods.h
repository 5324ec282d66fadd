// Methods whose body only reads or writes an attribute of the current object, gives a constant, or does nothing:
// getters, setters and empty methods. A direct call of one is translated into the access itself, which costs no frame.
#pragma once

#include "vm/interpreter/Instruction.h"

#include <map>
#include <optional>
#include <unordered_map>

namespace velt {

/// What a direct call of a trivial method comes down to.
struct TrivialBody {
    enum class Kind : u8 { Nothing, Get, Set, Constant };

    Kind kind;
    /// The access, with the receiver in register b, and in a the result or the argument. Null for `Nothing`.
    Handler handler = nullptr;
    /// That of the access in the method: the offset of the attribute, or the constant.
    u64 wide = 0;
};

class VClass;
class VMethodAbstract;

/// What the verifier has found out about the methods whose direct calls it has translated.
struct TrivialMethods {
    /// A method's translation is looked at once; until that is done, it counts as not trivial.
    std::unordered_map<const VMethodAbstract*, std::optional<TrivialBody>> bodies;
    /// How many of those translations are under way, each inside the last. A chain of calls is looked through no
    /// deeper than `deepest`, so that the verifier's own stack stays small.
    u32 depth = 0;
    static constexpr u32 deepest = 3;

    /// Set where no class will be added to those loaded, so that a method that no loaded class overrides never will
    /// be overridden.
    bool knowsAllClasses = false;
    /// For a class and a slot of its v-table, whether no class below it puts another method there.
    std::map<std::pair<const VClass*, u32>, bool> isSlotFinal;
};

} // namespace velt
