// The maps that turn a switch's control value into a jump, counted from the byte after the switch instruction.
#pragma once

#include "velt/Basics.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace velt {

class VSwitchMapBase {
public:
    virtual ~VSwitchMapBase() = default;

    /// Refuses a second default.
    bool setDefaultJump(u32 jump);
    std::optional<u32> defaultJump() const { return defaultJump_; }
    /// Where a value without a case goes.
    u32 fallbackJump() const { return defaultJump_.value_or(endJump); }

    u32 endJump = 0;

private:
    std::optional<u32> defaultJump_;
};

template <class Key>
class VSwitchMap final : public VSwitchMapBase {
public:
    u32 getJump(const Key& key) const
    {
        const auto found = cases.find(key);
        return found == cases.end() ? fallbackJump() : found->second;
    }

    std::unordered_map<Key, u32> cases;
};

/// A key is the control value's bits, zero-extended from the width of its type.
using VSwitchMapIntegral = VSwitchMap<u64>;
using VSwitchMapString = VSwitchMap<std::u16string>;

} // namespace velt
