#include "documents/Mutations.h"
#include "model/Opcodes.h"

#include <utility>

namespace velt::fuzz {
namespace {

struct Instruction {
    u8 opcode;
    /// That of a jump is the offset of its target in the code as it was read.
    std::array<u64, 2> operands;
    /// Where it stood in that code. An instruction that has been added stands where the next one did.
    u64 origin;
};

using Code = std::vector<Instruction>;

std::size_t digitsOf(VOperandKind kind)
{
    return kind >= OPERAND_ATTRIBUTE ? 4 : 2 * operandWidth(kind);
}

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

/// Where what stood at an offset stands now.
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

void moveMaps(Element& method, const Code& code)
{
    moveOffsets(method, {"startIndex", "endIndex", "offset"}, 0, code);
    for (Element* maps : method.all("switchMaps")) {
        for (const Instruction& each : code) {
            if (opcodeOperandKinds[each.opcode][0] == OPERAND_SWITCH_MAP && each.operands[0] < maps->children.size())
                moveOffsets(maps->children[each.operands[0]], {"default", "end", "jmp"}, each.origin + 1, code);
        }
    }
}

/// Changes the code of one method. It borrows from `donor`, the code of a method of the same document.
class Editor {
public:
    Editor(Code& code, Code donor, Choices& choices) : code_(code), donor_(std::move(donor)), choices_(choices) {}

    void edit()
    {
        const auto at = code_.begin() + static_cast<std::ptrdiff_t>(choices_.below(code_.size()));
        switch (choices_.below(7)) {
        case 0:
            return changeOpcode(*at);
        case 1:
        case 2:
            return changeOperands(*at);
        case 3:
            code_.erase(at, endOfRun(at, code_));
            return;
        case 4:
            return insert(at, {someInstruction()});
        case 5:
            return insert(at, someRun());
        default:
            return replaceProducer(*at);
        }
    }

private:
    Code::iterator endOfRun(Code::iterator first, Code& code)
    {
        return first + std::min(code.end() - first, choices_.oneOf<std::ptrdiff_t>({1, 1, 2, 3, 4, 6, 12}));
    }

    Code someRun()
    {
        const auto first = donor_.begin() + static_cast<std::ptrdiff_t>(choices_.below(donor_.size()));
        return {first, endOfRun(first, donor_)};
    }

    /// The typed arithmetic is most of the instruction set, and the least likely to be unsafe.
    u8 someOpcode()
    {
        if (choices_.oneIn(8))
            return static_cast<u8>(choices_.below(opcodeCount));
        if (choices_.oneIn(4))
            return choices_.oneOf({OP_DUP_64, OP_CAST_REF, OP_THROW, OP_LEAVE, OP_END_FINALLY, OP_RETURN_64, OP_POP});
        return static_cast<u8>(choices_.below(OP_INC_INT));
    }

    Instruction someInstruction()
    {
        Instruction made{someOpcode(), {}, 0};
        changeOperands(made);
        return made;
    }

    void changeOpcode(Instruction& changed)
    {
        u8 opcode = someOpcode();
        for (int tries = 0; tries < 16 && opcodeOperandKinds[opcode] != opcodeOperandKinds[changed.opcode]; ++tries)
            opcode = someOpcode();
        changed.opcode = opcode;
    }

    void changeOperands(Instruction& changed)
    {
        Code peers = donor_;
        std::erase_if(peers, [&](const Instruction& peer) {
            return opcodeOperandKinds[peer.opcode] != opcodeOperandKinds[changed.opcode];
        });
        if (jumps(changed.opcode))
            changed.operands[0] = choices_.among(code_).origin;
        else if (!peers.empty() && choices_.oneIn(2))
            changed.operands = choices_.among(peers).operands;
        else
            changed.operands = {choices_.oneIn(3) ? choices_.number() : choices_.below(0x18), choices_.below(8)};
    }

    /// Puts a value of another kind or class where the code expects its own.
    void replaceProducer(Instruction& changed)
    {
        changed.opcode = choices_.oneOf({OP_PUSH_NULL, OP_PUSH_SELF, OP_PUSH_STRING, OP_PUSH_METHOD, OP_PUSH_U32,
                                         OP_PUSH_U64, OP_LOAD_LOCAL_REF, OP_LOAD_LOCAL_REF, OP_LOAD_STATIC_REF});
        changed.operands[0] = choices_.below(4) * (changed.opcode == OP_LOAD_LOCAL_REF ? 8 : 1);
    }

    void insert(Code::iterator at, Code added)
    {
        for (Instruction& each : added) {
            each.origin = at->origin;
            if (jumps(each.opcode))
                changeOperands(each);
        }
        code_.insert(at, added.begin(), added.end());
    }

    Code& code_;
    Code donor_;
    Choices& choices_;
};

} // namespace

void mutateCode(Element& document, Choices& choices)
{
    const auto textOf = [](Element& method) -> std::string& { return method.all("bytecode")[0]->text; };
    std::vector<Element*> methods = document.all("method");
    std::erase_if(methods, [&](Element* method) { return method->all("bytecode").empty() || textOf(*method).empty(); });
    if (methods.empty())
        return;

    Element& method = *choices.among(methods);
    Element& donor = choices.oneIn(3) ? *choices.among(methods) : method;
    Code code = decode(textOf(method));
    Editor(code, decode(textOf(donor)), choices).edit();
    textOf(method) = encode(code);
    moveMaps(method, code);
}

} // namespace velt::fuzz
