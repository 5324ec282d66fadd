#include "AssemblyTest.h"

#include "model/Execution.h"

#include <gmock/gmock.h>

#include <sstream>

namespace velt::test {
namespace {

using testing::HasSubstr;

/// Code that leaves one operand, whose low `width` bytes are expected; what lies above them is not the instruction's
/// business.
struct Computation {
    const char* code;
    u64 expected;
    u32 width = 8;
    const char16_t* methodName = u"run";
};

constexpr u64 bits(double value)
{
    return std::bit_cast<u64>(value);
}

constexpr u64 bits(float value)
{
    return std::bit_cast<u32>(value);
}

const Computation computations[] = {
    // Integers wrap in their own width. A value passes through a local where it must not be a constant.
    {"PUSH_U32 0x7fffffff; PUSH_U32 1; ADD_INT", 0x80000000},
    {"PUSH_U8 200; PUSH_U8 2; MUL_BYTE", 144},
    {"PUSH_U16 65535; PUSH_U16 65535; MUL_USHORT", 1},
    {"PUSH_U32 1; LOAD_LOCAL_32 16; INC_INT; INC_INT; SUB_UINT", 0xffffffff},
    {"PUSH_U32 7; PUSH_U32 -2; DIV_INT", 0xfffffffd},
    {"PUSH_U32 -7; PUSH_U32 2; REM_INT", 0xffffffff},
    {"PUSH_U32 0x80000000; PUSH_U32 -1; DIV_INT", 0x80000000},
    {"PUSH_U64 0x8000000000000000; PUSH_U64 -1; REM_LONG", 0},
    {"PUSH_U8 0x80; PUSH_U8 -1; DIV_SBYTE", 0x80},
    {"PUSH_U32 -1; PUSH_U32 -1; DIV_UINT", 1},
    {"LOAD_LOCAL_16 16; DEC_SHORT; NEG_SHORT", 1},
    // Comparisons mind the sign, and NaN.
    {"PUSH_U8 -1; PUSH_U8 1; LT_SBYTE", 1},
    {"PUSH_U8 -1; PUSH_U8 1; LT_BYTE", 0},
    {"PUSH_U64 -1; DUP_64; NE_DOUBLE", 1},
    {"PUSH_U64 -1; PUSH_U64 1.0; GE_DOUBLE; JUMP_IF_FALSE no:; PUSH_U8 1; RETURN_64; no: PUSH_U8 2", 2},
    {"PUSH_U8 2; PUSH_U8 1; AND_BOOL; PUSH_U8 0; OR_BOOL; NOT_BOOL", 0},
    {"PUSH_U64 0.0; NEG_DOUBLE", bits(-0.0)},
    {"PUSH_U32 1.5; PUSH_U32 0.5; DIV_FLOAT; INC_FLOAT; CAST 0x89", bits(4.0)},
    // Shifts fill with zeros, and take their count modulo 32 unless they are of 64 bits.
    {"PUSH_U8 1; PUSH_U8 8; SHL 1", 0},
    {"PUSH_U32 1; PUSH_U32 33; SHL 4", 2},
    {"PUSH_U64 1; PUSH_U64 64; SHL 8", 0},
    {"PUSH_U8 -1; PUSH_U8 1; SHR 1", 0x7f},
    {"PUSH_U16 0x0ff0; PUSH_U16 0x00ff; XOR 2; PUSH_U16 1; OR 2; NOT 2; PUSH_U16 0x7fff; AND 2", 0x70f0},
    // Casts.
    {"PUSH_U32 -1; CAST 0x56", ~u64{0}},
    {"PUSH_U32 -1; CAST 0x47", 0xffffffff},
    {"PUSH_U16 -2; STORE_LOCAL_16 16; POP; LOAD_LOCAL_16 16; CAST 0x30", 254},
    {"PUSH_U64 -3.99; CAST 0x95", 0xfffffffd},
    {"PUSH_U64 1.0e10; CAST 0x95", 0x80000000},
    {"PUSH_U32 300.7; CAST 0x80", 44},
    {"PUSH_U64 -0.9; CAST 0x94", 0},
    {"PUSH_U64 -1.0; CAST 0x94", 0xffffffff},
    {"PUSH_U64 9.3e18; CAST 0x97", 0x8000000000000000},
    {"PUSH_U32 16777217; CAST 0x58; CAST 0x85", 16777216},
    // An operand keeps the value that a local had when it was loaded, however deep it lies.
    {"LOAD_LOCAL_32 16; DUP_32; INC_INT; STORE_LOCAL_32 16; LOAD_LOCAL_32 16; ADD_INT; SUB_INT", 0xfffffffe},
    {"PUSH_U32 0x1234; STORE_LOCAL_8 16; POP; LOAD_LOCAL_8 16; CAST 0x05", 0x34},
    // Operands can cross a jump, and those that a loop leaves behind don't pile up.
    {"PUSH_U32 40; LOAD_LOCAL_8 16; JUMP_IF_TRUE one:; PUSH_U32 2; JUMP add:; one: PUSH_U32 1; add: ADD_INT", 42},
    {"again: LOAD_LOCAL_32 16; INC_INT; STORE_LOCAL_32 16; DUP_32; PUSH_U32 1000000; LT_INT; JUMP_IF_TRUE again:; "
     "LOAD_LOCAL_32 16",
     1000000},
    // Statics and attributes.
    {"PUSH_U8 1; STORE_STATIC_8 Test.staticOne; PUSH_U16 2; STORE_STATIC_16 Test.staticTwo; PUSH_U32 4; "
     "STORE_STATIC_32 Test.staticFour;"
     "PUSH_U64 8; STORE_STATIC_64 Test.staticEight; CLEAR_STACK; LOAD_STATIC_8 Test.staticOne; LOAD_STATIC_16 "
     "Test.staticTwo; OR 8;"
     "LOAD_STATIC_32 Test.staticFour; OR 8; LOAD_STATIC_64 Test.staticEight; OR 8",
     15},
    {"PUSH_U64 8; STORE_SELF_64 7; PUSH_U32 4; STORE_SELF_32 3; PUSH_U16 2; STORE_SELF_16 1; PUSH_U8 1; STORE_SELF_8 "
     "0; CLEAR_STACK;"
     "LOAD_SELF_8 0; LOAD_SELF_16 1; OR 8; LOAD_SELF_32 3; OR 8; LOAD_SELF_64 7; OR 8",
     15, 8, u"onSelf"},
    {"PUSH_U8 9; PUSH_U32 1; NEW Box.Box; STORE_SELF_REF 15; STORE_STATIC_REF Test.staticBox; STORE_ATTR Box.small; "
     "LOAD_SELF_REF 15;"
     "LOAD_ATTR Box.small; LOAD_STATIC_REF Test.staticBox; LOAD_ATTR Box.next; IS_NULL; ADD_BYTE",
     10, 8, u"onSelf"},
    // Calls of every form. Box's v-table is toString, ISized's block, IScaled's block.
    {"PUSH_U32 7; PUSH_U32 2; CALL_STATIC Test.minus", 5},
    {"PUSH_U32 7; NEW Box.Box; CALL Box.twice", 14},
    {"PUSH_U32 7; NEW Box.Box; ADD_INTERFACE_OFFSET 2; STORE_LOCAL_REF 0; POP; LOAD_LOCAL_REF 0; PUSH_U32 3; "
     "CALL_VIRTUAL 0x10000",
     21},
    {"CALL_VIRTUAL_SELF 1; CALL_SELF Test.five; PUSH_METHOD Test.five; CALL_REF_SELF; MUL_INT; ADD_INT", 28, 8,
     u"onSelf"},
    {"PUSH_U32 7; PUSH_U32 2; PUSH_METHOD Test.minus; CALL_REF_STATIC", 5},
    {"PUSH_U32 7; NEW Box.Box; PUSH_METHOD Box.twice; CALL_REF", 14},
    {"PUSH_NULL; PUSH_U32 2; CALL_STATIC Test.minus", 0xfffffffe},
    {"PUSH_U32 6; NEW_NATIVE Integer.Integer#2; CALL_POSTFIX_OPERATOR Integer.operator++; CALL_PREFIX_OPERATOR "
     "Integer.operator++;"
     "CALL_BINARY_OPERATOR Integer.operator*; LOAD_ATTR Integer.value",
     48},
    {"PUSH_U16 52; PUSH_U32 2; CALL_NATIVE_STATIC Integer.toString#1; CONCAT_CHAR_STRING; NEW_NATIVE "
     "Integer.Integer#3; LOAD_ATTR Integer.value",
     42},
    {"CALL_NATIVE_SELF Object.copy; CAST_REF Test; IS_NOT_NULL; PUSH_STRING 0; CAST_REF Box; IS_NULL; ADD_BYTE", 2, 8,
     u"onSelf"},
    // Arrays.
    {"PUSH_U16 1; PUSH_U16 2; PUSH_U16 3; INIT_ARRAY 3 short; PUSH_U32 2; LOAD_ELEMENT_UINT", 3},
    {"PUSH_U32 1000; NEW_ARRAY_INT long; CALL_NATIVE Array.getMemorySize", 8000},
    {"PUSH_U32 7; NEW Box.Box; PUSH_U32 2; NEW_ARRAY_UINT Box; STORE_LOCAL_REF 0; PUSH_U32 1; STORE_ELEMENT_INT; "
     "LOAD_LOCAL_REF 0; PUSH_U32 1;"
     "LOAD_ELEMENT_REF_INT; CALL_VIRTUAL 1",
     7},
    // The verifier knows nothing of what a plain `Array` holds.
    {"PUSH_U32 1; NEW_ARRAY_INT short; STORE_STATIC_REF Test.anyArray; PUSH_U16 5; LOAD_STATIC_REF Test.anyArray; "
     "PUSH_U32 0; STORE_ELEMENT_UINT;"
     "LOAD_STATIC_REF Test.anyArray; PUSH_U32 0; LOAD_ELEMENT_INT",
     5},
    // Each operator of each primitive, at the edge of its width. The operands are pushed wider than the instruction
    // reads
    // them, with other bits above, which it must ignore.
    {"PUSH_U32 0x17f; PUSH_U32 0x201; ADD_SBYTE", 0x80, 1},
    {"PUSH_U32 0x180; PUSH_U32 0x201; SUB_SBYTE", 0x7f, 1},
    {"PUSH_U32 0x1f0; PUSH_U32 0x210; MUL_SBYTE", 0x00, 1},
    {"PUSH_U32 0x107; PUSH_U32 0x2fe; DIV_SBYTE", 0xfd, 1},
    {"PUSH_U32 0x1f9; PUSH_U32 0x202; REM_SBYTE", 0xff, 1},
    {"PUSH_U32 0x180; PUSH_U32 0x2ff; REM_SBYTE", 0x00, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x201; LE_SBYTE", 1, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x201; GT_SBYTE", 0, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x2ff; GE_SBYTE", 1, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x2ff; EQ_SBYTE", 1, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x2ff; NE_SBYTE", 0, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x201; ADD_BYTE", 0x00, 1},
    {"PUSH_U32 0x100; PUSH_U32 0x201; SUB_BYTE", 0xff, 1},
    {"PUSH_U32 0x1c8; PUSH_U32 0x203; DIV_BYTE", 66, 1},
    {"PUSH_U32 0x1c8; PUSH_U32 0x203; REM_BYTE", 2, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x201; GT_BYTE", 1, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x2ff; GE_BYTE", 1, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x201; LE_BYTE", 0, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x2ff; EQ_BYTE", 1, 1},
    {"PUSH_U32 0x1ff; PUSH_U32 0x2fe; NE_BYTE", 1, 1},
    {"PUSH_U32 0x102; PUSH_U32 0x201; EQ_BOOL", 0, 1},
    {"PUSH_U32 0x101; PUSH_U32 0x201; NE_BOOL", 0, 1},
    {"PUSH_U32 0x17fff; PUSH_U32 0x20001; ADD_SHORT", 0x8000, 2},
    {"PUSH_U32 0x18000; PUSH_U32 0x20001; SUB_SHORT", 0x7fff, 2},
    {"PUSH_U32 0x10100; PUSH_U32 0x20100; MUL_SHORT", 0, 2},
    {"PUSH_U32 0x18000; PUSH_U32 0x2ffff; DIV_SHORT", 0x8000, 2},
    {"PUSH_U32 0x1fff9; PUSH_U32 0x20002; REM_SHORT", 0xffff, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; LT_SHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x2ffff; LE_SHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; GT_SHORT", 0, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; GE_SHORT", 0, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x2ffff; EQ_SHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x2ffff; NE_SHORT", 0, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; ADD_USHORT", 0, 2},
    {"PUSH_U32 0x10000; PUSH_U32 0x20001; SUB_USHORT", 0xffff, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20002; DIV_USHORT", 0x7fff, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20002; REM_USHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; GT_USHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x2ffff; GE_USHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; LT_USHORT", 0, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x20001; LE_USHORT", 0, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x2ffff; EQ_USHORT", 1, 2},
    {"PUSH_U32 0x1ffff; PUSH_U32 0x2fffe; NE_USHORT", 1, 2},
    {"PUSH_U64 0x100000000; PUSH_U64 0x200010000; MUL_INT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; LT_INT", 1, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x2ffffffff; LE_INT", 1, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; GT_INT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; GE_INT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x2ffffffff; EQ_INT", 1, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x2ffffffff; NE_INT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; ADD_UINT", 0, 4},
    {"PUSH_U64 0x180000000; PUSH_U64 0x200000002; MUL_UINT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x20000000a; REM_UINT", 5, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; GT_UINT", 1, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; LT_UINT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x2ffffffff; GE_UINT", 1, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x200000001; LE_UINT", 0, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x2ffffffff; EQ_UINT", 1, 4},
    {"PUSH_U64 0x1ffffffff; PUSH_U64 0x2fffffffe; NE_UINT", 1, 4},
    {"PUSH_U64 0x100000005; PUSH_U64 0x200000005; EQ_TYPE", 1, 4},
    {"PUSH_U64 0x100000005; PUSH_U64 0x200000005; NE_TYPE", 0, 4},
    {"PUSH_METHOD Test.five; PUSH_METHOD Test.five; EQ_METHOD", 1, 1},
    {"PUSH_METHOD Test.five; PUSH_METHOD Test.three; NE_METHOD", 1, 1},
    {"PUSH_U64 0x7fffffffffffffff; PUSH_U64 1; ADD_LONG", 0x8000000000000000, 8},
    {"PUSH_U64 0x8000000000000000; PUSH_U64 1; SUB_LONG", 0x7fffffffffffffff, 8},
    {"PUSH_U64 0x100000000; PUSH_U64 0x100000001; MUL_LONG", 0x100000000, 8},
    {"PUSH_U64 0x8000000000000000; PUSH_U64 -1; DIV_LONG", 0x8000000000000000, 8},
    {"PUSH_U64 -1; PUSH_U64 1; LT_LONG", 1, 8},
    {"PUSH_U64 -1; PUSH_U64 -1; LE_LONG", 1, 8},
    {"PUSH_U64 -1; PUSH_U64 1; GT_LONG", 0, 8},
    {"PUSH_U64 -1; PUSH_U64 1; GE_LONG", 0, 8},
    {"PUSH_U64 0x100000000; PUSH_U64 0; EQ_LONG", 0, 8},
    {"PUSH_U64 0x100000000; PUSH_U64 0; NE_LONG", 1, 8},
    {"PUSH_U64 -1; PUSH_U64 1; ADD_ULONG", 0, 8},
    {"PUSH_U64 0; PUSH_U64 1; SUB_ULONG", ~u64{0}, 8},
    {"PUSH_U64 0x100000001; PUSH_U64 0x100000001; MUL_ULONG", 0x200000001, 8},
    {"PUSH_U64 -1; PUSH_U64 2; DIV_ULONG", 0x7fffffffffffffff, 8},
    {"PUSH_U64 -1; PUSH_U64 10; REM_ULONG", 5, 8},
    {"PUSH_U64 -1; PUSH_U64 1; GT_ULONG", 1, 8},
    {"PUSH_U64 -1; PUSH_U64 -1; GE_ULONG", 1, 8},
    {"PUSH_U64 -1; PUSH_U64 1; LT_ULONG", 0, 8},
    {"PUSH_U64 -1; PUSH_U64 1; LE_ULONG", 0, 8},
    {"PUSH_U64 0x100000000; PUSH_U64 0; EQ_ULONG", 0, 8},
    {"PUSH_U64 0x100000000; PUSH_U64 0; NE_ULONG", 1, 8},
    // A shift of up to 32 bits takes its count modulo 32; one of 64 bits takes the low half of the count whole.
    {"PUSH_U32 0x10001; PUSH_U32 0x10; SHL 2", 0, 2},
    {"PUSH_U32 0x10001; PUSH_U32 0x20; SHL 2", 1, 2},
    {"PUSH_U64 0x180000000; PUSH_U64 0x120; SHR 4", 0x80000000, 4},
    {"PUSH_U64 1; PUSH_U64 0x100000001; SHL 8", 2, 8},
    {"PUSH_U64 -1; PUSH_U64 63; SHR 8", 1, 8},
    {"PUSH_U64 -1; PUSH_U64 0x40; SHR 8", 0, 8},
    // Floating operators round to nearest; every comparison but != fails with a NaN, and the zeros are equal.
    {"PUSH_U32 1.5; PUSH_U32 0.25; ADD_FLOAT", bits(1.75f), 4},
    {"PUSH_U32 16777216.0; PUSH_U32 1.0; ADD_FLOAT", bits(16777216.0f), 4},
    {"PUSH_U32 1.5; PUSH_U32 0.25; SUB_FLOAT", bits(1.25f), 4},
    {"PUSH_U32 1.5; PUSH_U32 -0.25; MUL_FLOAT", bits(-0.375f), 4},
    {"PUSH_U32 0.0; PUSH_U32 -0.0; EQ_FLOAT", 1, 1},
    {"PUSH_U32 0x7fc00000; DUP_32; EQ_FLOAT", 0, 1},
    {"PUSH_U32 0x7fc00000; DUP_32; NE_FLOAT", 1, 1},
    {"PUSH_U32 0x7fc00000; PUSH_U32 1.0; GT_FLOAT", 0, 1},
    {"PUSH_U32 0x7fc00000; PUSH_U32 1.0; GE_FLOAT", 0, 1},
    {"PUSH_U32 0x7fc00000; PUSH_U32 1.0; LT_FLOAT", 0, 1},
    {"PUSH_U32 0x7fc00000; PUSH_U32 1.0; LE_FLOAT", 0, 1},
    {"PUSH_U32 2.0; PUSH_U32 1.0; GE_FLOAT", 1, 1},
    {"PUSH_U64 1.5; PUSH_U64 0.25; ADD_DOUBLE", bits(1.75), 8},
    {"PUSH_U64 9007199254740992.0; PUSH_U64 1.0; ADD_DOUBLE", bits(9007199254740992.0), 8},
    {"PUSH_U64 1.5; PUSH_U64 0.25; SUB_DOUBLE", bits(1.25), 8},
    {"PUSH_U64 1.5; PUSH_U64 -0.25; MUL_DOUBLE", bits(-0.375), 8},
    {"PUSH_U64 1.0; PUSH_U64 -1; DIV_DOUBLE; DUP_64; NE_DOUBLE", 1, 1},
    {"PUSH_U64 0.0; PUSH_U64 -0.0; EQ_DOUBLE", 1, 1},
    {"PUSH_U64 -1; DUP_64; EQ_DOUBLE", 0, 1},
    {"PUSH_U64 -1; PUSH_U64 1.0; GT_DOUBLE", 0, 1},
    {"PUSH_U64 -1; PUSH_U64 1.0; LT_DOUBLE", 0, 1},
    {"PUSH_U64 -1; PUSH_U64 1.0; LE_DOUBLE", 0, 1},
    {"PUSH_U64 1.0; PUSH_U64 1.0; LE_DOUBLE", 1, 1},
    // The unary operators change their operand in place. What they leave above their width is for ChangesInPlace.
    {"PUSH_U64 0x1ffffffff; INC_UINT", 0, 4},
    {"PUSH_U64 0x100000000; DEC_UINT", 0xffffffff, 4},
    {"PUSH_U64 0x100000000; DEC_INT", 0xffffffff, 4},
    {"PUSH_U64 0x180000000; NEG_INT", 0x80000000, 4},
    {"PUSH_U32 0x17f; INC_SBYTE", 0x80, 1},
    {"PUSH_U32 0x1ff; INC_BYTE", 0, 1},
    {"PUSH_U32 0x100; DEC_BYTE", 0xff, 1},
    {"PUSH_U32 0x180; DEC_SBYTE", 0x7f, 1},
    {"PUSH_U32 0x180; NEG_SBYTE", 0x80, 1},
    {"PUSH_U32 0x17fff; INC_SHORT", 0x8000, 2},
    {"PUSH_U32 0x1ffff; INC_USHORT", 0, 2},
    {"PUSH_U32 0x10000; DEC_USHORT", 0xffff, 2},
    {"PUSH_U64 0x7fffffffffffffff; INC_LONG", 0x8000000000000000, 8},
    {"PUSH_U64 0x8000000000000000; DEC_LONG", 0x7fffffffffffffff, 8},
    {"PUSH_U64 0x8000000000000000; NEG_LONG", 0x8000000000000000, 8},
    {"PUSH_U64 -1; INC_ULONG", 0, 8},
    {"PUSH_U64 0; DEC_ULONG", ~u64{0}, 8},
    {"PUSH_U64 1.5; INC_DOUBLE", bits(2.5), 8},
    {"PUSH_U64 1.5; DEC_DOUBLE", bits(0.5), 8},
    {"PUSH_U32 1.5; DEC_FLOAT", bits(0.5f), 4},
    {"PUSH_U32 0.0; NEG_FLOAT", bits(-0.0f), 4},
    {"PUSH_U32 0x7fc00001; NEG_FLOAT", 0xffc00001, 4},
    {"PUSH_U32 0x1234; DUP_8; SUB_BYTE", 0, 1},
    {"PUSH_U32 0x12345678; DUP_16; SUB_USHORT", 0, 2},
};

class Computes : public AssemblyTest, public testing::WithParamInterface<Computation> {};

TEST_P(Computes, TheExpectedBits)
{
    assemble(std::string(GetParam().code) + "; RETURN_64", GetParam().methodName);
    const Result result = run();
    const u64 mask = GetParam().width == 8 ? ~u64{0} : (u64{1} << (8 * GetParam().width)) - 1;
    EXPECT_EQ(result.status, STEP_OK) << GetParam().code << result.output;
    EXPECT_EQ(static_cast<u64>(result.value) & mask, GetParam().expected) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Instructions, Computes, testing::ValuesIn(computations));

/// An operator that changes the low bytes of its width in place, with the low bytes of an operand and what they become.
struct InPlaceChange {
    const char* instruction;
    u32 width;
    u64 low;
    u64 changedLow;
};

const InPlaceChange inPlaceChanges[] = {
    // Carries and borrows stop at the width.
    {"INC_SBYTE", 1, 0x7f, 0x80},
    {"INC_BYTE", 1, 0xff, 0x00},
    {"DEC_SBYTE", 1, 0x80, 0x7f},
    {"DEC_BYTE", 1, 0x00, 0xff},
    {"NEG_SBYTE", 1, 0x01, 0xff},
    {"NEG_SBYTE", 1, 0x80, 0x80},
    {"NOT_BOOL", 1, 0x00, 0x01},
    {"NOT_BOOL", 1, 0x02, 0x00},
    {"NOT 1", 1, 0x5a, 0xa5},
    {"INC_SHORT", 2, 0x7fff, 0x8000},
    {"INC_USHORT", 2, 0xffff, 0x0000},
    {"DEC_SHORT", 2, 0x8000, 0x7fff},
    {"DEC_USHORT", 2, 0x0000, 0xffff},
    {"NEG_SHORT", 2, 0x0001, 0xffff},
    {"NOT 2", 2, 0x5a0f, 0xa5f0},
    {"INC_INT", 4, 0x7fffffff, 0x80000000},
    {"INC_UINT", 4, 0xffffffff, 0x00000000},
    {"DEC_INT", 4, 0x00000000, 0xffffffff},
    {"DEC_UINT", 4, 0x80000000, 0x7fffffff},
    {"NEG_INT", 4, 0x00000001, 0xffffffff},
    {"NOT 4", 4, 0x5a0f00ff, 0xa5f0ff00},
    {"INC_FLOAT", 4, bits(1.5f), bits(2.5f)},
    {"DEC_FLOAT", 4, bits(1.5f), bits(0.5f)},
    {"NEG_FLOAT", 4, bits(0.0f), bits(-0.0f)},
    {"NEG_FLOAT", 4, 0x7fc00001, 0xffc00001},
};

struct InPlaceRun {
    std::string code;
    u64 expected;
};

void PrintTo(const InPlaceRun& run, std::ostream* out)
{
    *out << run.code;
}

std::string hex(u64 value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

constexpr u64 lowBytes(u32 width)
{
    return ~u64{0} >> (64 - 8 * width);
}

/// Each change on each wider operand, which is a constant in one run and a local in the other. The bytes above the
/// width differ from each other and from zero, so that each byte of the result shows whether it was kept.
std::vector<InPlaceRun> inPlaceRuns()
{
    constexpr u64 upperBytes = 0xf1e2d3c4b5a69788;
    std::vector<InPlaceRun> runs;
    for (const InPlaceChange& change : inPlaceChanges) {
        for (const u32 width : {2u, 4u, 8u}) {
            if (width <= change.width)
                continue;
            const std::string bitCount = std::to_string(8 * width);
            const u64 upper = upperBytes & lowBytes(width) & ~lowBytes(change.width);
            const std::string push = "PUSH_U" + bitCount + " " + hex(upper | change.low) + "; ";
            const std::string throughLocal =
                "STORE_LOCAL_" + bitCount + " 16; CLEAR_STACK; LOAD_LOCAL_" + bitCount + " 16; ";
            for (const std::string& between : {std::string(), throughLocal})
                runs.push_back({push + between + change.instruction + "; RETURN_64", upper | change.changedLow});
        }
    }
    return runs;
}

class ChangesInPlace : public AssemblyTest, public testing::WithParamInterface<InPlaceRun> {};

TEST_P(ChangesInPlace, OnlyTheLowBytesOfItsWidth)
{
    assemble(GetParam().code);
    const Result result = run();
    EXPECT_EQ(result.status, STEP_OK) << GetParam().code << result.output;
    EXPECT_EQ(hex(static_cast<u64>(result.value)), hex(GetParam().expected)) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Instructions, ChangesInPlace, testing::ValuesIn(inPlaceRuns()));

struct Mishap {
    const char* code;
    u32 status;
    const char* message;
};

const Mishap mishaps[] = {
    {"PUSH_U64 1.0; PUSH_U64 -0.0; DIV_DOUBLE", STEP_EXCEPTION,
     "ExceptionDivideByZero\nIn method: public static long run( )\nAt bytecode index: 18\n"},
    {"PUSH_NULL; LOAD_ATTR Box.next", STEP_EXCEPTION, "At bytecode index: 5\n"},
    {"NOP; PUSH_NULL; CALL_VIRTUAL 0", STEP_EXCEPTION, "At bytecode index: 2\n"},
    {"PUSH_NULL; CALL_STATIC Test.sizeOf", STEP_EXCEPTION,
     "Stack trace as follows:\nprivate static int sizeOf( Box box )\r\npublic static long run( )\r\n\n"},
    // Null is no exception, and what it is no handler sees.
    {"PUSH_NULL; THROW", STEP_FATAL, "INVALID EXCEPTION OBJECT TYPE ENCOUNTERED"},
    {"PUSH_U32 0; CALL_REF_STATIC", STEP_EXCEPTION, "ExceptionNullReference"},
    {"PUSH_METHOD Box.twice; CALL_REF_STATIC", STEP_FATAL, "IS CALLED AS 'int (static)( )'"},
    // A native, which a receiver that is null would be handed, has none here; nor may a static one be given one.
    {"PUSH_METHOD Object.copy; CALL_REF_STATIC", STEP_FATAL, "IS CALLED AS 'Object (static)( )'"},
    {"PUSH_NULL; PUSH_U32 5; PUSH_METHOD Thread.sleep; CALL_REF", STEP_FATAL, "IS CALLED ON AN OBJECT"},
    {"PUSH_U32 1; NEW_ARRAY_INT int; PUSH_U32 -1; LOAD_ELEMENT_UINT", STEP_EXCEPTION, "ExceptionIndexOutOfRange"},
    {"PUSH_U32 -1; NEW_ARRAY_INT int", STEP_EXCEPTION, "ExceptionIndexOutOfRange"},
    {"PUSH_U32 -1; NEW_ARRAY_UINT int", STEP_FATAL, "ARRAY IS TOO LARGE TO ALLOCATE"},
    {"PUSH_NULL; CALL_NATIVE Array.copy", STEP_LIBRARY_CALL_FAILED, "ERROR CALLING LIBRARY METHOD"},
    {"NOP", STEP_FATAL, "ENDED WITHOUT RETURNING A VALUE"},
    {"CALL_STATIC Test.run", STEP_FATAL, "CALL STACK OVERFLOW"},
    // What only the objects can tell.
    {"PUSH_STRING 0; CALL_NATIVE Object.copy; LOAD_ATTR Box.next", STEP_FATAL, "'String' IS USED AS 'Box'"},
    {"PUSH_STRING 0; PUSH_METHOD Box.twice; CALL_REF", STEP_FATAL, "'String' IS USED AS 'Box'"},
    {"PUSH_U32 1; NEW_ARRAY_INT long; PUSH_U32 0; LOAD_ELEMENT_REF_INT", STEP_FATAL, "AN ARRAY OF 'long'"},
    {"PUSH_U32 1; NEW_ARRAY_INT Box; STORE_STATIC_REF Test.anyArray; CLEAR_STACK; LOAD_STATIC_REF Test.anyArray; "
     "PUSH_U32 0; LOAD_ELEMENT_INT",
     STEP_FATAL, "AN ARRAY OF 'Box'"},
    {"PUSH_STRING 0; PUSH_U32 1; NEW_ARRAY_INT Box; PUSH_U32 0; STORE_ELEMENT_INT", STEP_FATAL,
     "'String' IS USED AS 'Box'"},
    {"PUSH_U32 1; NEW_ARRAY_INT Box; STORE_STATIC_REF Test.anyArray; PUSH_U64 5; LOAD_STATIC_REF Test.anyArray; "
     "PUSH_U32 0; STORE_ELEMENT_INT",
     STEP_FATAL, "AN ARRAY OF 'Box'"},
    // An array's element type is only expected, so a value that doesn't fit it is checked at the store.
    {"PUSH_U32 0x1ff; PUSH_U32 1; NEW_ARRAY_INT byte; PUSH_U32 0; STORE_ELEMENT_INT", STEP_FATAL, "AN ARRAY OF 'byte'"},
    {"PUSH_U32 0x1ff; INC_BYTE; PUSH_U32 1; NEW_ARRAY_INT byte; PUSH_U32 0; STORE_ELEMENT_INT", STEP_FATAL,
     "AN ARRAY OF 'byte'"},
    {"PUSH_U64 5; PUSH_U32 1; NEW_ARRAY_INT Box; PUSH_U32 0; STORE_ELEMENT_INT", STEP_FATAL, "AN ARRAY OF 'Box'"},
    // A method reference's signature is only expected too, so arguments that don't fit it are checked at the call.
    {"PUSH_STRING 0; PUSH_U32 3; PUSH_METHOD Test.minus; CALL_REF_STATIC", STEP_FATAL, "THE METHOD"},
    // So is the class of an element that is read.
    {"PUSH_U32 1; NEW_ARRAY_INT String; PUSH_U32 0; LOAD_ELEMENT_REF_INT; LOAD_ATTR Box.next", STEP_EXCEPTION,
     "ExceptionNullReference"},
};

class Stops : public AssemblyTest, public testing::WithParamInterface<Mishap> {};

TEST_P(Stops, WithItsReport)
{
    assemble(GetParam().code);
    const Result result = run();
    EXPECT_EQ(result.status, GetParam().status) << GetParam().code;
    EXPECT_THAT(result.output, HasSubstr(GetParam().message)) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Instructions, Stops, testing::ValuesIn(mishaps));

/// A call through a method reference of a method of the wrong kind, which the code gives in `Test.run` or, where it
/// says `onSelf`, in `Test.onSelf`. `Test.staticReference` has the type of `Test.four`, and `Test.five` the same
/// signature but a current object.
struct ReferenceCall {
    const char* code;
    /// The runtime error; empty where the call is sound.
    const char* message;
    i64 value = 0;
    const char16_t* methodName = u"run";
};

const ReferenceCall referenceCalls[] = {
    // An instance method without an object, whether the reference's type is its own or a static one.
    {"PUSH_METHOD Box.twice; CALL_REF_STATIC",
     "THE METHOD 'public instance int twice( )' IS CALLED AS 'int (static)( )'"},
    {"PUSH_METHOD Test.five; STORE_STATIC_32 Test.staticReference; CLEAR_STACK; LOAD_STATIC_32 Test.staticReference; "
     "CALL_REF_STATIC",
     "THE METHOD 'public instance int five( )' IS CALLED AS 'int (static)( )'"},
    {"PUSH_METHOD Test.five; CALL_REF_STATIC",
     "THE METHOD 'public instance int five( )' IS CALLED AS 'int (static)( )'", 0, u"onSelf"},
    {"PUSH_METHOD Object.copy; CALL_REF_STATIC; IS_NULL",
     "THE METHOD 'public instance Object copy( )' IS CALLED AS 'Object (static)( )'"},
    // A static method on an object, or on the current one.
    {"NEW Crate.Crate; PUSH_METHOD Test.four; CALL_REF",
     "THE STATIC METHOD 'private static int four( )' IS CALLED ON AN "
     "OBJECT"},
    {"PUSH_METHOD Test.four; CALL_REF_SELF", "THE STATIC METHOD 'private static int four( )' IS CALLED ON AN OBJECT", 0,
     u"onSelf"},
    // The sound calls of each kind, the first of which takes the fast way.
    {"PUSH_METHOD Test.four; STORE_STATIC_32 Test.staticReference; CLEAR_STACK; LOAD_STATIC_32 Test.staticReference; "
     "CALL_REF_STATIC",
     "", 4},
    {"PUSH_METHOD Test.four; CALL_REF_STATIC", "", 4},
    {"NEW Crate.Crate; PUSH_METHOD Box.twice; CALL_REF", "", 18},
    {"PUSH_METHOD Test.five; CALL_REF_SELF", "", 5, u"onSelf"},
};

class ReferenceCalls : public AssemblyTest, public testing::WithParamInterface<ReferenceCall> {};

/// A misfit is a fault of the program, which no handler takes, however the method is called.
TEST_P(ReferenceCalls, StopTheProgramWhereTheKindOfTheMethodIsWrong)
{
    const ReferenceCall& call = GetParam();
    assemble(std::string(call.code) + "; last: RETURN_64; caught: PUSH_U64 2; RETURN_64", call.methodName);
    VExHandlerMap& map = *method->handlerMaps.emplace_back(std::make_unique<VExHandlerMap>());
    map.tryBlock.endIndex = offsetOf("last:");
    VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
    block.startIndex = block.endIndex = offsetOf("caught:");
    block.argClassId = coreClasses::Exception;

    const Result result = run();
    SCOPED_TRACE(call.code);
    if (*call.message == '\0') {
        EXPECT_EQ(result.status, STEP_OK);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.value, call.value);
    } else {
        EXPECT_EQ(result.status, STEP_FATAL);
        EXPECT_THAT(result.output, HasSubstr("VELT RUNTIME ERROR: " + std::string(call.message) + "\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Instructions, ReferenceCalls, testing::ValuesIn(referenceCalls));

} // namespace
} // namespace velt::test
