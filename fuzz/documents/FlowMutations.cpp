// Changes of where control goes: jumps of other kinds, and ways out of finally blocks. A compiler leaves a finally
// block only by a plain jump or a return, so these are the ways that only a document can take.
#include "documents/Code.h"
#include "documents/Mutations.h"

#include <functional>

namespace velt::fuzz {
namespace {

u64 hexAttribute(const Element& element, const char* name)
{
    const auto found = element.attributes.find(name);
    return found == element.attributes.end() ? 0 : fromHex(found->second);
}

/// Changes the control flow of one method.
class FlowEditor {
public:
    FlowEditor(Element& method, Code& code, bool hasStrings, Choices& choices)
        : method_(method), code_(code), hasStrings_(hasStrings), choices_(choices)
    {
    }

    void edit()
    {
        if (choices_.oneIn(2))
            return leaveFinallyBlock();
        const std::vector<std::size_t> jumpsInCode =
            positions([](const Instruction& each) { return jumps(each.opcode); });
        if (!jumpsInCode.empty())
            changeJumpKind(choices_.among(jumpsInCode));
    }

    /// The locals where a finally block is left are not those at its end: one of them is given another value there.
    void storeBefore(std::size_t position)
    {
        const u64 references = hexAttribute(method_, "frameRefs");
        if (references == 0)
            return;
        const Instruction value = hasStrings_ && choices_.oneIn(2)
                                      ? Instruction{OP_PUSH_STRING, {0, 0}, 0}
                                      : Instruction{OP_LOAD_LOCAL_REF, {8 * choices_.below(references), 0}, 0};
        insertBefore(position, {value, {OP_STORE_LOCAL_REF, {8 * choices_.below(references), 0}, 0}, {OP_POP, {}, 0}});
    }

    /// Before one of the jumps that leave the finally block that ends there.
    void storeBeforeLeaving(u64 end)
    {
        for (const Element* block : method_.all("finallyBlock")) {
            const BlockRange range = rangeOf(*block);
            if (range.last != end)
                continue;
            const std::vector<std::size_t> ways = positions([&](const Instruction& each) {
                return range.holds(each.origin) && jumps(each.opcode) && !range.holds(each.operands[0]);
            });
            if (!ways.empty())
                storeBefore(choices_.among(ways));
        }
    }

private:
    template <class Wanted>
    std::vector<std::size_t> positions(Wanted isWanted) const
    {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < code_.size(); ++i) {
            if (isWanted(code_[i]))
                found.push_back(i);
        }
        return found;
    }

    /// A condition that the verifier can't work out: whether a reference in the frame is null, or the low byte of a
    /// number in it, such as the code itself stores there.
    Code someCondition() const
    {
        const u64 references = hexAttribute(method_, "frameRefs");
        std::vector<u64> numbers;
        for (const Instruction& each : code_) {
            if (each.opcode == OP_STORE_LOCAL_8 || each.opcode == OP_STORE_LOCAL_16 ||
                each.opcode == OP_STORE_LOCAL_32 || each.opcode == OP_STORE_LOCAL_64)
                numbers.push_back(each.operands[0]);
        }
        if (references > 0 && (numbers.empty() || choices_.oneIn(2)))
            return {{OP_LOAD_LOCAL_REF, {8 * choices_.below(references), 0}, 0},
                    {choices_.oneOf({OP_IS_NULL, OP_IS_NOT_NULL}), {}, 0}};
        if (!numbers.empty())
            return {{OP_LOAD_LOCAL_8, {choices_.among(numbers), 0}, 0}};
        return {{OP_PUSH_U8, {choices_.below(2), 0}, 0}};
    }

    void insertBefore(std::size_t position, Code added)
    {
        for (Instruction& each : added)
            each.origin = code_[position].origin;
        code_.insert(code_.begin() + static_cast<std::ptrdiff_t>(position), added.begin(), added.end());
    }

    /// A plain jump becomes a conditional one on a condition that is worked out before it, or a leave; a conditional
    /// jump tests the other way, or becomes a plain one.
    void changeJumpKind(std::size_t position)
    {
        Instruction& jump = code_[position];
        if (jump.opcode == OP_JUMP || jump.opcode == OP_LEAVE) {
            if (choices_.oneIn(4)) {
                jump.opcode = jump.opcode == OP_JUMP ? OP_LEAVE : OP_JUMP;
                return;
            }
            jump.opcode = choices_.oneOf({OP_JUMP_IF_FALSE, OP_JUMP_IF_TRUE});
            return insertBefore(position, someCondition());
        }
        if (choices_.oneIn(2)) {
            jump.opcode = jump.opcode == OP_JUMP_IF_FALSE ? OP_JUMP_IF_TRUE : OP_JUMP_IF_FALSE;
            return;
        }
        jump.opcode = OP_JUMP;
        insertBefore(position, {{OP_POP, {}, 0}});
    }

    /// Leads a jump or a switch inside a finally block to an instruction outside it, or adds such a jump.
    void leaveFinallyBlock()
    {
        const std::vector<Element*> blocks = method_.all("finallyBlock");
        if (blocks.empty())
            return;
        const BlockRange block = rangeOf(*choices_.among(blocks));
        const auto isInside = [&](const Instruction& each) { return block.holds(each.origin); };
        const std::vector<std::size_t> inside = positions(isInside);
        const std::vector<std::size_t> after =
            positions([&](const Instruction& each) { return each.origin > block.last; });
        if (inside.empty() || after.empty())
            return;
        // The instruction that follows the block is where a jump out of it most often leads.
        const u64 target = code_[choices_.oneIn(2) ? after.front() : choices_.among(after)].origin;

        const std::vector<std::size_t> ways = positions(
            [&](const Instruction& each) { return isInside(each) && (jumps(each.opcode) || isSwitch(each.opcode)); });
        if (ways.empty() || choices_.oneIn(4))
            return addJump(choices_.among(inside), target);
        const std::size_t way = choices_.among(ways);
        if (isSwitch(code_[way].opcode))
            return leadSwitch(code_[way], target);
        code_[way].operands[0] = target;
        if (choices_.oneIn(2))
            return changeJumpKind(way);
        if (choices_.oneIn(2))
            storeBefore(way);
    }

    void addJump(std::size_t position, u64 target)
    {
        Code added{{OP_JUMP, {target, 0}, 0}};
        if (!choices_.oneIn(3)) {
            added = someCondition();
            added.push_back({choices_.oneOf({OP_JUMP_IF_FALSE, OP_JUMP_IF_TRUE}), {target, 0}, 0});
        }
        insertBefore(position, std::move(added));
    }

    /// A switch jumps only forward, by a distance from its end.
    void leadSwitch(const Instruction& choice, u64 target)
    {
        const std::vector<Element*> maps = method_.all("switchMaps");
        const u64 end = choice.origin + lengthOf(choice.opcode);
        if (maps.empty() || choice.operands[0] >= maps[0]->children.size() || target < end)
            return;
        Element& map = maps[0]->children[choice.operands[0]];
        std::vector<std::string*> jumpsOfMap{&map.attributes["end"]};
        if (map.attributes.contains("default"))
            jumpsOfMap.push_back(&map.attributes["default"]);
        for (Element& each : map.children)
            jumpsOfMap.push_back(&each.attributes["jmp"]);
        *choices_.among(jumpsOfMap) = toHex(target - end);
    }

    Element& method_;
    Code& code_;
    /// Whether the document's string pool has a first string.
    bool hasStrings_;
    Choices& choices_;
};

template <class Edit>
void editFlow(Element& document, Element& method, Choices& choices, Edit edit)
{
    Code code = decode(codeOf(method));
    const std::vector<Element*> pools = document.all("stringPool");
    FlowEditor editor(method, code, !pools.empty() && !pools[0]->children.empty(), choices);
    std::invoke(edit, editor);
    codeOf(method) = encode(code);
    moveMaps(method, code);
}

} // namespace

void mutateFlow(Element& document, Choices& choices)
{
    const std::vector<Element*> methods = methodsWithCode(document);
    if (!methods.empty())
        editFlow(document, *choices.among(methods), choices, &FlowEditor::edit);
}

void giveLocalBeforeLeaving(Element& document, Element& method, u64 end, Choices& choices)
{
    editFlow(document, method, choices, [end](FlowEditor& editor) { editor.storeBeforeLeaving(end); });
}

} // namespace velt::fuzz
