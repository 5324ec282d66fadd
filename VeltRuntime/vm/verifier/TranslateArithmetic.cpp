// The operators and casts of the primitives, and the null tests.
#include "vm/verifier/Translator.h"

#include "vm/interpreter/Data.h"

namespace velt {

using namespace operators;

void Translator::binary(const BinaryOperation& operation)
{
    // Depth 0 is the right operand and depth 1 the left. The widths are checked here and not in
    // `emitBinary`, which `testNull` also uses for references.
    requireNumber(0, operation.operandWidth);
    requireNumber(1, operation.operandWidth);
    emitBinary(operation);
}

void Translator::emitBinary(const BinaryOperation& operation)
{
    const auto emitForm = [&](Operands operands, Register first, u64 second) {
        const auto form = static_cast<std::size_t>(operands);
        stack_->produce(2, ValueType::number(operation.resultWidth), {operation.compute[form], 0, first, second},
                        operation.branch[form]);
    };
    // For `x - 5` the instruction gets the register of x and the value 5. For `5 - x` it gets the
    // same pair, but in the form for a constant on the left; an operation without that form takes
    // the 5 from a register. Where both are constant, the right one is built in. The `value` of an
    // operand that isn't constant is its register.
    if (stack_->at(0).isConstant)
        emitForm(Operands::ConstantRight, stack_->registerOf(1), stack_->at(0).value);
    else if (stack_->at(1).isConstant && operation.compute[static_cast<std::size_t>(Operands::ConstantLeft)])
        emitForm(Operands::ConstantLeft, stack_->registerOf(0), stack_->at(1).value);
    else
        emitForm(Operands::TwoRegisters, stack_->registerOf(1), stack_->at(0).value);
}

u32 Translator::sizeOperand() const
{
    // Passes 1, 2, 4 and 8. Zero has no bit set, and 16 is wider than a register value. Callers
    // count the trailing zeros to get a table index from 0 to 3, so 4 bytes select entry 2.
    if (!std::has_single_bit(current().operand) || current().operand > sizeof(u64))
        refuse(u"INVALID TYPE SIZE");
    return static_cast<u32>(current().operand);
}

void Translator::sizedBinary(const SizedOperation& operation)
{
    binary(*operation[static_cast<std::size_t>(std::countr_zero(sizeOperand()))]);
}

/// An operand that is wider keeps its bytes above the operation's width, and so its own width.
void Translator::inPlace(const InPlaceOperation& operation)
{
    requireAnyNumber(0);
    // A copy, because the operand is popped before its folded value is pushed.
    const VOperand operand = stack_->at(0);
    // A one-byte operation on an eight-byte operand gives eight bytes, and a four-byte one on a
    // single byte gives four.
    const ValueType result = ValueType::number(std::max<u32>(operand.type.width, operation.width));
    if (operand.isConstant) {
        stack_->popOperands(1);
        stack_->pushConstant(result, operation.fold(operand.value));
    } else {
        stack_->convert(0, result,
                        operand.type.width > operation.width ? operation.keepingUpperBytes : operation.handler);
    }
}

void Translator::complement()
{
    inPlace(*complements[static_cast<std::size_t>(std::countr_zero(sizeOperand()))]);
}

/// A truth value of its own width is compared, so that a jump can take the test on.
void Translator::logicalNot()
{
    if (stack_->at(0).type.width > sizeof(bool))
        return inPlace(inPlaceOperation<LogicalNot, u8>);
    // Comparing with zero turns 0 into 1, and 1 into 0.
    pushNull();
    binary(comparison<Equal, u8>);
}

/// A method reference can be tested too: its register is all zeros exactly when it is null.
void Translator::testNull(bool expected)
{
    pushNull();
    emitBinary(expected ? comparison<NullTest<true>, Reference> : comparison<NullTest<false>, Reference>);
}

void Translator::castPrimitive()
{
    const std::optional<UnaryOperation> conversion = castPrimitiveOperand(static_cast<u8>(current().operand));
    if (!conversion)
        refuse(u"INVALID PRIMITIVE CAST OPCODE");
    emitConversion(*conversion);
}

void Translator::emitConversion(const UnaryOperation& conversion)
{
    requireNumber(0, conversion.operandWidth);
    const ValueType result = ValueType::number(conversion.resultWidth);
    const VOperand operand = stack_->at(0);
    // Without a handler the bits stay as they are, so only the type changes and no instruction is
    // emitted. This holds for constants too, and must be tested before `fold` is used.
    if (!conversion.handler) {
        stack_->setType(0, result);
    } else if (operand.isConstant) {
        stack_->popOperands(1);
        stack_->pushConstant(result, conversion.fold(operand.value));
    } else {
        stack_->convert(0, result, conversion.handler);
    }
}

void Translator::joinCharAndString()
{
    // The string is on top with the character beneath it, so the character comes first in the
    // instruction, and the joined string replaces both.
    requireInstance(0, coreClasses::String);
    requireNumber(1, sizeof(char16_t));
    stack_->produce(2, ValueType::object(coreClasses::String),
                    {handlers::joinCharAndString, 0, stack_->registerOf(1), stack_->registerOf(0)});
}

} // namespace velt
