/*
 * Gives each primitive its operators and casts from a table of opcodes. loadPrimitiveOperators
 * walks the rows, and addOperators looks up the primitive of a row, which must already be in the
 * registry, and adds its members in a fixed order. Opcodes and tokens are matched by position
 * alone, and an opcode equal to `none` is skipped. Most opcodes name their operand type
 * themselves; the casts and the bit operators share theirs among types and tell them apart by a
 * second byte.
 */
#include "corelib/PrimitiveOperators.h"

#include "model/Conversions.h"
#include "model/VClassRegistry.h"

namespace velt {
namespace {

using namespace coreClasses;

using Tokens = std::span<const std::u16string_view>;
using Opcodes = std::span<const VOpcode>;

// The opcodes of a row follow this order, so a token can't be moved without moving them too. `+`
// and `~` are left out because their instructions need a second byte; addConversions and
// addOperators add them.
constexpr std::u16string_view unaryTokens[] = {u"-", u"++", u"--", u"!"};
// Equality comes first, so that a type without an ordering, such as `bool`, lists two opcodes and
// leaves out the rest.
constexpr std::u16string_view comparisonTokens[] = {u"==", u"!=", u">", u">=", u"<", u"<="};
// `%` must stay last, because isInteger looks at the last arithmetic opcode.
constexpr std::u16string_view arithmeticTokens[] = {u"+", u"-", u"*", u"/", u"%"};
constexpr std::u16string_view logicalTokens[] = {u"||", u"&&"};

/// All integers share these instructions, whose second byte is the width of the operands.
constexpr std::u16string_view bitTokens[] = {u"|", u"&", u"^", u"<<", u">>"};
// In the order of bitTokens: OP_SHL is fourth, as `<<` is.
constexpr VOpcode bitOpcodes[] = {OP_OR, OP_AND, OP_XOR, OP_SHL, OP_SHR};

/// Stands for an operator that the primitive lacks, as does every opcode that a row leaves out.
constexpr VOpcode none{};

/// One opcode for each token of the lists above.
struct PrimitiveRow {
    u32 classId;
    // The token lists set the array sizes, so a row with too many opcodes doesn't compile, and a
    // short one is filled up with zeros, which equal `none`.
    VOpcode unary[std::size(unaryTokens)] = {};
    VOpcode comparisons[std::size(comparisonTokens)] = {};
    VOpcode arithmetic[std::size(arithmeticTokens)] = {};
    VOpcode logical[std::size(logicalTokens)] = {};

    /// The integers are those that have `%`.
    bool isInteger() const { return std::end(arithmetic)[-1] != none; }
};

// The row of `char` borrows the USHORT instructions but has no arithmetic, so it doesn't count as
// an integer and gets no bit operators. The unsigned types have `none` in the place of minus,
// which keeps `++` and `--` in their positions.
constexpr PrimitiveRow primitiveRows[] = {
    {.classId = boolId,
     .unary = {none, none, none, OP_NOT_BOOL},
     .comparisons = {OP_EQ_BOOL, OP_NE_BOOL},
     .logical = {OP_OR_BOOL, OP_AND_BOOL}},
    {.classId = byteId,
     .unary = {none, OP_INC_BYTE, OP_DEC_BYTE},
     .comparisons = {OP_EQ_BYTE, OP_NE_BYTE, OP_GT_BYTE, OP_GE_BYTE, OP_LT_BYTE, OP_LE_BYTE},
     .arithmetic = {OP_ADD_BYTE, OP_SUB_BYTE, OP_MUL_BYTE, OP_DIV_BYTE, OP_REM_BYTE}},
    {.classId = charId,
     .unary = {none, OP_INC_USHORT, OP_DEC_USHORT},
     .comparisons = {OP_EQ_USHORT, OP_NE_USHORT, OP_GT_USHORT, OP_GE_USHORT, OP_LT_USHORT, OP_LE_USHORT}},
    {.classId = doubleId,
     .unary = {OP_NEG_DOUBLE, OP_INC_DOUBLE, OP_DEC_DOUBLE},
     .comparisons = {OP_EQ_DOUBLE, OP_NE_DOUBLE, OP_GT_DOUBLE, OP_GE_DOUBLE, OP_LT_DOUBLE, OP_LE_DOUBLE},
     .arithmetic = {OP_ADD_DOUBLE, OP_SUB_DOUBLE, OP_MUL_DOUBLE, OP_DIV_DOUBLE}},
    {.classId = floatId,
     .unary = {OP_NEG_FLOAT, OP_INC_FLOAT, OP_DEC_FLOAT},
     .comparisons = {OP_EQ_FLOAT, OP_NE_FLOAT, OP_GT_FLOAT, OP_GE_FLOAT, OP_LT_FLOAT, OP_LE_FLOAT},
     .arithmetic = {OP_ADD_FLOAT, OP_SUB_FLOAT, OP_MUL_FLOAT, OP_DIV_FLOAT}},
    {.classId = intId,
     .unary = {OP_NEG_INT, OP_INC_INT, OP_DEC_INT},
     .comparisons = {OP_EQ_INT, OP_NE_INT, OP_GT_INT, OP_GE_INT, OP_LT_INT, OP_LE_INT},
     .arithmetic = {OP_ADD_INT, OP_SUB_INT, OP_MUL_INT, OP_DIV_INT, OP_REM_INT}},
    {.classId = longId,
     .unary = {OP_NEG_LONG, OP_INC_LONG, OP_DEC_LONG},
     .comparisons = {OP_EQ_LONG, OP_NE_LONG, OP_GT_LONG, OP_GE_LONG, OP_LT_LONG, OP_LE_LONG},
     .arithmetic = {OP_ADD_LONG, OP_SUB_LONG, OP_MUL_LONG, OP_DIV_LONG, OP_REM_LONG}},
    {.classId = methodId, .comparisons = {OP_EQ_METHOD, OP_NE_METHOD}},
    {.classId = sbyteId,
     .unary = {OP_NEG_SBYTE, OP_INC_SBYTE, OP_DEC_SBYTE},
     .comparisons = {OP_EQ_SBYTE, OP_NE_SBYTE, OP_GT_SBYTE, OP_GE_SBYTE, OP_LT_SBYTE, OP_LE_SBYTE},
     .arithmetic = {OP_ADD_SBYTE, OP_SUB_SBYTE, OP_MUL_SBYTE, OP_DIV_SBYTE, OP_REM_SBYTE}},
    {.classId = shortId,
     .unary = {OP_NEG_SHORT, OP_INC_SHORT, OP_DEC_SHORT},
     .comparisons = {OP_EQ_SHORT, OP_NE_SHORT, OP_GT_SHORT, OP_GE_SHORT, OP_LT_SHORT, OP_LE_SHORT},
     .arithmetic = {OP_ADD_SHORT, OP_SUB_SHORT, OP_MUL_SHORT, OP_DIV_SHORT, OP_REM_SHORT}},
    {.classId = typeId, .comparisons = {OP_EQ_TYPE, OP_NE_TYPE}},
    {.classId = uintId,
     .unary = {none, OP_INC_UINT, OP_DEC_UINT},
     .comparisons = {OP_EQ_UINT, OP_NE_UINT, OP_GT_UINT, OP_GE_UINT, OP_LT_UINT, OP_LE_UINT},
     .arithmetic = {OP_ADD_UINT, OP_SUB_UINT, OP_MUL_UINT, OP_DIV_UINT, OP_REM_UINT}},
    {.classId = ulongId,
     .unary = {none, OP_INC_ULONG, OP_DEC_ULONG},
     .comparisons = {OP_EQ_ULONG, OP_NE_ULONG, OP_GT_ULONG, OP_GE_ULONG, OP_LT_ULONG, OP_LE_ULONG},
     .arithmetic = {OP_ADD_ULONG, OP_SUB_ULONG, OP_MUL_ULONG, OP_DIV_ULONG, OP_REM_ULONG}},
    {.classId = ushortId,
     .unary = {none, OP_INC_USHORT, OP_DEC_USHORT},
     .comparisons = {OP_EQ_USHORT, OP_NE_USHORT, OP_GT_USHORT, OP_GE_USHORT, OP_LT_USHORT, OP_LE_USHORT},
     .arithmetic = {OP_ADD_USHORT, OP_SUB_USHORT, OP_MUL_USHORT, OP_DIV_USHORT, OP_REM_USHORT}},
};

/// The casts, and unary plus, which is a cast too: to `int` from what is narrower, and otherwise to the same type.
void addConversions(VPrimitive& primitive, u8 sourceIndex)
{
    // The targets include the source itself. A primitive without a cast index is passed over.
    for (const PrimitiveRow& target : primitiveRows) {
        if (const auto targetIndex = primitiveCastIndex(target.classId))
            primitive.addCastOperator(target.classId, castCode(sourceIndex, *targetIndex));
    }
    // A `short` has 2 bytes, so its plus is the cast from `short` to `int`; a `long` has 8, so its
    // plus is the cast from `long` to `long`.
    const u32 widened = primitive.getValueSize() < sizeof(i32) ? u32{intId} : primitive.classId();
    // `value()` throws if the result type has no cast index. When nothing is widened, that index
    // is the source's own, which the caller has already found.
    primitive.addUnaryOperator(u"+", widened, OP_CAST, castCode(sourceIndex, primitiveCastIndex(widened).value()));
}

// The result has the type of the operand, so minus on an `sbyte` gives an `sbyte`, though plus
// gives an `int`.
void addUnaryOperators(VPrimitive& primitive, Opcodes opcodes)
{
    for (std::size_t i = 0; i < opcodes.size(); ++i) {
        if (opcodes[i] != none)
            primitive.addUnaryOperator(unaryTokens[i], primitive.classId(), opcodes[i]);
    }
}

// Both operands have the primitive's own type. The second byte is given only for instructions that
// integers of different widths share. `tokens` must be at least as long as `opcodes`, whose size
// bounds the loop.
void addBinaryOperators(VPrimitive& primitive, Tokens tokens, Opcodes opcodes, u32 resultClassId,
                        std::optional<u8> secondByte = std::nullopt)
{
    for (std::size_t i = 0; i < opcodes.size(); ++i) {
        if (opcodes[i] != none)
            primitive.addBinaryOperator(tokens[i], primitive.classId(), resultClassId, opcodes[i], secondByte);
    }
}

/// The order is that of the primitive's method list.
void addOperators(const PrimitiveRow& row)
{
    // The cast is unchecked, so a row may only name the class of a primitive.
    auto& primitive = static_cast<VPrimitive&>(VClassRegistry::at(row.classId));
    const auto width = static_cast<u8>(primitive.getValueSize());

    // A primitive without a cast index gets neither casts nor unary plus.
    if (const auto castIndex = primitiveCastIndex(row.classId))
        addConversions(primitive, *castIndex);
    addUnaryOperators(primitive, row.unary);
    if (row.isInteger())
        primitive.addUnaryOperator(u"~", row.classId, OP_NOT, width);

    // A comparison gives a `bool` whatever its operands are, while arithmetic keeps their type:
    // two `byte` values add up to a `byte`.
    addBinaryOperators(primitive, comparisonTokens, row.comparisons, boolId);
    addBinaryOperators(primitive, arithmeticTokens, row.arithmetic, row.classId);
    addBinaryOperators(primitive, logicalTokens, row.logical, boolId);
    // The width selects the operand size: `|` is OP_OR with 4 for an `int` and with 2 for a
    // `short`.
    if (row.isInteger())
        addBinaryOperators(primitive, bitTokens, bitOpcodes, row.classId, width);
    // The row of `char` has no `+`, so this is its only one, with a String as right operand and as
    // result.
    if (row.classId == charId)
        primitive.addBinaryOperator(u"+", String, String, OP_CONCAT_CHAR_STRING);
}

} // namespace

void loadPrimitiveOperators()
{
    for (const PrimitiveRow& row : primitiveRows)
        addOperators(row);
}

} // namespace velt
