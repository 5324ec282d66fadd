#include "documents/Code.h"

#include <algorithm>
#include <utility>

namespace velt::fuzz {
namespace {

std::size_t digitsOf(VOperandKind kind)
{
    return kind >= OPERAND_ATTRIBUTE ? 4 : 2 * operandWidth(kind);
}

/// Where the last of the instructions that stand where an offset was stands now. Code added in front of the last
/// instruction of a block thus falls inside the block, as code added in front of its first does.
u64 movedLastOffset(const Code& code, u64 origin)
{
    u64 offset = 0;
    u64 last = 0;
    bool isFound = false;
    for (const Instruction& each : code) {
        if (each.origin == origin)
            std::tie(last, isFound) = std::pair(offset, true);
        offset += lengthOf(each.opcode);
    }
    return isFound ? last : movedOffset(code, origin);
}

/// Adjusts the offsets that the attributes of these names hold below `parent`, and that count from `base`.
void moveOffsets(Element& parent, std::initializer_list<const char*> names, u64 base, const Code& code)
{
    for (Element* element : parent.all()) {
        for (const char* name : names) {
            if (const auto found = element->attributes.find(name); found != element->attributes.end())
                found->second = toHex(movedOffset(code, base + fromHex(found->second)) - movedOffset(code, base));
        }
    }
}

void moveLastOffsets(Element& method, const Code& code)
{
    for (Element* element : method.all()) {
        if (const auto found = element->attributes.find("endIndex"); found != element->attributes.end())
            found->second = toHex(movedLastOffset(code, fromHex(found->second)));
    }
}

} // namespace

u64 lengthOf(u8 opcode)
{
    return 1 + operandWidth(opcodeOperandKinds[opcode][0]) + operandWidth(opcodeOperandKinds[opcode][1]);
}

bool jumpsByDistance(u8 opcode)
{
    return opcode == OP_JUMP || opcode == OP_JUMP_IF_FALSE || opcode == OP_JUMP_IF_TRUE;
}

bool jumps(u8 opcode)
{
    return jumpsByDistance(opcode) || opcode == OP_LEAVE;
}

bool isSwitch(u8 opcode)
{
    return opcodeOperandKinds[opcode][0] == OPERAND_SWITCH_MAP;
}

bool callsByOperand(u8 opcode)
{
    return opcodeOperandKinds[opcode][0] == OPERAND_METHOD;
}

Code decode(const std::string& text)
{
    Code code;
    std::size_t position = 0;
    const auto take = [&](std::size_t digits) {
        return fromHex(text.substr(std::min(std::exchange(position, position + digits), text.size()), digits));
    };
    for (u64 offset = 0; position < text.size();) {
        Instruction next{static_cast<u8>(take(2) % opcodeCount), {}, offset};
        for (std::size_t i = 0; i < next.operands.size(); ++i)
            next.operands[i] = take(digitsOf(opcodeOperandKinds[next.opcode][i]));
        offset += lengthOf(next.opcode);
        if (jumpsByDistance(next.opcode))
            next.operands[0] = static_cast<u32>(next.operands[0] + offset);
        code.push_back(next);
    }
    return code;
}

u64 movedOffset(const Code& code, u64 origin)
{
    u64 offset = 0;
    for (auto each = code.begin(); each != code.end() && each->origin < origin; ++each)
        offset += lengthOf(each->opcode);
    return offset;
}

std::string encode(const Code& code)
{
    std::string text;
    u64 end = 0;
    for (Instruction each : code) {
        end += lengthOf(each.opcode);
        if (jumps(each.opcode))
            each.operands[0] = movedOffset(code, each.operands[0]) - (jumpsByDistance(each.opcode) ? end : 0);
        text += toHex(each.opcode, 2);
        for (std::size_t i = 0; i < each.operands.size(); ++i)
            text += toHex(each.operands[i], 16).substr(16 - digitsOf(opcodeOperandKinds[each.opcode][i]));
    }
    return text;
}

/// A switch's jumps count from the end of the switch.
void moveMaps(Element& method, const Code& code)
{
    moveLastOffsets(method, code);
    moveOffsets(method, {"startIndex", "offset"}, 0, code);
    for (Element* maps : method.all("switchMaps")) {
        for (const Instruction& each : code) {
            if (isSwitch(each.opcode) && each.operands[0] < maps->children.size())
                moveOffsets(maps->children[each.operands[0]], {"default", "end", "jmp"},
                            each.origin + lengthOf(each.opcode), code);
        }
    }
}

std::string& codeOf(Element& method)
{
    return method.all("bytecode")[0]->text;
}

std::vector<Element*> methodsWithCode(Element& document)
{
    std::vector<Element*> methods = document.all("method");
    std::erase_if(methods, [](Element* method) { return method->all("bytecode").empty() || codeOf(*method).empty(); });
    return methods;
}

BlockRange rangeOf(const Element& block)
{
    const auto offset = [&](const char* name) {
        const auto found = block.attributes.find(name);
        return found == block.attributes.end() ? 0 : fromHex(found->second);
    };
    return {offset("startIndex"), offset("endIndex")};
}

void setRange(Element& block, BlockRange range)
{
    block.attributes["startIndex"] = toHex(range.first);
    block.attributes["endIndex"] = toHex(range.last);
}

} // namespace velt::fuzz
