#include "documents/Code.h"
#include "documents/Mutations.h"

#include <utility>

namespace velt::fuzz {
namespace {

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
    const std::vector<Element*> methods = methodsWithCode(document);
    if (methods.empty())
        return;

    Element& method = *choices.among(methods);
    Element& donor = choices.oneIn(3) ? *choices.among(methods) : method;
    Code code = decode(codeOf(method));
    Editor(code, decode(codeOf(donor)), choices).edit();
    codeOf(method) = encode(code);
    moveMaps(method, code);
}

} // namespace velt::fuzz
