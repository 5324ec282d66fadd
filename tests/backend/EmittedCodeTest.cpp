// The bytecode that each construct compiles to. Class documents store it, so it must not drift.
#include "Listing.h"

#include "backend/Literals.h"
#include "backend/Operators.h"
#include "model/VNamespace.h"
#include "support/RuntimeTest.h"
#include "velt/Text.h"

namespace velt::test {
namespace {

// Many listings below depend on this layout. Fields are packed in order: `flag` at 0, `weight` at
// 1 and `next` at 1 + 8 = 9, hence STORE_SELF_REF 9. Through `Base`, `toString` has slot 0, `name`
// 1 and `size` 2, while `size` has slot 0 in `Sized`. A field or virtual method added before these
// can shift the numbers.
constexpr std::string_view surroundings = R"(
    interface Named { public String name(); }
    interface Sized { public int size(int scale); }
    class Base : Named, Sized {
        protected bool flag;
        public double weight;
        public Base next;
        protected static char letter;
        protected static Base first;
        public Base() {}
        public Base(long count) {}
        public virtual String name() { return "base"; }
        public virtual int size(int scale) { return scale; }
        public Base scaled(double factor) { return this; }
        public void take(byte small, long large, int(static)(int) reference, Sized sized) {}
        public static int twice(int value) { return value + value; }
    }
    class Maker { public virtual Named make() { return null; } }
    class BaseMaker : Maker { public Base make() { return null; } })";

struct Case {
    /// The method `f` of a class derived from `Base`.
    std::string_view method;
    // Commas part the instructions of a statement, and a semicolon ends it. Letters name the
    // places that jumps and try ranges refer to. The word `refused` stands for a method that must
    // not compile.
    std::string_view listing;
};

// Compiles each case into a class of its own, beside the surrounding classes, and compares the
// listing of its method with the expected text.
class EmittedCode : public RuntimeTest {
protected:
    EmittedCode() : RuntimeTest(Use::Compiling) { EXPECT_TRUE(compile(surroundings)); }

    /// Null when it doesn't compile.
    const VMethodBytecode* compiled(std::string_view method)
    {
        // The classes of one test stay in the same runtime, so each needs a fresh name: Case1,
        // Case2 and so on.
        const std::string name = "Case" + std::to_string(++caseCount_);
        if (!compile("class " + name + " : Base { " + std::string(method) + " }"))
            return nullptr;
        // Takes the first method of the class, so a case must not declare another one before `f`.
        return dynamic_cast<const VMethodBytecode*>(findGlobalClass(fromUtf8Replacing(name))->methods().front().get());
    }

    void expectListings(std::initializer_list<Case> cases)
    {
        for (const Case& entry : cases) {
            const VMethodBytecode* method = compiled(entry.method);
            // A mismatch doesn't end the loop, so one run shows every listing that has changed,
            // each with its source.
            EXPECT_EQ(method ? listingOf(*method) : "refused", entry.listing) << entry.method;
        }
    }

private:
    int caseCount_ = 0;
};

// A negative integer appears as the two's complement in the target's width: -128 as 256 - 128 =
// 128, and -2 as 65536 - 2 = 65534. Equal strings share an index, hence 0, 1, 0. A null method is
// a 32-bit 0, whereas a null reference has its own instruction.
TEST_F(EmittedCode, ALiteralTakesTheTypeOfItsContext)
{
    expectListings({
        {"sbyte f() { return -128; }", "PUSH_U8 128, RETURN_8;"},
        {"sbyte f() { return 128; }", "refused"},
        {"short f() { return -2; }", "PUSH_U16 65534, RETURN_16;"},
        {"long f() { return -1; }", "PUSH_U64 0xffffffffffffffff, RETURN_64;"},
        {"float f() { return -1; }", "PUSH_U32 0xbf800000, RETURN_32;"},
        {"double f() { return 1.5f; }", "PUSH_U64 0x3ff8000000000000, RETURN_64;"},
        {"float f() { return 1.5f; }", "PUSH_U32 0x3fc00000, RETURN_32;"},
        {"long f() { return 5u; }", "refused"},
        {"void f() { 4294967295; 4294967296; 'a'; true; }",
         "PUSH_U32 0xffffffff; PUSH_U64 0x100000000; PUSH_U16 97; PUSH_U8 1;"},
        {R"(void f() { "a"; "b"; "a"; })", "PUSH_STRING 0; PUSH_STRING 1; PUSH_STRING 0;"},
        {"void f(Base b, method m) { b = null; m = null; }",
         "PUSH_NULL, STORE_LOCAL_REF 0; PUSH_U32 0, STORE_LOCAL_32 8;"},
    });
}

// (2 + 3) * 4 - 7 / 2 becomes 20 - 3 = 17, and -7 / 2 rounds towards zero to -3. Results past 64
// bits wrap: the largest long plus 1 gives the smallest, as does the smallest divided by -1.
// Division by zero and the remainder are left to run time. 2000000000 * 4 gives 8000000000, which
// is too large for an int, so the constructor taking a long is chosen.
TEST_F(EmittedCode, IntegerConstantsAreFolded)
{
    expectListings({
        {"int f() { return (2 + 3) * 4 - 7 / 2; }", "PUSH_U32 17, RETURN_32;"},
        {"int f() { return -7 / 2; }", "PUSH_U32 0xfffffffd, RETURN_32;"},
        {"long f() { return 9223372036854775807 + 1; }", "PUSH_U64 0x8000000000000000, RETURN_64;"},
        {"long f() { return -9223372036854775808 / -1; }", "PUSH_U64 0x8000000000000000, RETURN_64;"},
        {"ulong f() { return 5u - 7u; }", "PUSH_U64 0xfffffffffffffffe, RETURN_64;"},
        {"int f() { return 200b + 100; }", "refused"},
        {"int f() { return 1 / 0; }", "PUSH_U32 1, PUSH_U32 0, DIV_INT, RETURN_32;"},
        {"int f() { return 5 % 2; }", "PUSH_U32 5, PUSH_U32 2, REM_INT, RETURN_32;"},
        {"void f() { new Base(2000000000 * 4); }", "PUSH_U64 0x1dcd65000, NEW Base(long);"},
    });
}

TEST_F(EmittedCode, OperatorsWidenTheirOperands)
{
    // `b + b` is added as bytes and cast afterwards, while `b + 1` casts `b` to an int first. In
    // `l--`, DUP_64 keeps the old value as the result and POP drops the stored one; `++l` needs
    // neither. `a[0] += 1` emits the array and the index twice, once to load and once to store.
    expectListings({
        {"int f(byte b) { return b + 1; }", "LOAD_LOCAL_8 0, CAST 0x05, PUSH_U32 1, ADD_INT, RETURN_32;"},
        {"double f(int i, long l) { return l & i; }",
         "LOAD_LOCAL_64 4, LOAD_LOCAL_32 0, CAST 0x57, AND 8, CAST 0x79, RETURN_64;"},
        {"String f(String s) { return s + 'x'; }",
         "LOAD_LOCAL_REF 0, PUSH_U16 120, CALL_BINARY_OPERATOR operator+(char), RETURN_REF;"},
        {"short f(byte b) { return -(b + b); }",
         "LOAD_LOCAL_8 0, LOAD_LOCAL_8 0, ADD_BYTE, CAST 0x03, NEG_SHORT, RETURN_16;"},
        {"byte f(double d) { return (byte) d; }", "LOAD_LOCAL_64 0, CAST 0x90, RETURN_8;"},
        {"void f(long l) { ++l; l--; }", "LOAD_LOCAL_64 0, INC_LONG, STORE_LOCAL_64 0; "
                                         "LOAD_LOCAL_64 0, DUP_64, DEC_LONG, STORE_LOCAL_64 0, POP;"},
        {"void f(Integer n) { ~n; n++; }",
         "LOAD_LOCAL_REF 0, CALL_PREFIX_OPERATOR operator~(); "
         "LOAD_LOCAL_REF 0, CALL_POSTFIX_OPERATOR operator++(), STORE_LOCAL_REF 0, POP;"},
        {"void f(short[] a) { a[0] += 1; }", "LOAD_LOCAL_REF 0, PUSH_U32 0, LOAD_ELEMENT_INT, PUSH_U16 1, ADD_SHORT, "
                                             "LOAD_LOCAL_REF 0, PUSH_U32 0, STORE_ELEMENT_INT;"},
    });
}

// A float on the left offers only its own operators, even where the context would take a double, and it meets a
// double only on the right, where the implicit conversion takes it.
TEST_F(EmittedCode, AFloatOnTheLeftComputesAsAFloat)
{
    // Order decides: `d + x` casts `x` to a double, while `x + d` is refused, and `d += x` and `x
    // += d` behave likewise. In `x + 1.0` the constant itself becomes the float 0x3f800000, so the
    // cast applies to the sum.
    expectListings({
        {"double f(float x) { return x + 1.0f; }",
         "LOAD_LOCAL_32 0, PUSH_U32 0x3f800000, ADD_FLOAT, CAST 0x89, RETURN_64;"},
        {"bool f(float x) { return x + 1.5f == x; }",
         "LOAD_LOCAL_32 0, PUSH_U32 0x3fc00000, ADD_FLOAT, LOAD_LOCAL_32 0, EQ_FLOAT, RETURN_8;"},
        {"double f(float x, int i) { return x * i; }",
         "LOAD_LOCAL_32 0, LOAD_LOCAL_32 4, CAST 0x58, MUL_FLOAT, CAST 0x89, RETURN_64;"},
        {"double f(float x) { return x + 1.0; }",
         "LOAD_LOCAL_32 0, PUSH_U32 0x3f800000, ADD_FLOAT, CAST 0x89, RETURN_64;"},
        {"double f(float x, double d) { return x + d; }", "refused"},
        {"bool f(float x) { return x < 2.5; }", "refused"},
        {"double f(float x, double d) { return d + x; }",
         "LOAD_LOCAL_64 4, LOAD_LOCAL_32 0, CAST 0x89, ADD_DOUBLE, RETURN_64;"},
        {"double f(float x, double d) { return (double) x * d; }",
         "LOAD_LOCAL_32 0, CAST 0x89, LOAD_LOCAL_64 4, MUL_DOUBLE, RETURN_64;"},
        {"void f(float x, double d) { d += x; }",
         "LOAD_LOCAL_64 4, LOAD_LOCAL_32 0, CAST 0x89, ADD_DOUBLE, STORE_LOCAL_64 4;"},
        {"void f(float x, double d) { x += d; }", "refused"},
    });
}

TEST_F(EmittedCode, PlacesAreLoadedAndStoredByWidth)
{
    // The assigned value comes before the object that receives it: `b.next.weight = i` loads and
    // casts `i` first. In `int a = 1, b, c = a` the unset `b` emits nothing but keeps its 4 bytes,
    // so `c` lies at 8.
    expectListings({
        {"void f() { flag = flag; next = first; letter = letter; }",
         "LOAD_SELF_8 0, STORE_SELF_8 0; LOAD_STATIC_REF first, STORE_SELF_REF 9; "
         "LOAD_STATIC_16 letter, STORE_STATIC_16 letter;"},
        {"void f(Base b, int i) { b.next.weight = i; }",
         "LOAD_LOCAL_32 8, CAST 0x59, LOAD_LOCAL_REF 0, LOAD_ATTR next, STORE_ATTR weight;"},
        {"void f() { int a = 1, b, c = a; }", "PUSH_U32 1, STORE_LOCAL_32 0; LOAD_LOCAL_32 0, STORE_LOCAL_32 8;"},
        {"void f(Base[] a, byte b, sbyte s) { a[b]; a[s]; }",
         "LOAD_LOCAL_REF 0, LOAD_LOCAL_8 8, LOAD_ELEMENT_REF_UINT; "
         "LOAD_LOCAL_REF 0, LOAD_LOCAL_8 9, CAST 0x15, LOAD_ELEMENT_REF_UINT;"},
    });
}

TEST_F(EmittedCode, AnAssignmentsResultIsConvertedOnce)
{
    // A store leaves its value on the stack, so `return d = i` needn't load `d` again. Where an
    // int is wanted, the unconverted `i` is set aside at 12, behind `d` at 0 and `i` at 8, and is
    // loaded once the double has been popped. No double is turned back into an int.
    expectListings({
        {"double f(double d, int i) { return d = i; }", "LOAD_LOCAL_32 8, CAST 0x59, STORE_LOCAL_64 0, RETURN_64;"},
        {"Sized f(Sized[] a) { return a[0] = this; }",
         "PUSH_SELF, ADD_INTERFACE_OFFSET 2, LOAD_LOCAL_REF 0, PUSH_U32 0, STORE_ELEMENT_INT, RETURN_REF;"},
        {"int f(double d, int i) { return d = i; }",
         "LOAD_LOCAL_32 8, STORE_LOCAL_32 12, CAST 0x59, STORE_LOCAL_64 0, POP, LOAD_LOCAL_32 12, RETURN_32;"},
    });
}

TEST_F(EmittedCode, TheCallInstructionFollowsTheFormAndTheMethod)
{
    // `twice` is called by CALL_SELF from an instance method but by CALL_STATIC from a static one.
    // In CALL_VIRTUAL the low half is the slot, and the high half is 1 for `size`, which has one
    // parameter: 0x10002 through `Base`, 0x10000 through `Sized`. Each null given to `take` is
    // pushed in the form of its parameter.
    expectListings({
        {"void f() { scaled(1); size(2); twice(3); }",
         "PUSH_U64 0x3ff0000000000000, CALL_SELF scaled(double); PUSH_U32 2, CALL_VIRTUAL_SELF 2; "
         "PUSH_U32 3, CALL_SELF twice(int);"},
        {"static void f() { twice(1); Integer.toString(2); Stream.write('a'); }",
         "PUSH_U32 1, CALL_STATIC twice(int); PUSH_U32 2, CALL_NATIVE_STATIC toString(int); "
         "PUSH_U16 97, CALL_NATIVE_STATIC_VOID write(char);"},
        {"void f(Base b, Sized s) { b.size(1); s.size(2); }", "LOAD_LOCAL_REF 0, PUSH_U32 1, CALL_VIRTUAL 0x10002; "
                                                              "LOAD_LOCAL_REF 8, PUSH_U32 2, CALL_VIRTUAL 0x10000;"},
        {"void f() { take(null, null, null, null); }",
         "PUSH_U8 0, PUSH_U64 0, PUSH_U32 0, PUSH_NULL, CALL_SELF take(byte long int (static)( int ) Sized);"},
        {"bool f(Base b, float x) { return b.scaled(x) == null; }",
         "LOAD_LOCAL_REF 0, LOAD_LOCAL_32 8, CAST 0x89, CALL scaled(double), IS_NULL, RETURN_8;"},
        {"void f(int(static)(int) g, Base b) { g = twice; g(1); b.(scaled)(0.0); }",
         "PUSH_METHOD twice(int), STORE_LOCAL_32 8; PUSH_U32 1, LOAD_LOCAL_32 8, CALL_REF_STATIC; "
         "LOAD_LOCAL_REF 0, PUSH_U64 0, PUSH_METHOD scaled(double), CALL_REF;"},
    });
}

TEST_F(EmittedCode, ObjectsAndArraysAreCreatedAndCast)
{
    // Nested initialisers are built from the inside out. INIT_ARRAY is given the number of
    // elements pushed before it, so the two inner arrays become the elements of the last
    // INIT_ARRAY 2.
    expectListings({
        {"void f(Object o) { new Integer(1); (Base) o; }",
         "PUSH_U32 1, NEW_NATIVE Integer(int); LOAD_LOCAL_REF 0, CAST_REF Base;"},
        {"void f(uint u, short s) { new int[u]; new int[s][]; }",
         "LOAD_LOCAL_32 0, NEW_ARRAY_UINT int; LOAD_LOCAL_16 4, CAST 0x35, NEW_ARRAY_INT Array;"},
        {"short[][] f() { return {{1}, {2, 300}}; }", "PUSH_U16 1, INIT_ARRAY 1 short, PUSH_U16 2, PUSH_U16 300, "
                                                      "INIT_ARRAY 2 short, INIT_ARRAY 2 Array, RETURN_REF;"},
    });
}

TEST_F(EmittedCode, AClassKeepsItsRepresentationWhereAnAncestorIsExpected)
{
    // ADD_INTERFACE_OFFSET appears once, where `b` is passed as a `Sized`. Elsewhere the reference
    // goes on as it is.
    expectListings({
        // A class passed where an ancestor class is expected is not converted at all, nor is the result of a call.
        {"Base f() { Base b = this; next = b; scaled(1).take(0, 0, null, b); return this; }",
         "PUSH_SELF, STORE_LOCAL_REF 0; LOAD_LOCAL_REF 0, STORE_SELF_REF 9; PUSH_U64 0x3ff0000000000000, "
         "CALL_SELF scaled(double), PUSH_U8 0, PUSH_U64 0, PUSH_U32 0, LOAD_LOCAL_REF 0, ADD_INTERFACE_OFFSET 2, "
         "CALL take(byte long int (static)( int ) Sized); PUSH_SELF, RETURN_REF;"},
        {"Base f(Base[] a) { a[0] = this; return a[0]; }",
         "PUSH_SELF, LOAD_LOCAL_REF 0, PUSH_U32 0, STORE_ELEMENT_INT; LOAD_LOCAL_REF 0, PUSH_U32 0, "
         "LOAD_ELEMENT_REF_INT, RETURN_REF;"},
        {"Named f(Named(static)() g, Base b) { g(); b.(name)(); return g(); }",
         "LOAD_LOCAL_32 8, CALL_REF_STATIC; LOAD_LOCAL_REF 0, PUSH_METHOD name(), CALL_REF; LOAD_LOCAL_32 8, "
         "CALL_REF_STATIC, RETURN_REF;"},
        // Nor is an element of a new array of arrays or of methods, whose elements are all still null.
        {"void f() { new Base[1][][0][0].name(); (new int(static)(int)[1])[0](1); }",
         "PUSH_U32 1, NEW_ARRAY_INT Array, PUSH_U32 0, LOAD_ELEMENT_REF_INT, PUSH_U32 0, LOAD_ELEMENT_REF_INT, "
         "CALL_VIRTUAL 1; PUSH_U32 1, PUSH_U32 1, NEW_ARRAY_INT method, PUSH_U32 0, LOAD_ELEMENT_INT, "
         "CALL_REF_STATIC;"},
    });
}

TEST_F(EmittedCode, OnlyTheDeclaredClassOfALocalTellsTwoCallsApart)
{
    // The first calls `name`, the second `toString`: the result is used as the interface that the ancestor's method
    // returns, or as the class that the override returns, and the next call takes its slot from that one's v-table.
    const VMethodBytecode* asAncestor = compiled("void f(BaseMaker m) { Maker n = m; Named r = n.make(); r.name(); }");
    const VMethodBytecode* asItself =
        compiled("void f(BaseMaker m) { BaseMaker n = m; Base r = n.make(); r.toString(); }");
    // Both are dereferenced below, so the test has to end here if either is null.
    ASSERT_TRUE(asAncestor && asItself);
    EXPECT_EQ(listingOf(*asAncestor), "LOAD_LOCAL_REF 0, STORE_LOCAL_REF 8; LOAD_LOCAL_REF 8, CALL_VIRTUAL 1, "
                                      "STORE_LOCAL_REF 16; LOAD_LOCAL_REF 16, CALL_VIRTUAL 0;");
    // Equal listings are the point of the case: they leave the declared types, compared next, to
    // tell the two methods apart.
    EXPECT_EQ(listingOf(*asItself), listingOf(*asAncestor));
    const auto declared = [](const VMethodBytecode& method) {
        std::vector<std::string> types;
        for (const LocalType& local : method.localTypes)
            types.push_back(toUtf8(local.type->toString()));
        return types;
    };
    EXPECT_EQ(declared(*asAncestor), (std::vector<std::string>{"Maker", "Named"}));
    EXPECT_EQ(declared(*asItself), (std::vector<std::string>{"BaseMaker", "Base"}));
}

TEST_F(EmittedCode, JumpsLandInTheirOwnStatement)
{
    // `continue` goes to the step of a `for`, but to the condition of a `do`. The first clause of
    // a `for` belongs to the loop around it, so `continue` there jumps to d, while `break` in the
    // step leaves the `for` itself, at c. Of two equal case labels the later counts, so 2 leads to
    // d. Without a default, other values go to the end of the switch. Short.MIN_VALUE, -32768, is
    // listed widened to 32 bits as ffff8000.
    expectListings({
        {"void f() { if (true) 1; else 2; }", "PUSH_U8 1, JUMP_IF_FALSE a, PUSH_U32 1; JUMP b, a: PUSH_U32 2; b:;"},
        {"void f() { while (true) { continue; break; } }",
         "a: PUSH_U8 1, JUMP_IF_FALSE b, JUMP a; JUMP b;; JUMP a, b:;"},
        {"void f() { do { continue; break; } while (true); }", "a: JUMP b; JUMP c;; b: PUSH_U8 1, JUMP_IF_TRUE a, c:;"},
        {"void f() { for (1; true; 2) continue; }",
         "PUSH_U32 1; a: PUSH_U8 1, JUMP_IF_FALSE c, JUMP b; b: PUSH_U32 2; JUMP a, c:;"},
        {"void f() { do for (continue; true; break) 1; while (false); }",
         "a: JUMP d; b: PUSH_U8 1, JUMP_IF_FALSE c, PUSH_U32 1; JUMP c; JUMP b, c:; d: PUSH_U8 0, JUMP_IF_TRUE a;"},
        {"void f() { do switch (0) { case 1: case 2: 1; default: continue; case 2: break; } while (false); }",
         "a: PUSH_U32 0, SWITCH_INTEGRAL {1=b 2=d else=c}, b: PUSH_U32 1, c: JUMP f, d: JUMP e, e:; "
         "f: PUSH_U8 0, JUMP_IF_TRUE a;"},
        {"void f(int i) { switch (i) { case Short.MIN_VALUE: return; } }",
         "LOAD_LOCAL_32 0, SWITCH_INTEGRAL {ffff8000=a else=b}, a: RETURN_VOID, b:;"},
        {R"(void f(String s) { switch (s) { case "x": 1; } })",
         "LOAD_LOCAL_REF 0, SWITCH_STRING {x=a else=b}, a: PUSH_U32 1, b:;"},
    });
}

// A return from a try block with a finally has to wait. In `try { return 7; } finally { 1; }` it
// saves 7 at 1 and the mark 3 in the byte at 0, then leaves to c. After END_FINALLY, the code at d
// finds the 3 and returns the saved value. A block that runs to its end sets the byte to 0
// instead, so execution goes on behind the statement.
TEST_F(EmittedCode, TryStatementsAreMappedAndJumpsPassThroughFinally)
{
    // In the bracketed map a range stops before its second letter, so the LEAVE at b lies outside
    // the try block a-b. A catch shows its class, the frame index of its variable and its range.
    // The last catch needs no LEAVE, since the finally block follows directly.
    expectListings({
        {"void f() { try { 1; } catch (ExceptionNullReference e) { throw e; } catch (Exception e) { 2; } "
         "finally { 3; } }",
         "a: PUSH_U32 1; b: LEAVE e, c: LOAD_LOCAL_REF 0, THROW; LEAVE e, d: PUSH_U32 2; e: PUSH_U32 3; END_FINALLY, "
         "f:; [try a-b, ExceptionNullReference 0 c-d, Exception 8 d-e, finally e-f]"},
        {"void f() { try { return; } catch (Exception e) { try { 1; } finally { return; } } }",
         "a: RETURN_VOID; b: LEAVE g, c: PUSH_U32 1; d: LEAVE e, e: RETURN_VOID; END_FINALLY, f:; g:; "
         "[try a-b, Exception 0 c-g [try c-d, finally e-f]]"},
        {"int f() { try { return 7; } finally { 1; } }",
         "PUSH_U8 0, STORE_LOCAL_8 0; a: PUSH_U32 7, STORE_LOCAL_32 1, PUSH_U8 3, STORE_LOCAL_8 0; LEAVE c; "
         "b: PUSH_U8 0, STORE_LOCAL_8 0, LEAVE c, c: PUSH_U32 1; END_FINALLY, "
         "d: LOAD_LOCAL_8 0, PUSH_U8 3, EQ_BYTE, JUMP_IF_FALSE e, LOAD_LOCAL_32 1, RETURN_32, e:; "
         "[try a-b, finally c-d]"},
        // The blocks that run to their end note that no jump leads to the finally block.
        {"int f(bool b) { try { if (b) return 1; } catch (Exception e) { 2; } finally { 3; } return 0; }",
         "PUSH_U8 0, STORE_LOCAL_8 9; a: LOAD_LOCAL_8 8, JUMP_IF_FALSE b, PUSH_U32 1, STORE_LOCAL_32 10, PUSH_U8 3, "
         "STORE_LOCAL_8 9; LEAVE e; b:; c: PUSH_U8 0, STORE_LOCAL_8 9, LEAVE e, d: PUSH_U32 2; PUSH_U8 0, "
         "STORE_LOCAL_8 9, "
         "e: PUSH_U32 3; END_FINALLY, f: LOAD_LOCAL_8 9, PUSH_U8 3, EQ_BYTE, JUMP_IF_FALSE g, LOAD_LOCAL_32 10, "
         "RETURN_32, "
         "g:; PUSH_U32 0, RETURN_32; [try a-c, Exception 0 d-e, finally e-f]"},
    });
}

TEST_F(EmittedCode, TheFrameHasReferencesFirstAndASlotForEveryVariable)
{
    const VMethodBytecode* method = compiled("void f(int a, String s, long b) { { Named a; } { method a; bool c; } }");
    ASSERT_NE(method, nullptr);
    std::vector<i32> parameterIndexes;
    for (const VParameter& parameter : method->parameters())
        parameterIndexes.push_back(parameter.frameIndex);
    std::vector<std::pair<u32, std::string>> localTypes;
    for (const LocalType& local : method->localTypes)
        localTypes.emplace_back(local.frameIndex, toUtf8(local.type->toString()));

    // References take 8 bytes each: `s` at 0 and the `Named` at 8. The others follow without gaps:
    // `a` at 16, `b` at 20, the method at 28 and the bool at 32, which makes 33 bytes.
    EXPECT_EQ(parameterIndexes, (std::vector{16, 0, 20}));
    // The bool has a slot but no entry here. The two blocks don't share slots, though both declare
    // an `a`.
    EXPECT_EQ(localTypes, (decltype(localTypes){{8, "Named"}, {28, "method"}}));
    EXPECT_EQ(method->frameRefs, 2u);
    EXPECT_EQ(method->frameSize, 33u);
}

TEST_F(EmittedCode, EveryTypeConstantIsNoted)
{
    const VMethodBytecode* method = compiled("bool f() { 1; return typeof(Object) == typeof(flag); }");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(listingOf(*method), "PUSH_U32 1; PUSH_U32 1, PUSH_U32 2, EQ_TYPE, RETURN_8;");
    // Offsets in the bytecode. Each PUSH_U32 takes 1 + 4 bytes, so the operands of the second and
    // third lie at 5 + 1 = 6 and 10 + 1 = 11. The first is left out: it is listed just like the
    // second, but pushes an integer.
    EXPECT_EQ(method->typeConstants, (std::vector<u32>{6, 11}));
}

// The tree leans to the left: 3 gives (1 + 1) + 1. A count of 1 or less gives a lone literal.
ExpressionPtr sumOfOnes(int terms)
{
    const auto one = [] { return std::make_unique<VLiteralExpInteger>(SourcePosition(), IntegerConstant{1}); };
    ExpressionPtr sum = one();
    while (--terms > 0)
        sum = VOperatorBinaryCall::create({}, u"+", std::move(sum), one());
    return sum;
}

TEST_F(EmittedCode, ACloneKeepsItsTypesAndHasOperandsOfItsOwn)
{
    ExpressionPtr original = sumOfOnes(2);
    ASSERT_TRUE(resolveToType(*original, VType(coreClasses::shortId)));
    const ExpressionPtr copy = original->clone();
    // Operands shared with the copy would be resolved again here too. The copy itself is not
    // resolved, so the types printed below must have come with the clone.
    ASSERT_TRUE(original->resolveType(nullptr));
    EXPECT_EQ(toUtf8(copy->toString()), "VOperatorBinaryCall: sbyte\n"
                                        "\tVLiteralExpInteger: type = const_c sbyte, value = 1\n"
                                        "\tVLiteralExpInteger: type = const_c sbyte, value = 1\n");
}

} // namespace
} // namespace velt::test
