#include "AssemblyTest.h"

#include "model/Execution.h"
#include "model/VNamespace.h"
#include "model/VSwitchMap.h"
#include "vm/interpreter/Arrays.h"
#include "vm/interpreter/Routine.h"

#include <gmock/gmock.h>

#include <regex>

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
    {"PUSH_U8 1; PUSH_U8 1; here: AND 3", "INVALID TYPE SIZE"},
    {"PUSH_U32 1; here: CAST 0x5a", "INVALID PRIMITIVE CAST OPCODE"},
    {"NOP; here: PUSH_STRING 1", "OUTSIDE THE STRING POOL"},
    {"PUSH_U32 1; here: NEW_ARRAY_INT 9999", "NAMES NO CLASS"},
    {"NOP; here: CALL_STATIC 0", "NAMES NO METHOD"},
    // The operand stack, on every path.
    {"PUSH_U32 1; here: ADD_INT", "UNDERFLOW"},
    // Where paths meet, with as many operands as they have in common, or as none at all.
    {"LOAD_LOCAL_8 16; JUMP_IF_TRUE here:; PUSH_U64 1; here: RETURN_64", "LEAVE DIFFERENT NUMBERS OF OPERANDS"},
    {"PUSH_U64 1; here: POP; JUMP here:", "LEAVE DIFFERENT NUMBERS OF OPERANDS"},
    {"PUSH_U64 1; LOAD_LOCAL_8 16; JUMP_IF_TRUE here:; POP; PUSH_STRING 0; here: RETURN_64",
     "A REFERENCE ON ONE PATH HERE AND A NUMBER ON ANOTHER"},
    {"PUSH_U64 1; LOAD_LOCAL_8 16; JUMP_IF_TRUE here:; POP; PUSH_STRING 0; here: STORE_LOCAL_REF 0",
     "A REFERENCE ON ONE PATH HERE AND A NUMBER ON ANOTHER"},
    {"NOP; here: INIT_ARRAY 0xffffffff int", "UNDERFLOW"},
    // Numbers, references and methods don't mix.
    {"PUSH_U64 4096; here: LOAD_ATTR Box.next", "OBJECT REFERENCE TYPE EXPECTED"},
    {"PUSH_U64 4096; here: STORE_LOCAL_64 0", "OBJECT REFERENCE TYPE EXPECTED"},
    {"PUSH_U64 4096; here: INIT_ARRAY 1 Box", "OBJECT REFERENCE TYPE EXPECTED"},
    {"PUSH_STRING 0; here: DUP_64", "A REFERENCE IS USED AS A NUMBER"},
    {"PUSH_STRING 0; here: DUP_8", "A REFERENCE IS USED AS A NUMBER"},
    {"PUSH_U32 1; NEW_ARRAY_INT Box; PUSH_U32 0; here: LOAD_ELEMENT_INT", "AN ARRAY OF REFERENCES IS READ AS NUMBERS"},
    {"PUSH_STRING 0; here: RETURN_REF", "A REFERENCE IS USED AS A NUMBER"},
    {"PUSH_U32 1; here: CALL_REF_STATIC", "METHOD REFERENCE TYPE EXPECTED"},
    {"top: LOAD_LOCAL_32 16; here: STORE_STATIC_32 Test.anyMethod; INC_INT; STORE_LOCAL_32 16; POP; JUMP top:",
     "METHOD REFERENCE TYPE EXPECTED"},
    {"PUSH_STRING 0; here: CALL_STATIC Test.sizeOf", "'String' IS USED AS 'Box'"},
    {"PUSH_STRING 0; here: THROW", "'String' IS USED AS 'Exception'"},
    // A local has the type of everything that reaches it, also around a loop.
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
    {"NOP; here: RETURN_SELF", "A REFERENCE IS USED AS A NUMBER", u"onSelf"},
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

/// Code that is sound, though no compiler writes it.
struct SoundCode {
    const char* code;
    i64 value;
    const char16_t* methodName = u"run";
    /// The body of another method that the code calls.
    const char16_t* calleeName = nullptr;
    const char* calleeCode = nullptr;
};

const SoundCode soundCodes[] = {
    // The low bytes of a local, and the high bytes that a narrower store leaves.
    {"PUSH_U64 0x100000005; STORE_LOCAL_64 16; CLEAR_STACK; LOAD_LOCAL_32 16; RETURN_64", 5},
    {"PUSH_U64 0x100000005; STORE_LOCAL_64 16; CLEAR_STACK; LOAD_LOCAL_8 16; PUSH_U8 1; ADD_BYTE; RETURN_64", 6},
    {"PUSH_U64 0x100000005; STORE_LOCAL_64 16; CLEAR_STACK; PUSH_U32 7; STORE_LOCAL_32 16; CLEAR_STACK; "
     "LOAD_LOCAL_64 16; RETURN_64",
     0x100000007},
    {"PUSH_U64 0x1ffffffff; STORE_LOCAL_64 16; CLEAR_STACK; PUSH_U8 7; STORE_LOCAL_8 16; CLEAR_STACK; "
     "LOAD_LOCAL_64 16; RETURN_64",
     0x1ffffff07},
    // A narrower store or copy leaves its operand as it was.
    {"PUSH_U32 0x1ff; DUP_8; POP; RETURN_64", 0x1ff},
    {"PUSH_U32 0x1ff; DUP_8; RETURN_64", 0xff},
    {"PUSH_U64 0x100000005; DUP_32; POP; RETURN_64", 0x100000005},
    {"PUSH_U64 0x100000005; DUP_32; RETURN_64", 5},
    {"PUSH_U32 0x1ff; STORE_LOCAL_8 16; RETURN_64", 0x1ff},
    {"PUSH_U32 0x1ff; STORE_LOCAL_8 16; CLEAR_STACK; LOAD_LOCAL_32 16; RETURN_64", 0xff},
    {"LOAD_LOCAL_32 16; STORE_LOCAL_8 16; POP; PUSH_U32 0x1ff; STORE_LOCAL_8 16; CLEAR_STACK; LOAD_LOCAL_32 16; "
     "RETURN_64",
     0xff},
    {"PUSH_U64 0x100000005; STORE_LOCAL_32 16; RETURN_64", 0x100000005},
    {"PUSH_U32 0x1ff; STORE_STATIC_8 Test.staticOne; RETURN_64", 0x1ff},
    {"PUSH_U32 0x1ff; STORE_STATIC_8 Test.staticOne; CLEAR_STACK; LOAD_STATIC_8 Test.staticOne; RETURN_64", 0xff},
    {"PUSH_U64 0x100000005; STORE_STATIC_32 Test.staticFour; RETURN_64", 0x100000005},
    {"PUSH_U32 0x1ff; PUSH_U32 1; NEW Box.Box; STORE_ATTR Box.small; RETURN_64", 0x1ff},
    // An element store is as wide as its value: the byte copy is stored, 511 stays under it, and the neighbour is left
    // as it was, whether the verifier knows what the array holds or the store finds out.
    {"PUSH_U32 0x1ff; DUP_8; PUSH_U32 2; NEW_ARRAY_INT byte; PUSH_U32 0; STORE_ELEMENT_INT; POP; RETURN_64", 0x1ff},
    {"PUSH_U32 0x1ff; DUP_8; PUSH_U32 2; NEW_ARRAY_INT byte; STORE_LOCAL_REF 0; PUSH_U32 0; STORE_ELEMENT_INT; "
     "CLEAR_STACK; LOAD_LOCAL_REF 0; PUSH_U32 0; LOAD_ELEMENT_INT; PUSH_U32 8; SHL 4; LOAD_LOCAL_REF 0; PUSH_U32 1; "
     "LOAD_ELEMENT_INT; OR 4; RETURN_64",
     0xff00},
    {"PUSH_U32 2; NEW_ARRAY_INT byte; STORE_STATIC_REF Test.anyArray; CLEAR_STACK; PUSH_U32 0x1ff; DUP_8; "
     "LOAD_STATIC_REF Test.anyArray; PUSH_U32 0; STORE_ELEMENT_INT; POP; RETURN_64",
     0x1ff},
    {"PUSH_U32 2; NEW_ARRAY_INT byte; STORE_STATIC_REF Test.anyArray; CLEAR_STACK; PUSH_U32 0x1ff; DUP_8; "
     "LOAD_STATIC_REF Test.anyArray; PUSH_U32 0; STORE_ELEMENT_INT; CLEAR_STACK; LOAD_STATIC_REF Test.anyArray; "
     "PUSH_U32 0; LOAD_ELEMENT_INT; PUSH_U32 8; SHL 4; LOAD_STATIC_REF Test.anyArray; PUSH_U32 1; "
     "LOAD_ELEMENT_INT; OR 4; RETURN_64",
     0xff00},
    // A narrower value fits a wider element there too.
    {"PUSH_U32 1; NEW_ARRAY_INT int; STORE_STATIC_REF Test.anyArray; CLEAR_STACK; PUSH_U8 0x7f; "
     "LOAD_STATIC_REF Test.anyArray; PUSH_U32 0; STORE_ELEMENT_INT; CLEAR_STACK; LOAD_STATIC_REF Test.anyArray; "
     "PUSH_U32 0; LOAD_ELEMENT_INT; RETURN_64",
     0x7f},
    {"PUSH_U8 0x7f; PUSH_U32 1; NEW_ARRAY_INT int; STORE_LOCAL_REF 0; PUSH_U32 0; STORE_ELEMENT_INT; CLEAR_STACK; "
     "LOAD_LOCAL_REF 0; PUSH_U32 0; LOAD_ELEMENT_INT; RETURN_64",
     0x7f},
    // An operand that an operator changes in place keeps its bytes above the operator's width, and each later use
    // reads it in its own width: a narrower store, copy, test, comparison or return takes the low bytes alone.
    {"PUSH_U32 0x1ff; INC_BYTE; RETURN_64", 0x100},
    {"PUSH_U64 0x100000000; NEG_FLOAT; RETURN_64", 0x180000000},
    {"PUSH_U32 0x1ff; INC_BYTE; STORE_LOCAL_8 16; CLEAR_STACK; LOAD_LOCAL_32 16; RETURN_64", 0},
    {"PUSH_U32 0x1ff; INC_BYTE; DUP_8; RETURN_64", 0},
    {"PUSH_U32 0x1ff; INC_BYTE; PUSH_U8 0; EQ_BYTE; RETURN_64", 1},
    {"PUSH_U32 0x101; NOT_BOOL; JUMP_IF_TRUE yes:; PUSH_U64 1; RETURN_64; yes: PUSH_U64 2; RETURN_64", 1},
    {"LOAD_LOCAL_32 16; PUSH_U32 0x101; OR 4; NOT_BOOL; JUMP_IF_TRUE yes:; PUSH_U64 1; RETURN_64; yes: PUSH_U64 2; "
     "RETURN_64",
     1},
    {"CALL_STATIC Test.four; RETURN_64", 0, u"run", u"four", "PUSH_U32 0x1ff; INC_BYTE; RETURN_8"},
    // A slot holds one class in one block, and another in a later one.
    {"PUSH_U32 6; NEW Box.Box; STORE_LOCAL_REF 0; CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_VIRTUAL 1; STORE_LOCAL_64 16; "
     "CLEAR_STACK; PUSH_STRING 0; STORE_LOCAL_REF 0; CLEAR_STACK; LOAD_LOCAL_64 16; RETURN_64",
     6},
    // Paths that leave two classes with a common interface but no common parent that has it: checked at the use.
    {"LOAD_LOCAL_8 16; JUMP_IF_TRUE tin:; PUSH_U32 5; NEW Box.Box; STORE_LOCAL_REF 0; JUMP join:; tin: NEW Tin.Tin; "
     "STORE_LOCAL_REF 0; join: CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_STATIC Test.sizeOfSized; RETURN_64",
     5},
    {"PUSH_U8 1; STORE_LOCAL_8 16; CLEAR_STACK; LOAD_LOCAL_8 16; JUMP_IF_TRUE tin:; PUSH_U32 5; NEW Box.Box; "
     "STORE_LOCAL_REF 0; JUMP join:; tin: NEW Tin.Tin; STORE_LOCAL_REF 0; join: CLEAR_STACK; LOAD_LOCAL_REF 0; "
     "CALL_STATIC Test.sizeOfSized; RETURN_64",
     7},
    // A class used as its ancestor, which no cast shows, and with a cast, as older documents have it.
    {"NEW Crate.Crate; STORE_LOCAL_REF 0; CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_STATIC Test.sizeOf; RETURN_64", 11},
    {"NEW Crate.Crate; CALL Box.twice; RETURN_64", 18},
    {"NEW Crate.Crate; CAST_REF Box; CALL_VIRTUAL 1; RETURN_64", 11},
    {"LOAD_LOCAL_8 16; JUMP_IF_TRUE box:; NEW Crate.Crate; STORE_LOCAL_REF 0; JUMP join:; box: PUSH_U32 5; "
     "NEW Box.Box; STORE_LOCAL_REF 0; join: CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_VIRTUAL 1; RETURN_64",
     11},
    // The result of a call through a method reference is what the method returns: a class, which is given the offset of
    // an interface where one is used, and which may be cast to it, as older documents do.
    {"PUSH_METHOD Test.boxed; CALL_REF_STATIC; CALL_VIRTUAL 1; RETURN_64", 4},
    {"PUSH_METHOD Test.boxed; CALL_REF_STATIC; CALL_STATIC Test.sizeOfSized; RETURN_64", 4},
    {"PUSH_METHOD Test.boxed; CALL_REF_STATIC; CAST_REF ISized; CALL_VIRTUAL 0; RETURN_64", 4},
    // Where only one of the paths gives the class that is used, it is checked at the use.
    {"LOAD_LOCAL_8 16; JUMP_IF_TRUE tin:; NEW Crate.Crate; STORE_LOCAL_REF 0; JUMP join:; tin: NEW Tin.Tin; "
     "STORE_LOCAL_REF 0; join: CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_STATIC Test.sizeOf; RETURN_64",
     11},
    // Returns of another width, and of the current object.
    {"CALL_STATIC Test.four; RETURN_64", 9, u"run", u"four", "PUSH_U64 0x100000009; RETURN_64"},
    {"CALL_STATIC Test.four; RETURN_64", 0xff, u"run", u"four", "PUSH_U32 0x1ff; RETURN_8"},
    {"CALL_SELF Test.itself; IS_NOT_NULL; RETURN_64", 1, u"onSelf", u"itself", "RETURN_SELF"},
    // The end of no finally block, which goes on.
    {"PUSH_U64 3; END_FINALLY; RETURN_64", 3},
    {"PUSH_U32 1; RETURN_32", 1},
};

class Accepts : public AssemblyTest, public testing::WithParamInterface<SoundCode> {};

TEST_P(Accepts, AndRunsAsDefined)
{
    if (GetParam().calleeName)
        assemble(GetParam().calleeCode, GetParam().calleeName);
    assemble(GetParam().code, GetParam().methodName);
    const Result result = run();
    EXPECT_EQ(result.output, "") << GetParam().code;
    EXPECT_EQ(result.status, STEP_OK);
    EXPECT_EQ(result.value, GetParam().value) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Verifier, Accepts, testing::ValuesIn(soundCodes));

using Verifier = AssemblyTest;

TEST_F(Verifier, ChecksAClassThatOnlyOnePathGivesWhereItIsUsed)
{
    assemble("PUSH_U8 1; STORE_LOCAL_8 16; CLEAR_STACK; LOAD_LOCAL_8 16; JUMP_IF_TRUE tin:; NEW Crate.Crate; "
             "STORE_LOCAL_REF 0; JUMP join:; tin: NEW Tin.Tin; STORE_LOCAL_REF 0; join: CLEAR_STACK; LOAD_LOCAL_REF 0; "
             "CALL_STATIC Test.sizeOf; RETURN_64");
    EXPECT_THAT(run().output, HasSubstr("VELT RUNTIME ERROR: AN OBJECT OF CLASS 'Tin' IS USED AS 'Box'"));
}

/// A local that is declared a `Box`, and is given an object that the code makes.
class DeclaredLocal : public AssemblyTest {
protected:
    void assembleWith(const std::string& made)
    {
        assemble(made + "; here: STORE_LOCAL_REF 0; CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_VIRTUAL 1; RETURN_64");
        method->localTypes.push_back({0, makeType(findGlobalClass(u"Box")->classId())});
    }
};

TEST_F(DeclaredLocal, TakesASubclassWithoutACast)
{
    assembleWith("NEW Crate.Crate");
    const Result result = run();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.value, 11);
}

TEST_F(DeclaredLocal, RefusesAClassOfAnotherLine)
{
    assembleWith("NEW Tin.Tin");
    const std::string output = run().output;
    EXPECT_THAT(output, HasSubstr("AN OBJECT OF CLASS 'Tin' IS USED AS 'Box'"));
    EXPECT_THAT(output, HasSubstr("AT OFFSET " + std::to_string(offsetOf("here:")) + "\n"));
}

TEST_F(Verifier, FollowsTypesBackThroughAsManyLocalsAsThereAre)
{
    // Each walk over the loop moves the class one local further back.
    constexpr u32 chain = 33;
    constexpr u32 counter = chain * 8;
    std::string code = "top: ";
    for (u32 local = 0; local + 1 < chain; ++local)
        code += "LOAD_LOCAL_REF " + std::to_string(8 * (local + 1)) + "; STORE_LOCAL_REF " + std::to_string(8 * local) +
                "; CLEAR_STACK; ";
    code += "LOAD_LOCAL_32 " + std::to_string(counter) + "; NEW Box.Box; STORE_LOCAL_REF " +
            std::to_string(8 * (chain - 1)) + "; CLEAR_STACK; ";
    code += "LOAD_LOCAL_32 " + std::to_string(counter) + "; INC_INT; STORE_LOCAL_32 " + std::to_string(counter) +
            "; PUSH_U32 40; LT_INT; JUMP_IF_TRUE top:; CLEAR_STACK; LOAD_LOCAL_REF 0; CALL_VIRTUAL 1; RETURN_64";
    assemble(code);
    method->frameRefs = chain;
    method->frameSize = counter + 8;
    const Result result = run();
    EXPECT_EQ(result.output, "");
    // The box that was made 33 rounds before the last.
    EXPECT_EQ(result.value, 40 - chain);
}

TEST_F(Verifier, SettlesLoopsNestedToAnyDepthWhoseInnermostGivesALocalItsClass)
{
    // The innermost loop stores a box; each loop, once it ends, asks it for its size. Until the types have settled,
    // every loop but the innermost seems never to end.
    constexpr int depth = 40;
    std::string code = "PUSH_U32 0; STORE_LOCAL_32 16; CLEAR_STACK; ";
    for (int level = 0; level < depth; ++level)
        code += "head" + std::to_string(level) + ": LOAD_LOCAL_32 16; PUSH_U32 1; LT_INT; JUMP_IF_FALSE exit" +
                std::to_string(level) + ":; ";
    code += "NEW Crate.Crate; STORE_LOCAL_REF 0; CLEAR_STACK; LOAD_LOCAL_32 16; INC_INT; STORE_LOCAL_32 16; ";
    for (int level = depth - 1; level >= 0; --level)
        code += "CLEAR_STACK; JUMP head" + std::to_string(level) + ":; exit" + std::to_string(level) +
                ": LOAD_LOCAL_REF 0; CALL_VIRTUAL 1; LOAD_LOCAL_32 20; ADD_INT; STORE_LOCAL_32 20; ";
    assemble(code + "RETURN_64");
    const Result result = run();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.value, 11 * depth);
}

TEST_F(Verifier, LearnsTheElementsOfANewArrayForTheCodeThatReadOneBefore)
{
    // Only the store says that the element read before it is an array of ints, which is then read as such.
    assemble(
        "PUSH_U32 1; NEW_ARRAY_INT Array; STORE_LOCAL_REF 0; CLEAR_STACK; "
        "LOAD_LOCAL_REF 0; PUSH_U32 0; LOAD_ELEMENT_REF_INT; STORE_LOCAL_REF 8; CLEAR_STACK; "
        "PUSH_U32 2; NEW_ARRAY_INT int; LOAD_LOCAL_REF 0; PUSH_U32 0; STORE_ELEMENT_INT; CLEAR_STACK; "
        "LOAD_LOCAL_REF 8; IS_NULL; JUMP_IF_TRUE none:; LOAD_LOCAL_REF 8; PUSH_U32 1; LOAD_ELEMENT_INT; RETURN_64; "
        "none: PUSH_U64 7; RETURN_64");
    const Result result = run();
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.value, 7);
    EXPECT_EQ(
        std::ranges::count(method->routine->instructions, Handler{handlers::loadAnyElement}, &Instruction::handler), 0);
}

TEST_F(Verifier, CarriesAnyNumberOfOperandsAcrossAJump)
{
    constexpr int count = 100;
    std::string code;
    for (int i = 0; i < count; ++i)
        code += "PUSH_U64 " + std::to_string(i) + "; ";
    code += "JUMP over:; over: ";
    for (int i = 1; i < count; ++i)
        code += "ADD_LONG; ";
    assemble(code + "RETURN_64");
    EXPECT_EQ(run().value, count * (count - 1) / 2);
}

TEST_F(Verifier, LetsTwoSwitchesShareAMap)
{
    // A control value without a case skips the ten bytes of the first return.
    assemble("PUSH_U32 5; SWITCH_INTEGRAL 0; PUSH_U32 6; SWITCH_INTEGRAL 0; PUSH_U64 1; RETURN_64; PUSH_U64 2; "
             "RETURN_64");
    auto map = std::make_unique<VSwitchMapIntegral>();
    map->cases.emplace(5, 0);
    map->endJump = 10;
    method->switchMaps.push_back(std::move(map));
    EXPECT_EQ(run().value, 2);
}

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

/// Code that reaches an array that it has just made through a copy of its reference too.
struct Alias {
    const char* how;
    /// Leaves the array on the stack, and a copy of it in local 0.
    const char* copy;
};

const Alias aliases[] = {
    {"a local", "STORE_LOCAL_REF 0"},
    {"a static attribute", "STORE_STATIC_REF Test.anyArray; LOAD_STATIC_REF Test.anyArray; STORE_LOCAL_REF 0; POP"},
    {"an element", "PUSH_U32 1; NEW_ARRAY_INT Object; STORE_LOCAL_REF 8; POP; LOAD_LOCAL_REF 8; PUSH_U32 0; "
                   "STORE_ELEMENT_INT; LOAD_LOCAL_REF 8; PUSH_U32 0; LOAD_ELEMENT_REF_INT; STORE_LOCAL_REF 0; POP"},
    {"one of two paths", "LOAD_LOCAL_8 16; JUMP_IF_TRUE join:; STORE_LOCAL_REF 0; join: NOP"},
};

class ReachesAnArray : public AssemblyTest, public testing::WithParamInterface<Alias> {};

TEST_P(ReachesAnArray, WhoseElementsAreThenNoLongerKnownToBeNull)
{
    // A string is stored through the copy, and the element is then taken from the array that was made.
    assemble(std::string("PUSH_U32 1; NEW_ARRAY_INT Object; ") + GetParam().copy +
             "; PUSH_STRING 0; LOAD_LOCAL_REF 0; PUSH_U32 0; STORE_ELEMENT_INT; POP; PUSH_U32 0; "
             "LOAD_ELEMENT_REF_INT; CALL_STATIC Test.sizeOf; RETURN_64");
    EXPECT_THAT(run().output, HasSubstr("AN OBJECT OF CLASS 'String' IS USED AS 'Box'")) << GetParam().how;
}

INSTANTIATE_TEST_SUITE_P(Verifier, ReachesAnArray, testing::ValuesIn(aliases));

/// Code whose last instruction raises an exception of the class.
struct Raise {
    const char* code;
    const char* exceptionClass;
};

// The instruction of a new array of arrays or of methods names only `Array` or `method`, so nothing but the newness of
// the array says what its elements are.
const Raise raisesOnNewElements[] = {
    {"PUSH_U32 1; NEW_ARRAY_INT Array; PUSH_U32 0; LOAD_ELEMENT_REF_INT; PUSH_U32 0; here: LOAD_ELEMENT_REF_INT; "
     "CALL_VIRTUAL 0; RETURN_64",
     "ExceptionNullReference"},
    {"PUSH_U32 1; NEW_ARRAY_INT method; PUSH_U32 0; LOAD_ELEMENT_INT; here: CALL_REF_STATIC; RETURN_64",
     "ExceptionNullReference"},
    {"PUSH_U32 1; NEW_ARRAY_INT Box; PUSH_U32 0; LOAD_ELEMENT_REF_INT; here: CALL_VIRTUAL 0; RETURN_64",
     "ExceptionNullReference"},
    // The index is checked all the same.
    {"PUSH_U32 1; NEW_ARRAY_INT Array; PUSH_U32 1; here: LOAD_ELEMENT_REF_INT; PUSH_U32 0; LOAD_ELEMENT_REF_INT; "
     "CALL_VIRTUAL 0; RETURN_64",
     "ExceptionIndexOutOfRange"},
};

class Raises : public AssemblyTest, public testing::WithParamInterface<Raise> {};

TEST_P(Raises, WhereTheElementOfANewArrayIsUsed)
{
    assemble(GetParam().code);
    const std::string output = run().output;
    EXPECT_THAT(output, HasSubstr(std::string("class name: ") + GetParam().exceptionClass + "\n")) << GetParam().code;
    EXPECT_THAT(output, HasSubstr("At bytecode index: " + std::to_string(offsetOf("here:")) + "\n")) << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(Verifier, Raises, testing::ValuesIn(raisesOnNewElements));

struct CatchClause {
    u32 frameIndex;
    u32 startShift;
    const char* output;
};

class Catches : public AssemblyTest, public testing::WithParamInterface<CatchClause> {};

TEST_P(Catches, OnlyIntoAReferenceOfItsFrame)
{
    assemble("PUSH_NULL; throw: LOAD_ATTR Box.next; catch: PUSH_U64 7; RETURN_64");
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

TEST_F(Verifier, EntersACatchBlockWithTheLocalsOfEveryInstructionThatItGuards)
{
    // Only where a string may be in the local is the call refused.
    for (const auto& [stored, isRefused] :
         {std::pair{"PUSH_STRING 0", true}, std::pair{"PUSH_U32 2; NEW Box.Box", false}}) {
        assemble(
            "PUSH_U32 1; NEW Box.Box; STORE_LOCAL_REF 0; CLEAR_STACK; try: " + std::string(stored) +
            "; STORE_LOCAL_REF 0; CLEAR_STACK; PUSH_NULL; throw: LOAD_ATTR Box.next; catch: LOAD_LOCAL_REF 0; here: "
            "CALL_VIRTUAL 1; RETURN_64");
        method->handlerMaps.clear();
        VExHandlerMap& map = *method->handlerMaps.emplace_back(std::make_unique<VExHandlerMap>());
        map.tryBlock.startIndex = offsetOf("try:");
        map.tryBlock.endIndex = offsetOf("throw:");
        VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
        block.startIndex = block.endIndex = offsetOf("catch:");
        block.argClassId = coreClasses::Exception;
        block.argFrameIndex = 8;

        const std::string output = run().output;
        SCOPED_TRACE(stored);
        EXPECT_EQ(output.find("OUTSIDE THE V-TABLE\n") != std::string::npos, isRefused) << output;
        EXPECT_EQ(output.find("AT OFFSET " + std::to_string(offsetOf("here:")) + "\n") != std::string::npos, isRefused);
    }
}

INSTANTIATE_TEST_SUITE_P(Verifier, Catches,
                         testing::Values(CatchClause{8, 0, ""}, CatchClause{16, 0, "CANNOT HOLD THE EXCEPTION"},
                                         CatchClause{4096, 0, "OUTSIDE THE FRAME"},
                                         CatchClause{8, 1, "NOT THE START OF AN INSTRUCTION"}));

/// A try statement with one catch block and a finally block, of which one thing is wrong.
struct HandlerFault {
    const char* reason;
    /// The offset that the refusal names: a label, and how far past it.
    const char* label;
    u32 shift = 0;
    u32 tryShift = 0;
    bool tryEndsOutside = false;
    u32 catchShift = 0;
    bool catchEndsOutside = false;
    u32 frameIndex = sizeof(Reference);
    u32 classId = coreClasses::Exception;
    u32 finallyShift = 0;
    const char* finallyEnd = "end:";
    u32 endShift = 0;
};

const HandlerFault handlerFaults[] = {
    {.reason = "NOT THE START OF AN INSTRUCTION", .label = "start:", .shift = 1, .tryShift = 1},
    {.reason = "THE BLOCK ENDS OUTSIDE THE CODE", .label = "start:", .tryEndsOutside = true},
    {.reason = "NOT THE START OF AN INSTRUCTION", .label = "catch:", .shift = 1, .catchShift = 1},
    {.reason = "THE BLOCK ENDS OUTSIDE THE CODE", .label = "catch:", .catchEndsOutside = true},
    {.reason = "A LOCAL LIES OUTSIDE THE FRAME", .label = "catch:", .frameIndex = 4096},
    {.reason = "A LOCAL OVERLAPS ANOTHER", .label = "catch:", .frameIndex = 4},
    {.reason = "THE CATCH VARIABLE CANNOT HOLD THE EXCEPTION", .label = "catch:", .frameIndex = 16},
    {.reason = "THE OPERAND NAMES NO CLASS", .label = "catch:", .classId = 9999},
    {.reason = "THE CATCH VARIABLE CANNOT HOLD THE EXCEPTION", .label = "catch:", .classId = coreClasses::intId},
    {.reason = "NOT THE START OF AN INSTRUCTION", .label = "finally:", .shift = 1, .finallyShift = 1},
    {.reason = "NOT THE START OF AN INSTRUCTION",
     .label = "finally:",
     .shift = 1,
     .finallyEnd = "finally:",
     .endShift = 1},
    {.reason = "THE FINALLY BLOCK HAS NO END OF ITS OWN", .label = "finally:", .finallyEnd = "finally:"},
};

class RefusesHandler : public AssemblyTest, public testing::WithParamInterface<HandlerFault> {};

TEST_P(RefusesHandler, NamingTheOffsetAtFault)
{
    const HandlerFault& fault = GetParam();
    assemble("start: PUSH_U64 0; POP; PUSH_NULL; raise: LOAD_ATTR Box.next; catch: PUSH_U64 7; RETURN_64; finally: "
             "PUSH_U64 8; end: END_FINALLY; PUSH_U64 9; RETURN_64");
    const u32 beyond = static_cast<u32>(method->code().size());
    VExHandlerMap& map = *method->handlerMaps.emplace_back(std::make_unique<VExHandlerMap>());
    map.tryBlock.startIndex = offsetOf("start:") + fault.tryShift;
    map.tryBlock.endIndex = fault.tryEndsOutside ? beyond : offsetOf("raise:");
    VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
    block.startIndex = offsetOf("catch:") + fault.catchShift;
    block.endIndex = fault.catchEndsOutside ? beyond : offsetOf("finally:") - 1;
    block.argClassId = fault.classId;
    block.argFrameIndex = fault.frameIndex;
    map.finallyBlock = std::make_unique<VExHandlerMapBlockFinally>();
    map.finallyBlock->startIndex = offsetOf("finally:") + fault.finallyShift;
    map.finallyBlock->endIndex = offsetOf(fault.finallyEnd) + fault.endShift;

    const std::string output = run().output;
    EXPECT_THAT(output, HasSubstr(std::string(fault.reason) + "\n"));
    EXPECT_THAT(output, HasSubstr("AT OFFSET " + std::to_string(offsetOf(fault.label) + fault.shift) + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Verifier, RefusesHandler, testing::ValuesIn(handlerFaults));

/// A way out of a finally block, to `out:`. Local 16 holds zero, and the string switch finds the pooled text.
const char* const finallyExits[] = {
    "JUMP out:",
    "LEAVE out:",
    "PUSH_U64 1; RETURN_64",
    "LOAD_LOCAL_8 16; JUMP_IF_FALSE out:; JUMP out:",
    "LOAD_LOCAL_8 16; NOT_BOOL; JUMP_IF_TRUE out:; JUMP out:",
    "LOAD_LOCAL_32 16; SWITCH_INTEGRAL 0; switched: JUMP out:",
    "PUSH_STRING 0; SWITCH_STRING 1; switched: JUMP out:",
};

/// Statements whose finally blocks are left by one of `finallyExits`, beside a try block that holds nothing but the
/// END_FINALLY at `guarded`, and whose catch block is the code at `catch:`.
class FinallyTest : public AssemblyTest {
protected:
    VExHandlerMap& addStatement(VExHandlerMaps& maps, const char* tryLabel, const char* raiseLabel,
                                const char* finallyLabel, const char* endLabel)
    {
        VExHandlerMap& statement = *maps.emplace_back(std::make_unique<VExHandlerMap>());
        statement.tryBlock.startIndex = offsetOf(tryLabel);
        statement.tryBlock.endIndex = offsetOf(raiseLabel);
        statement.finallyBlock = std::make_unique<VExHandlerMapBlockFinally>();
        statement.finallyBlock->startIndex = offsetOf(finallyLabel);
        statement.finallyBlock->endIndex = offsetOf(endLabel);
        return statement;
    }

    /// The catch block ends where `catchEnd:` begins, or with the code.
    void addGuard(const char* guarded)
    {
        VExHandlerMap& beside = *method->handlerMaps.emplace_back(std::make_unique<VExHandlerMap>());
        beside.tryBlock.startIndex = beside.tryBlock.endIndex = offsetOf(guarded);
        VExHandlerMapBlockCatch& block = beside.catchBlocks.emplace_back();
        block.startIndex = offsetOf("catch:");
        block.endIndex = (hasLabel("catchEnd:") ? offsetOf("catchEnd:") : static_cast<u32>(method->code().size())) - 1;
        block.argClassId = coreClasses::Exception;
        block.argFrameIndex = sizeof(Reference);
    }

    /// The maps of the two switches of `finallyExits`, which lead to `target`.
    void addSwitchMaps(const char* target)
    {
        if (!hasLabel("switched:"))
            return;
        const u32 jump = offsetOf(target) - offsetOf("switched:");
        auto integral = std::make_unique<VSwitchMapIntegral>();
        integral->cases.emplace(0, jump);
        auto text = std::make_unique<VSwitchMapString>();
        text->cases.emplace(u"pooled", jump);
        method->switchMaps.push_back(std::move(integral));
        method->switchMaps.push_back(std::move(text));
    }
};

/// The code of a way out that leads to the label.
std::string exitTo(const char* exit, const std::string& target)
{
    return std::regex_replace(exit, std::regex("out:"), target);
}

class LeavingFinally : public FinallyTest, public testing::WithParamInterface<const char*> {
protected:
    /// The finally block runs for the exception raised at `raise:`, and `stored` comes before its way out. Beside the
    /// statement, a try block holds nothing but the END_FINALLY, and its catch block runs `caught`. `out:` gives 1.
    Result runFinally(const std::string& stored, const std::string& caught)
    {
        assemble("PUSH_U32 1; NEW Box.Box; STORE_LOCAL_REF 0; CLEAR_STACK; try: PUSH_NULL; raise: LOAD_ATTR Box.next; "
                 "finally: LOAD_LOCAL_8 24; JUMP_IF_TRUE end:; " +
                 stored + GetParam() + "; end: END_FINALLY; out: PUSH_U64 1; RETURN_64; catch: " + caught);
        addStatement(method->handlerMaps, "try:", "raise:", "finally:", "end:");
        addGuard("end:");
        addSwitchMaps("out:");
        return run();
    }
};

TEST_P(LeavingFinally, PassesTheExceptionOnAsFromTheEndOfTheBlock)
{
    const Result result = runFinally("", "PUSH_U64 7; RETURN_64");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.value, 7);
}

TEST_P(LeavingFinally, EntersTheHandlersOfTheEndWithTheLocalsWhereTheBlockIsLeft)
{
    // The catch block reads the attribute of a box, unless it is checked, since the local may hold the string.
    const Result result =
        runFinally("PUSH_STRING 0; STORE_LOCAL_REF 0; CLEAR_STACK; ", "LOAD_LOCAL_REF 0; CALL Box.size; RETURN_64");
    EXPECT_EQ(result.status, STEP_FATAL);
    EXPECT_THAT(result.output, HasSubstr("AN OBJECT OF CLASS 'String' IS USED AS 'Box'"));
}

INSTANTIATE_TEST_SUITE_P(Verifier, LeavingFinally, testing::ValuesIn(finallyExits));

/// A way out of a finally block that lies in another, to a place outside both or in the outer one only.
struct NestedExit {
    const char* exit;
    const char* target;
    /// Whether the catch block comes before the statements, so that the verifier has gone past it when it comes to
    /// the way out.
    bool isCatchFirst;
};

class LeavingNestedFinally : public FinallyTest, public testing::WithParamInterface<NestedExit> {
protected:
    /// The outer finally block runs for the exception raised at `outerRaise:`. The inner one runs for that of
    /// `innerRaise:` when `innerRaises`; otherwise the inner block is left without an exception, and the outer one's
    /// goes on from its end. The inner block stores the string in local 0 before its way out, and a catch block that
    /// takes what comes from the end of `guarded` reads local 0 as a box.
    Result runNested(bool innerRaises, const char* guarded)
    {
        const NestedExit& nested = GetParam();
        const std::string caught = "catch: LOAD_LOCAL_REF 0; CALL Box.size; RETURN_64; catchEnd: ";
        assemble(std::string(nested.isCatchFirst ? "JUMP start:; " + caught : "") +
                 "start: PUSH_U32 1; NEW Box.Box; STORE_LOCAL_REF 0; CLEAR_STACK; outerTry: PUSH_NULL; outerRaise: "
                 "LOAD_ATTR Box.next; outerFinally: innerTry: " +
                 (innerRaises ? "PUSH_NULL" : "PUSH_U32 2; NEW Box.Box") +
                 "; innerRaise: LOAD_ATTR Box.next; POP; innerFinally: LOAD_LOCAL_8 24; JUMP_IF_TRUE innerEnd:; "
                 "PUSH_STRING 0; STORE_LOCAL_REF 0; CLEAR_STACK; " +
                 exitTo(nested.exit, nested.target) +
                 "; innerEnd: END_FINALLY; between: NOP; outerEnd: END_FINALLY; out: PUSH_U64 1; RETURN_64" +
                 (nested.isCatchFirst ? "" : "; " + caught));
        VExHandlerMap& outer =
            addStatement(method->handlerMaps, "outerTry:", "outerRaise:", "outerFinally:", "outerEnd:");
        addStatement(outer.finallyBlock->nested, "innerTry:", "innerRaise:", "innerFinally:", "innerEnd:");
        addGuard(guarded);
        addSwitchMaps(nested.target);
        return run();
    }
};

TEST_P(LeavingNestedFinally, EntersTheHandlersOfTheInnerEndWithTheLocalsWhereTheBlocksAreLeft)
{
    const Result result = runNested(true, "innerEnd:");
    EXPECT_EQ(result.status, STEP_FATAL);
    EXPECT_THAT(result.output, HasSubstr("AN OBJECT OF CLASS 'String' IS USED AS 'Box'"));
}

TEST_P(LeavingNestedFinally, EntersTheHandlersOfTheOuterEndWithTheLocalsWhereTheBlocksAreLeft)
{
    const Result result = runNested(false, "outerEnd:");
    EXPECT_EQ(result.status, STEP_FATAL);
    EXPECT_THAT(result.output, HasSubstr("AN OBJECT OF CLASS 'String' IS USED AS 'Box'"));
}

std::vector<NestedExit> nestedExits()
{
    std::vector<NestedExit> exits;
    for (const char* exit : finallyExits) {
        for (const char* target : {"out:", "between:"}) {
            for (const bool isCatchFirst : {false, true})
                exits.push_back({exit, target, isCatchFirst});
        }
    }
    return exits;
}

INSTANTIATE_TEST_SUITE_P(Verifier, LeavingNestedFinally, testing::ValuesIn(nestedExits()));

class LeavingFinallyOnly : public FinallyTest, public testing::WithParamInterface<const char*> {};

TEST_P(LeavingFinallyOnly, EntersTheHandlersOfAnEndThatNoInstructionReaches)
{
    // Every way through the finally block leaves it after the string is stored, so the catch block, which the verifier
    // has passed before it comes to the way out, is only ever entered with the string in the local.
    assemble("JUMP start:; catch: LOAD_LOCAL_REF 0; here: CALL Box.size; RETURN_64; catchEnd: start: PUSH_U32 1; "
             "NEW Box.Box; STORE_LOCAL_REF 0; CLEAR_STACK; try: PUSH_NULL; raise: LOAD_ATTR Box.next; finally: "
             "PUSH_STRING 0; STORE_LOCAL_REF 0; CLEAR_STACK; " +
             std::string(GetParam()) + "; end: END_FINALLY; out: PUSH_U64 1; RETURN_64");
    addStatement(method->handlerMaps, "try:", "raise:", "finally:", "end:");
    addGuard("end:");
    addSwitchMaps("out:");
    const std::string output = run().output;
    EXPECT_THAT(output, HasSubstr("AN OBJECT OF CLASS 'String' IS USED AS 'Box'\n"));
    EXPECT_THAT(output, HasSubstr("AT OFFSET " + std::to_string(offsetOf("here:")) + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Verifier, LeavingFinallyOnly, testing::ValuesIn(finallyExits));

} // namespace
} // namespace velt::test
