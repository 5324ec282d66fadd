// The forms that stand for a slower one: each must check all that the form it stands for checks, and fail as it does.
// Each case runs hostile code through the fast form and through the plain one, and expects the same outcome.
#include "AssemblyTest.h"

#include "vm/Program.h"
#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Fusion.h"

#include <gmock/gmock.h>

#include <functional>
#include <regex>

namespace velt::test {
namespace {

using testing::HasSubstr;

/// Beside the classes of every assembly test. `value` lies at offset 15, where `Test.box` does. Each trivial method
/// has a twin that does the same but is no access, and so stays a call.
constexpr std::string_view classes = R"(
    class Foo {
        byte one; short two; int four; long eight;
        public int value;
        public Foo() {}
        public int get() { return value; }
        public int getPlainly() { return value * 1; }
        public void set(int v) { value = v; }
        public void setPlainly(int v) { value = v * 1; }
        public void nothing() {}
        public void nothingPlainly() { int unused = value; }
        public int constant() { return 7; }
        public int constantPlainly() { return value * 0 + 7; }
    }
    class Below : Test {
        public long extra;
        public long getExtra() { return extra; }
        public long getExtraPlainly() { return extra * 1; }
    })";

class FastForms : public AssemblyTest {
protected:
    FastForms() { EXPECT_TRUE(compile(classes)); }

    ~FastForms() override { setFusion(true); }

    /// Runs the code as the body of `Test.onSelf`, which `Test.run` calls on a new `Test`. Every method is translated
    /// anew, since a translation may depend on another.
    Result runOnSelf(const std::string& code)
    {
        forgetTranslations();
        assemble(code, u"onSelf");
        return run();
    }

    /// Runs the code as the body of `Test.run`, and keeps the handlers of its translation. `prepare` may add to the
    /// method before it is translated.
    Result runAsRun(const std::string& code, bool isFused, const std::function<void()>& prepare = {})
    {
        setFusion(isFused);
        forgetTranslations();
        assemble(code);
        if (prepare)
            prepare();
        Result result = run();
        handlers.clear();
        if (method->routine) {
            for (const Instruction& instruction : method->routine->instructions)
                handlers.push_back(instruction.handler);
        }
        return result;
    }

    std::vector<Handler> handlers;

    /// The fast form ends as the plain one does: with `failure` in what it prints, or, where none is named, silently.
    static void expectEndsAlike(const Result& fast, const Result& plain, const std::string& failure)
    {
        EXPECT_EQ(fast.output, plain.output);
        EXPECT_EQ(fast.status, plain.status);
        EXPECT_EQ(fast.value, plain.value);
        if (!failure.empty())
            EXPECT_THAT(fast.output, HasSubstr(failure));
        else
            EXPECT_EQ(fast.output, "");
    }

private:
    static void forgetTranslations()
    {
        for (const auto& descriptor : VClassRegistry::classTable()) {
            for (const auto& each : descriptor->methods())
                each->routine = nullptr;
        }
        releaseProgram();
    }
};

/// `CALLEE` in the code stands for the fast form's method, or for its plain twin's.
struct TrivialCall {
    const char* code;
    const char* callee;
    /// What the refusal or the runtime error says; empty where the code is sound.
    const char* failure;
    i64 value = 0;
};

std::string withCallee(const char* code, const std::string& callee)
{
    return std::regex_replace(code, std::regex("CALLEE"), callee);
}

const TrivialCall trivialCalls[] = {
    // On the current object, which is of an unrelated class. Test.box lies where Foo.value does, so the access in place
    // of the call would read or write half of its reference.
    {"PUSH_U32 3; NEW Box.Box; STORE_SELF_REF 15; CLEAR_STACK; CALL_SELF Foo.CALLEE; RETURN_64", "get",
     "AN OBJECT OF CLASS 'Test' IS USED AS 'Foo'"},
    {"PUSH_U32 3; NEW Box.Box; STORE_SELF_REF 15; CLEAR_STACK; PUSH_U32 5; CALL_SELF Foo.CALLEE; LOAD_SELF_REF 15; "
     "CALL_VIRTUAL 1; RETURN_64",
     "set", "AN OBJECT OF CLASS 'Test' IS USED AS 'Foo'"},
    {"CALL_SELF Foo.CALLEE; PUSH_U64 1; RETURN_64", "nothing", "AN OBJECT OF CLASS 'Test' IS USED AS 'Foo'"},
    {"CALL_SELF Foo.CALLEE; RETURN_64", "constant", "AN OBJECT OF CLASS 'Test' IS USED AS 'Foo'"},
    // On another object of an unrelated class.
    {"PUSH_SELF; CALL Foo.CALLEE; RETURN_64", "get", "AN OBJECT OF CLASS 'Test' IS USED AS 'Foo'"},
    {"PUSH_SELF; PUSH_U32 5; CALL Foo.CALLEE; PUSH_U64 1; RETURN_64", "set",
     "AN OBJECT OF CLASS 'Test' IS USED AS 'Foo'"},
    {"PUSH_STRING 0; CALL Foo.CALLEE; RETURN_64", "constant", "AN OBJECT OF CLASS 'String' IS USED AS 'Foo'"},
    // A method of a class below that of the current object, which the object is not of: the call checks it where it
    // runs, and so must the access, which would read beyond the object.
    {"CALL_SELF Below.CALLEE; RETURN_64", "getExtra", "'Test' IS USED AS 'Below'"},
    // Null receivers, which the call raises for before it enters the callee.
    {"PUSH_NULL; CALL Foo.CALLEE; RETURN_64", "get", "class name: ExceptionNullReference"},
    {"PUSH_NULL; PUSH_U32 5; CALL Foo.CALLEE; PUSH_U64 1; RETURN_64", "set", "class name: ExceptionNullReference"},
    {"PUSH_NULL; CALL Foo.CALLEE; PUSH_U64 1; RETURN_64", "nothing", "class name: ExceptionNullReference"},
    {"PUSH_NULL; CALL Foo.CALLEE; RETURN_64", "constant", "class name: ExceptionNullReference"},
    // Arguments that don't fit.
    {"NEW Foo.Foo; PUSH_STRING 0; CALL Foo.CALLEE; PUSH_U64 1; RETURN_64", "set", "A REFERENCE IS USED AS A NUMBER"},
    {"PUSH_U32 5; CALL Foo.CALLEE; PUSH_U64 1; RETURN_64", "set", "UNDERFLOW"},
    // Sound calls, for the same outcome.
    {"NEW Foo.Foo; STORE_LOCAL_REF 0; PUSH_U32 9; CALL Foo.CALLEE; LOAD_LOCAL_REF 0; CALL Foo.get; RETURN_64", "set",
     "", 9},
    {"NEW Foo.Foo; CALL Foo.CALLEE; RETURN_64", "constant", "", 7},
};

class TrivialCalls : public FastForms, public testing::WithParamInterface<TrivialCall> {};

TEST_P(TrivialCalls, CheckAllThatTheCallChecks)
{
    const TrivialCall& call = GetParam();
    const Result fast = runOnSelf(withCallee(call.code, call.callee));
    const Result plain = runOnSelf(withCallee(call.code, std::string(call.callee) + "Plainly"));
    SCOPED_TRACE(withCallee(call.code, call.callee));
    expectEndsAlike(fast, plain, call.failure);
    EXPECT_EQ(fast.value, call.value);
}

INSTANTIATE_TEST_SUITE_P(FastForms, TrivialCalls, testing::ValuesIn(trivialCalls));

TEST_F(FastForms, StandForTheTrivialMethodsAloneAndNotForTheirTwins)
{
    const auto callsIn = [](const Routine& routine) {
        return std::ranges::count(routine.instructions, handlers::callMethod, &Instruction::handler);
    };
    for (const auto& [callee, code] : {std::pair{"get", "NEW Foo.Foo; CALL Foo.CALLEE; RETURN_64"},
                                       {"set", "NEW Foo.Foo; PUSH_U32 1; CALL Foo.CALLEE; PUSH_U64 0; RETURN_64"},
                                       {"nothing", "NEW Foo.Foo; CALL Foo.CALLEE; PUSH_U64 0; RETURN_64"},
                                       {"constant", "NEW Foo.Foo; CALL Foo.CALLEE; RETURN_64"}}) {
        SCOPED_TRACE(callee);
        // The constructor is called either way.
        ASSERT_EQ(runOnSelf(withCallee(code, callee)).output, "");
        const auto fastCalls = callsIn(*method->routine);
        ASSERT_EQ(runOnSelf(withCallee(code, callee + std::string("Plainly"))).output, "");
        EXPECT_EQ(callsIn(*method->routine), fastCalls + 1);
    }
}

struct Hostile {
    const char* code;
    /// What the outcome says.
    const char* failure;
};

/// Each has a pair of steps that one handler does, and makes the first or the second fail.
const Hostile fusedPairs[] = {
    // Attributes of a null object, aligned or not, followed by arithmetic.
    {"PUSH_NULL; LOAD_ATTR Test.four; PUSH_U32 1; ADD_INT; RETURN_64", "ExceptionNullReference"},
    {"PUSH_NULL; LOAD_ATTR Test.eight; PUSH_U64 1; ADD_LONG; RETURN_64", "ExceptionNullReference"},
    {"PUSH_NULL; LOAD_ATTR Test.box; LOAD_ATTR Box.next; IS_NULL; RETURN_64", "ExceptionNullReference"},
    {"PUSH_U32 5; PUSH_NULL; STORE_ATTR Test.four; PUSH_U32 1; ADD_INT; RETURN_64", "ExceptionNullReference"},
    {"PUSH_NULL; PUSH_NULL; STORE_ATTR Test.box; POP; PUSH_U64 1; PUSH_U64 2; ADD_LONG; RETURN_64",
     "ExceptionNullReference"},
    {"PUSH_U32 1; NEW Box.Box; PUSH_NULL; STORE_ATTR Box.next; PUSH_NULL; LOAD_ATTR Box.next; IS_NULL; RETURN_64",
     "ExceptionNullReference"},
    // The same through the access that stands for a getter.
    {"PUSH_NULL; CALL Box.size; PUSH_U32 1; ADD_INT; RETURN_64", "ExceptionNullReference"},
    // Elements of a null array, or outside the array, followed by arithmetic.
    {"PUSH_NULL; PUSH_U32 0; LOAD_ELEMENT_INT; PUSH_U32 1; ADD_INT; RETURN_64", "ExceptionNullReference"},
    // The index is computed, since only an index in a register fuses; the step that computes it fuses with the access.
    {"PUSH_U32 2; NEW_ARRAY_INT int; LOAD_LOCAL_32 16; PUSH_U32 2; ADD_INT; LOAD_ELEMENT_INT; PUSH_U32 1; ADD_INT; "
     "RETURN_64",
     "ExceptionIndexOutOfRange"},
    {"PUSH_U32 2; NEW_ARRAY_INT long; LOAD_LOCAL_32 16; PUSH_U32 1; SUB_INT; LOAD_ELEMENT_INT; PUSH_U64 1; ADD_LONG; "
     "RETURN_64",
     "ExceptionIndexOutOfRange"},
    {"PUSH_U32 7; PUSH_U32 2; NEW_ARRAY_INT int; LOAD_LOCAL_32 16; PUSH_U32 2; ADD_INT; STORE_ELEMENT_INT; PUSH_U32 1; "
     "ADD_INT; RETURN_64",
     "ExceptionIndexOutOfRange"},
    // Division by zero in the first of two steps of double arithmetic, or in the second, which takes the first one's
    // result on its left or its right.
    {"PUSH_U64 1.0; LOAD_LOCAL_64 16; DIV_DOUBLE; PUSH_U64 2.0; MUL_DOUBLE; CAST 0x95; RETURN_64",
     "ExceptionDivideByZero"},
    {"PUSH_U64 1.0; PUSH_U64 3.0; ADD_DOUBLE; LOAD_LOCAL_64 16; DIV_DOUBLE; CAST 0x95; RETURN_64",
     "ExceptionDivideByZero"},
    {"PUSH_U64 1.0; PUSH_U64 1.0; LOAD_LOCAL_64 16; MUL_DOUBLE; DIV_DOUBLE; CAST 0x95; RETURN_64",
     "ExceptionDivideByZero"},
    {"LOAD_LOCAL_64 16; PUSH_U64 1.0; DIV_DOUBLE; DUP_64; MUL_DOUBLE; CAST 0x95; RETURN_64", ""},
    // Steps that give another result when one of them runs twice or not at all, and a loop whose test is the second
    // step of a pair: a pair goes on after its second step, or where that step jumps.
    {"LOAD_LOCAL_32 16; PUSH_U32 1; ADD_INT; PUSH_U32 3; MUL_INT; PUSH_U32 2; ADD_INT; PUSH_U32 5; MUL_INT; RETURN_64",
     ""},
    {"loop: LOAD_LOCAL_32 16; PUSH_U32 3; ADD_INT; STORE_LOCAL_32 16; LOAD_LOCAL_32 16; PUSH_U32 3000; LT_INT; "
     "JUMP_IF_TRUE loop:; LOAD_LOCAL_32 16; RETURN_64",
     ""},
    // Integers divided by zero.
    {"LOAD_LOCAL_32 16; PUSH_U32 0; REM_INT; PUSH_U32 1; ADD_INT; RETURN_64", "ExceptionDivideByZero"},
};

class FusedPairs : public FastForms, public testing::WithParamInterface<Hostile> {};

TEST_P(FusedPairs, FailAsTheirStepsDo)
{
    const Hostile& hostile = GetParam();
    const Result fused = runAsRun(hostile.code, true);
    const std::vector<Handler> fusedHandlers = handlers;
    const Result plain = runAsRun(hostile.code, false);
    SCOPED_TRACE(hostile.code);
    expectEndsAlike(fused, plain, hostile.failure);
    // Else the case would show nothing.
    EXPECT_NE(fusedHandlers, handlers) << "nothing was fused";
}

INSTANTIATE_TEST_SUITE_P(FastForms, FusedPairs, testing::ValuesIn(fusedPairs));

/// A try block, by the labels of its first and last instruction, and what `run` returns: 2 when the exception is
/// caught.
struct TryBlock {
    const char* first;
    const char* last;
    i64 value;
};

// The addition and the load of an element outside the array are one handler, and the load raises the exception.
constexpr const char* raisedBySecondStep = "start: PUSH_U32 2; NEW_ARRAY_INT int; LOAD_LOCAL_32 16; PUSH_U32 2; "
                                           "first: ADD_INT; second: LOAD_ELEMENT_INT; RETURN_64; "
                                           "caught: PUSH_U64 2; RETURN_64";

const TryBlock tryBlocks[] = {{"second:", "second:", 2}, {"start:", "first:", 0}, {"start:", "second:", 2}};

class SecondSteps : public FastForms, public testing::WithParamInterface<TryBlock> {};

TEST_P(SecondSteps, RaiseAtTheSecondInstruction)
{
    const auto catchAll = [this] {
        VExHandlerMap& map = *method->handlerMaps.emplace_back(std::make_unique<VExHandlerMap>());
        map.tryBlock.startIndex = offsetOf(GetParam().first);
        map.tryBlock.endIndex = offsetOf(GetParam().last);
        VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
        block.startIndex = block.endIndex = offsetOf("caught:");
        block.argClassId = coreClasses::Exception;
    };
    const Result fused = runAsRun(raisedBySecondStep, true, catchAll);
    const std::vector<Handler> fusedHandlers = handlers;
    const Result plain = runAsRun(raisedBySecondStep, false, catchAll);
    EXPECT_NE(fusedHandlers, handlers) << "nothing was fused";
    expectEndsAlike(fused, plain, GetParam().value == 0 ? "Unhandled exception" : "");
    EXPECT_EQ(fused.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(FastForms, SecondSteps, testing::ValuesIn(tryBlocks));

/// A native of `Velt.Lang` called by name runs in place; through a method reference it goes the general way. `CALL`
/// stands for the one or the other: the code has the receiver, if any, and the arguments on the stack.
const Hostile nativeCalls[] = {
    {"PUSH_NULL; CALL Object.copy; POP; PUSH_U64 1; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_NULL; CALL Object.toString; IS_NULL; RETURN_64", ""},
    {"PUSH_NULL; CALL Array.getMemorySize; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_NULL; CALL Exception.getInfo; POP; PUSH_U64 1; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_NULL; CALL Integer.toString; POP; PUSH_U64 1; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_NULL; PUSH_STRING 0; CALL String.operator==; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_STRING 0; PUSH_NULL; CALL String.operator+; POP; PUSH_U64 1; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_STRING 0; PUSH_NULL; CALL String.operator+#1; POP; PUSH_U64 1; RETURN_64", "NULL ARGUMENT"},
    {"PUSH_U32 1; NEW_NATIVE Integer.Integer; PUSH_NULL; CALL Integer.operator+; POP; PUSH_U64 1; RETURN_64",
     "NULL ARGUMENT"},
};

std::string nativeCall(const char* code, bool isInPlace)
{
    std::smatch callee;
    const std::string text = code;
    std::regex_search(text, callee, std::regex("CALL (\\S+);"));
    const std::string call =
        isInPlace ? "CALL_NATIVE " + callee[1].str() : "PUSH_METHOD " + callee[1].str() + "; CALL_REF";
    return callee.prefix().str() + call + ";" + callee.suffix().str();
}

class NativesInPlace : public FastForms, public testing::WithParamInterface<Hostile> {};

TEST_P(NativesInPlace, FailAsTheGeneralWayDoes)
{
    const Hostile& hostile = GetParam();
    const Result inPlace = runAsRun(nativeCall(hostile.code, true), true);
    const Result general = runAsRun(nativeCall(hostile.code, false), true);
    SCOPED_TRACE(nativeCall(hostile.code, true));
    expectEndsAlike(inPlace, general, hostile.failure);
}

INSTANTIATE_TEST_SUITE_P(FastForms, NativesInPlace, testing::ValuesIn(nativeCalls));

} // namespace
} // namespace velt::test
