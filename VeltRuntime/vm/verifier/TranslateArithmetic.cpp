// The operators and casts of the primitives, and the null tests.
#include "vm/verifier/Translator.h"

#include "vm/interpreter/Data.h"

namespace velt {

using namespace operators;

void Translator::binary(const BinaryOperation& operation)
{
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
    if (stack_->at(0).isConstant)
        emitForm(Operands::ConstantRight, stack_->registerOf(1), stack_->at(0).value);
    else if (stack_->at(1).isConstant && operation.compute[static_cast<std::size_t>(Operands::ConstantLeft)])
        emitForm(Operands::ConstantLeft, stack_->registerOf(0), stack_->at(1).value);
    else
        emitForm(Operands::TwoRegisters, stack_->registerOf(1), stack_->at(0).value);
}

u32 Translator::sizeOperand() const
{
    if (!std::has_single_bit(current().operand) || current().operand > sizeof(u64))
        refuse(u"INVALID TYPE SIZE");
    return static_cast<u32>(current().operand);
}

void Translator::sizedBinary(const SizedOperation& operation)
{
    binary(*operation[static_cast<std::size_t>(std::countr_zero(sizeOperand()))]);
}

void Translator::unary(const UnaryOperation& operation)
{
    requireNumber(0, operation.operandWidth);
    const ValueType result = ValueType::number(operation.resultWidth);
    const VOperand operand = stack_->at(0);
    if (!operation.handler) {
        stack_->setType(0, result);
    } else if (operand.isConstant) {
        stack_->popOperands(1);
        stack_->pushConstant(result, operation.fold(operand.value));
    } else {
        stack_->convert(0, result, operation.handler);
    }
}

void Translator::complement()
{
    const u32 width = sizeOperand();
    stack_->pushConstant(ValueType::number(width), ~u64{0} >> (64 - 8 * width));
    sizedBinary(bitwise<BitXor>);
}

void Translator::logicalNot()
{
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
    unary(*conversion);
}

void Translator::joinCharAndString()
{
    requireInstance(0, coreClasses::String);
    requireNumber(1, sizeof(char16_t));
    stack_->produce(2, ValueType::object(coreClasses::String),
                    {handlers::joinCharAndString, 0, stack_->registerOf(1), stack_->registerOf(0)});
}

} // namespace velt
