#include "classdoc/BytecodeText.h"

#include "model/NumberParsing.h"
#include "model/Utilities.h"
#include "model/VClassRegistry.h"
#include "velt/Text.h"

namespace velt {
namespace {

constexpr u32 opcodeDigits = 2;

/// Whatever stands for a position in a table is a 16-bit index in a document.
constexpr u32 operandDigits(VOperandKind kind)
{
    return 2 * (kind >= OPERAND_ATTRIBUTE ? u32{sizeof(u16)} : operandWidth(kind));
}

template <class Member>
std::optional<u64> numberMember(const Member* member, Numbering<const Member*>& numbering)
{
    return member ? std::optional<u64>(numbering.indexOf(member)) : std::nullopt;
}

std::optional<u64> toDocumentOperand(VOperandKind kind, u64 value, const VMethodBytecode& method,
                                     DocumentNumbering& numbering)
{
    const auto position = static_cast<u32>(value);
    switch (kind) {
    case OPERAND_ATTRIBUTE:
        return numberMember(VClassRegistry::attributeAt(position), numbering.attributes);
    case OPERAND_METHOD:
        return numberMember(VClassRegistry::methodAt(position), numbering.methods);
    case OPERAND_CLASS_ID:
        return numbering.getClassRefIndex(position);
    case OPERAND_SWITCH_MAP:
        if (position >= method.switchMaps.size())
            return runtimeError(u"SPECIFIED SWITCH MAP POINTER NOT FOUND WITHIN THIS BYTECODE METHOD");
        return toDocumentIndex(position);
    default:
        return value;
    }
}

bool writeInstruction(const u8* instruction, const VMethodBytecode& method, DocumentNumbering& numbering,
                      std::u16string& text)
{
    const u8 opcode = *instruction++;
    text += hexText(opcode, opcodeDigits);
    for (const VOperandKind kind : opcodeOperandKinds[opcode]) {
        if (kind == OPERAND_NONE)
            break;
        u64 value = 0;
        std::memcpy(&value, instruction, operandWidth(kind));
        instruction += operandWidth(kind);
        const std::optional<u64> operand = toDocumentOperand(kind, value, method, numbering);
        if (!operand)
            return false;
        text += hexText(*operand, operandDigits(kind));
    }
    return true;
}

std::optional<u64> takeNumber(std::u16string_view& text, u32 digitCount)
{
    if (text.size() < digitCount)
        return runtimeError(u"INVALID BYTECODE STRING LENGTH");
    const std::u16string_view digits = text.substr(0, digitCount);
    if (!isHexString(digits))
        return runtimeError(u"INVALID BYTECODE CHARACTER ENCOUNTERED");
    text.remove_prefix(digitCount);
    return parseInteger<u64>(digits, 16).value;
}

std::optional<u64> fromDocumentOperand(VOperandKind kind, u64 value, const IndexMaps& indexes,
                                       const VMethodBytecode& method)
{
    const auto index = static_cast<u32>(value);
    switch (kind) {
    case OPERAND_ATTRIBUTE:
        if (const VAttribute* attribute = indexes.attributes.find(index))
            return attribute->index();
        return runtimeError(u"NULL ATTRIBUTE POINTER ENCOUNTERED");
    case OPERAND_METHOD:
        if (const VMethodAbstract* named = indexes.methods.find(index))
            return named->index();
        return runtimeError(u"NULL METHOD POINTER ENCOUNTERED");
    case OPERAND_CLASS_ID:
        if (const VBaseClass* descriptor = indexes.classes.find(index))
            return descriptor->classId();
        return runtimeError(u"NULL BASE CLASS POINTER ENCOUNTERED");
    case OPERAND_SWITCH_MAP:
        if (index < method.switchMaps.size())
            return index;
        return runtimeError(u"NULL SWITCH MAP POINTER ENCOUNTERED");
    default:
        return value;
    }
}

bool readInstruction(std::u16string_view& text, const IndexMaps& indexes, const VMethodBytecode& method,
                     CodeVector& code)
{
    const std::optional<u64> opcode = takeNumber(text, opcodeDigits);
    if (!opcode || *opcode >= opcodeCount)
        return false;
    code.push_back(static_cast<u8>(*opcode));
    for (const VOperandKind kind : opcodeOperandKinds[*opcode]) {
        if (kind == OPERAND_NONE)
            break;
        const std::optional<u64> written = takeNumber(text, operandDigits(kind));
        const std::optional<u64> value = written ? fromDocumentOperand(kind, *written, indexes, method) : std::nullopt;
        if (!value)
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING BYTECODE OPERANDS");
        for (u32 byte = 0; byte < operandWidth(kind); ++byte)
            code.push_back(static_cast<u8>(*value >> (8 * byte)));
    }
    return true;
}

} // namespace

std::optional<std::u16string> writeBytecodeText(const VMethodBytecode& method, DocumentNumbering& numbering)
{
    const CodeVector& code = method.code();
    std::u16string text;
    for (u32 offset = 0, next = 1; offset < code.size(); offset = next++)
        if (!skipOperands(code, code[offset], next) || !writeInstruction(&code[offset], method, numbering, text))
            return std::nullopt;
    return text;
}

std::optional<CodeVector> readBytecodeText(std::u16string_view text, const IndexMaps& indexes,
                                           const VMethodBytecode& method)
{
    CodeVector code;
    for (text = untilTerminator(text); !text.empty();)
        if (!readInstruction(text, indexes, method, code))
            return runtimeError(u"ERROR ENCOUNTERED WHILE DESERIALIZING BYTECODE INSTRUCTION");
    return code;
}

} // namespace velt
