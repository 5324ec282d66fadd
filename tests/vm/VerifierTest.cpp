#include "AssemblyTest.h"

#include "model/Execution.h"
#include "vm/interpreter/Routine.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using testing::HasSubstr;

/// The label `here:` marks the instruction that the refusal must name.
struct Offence {
    const char* code;
    const char* reason;
    const char16_t* methodName = u"run";
};

const Offence offences[] = {
    {"NOP; here: 251", "INVALID BYTECODE OPCODE"},
    {"NOP; here: INVALID_ED", "INVALID BYTECODE OPCODE"},
    {"NOP; here: NATIVE_RETURN", "INVALID BYTECODE OPCODE"},
    {"NOP; here: JUMP_PLACEHOLDER 0", "AUXILLARY BYTECODE INSTRUCTION"},
    {"NOP; here: 64; 0", "CUT OFF"},
    {"NOP; here: JUMP -3", "NOT THE START OF AN INSTRUCTION"},
    {"NOP; here: LEAVE 100", "NOT THE START OF AN INSTRUCTION"},
    {"PUSH_U32 1; here: SWITCH_INTEGRAL 0", "NULL SWITCH MAP"},
    {"NOP; here: END_FINALLY", "NULL FINALLY BLOCK"},
    {"PUSH_U8 1; PUSH_U8 1; here: AND 3", "INVALID TYPE SIZE"},
    {"PUSH_U32 1; here: CAST 0x5a", "INVALID PRIMITIVE CAST OPCODE"},
    {"NOP; here: PUSH_STRING 1", "OUTSIDE THE STRING POOL"},
    {"PUSH_U32 1; here: NEW_ARRAY_INT 9999", "NAMES NO CLASS"},
    {"NOP; here: CALL_STATIC 0", "NAMES NO METHOD"},
    // The operand stack, on every path.
    {"PUSH_U32 1; here: ADD_INT", "UNDERFLOW"},
    {"LOAD_LOCAL_8 16; JUMP_IF_TRUE here:; PUSH_U64 1; here: RETURN_64", "UNDERFLOW"},
    {"PUSH_U64 1; here: POP; JUMP here:", "UNDERFLOW"},
    {"PUSH_U64 1; LOAD_LOCAL_8 16; JUMP_IF_TRUE here:; POP; PUSH_STRING 0; here: RETURN_64", "UNDERFLOW"},
    {"NOP; here: INIT_ARRAY 0xffffffff int", "UNDERFLOW"},
    // Numbers, references and methods don't mix.
    {"PUSH_U64 4096; here: LOAD_ATTR Box.next", "OBJECT REFERENCE TYPE EXPECTED"},
    {"PUSH_U64 4096; here: STORE_LOCAL_64 0", "OBJECT REFERENCE TYPE EXPECTED"},
    {"PUSH_U64 4096; here: INIT_ARRAY 1 Box", "OBJECT REFERENCE TYPE EXPECTED"},
    {"PUSH_STRING 0; here: DUP_64", "A REFERENCE IS USED AS A NUMBER"},
    {"PUSH_STRING 0; here: RETURN_REF", "A REFERENCE IS USED AS A NUMBER"},
    {"PUSH_U32 1; here: CALL_REF_STATIC", "METHOD REFERENCE TYPE EXPECTED"},
    {"top: LOAD_LOCAL_32 16; here: STORE_STATIC_32 Test.anyMethod; INC_INT; STORE_LOCAL_32 16; POP; JUMP top:",
     "METHOD REFERENCE TYPE EXPECTED"},
    {"PUSH_STRING 0; here: CALL_STATIC Test.sizeOf", "'String' IS USED AS 'Box'"},
    {"PUSH_STRING 0; here: THROW", "'String' IS USED AS 'Exception'"},
    // A local has the type of everything that is stored in it, also later in the code.
    {"PUSH_U32 1; NEW Box.Box; STORE_LOCAL_REF 0; top: CLEAR_STACK; LOAD_LOCAL_REF 0; here: CALL_VIRTUAL 1; "
     "PUSH_STRING 0; STORE_LOCAL_REF 0; JUMP top:",
     "OUTSIDE THE V-TABLE"},
    {"PUSH_U32 1; NEW Box.Box; ADD_INTERFACE_OFFSET 3; here: CALL_VIRTUAL 0", "RECEIVER IS NOT KNOWN"},
    {"PUSH_U32 1; NEW Box.Box; here: CALL_VIRTUAL 2", "ANOTHER NUMBER OF ARGUMENTS"},
    // Frames and attributes.
    {"NOP; here: LOAD_LOCAL_64 44", "OUTSIDE THE FRAME"},
    {"NOP; here: LOAD_LOCAL_32 4", "OVERLAPS"},
    {"NOP; here: LOAD_LOCAL_64 16; LOAD_LOCAL_8 20", "OVERLAPS"},
    {"NOP; here: LOAD_SELF_8 0", "HAS NO CURRENT OBJECT"},
    {"NOP; here: LOAD_SELF_8 16", "NO ATTRIBUTE LIES AT THE OFFSET", u"onSelf"},
    {"NOP; here: LOAD_SELF_64 0", "SIZE OF THE ATTRIBUTE", u"onSelf"},
    {"NOP; here: LOAD_STATIC_8 Box.small", "ATTRIBUTE IS NOT STATIC"},
    {"PUSH_U32 99; PUSH_U32 1; NEW_ARRAY_INT int; here: STORE_ATTR Array.length", "CONSTANT"},
    {"PUSH_NULL; here: LOAD_ATTR Box.secret", "ACCESS DENIED TO 'Box.secret'"},
    // Methods.
    {"NOP; here: PUSH_METHOD Box.hidden", "ACCESS DENIED TO 'Box.hidden'"},
    {"NOP; here: CALL_STATIC Test.five", "NOT STATIC"},
    {"PUSH_NULL; here: CALL Object.copy", "INVALID METHOD TYPE"},
    {"NOP; here: NEW Test.five", "NO CONSTRUCTOR"},
    {"PUSH_STRING 0; PUSH_STRING 0; here: CALL_NATIVE_VOID String.String#1", "ON AN EXISTING OBJECT"},
    {"NOP; here: RETURN_VOID", "MUST RETURN A VALUE"},
    {"PUSH_U32 1; here: RETURN_32", "DOES NOT FIT THE RETURN TYPE"},
};

class Refuses : public AssemblyTest, public testing::WithParamInterface<Offence> {};

TEST_P(Refuses, NamingThePlace)
{
    assemble(GetParam().code, GetParam().methodName);
    const Result result = run();
    EXPECT_THAT(result.output, HasSubstr(GetParam().reason)) << GetParam().code;
    EXPECT_THAT(result.output, HasSubstr("IN CLASS 'Test', METHOD 'public "));
    EXPECT_THAT(result.output, HasSubstr("AT OFFSET " + std::to_string(offsetOf("here:")) + "\n")) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Verifier, Refuses, testing::ValuesIn(offences));

using Verifier = AssemblyTest;

TEST_F(Verifier, KeepsNoListOfReferencesForEachConversion)
{
    // Each element needs a conversion while all the others are on the stack.
    constexpr std::size_t pairs = 1000;
    std::string code;
    for (std::size_t i = 0; i < pairs; ++i)
        code += "PUSH_METHOD Test.minus; LOAD_STATIC_REF Test.staticBox;";
    assemble(code + "INIT_ARRAY " + std::to_string(2 * pairs) + " Object; LOAD_ATTR Array.length; RETURN_64");
    ASSERT_EQ(run().value, 2 * pairs);
    EXPECT_LT(method->routine->operandReferences.size(), 20 * pairs);
}

struct CatchClause {
    u32 frameIndex;
    u32 startShift;
    const char* output;
};

class Catches : public AssemblyTest, public testing::WithParamInterface<CatchClause> {};

TEST_P(Catches, OnlyIntoAReferenceOfItsFrame)
{
    assemble("PUSH_NULL; throw: THROW; catch: PUSH_U64 7; RETURN_64");
    VExHandlerMap& map = *method->handlerMaps.emplace_back(std::make_unique<VExHandlerMap>());
    map.tryBlock.endIndex = offsetOf("throw:");
    VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
    block.startIndex = block.endIndex = offsetOf("catch:") + GetParam().startShift;
    block.argClassId = coreClasses::Exception;
    block.argFrameIndex = GetParam().frameIndex;

    const Result result = run();
    EXPECT_THAT(result.output, HasSubstr(GetParam().output));
    EXPECT_EQ(result.value, *GetParam().output ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(Verifier, Catches,
                         testing::Values(CatchClause{8, 0, ""}, CatchClause{16, 0, "CANNOT HOLD THE EXCEPTION"},
                                         CatchClause{4096, 0, "OUTSIDE THE FRAME"},
                                         CatchClause{8, 1, "NOT THE START OF AN INSTRUCTION"}));

} // namespace
} // namespace velt::test
