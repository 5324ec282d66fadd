// The instructions that compute: one template for each family, over the operator, the type and where the operands lie.
// The left operand is register `b` and the right one register `c`; a constant takes the place of `c`.
#pragma once

#include "vm/interpreter/Dispatch.h"
#include "vm/interpreter/Operators.h"

#include <optional>

namespace velt {

enum class Operands : u8 { TwoRegisters, ConstantRight, ConstantLeft };

/// The bits of `whole` with as many of its low bytes as T has replaced by those of `low`.
template <class T, class Low>
[[gnu::always_inline]] inline u64 withLowBytes(u64 whole, Low low)
{
    constexpr u64 lowBytes = ~u64{0} >> (64 - 8 * sizeof(T));
    return (whole & ~lowBytes) | bitsOf(low);
}

namespace handlers {

template <class T, Operands operands>
[[gnu::always_inline]] inline std::pair<T, T> fetch(const Instruction* at, Registers registers)
{
    const T first = registers.get<T>(at->b);
    if constexpr (operands == Operands::TwoRegisters)
        return {first, registers.get<T>(at->c())};
    else if constexpr (operands == Operands::ConstantRight)
        return {first, at->constant<T>()};
    else
        return {at->constant<T>(), first};
}

template <class Operation, class T, Operands operands>
struct Compute {
    VELT_STEP
    {
        const auto [left, right] = fetch<T, operands>(at, registers);
        if constexpr (operators::needsNonzeroDivisor<Operation>) {
            if (right == 0) [[unlikely]]
                return context.raiseException(at, coreClasses::ExceptionDivideByZero, u"DIVIDE BY ZERO ERROR");
        }
        return produce<next>(Operation{}(left, right), at, registers, context);
    }
};

/// Jumps when the test holds.
template <class Test, class T, Operands operands>
struct Branch {
    VELT_STEP
    {
        const auto [left, right] = fetch<T, operands>(at, registers);
        if (Test{}(left, right))
            return pollAndDispatch(at->advancedBy(at->a), registers, context);
        return next(at + 1, registers, context);
    }
};

template <class Operation, class T>
struct Transform {
    VELT_STEP { return produce<next>(Operation{}(registers.get<T>(at->b)), at, registers, context); }
};

/// The same in the low bytes of a wider operand, whose bytes above them stay as they were.
template <class Operation, class T>
struct TransformLowBytes {
    VELT_STEP
    {
        const u64 whole = registers.get<u64>(at->b);
        return produce<next>(withLowBytes<T>(whole, Operation{}(load<T>(&whole))), at, registers, context);
    }
};

// Operations that do the same to the bits share one handler, so that few of them cover most programs.

template <class Operation, class T, Operands operands>
inline constexpr Handler compute =
    single<Compute<Operation, operators::OperandOf<Operation, T>,
                   operands == Operands::ConstantLeft && operators::isCommutative<Operation> ? Operands::ConstantRight
                                                                                             : operands>>;

template <class Test, class T, Operands operands>
inline constexpr Handler branch = single<Branch<Test, operators::OperandOf<Test, T>, operands>>;

template <class Operation, class T>
inline constexpr Handler transform = single<Transform<Operation, operators::OperandOf<Operation, T>>>;

template <class Operation, class T>
inline constexpr Handler transformLowBytes = single<TransformLowBytes<Operation, operators::OperandOf<Operation, T>>>;

} // namespace handlers

/// The same test as an instruction that jumps; index 1 jumps when the test holds, index 0 when it doesn't.
using BranchHandlers = std::array<Handler, 2>;

/// The handlers of one operator for one type, by `Operands`.
struct BinaryOperation {
    u32 operandWidth;
    u32 resultWidth;
    std::array<Handler, 3> compute;
    /// Only for a test.
    std::array<BranchHandlers, 3> branch;
};

struct UnaryOperation {
    u32 operandWidth;
    u32 resultWidth;
    /// Null when the register holds the result already.
    Handler handler;
    /// The same for a constant.
    u64 (*fold)(u64 bits);
};

template <class Operation, class T>
inline constexpr BinaryOperation arithmetic{sizeof(T),
                                            sizeof(T),
                                            {handlers::compute<Operation, T, Operands::TwoRegisters>,
                                             handlers::compute<Operation, T, Operands::ConstantRight>,
                                             handlers::compute<Operation, T, Operands::ConstantLeft>},
                                            {}};

template <class Test, class T, Operands operands>
inline constexpr BranchHandlers branchesOf{handlers::branch<operators::Opposite<Test, T>, T, operands>,
                                           handlers::branch<Test, T, operands>};

/// A constant on the left of a test is rare, and is moved into a register.
template <class Test, class T>
inline constexpr BinaryOperation comparison{
    sizeof(T),
    sizeof(bool),
    {handlers::compute<Test, T, Operands::TwoRegisters>, handlers::compute<Test, T, Operands::ConstantRight>},
    {branchesOf<Test, T, Operands::TwoRegisters>, branchesOf<Test, T, Operands::ConstantRight>}};

/// For operands of 1, 2, 4 and 8 bytes.
using SizedOperation = std::array<const BinaryOperation*, 4>;

template <class Operation>
inline constexpr SizedOperation bitwise{&arithmetic<Operation, u8>, &arithmetic<Operation, u16>,
                                        &arithmetic<Operation, u32>, &arithmetic<Operation, u64>};

template <class Operation, class T>
inline constexpr UnaryOperation unaryOperation{sizeof(T), sizeof(Operation{}(T{})), handlers::transform<Operation, T>,
                                               [](u64 bits) { return bitsOf(Operation{}(load<T>(&bits))); }};

/// An operator that changes the low bytes of its width in place.
struct InPlaceOperation {
    u32 width;
    /// For an operand that is no wider.
    Handler handler;
    /// For one that is wider, whose bytes above the width stay.
    Handler keepingUpperBytes;
    /// The same for a constant of any width, whose bytes above the width are kept too.
    u64 (*fold)(u64 bits);
};

template <class Operation, class T>
inline constexpr InPlaceOperation inPlaceOperation{
    sizeof(T), handlers::transform<Operation, T>, handlers::transformLowBytes<Operation, T>,
    [](u64 bits) { return withLowBytes<T>(bits, Operation{}(load<T>(&bits))); }};

/// The complement of 1, 2, 4 and 8 bytes.
inline constexpr std::array<const InPlaceOperation*, 4> complements{
    &inPlaceOperation<operators::Complement, u8>, &inPlaceOperation<operators::Complement, u16>,
    &inPlaceOperation<operators::Complement, u32>, &inPlaceOperation<operators::Complement, u64>};

/// The conversion that the operand of OP_CAST names.
std::optional<UnaryOperation> castPrimitiveOperand(u8 castCode);
/// Cuts a number down to a narrower width.
UnaryOperation truncation(u32 width);

} // namespace velt
