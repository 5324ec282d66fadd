/*
 * Runs two double operations in a row as one handler, in which the second takes the first's result
 * from a local variable. Tables built at compile time hold a handler for each combination of eight
 * forms (four operations, with the right operand in a register or constant), once with the result
 * on the left and once on the right. The lookup recognises both instructions by their single
 * handlers, so it has to run before those are replaced by fused ones.
 */
#include "vm/interpreter/Chains.h"

#include "vm/interpreter/Arithmetic.h"

#include <algorithm>

namespace velt {
namespace handlers {
namespace {

using namespace operators;
using enum Operands;

template <class Operation>
[[gnu::always_inline]] inline bool isDivisionByZero(double divisor)
{
    return needsNonzeroDivisor<Operation> && divisor == 0;
}

[[gnu::cold]] u32 raiseDivisionByZero(const Instruction* at, VExecutionContext& context)
{
    return context.raiseException(at, coreClasses::ExceptionDivideByZero, u"DIVIDE BY ZERO ERROR");
}

/// Does what `Compute` does for each of the two, and takes the first one's result for the left or the right operand of
/// the second.
template <class First, Operands firstForm, class Second, Operands secondForm, bool intoLeft>
u32 chained(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto [left, right] = fetch<double, firstForm>(at, registers);
    if (isDivisionByZero<First>(right)) [[unlikely]]
        return raiseDivisionByZero(at, context);
    const double result = First{}(left, right);
    // The frame gets the result too, as later instructions may read it. It has to be there before
    // the second's other operand is fetched: in x = a + b, y = x * x, the right x is read back
    // from its register.
    registers.set(at->a, result);

    const Instruction* next = at + 1;
    const double other =
        secondForm == ConstantRight ? next->constant<double>() : registers.get<double>(intoLeft ? next->c() : next->b);
    const double secondRight = intoLeft ? other : result;
    // By now the first instruction is complete, so the exception is raised at the second.
    if (isDivisionByZero<Second>(secondRight)) [[unlikely]]
        return raiseDivisionByZero(next, context);
    return produce(Second{}(intoLeft ? result : other, secondRight), next, registers, context);
}

template <class Operation, Operands operands>
struct Arithmetic {
    using Computes = Operation;
    static constexpr Operands form = operands;
};

template <class... Steps>
struct Chains {
    using Row = std::array<Handler, sizeof...(Steps)>;

    template <class First, bool intoLeft>
    static constexpr Row rowOf{
        chained<typename First::Computes, First::form, typename Steps::Computes, Steps::form, intoLeft>...};

    // All tables share this order, so an index found here fits the others: Add of two registers is
    // 0, Divide by a constant is 7.
    static constexpr Row singles{single<Compute<typename Steps::Computes, double, Steps::form>>...};
    static constexpr std::array<Row, sizeof...(Steps)> intoLeft{rowOf<Steps, true>...};
    static constexpr std::array<Row, sizeof...(Steps)> intoRight{rowOf<Steps, false>...};
    static constexpr std::array<Operands, sizeof...(Steps)> forms{Steps::form...};
};

template <class... Operations>
using BothForms = Chains<Arithmetic<Operations, TwoRegisters>..., Arithmetic<Operations, ConstantRight>...>;

using DoubleChains = BothForms<Add, Subtract, Multiply, Divide>;

} // namespace
} // namespace handlers

Handler chainedHandler(const Instruction& first, const Instruction& second)
{
    using Table = handlers::DoubleChains;
    const auto& singles = Table::singles;
    const auto row = std::find(singles.begin(), singles.end(), first.handler);
    const auto column = std::find(singles.begin(), singles.end(), second.handler);
    if (row == singles.end() || column == singles.end())
        return nullptr;
    const auto firstIndex = static_cast<std::size_t>(row - singles.begin());
    const auto secondIndex = static_cast<std::size_t>(column - singles.begin());
    // This also covers a second instruction with the result on both sides.
    if (second.b == first.a)
        return Table::intoLeft[firstIndex][secondIndex];
    // The form is tested first because with a constant on the right, c names no register.
    if (Table::forms[secondIndex] == Operands::TwoRegisters && second.c() == first.a)
        return Table::intoRight[firstIndex][secondIndex];
    return nullptr;
}

} // namespace velt
