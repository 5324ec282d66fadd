#include "AssemblyTest.h"

#include "model/Execution.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using testing::HasSubstr;

/// Code that leaves one operand, and its bits, zero-extended.
struct Computation {
    const char* code;
    u64 expected;
    const char16_t* methodName = u"run";
};

constexpr u64 bits(double value)
{
    return std::bit_cast<u64>(value);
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
     15, u"onSelf"},
    {"PUSH_U8 9; PUSH_U32 1; NEW Box.Box; STORE_SELF_REF 15; STORE_STATIC_REF Test.staticBox; STORE_ATTR Box.small; "
     "LOAD_SELF_REF 15;"
     "LOAD_ATTR Box.small; LOAD_STATIC_REF Test.staticBox; LOAD_ATTR Box.next; IS_NULL; ADD_BYTE",
     10, u"onSelf"},
    // Calls of every form. Box's v-table is toString, ISized's block, IScaled's block.
    {"PUSH_U32 7; PUSH_U32 2; CALL_STATIC Test.minus", 5},
    {"PUSH_U32 7; NEW Box.Box; CALL Box.twice", 14},
    {"PUSH_U32 7; NEW Box.Box; ADD_INTERFACE_OFFSET 2; STORE_LOCAL_REF 0; POP; LOAD_LOCAL_REF 0; PUSH_U32 3; "
     "CALL_VIRTUAL 0x10000",
     21},
    {"CALL_VIRTUAL_SELF 1; CALL_SELF Test.five; PUSH_METHOD Test.five; CALL_REF_SELF; MUL_INT; ADD_INT", 28, u"onSelf"},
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
    {"CALL_NATIVE_SELF Object.copy; CAST_REF Test; IS_NOT_NULL; PUSH_STRING 0; CAST_REF Box; IS_NULL; ADD_BYTE", 2,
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
};

class Computes : public AssemblyTest, public testing::WithParamInterface<Computation> {};

TEST_P(Computes, TheExpectedBits)
{
    assemble(std::string(GetParam().code) + "; RETURN_64", GetParam().methodName);
    const Result result = run();
    EXPECT_EQ(result.status, STEP_OK) << GetParam().code << result.output;
    EXPECT_EQ(static_cast<u64>(result.value), GetParam().expected) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Instructions, Computes, testing::ValuesIn(computations));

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
    {"PUSH_NULL; THROW", STEP_EXCEPTION, "ExceptionNullReference"},
    {"PUSH_U32 0; CALL_REF_STATIC", STEP_EXCEPTION, "ExceptionNullReference"},
    {"PUSH_METHOD Box.twice; CALL_REF_STATIC", STEP_EXCEPTION, "ExceptionNullReference"},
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
    {"PUSH_U32 1; NEW_ARRAY_INT Box; PUSH_U32 0; LOAD_ELEMENT_INT", STEP_FATAL, "AN ARRAY OF 'Box'"},
    {"PUSH_STRING 0; PUSH_U32 1; NEW_ARRAY_INT Box; PUSH_U32 0; STORE_ELEMENT_INT", STEP_FATAL,
     "'String' IS USED AS 'Box'"},
    {"PUSH_U32 1; NEW_ARRAY_INT Box; STORE_STATIC_REF Test.anyArray; PUSH_U64 5; LOAD_STATIC_REF Test.anyArray; "
     "PUSH_U32 0; STORE_ELEMENT_INT",
     STEP_FATAL, "AN ARRAY OF 'Box'"},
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

} // namespace
} // namespace velt::test
