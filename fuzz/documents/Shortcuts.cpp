#include "documents/Shortcuts.h"

#include "documents/Code.h"

#include <set>

namespace velt::fuzz {
namespace {

bool jumpsAlways(u8 opcode)
{
    return opcode == OP_JUMP || opcode == OP_LEAVE;
}

/// The code of one method, with the switch maps whose jumps count from the end of each switch.
class Method {
public:
    explicit Method(Element& method) : method_(method), code_(decode(codeOf(method)))
    {
        for (std::size_t i = 0; i < code_.size(); ++i)
            positions_[code_[i].origin] = i;
        const std::vector<Element*> maps = method.all("switchMaps");
        maps_ = maps.empty() ? nullptr : maps[0];
    }

    /// Gives whether anything changed. The switch maps are changed in place, and the code once all is done.
    bool shorten()
    {
        bool isChanged = false;
        for (Instruction& each : code_) {
            if (jumps(each.opcode)) {
                const u64 target = finalTarget(each.operands[0]);
                isChanged |= target != each.operands[0];
                each.operands[0] = target;
            } else if (isSwitch(each.opcode)) {
                isChanged |= shortenSwitch(each);
            }
        }
        const std::set<u64> targets = allTargets();
        for (std::size_t i = 0; i + 1 < code_.size(); ++i)
            isChanged |= invertOverJump(code_[i], code_[i + 1], targets);
        codeOf(method_) = encode(code_);
        return isChanged;
    }

private:
    /// Where a chain of plain jumps from the offset ends.
    u64 finalTarget(u64 offset) const
    {
        const u64 first = offset;
        for (int steps = 0; steps < 16; ++steps) {
            const auto found = positions_.find(offset);
            if (found == positions_.end() || !jumpsAlways(code_[found->second].opcode))
                return offset;
            offset = code_[found->second].operands[0];
        }
        // A chain as long as that goes round in a circle.
        return first;
    }

    Element* mapOf(const Instruction& choice) const
    {
        return maps_ && choice.operands[0] < maps_->children.size() ? &maps_->children[choice.operands[0]] : nullptr;
    }

    /// A switch jumps only forward.
    bool shortenSwitch(const Instruction& choice)
    {
        Element* map = mapOf(choice);
        const u64 end = choice.origin + lengthOf(choice.opcode);
        bool isChanged = false;
        for (Element* element : map ? map->all() : std::vector<Element*>{}) {
            for (const char* name : {"default", "end", "jmp"}) {
                const auto found = element->attributes.find(name);
                if (found == element->attributes.end())
                    continue;
                const u64 target = finalTarget(end + fromHex(found->second));
                if (target >= end && target != end + fromHex(found->second)) {
                    found->second = toHex(target - end);
                    isChanged = true;
                }
            }
        }
        return isChanged;
    }

    /// `if not c goto A; goto B` is `if c goto B; goto A`, unless something else leads to the second jump.
    static bool invertOverJump(Instruction& test, Instruction& jump, const std::set<u64>& targets)
    {
        if ((test.opcode != OP_JUMP_IF_FALSE && test.opcode != OP_JUMP_IF_TRUE) || jump.opcode != OP_JUMP ||
            targets.contains(jump.origin))
            return false;
        test.opcode = test.opcode == OP_JUMP_IF_FALSE ? OP_JUMP_IF_TRUE : OP_JUMP_IF_FALSE;
        std::swap(test.operands[0], jump.operands[0]);
        return true;
    }

    /// The places to which control comes other than from the instruction before: those of the jumps and switches, and
    /// the first of every handler block.
    std::set<u64> allTargets() const
    {
        std::set<u64> targets;
        for (const Instruction& each : code_) {
            if (jumps(each.opcode))
                targets.insert(each.operands[0]);
            Element* map = isSwitch(each.opcode) ? mapOf(each) : nullptr;
            for (Element* element : map ? map->all() : std::vector<Element*>{}) {
                for (const char* name : {"default", "end", "jmp"}) {
                    if (const auto found = element->attributes.find(name); found != element->attributes.end())
                        targets.insert(each.origin + lengthOf(each.opcode) + fromHex(found->second));
                }
            }
        }
        for (const Element* block : method_.all()) {
            if (block->attributes.contains("startIndex"))
                targets.insert(rangeOf(*block).first);
        }
        return targets;
    }

    Element& method_;
    Code code_;
    std::map<u64, std::size_t> positions_;
    Element* maps_;
};

} // namespace

std::string withShortcuts(const std::string& text)
{
    Element bundle = readBundle(text);
    bool isChanged = false;
    for (Element* method : methodsWithCode(bundle))
        isChanged |= Method(*method).shorten();
    return isChanged ? writeBundle(bundle) : text;
}

} // namespace velt::fuzz
