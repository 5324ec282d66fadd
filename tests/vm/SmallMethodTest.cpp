// Which calls the verifier translates into the access that the callee makes, and which stay calls.
#include "model/VNamespace.h"
#include "support/RuntimeTest.h"
#include "velt/Text.h"
#include "vm/Program.h"
#include "vm/interpreter/Calls.h"

#include <algorithm>

namespace velt::test {
namespace {

// Compiles small classes, prepares the program and counts the call instructions left in a method's
// translation: 0 means that the access made by the callee took the place of the call, 1 that the
// call stayed. `Cell` holds the callees, `Heavy` overrides one of its virtual methods, and the
// methods of `Caller` make the calls to be judged. Each test compiles first, then prepares with an
// extent, and only then looks up routines and counts. The test of long chains generates its own
// source instead.
constexpr std::string_view program = R"(
    interface ICounted { public int counted(); }
    class Cell : ICounted {
        public int count;
        public Cell next;
        public double weight;
        public Cell() {}
        public int getCount() { return count; }
        public Cell getNext() { return next; }
        public void setNext(Cell value) { next = value; }
        public void setWeight(double value) { weight = value; }
        public double getWeight() { return weight; }
        public int ignoring(int unused) { return count; }
        public void nothing() {}
        public int viaSelf() { return getCount(); }
        public virtual int size() { return count; }
        public virtual int weightless() { return count; }
        public virtual int counted() { return count; }
        public int nextCount() { return next.count; }
        public int inverse() { return 1 / count; }
        public int plusOne() { return count + 1; }
        public int endless() { return endless(); }
        public int ownCount() { return count; }
        public String label() { return "cell"; }
        public static int zero() { return 0; }
    }
    class Heavy : Cell {
        int extra;
        public int weightless() { return extra; }
    }
    class Caller {
        static int getter(Cell c) { return c.getCount(); }
        static Cell referenceGetter(Cell c) { return c.getNext(); }
        static void setter(Cell c, Cell d) { c.setNext(d); }
        static void doubleSetter(Cell c) { c.setWeight(c.getWeight()); }
        static int unusedArgument(Cell c) { return c.ignoring(5); }
        static void empty(Cell c) { c.nothing(); }
        static int onSelfInside(Cell c) { return c.viaSelf(); }
        static int virtualGetter(Cell c) { return c.size(); }
        static int overriddenGetter(Cell c) { return c.weightless(); }
        static int overridingGetter(Heavy h) { return h.weightless(); }
        static int throughInterface(ICounted c) { return c.counted(); }
        static int throwsInside(Cell c) { return c.nextCount(); }
        static int dividesInside(Cell c) { return c.inverse(); }
        static int computes(Cell c) { return c.plusOne(); }
        static int recurses(Cell c) { return c.endless(); }
        static int staticCall() { return Cell.zero(); }
        static String constant(Cell c) { return c.label(); }
    })";

struct Case {
    const char16_t* caller;
    /// The number of instructions of the caller's translation that call a method.
    std::size_t calls;
};

// The plain tests share this fixture with the parameterized one, but `GetParam()` may be used only
// in the latter, as the others have no `Case`.
class SmallMethods : public RuntimeTest, public testing::WithParamInterface<Case> {
protected:
    SmallMethods() : RuntimeTest(Use::Compiling) {}

    // Takes the first method of that name, so a method looked up here needs a name without
    // overloads. Both names must exist, and the program must have been prepared, or there is no
    // routine to refer to.
    static const Routine& routineOf(std::u16string_view className, std::u16string_view methodName)
    {
        const VBaseClass& owner = *findGlobalClass(className);
        return *owner.methodsNamed(methodName)[0]->routine;
    }

    // Counts by handler, so a call made through a handler other than these three would go
    // unnoticed and pass for a translated access.
    static std::size_t callsIn(const Routine& routine)
    {
        using namespace handlers;
        return static_cast<std::size_t>(std::ranges::count_if(routine.instructions, [](const Instruction& each) {
            return each.handler == callMethod || each.handler == callVirtual || each.handler == callStaticMethod;
        }));
    }
};

TEST_P(SmallMethods, AreCalledOnlyWhereTheirBodyCanRaiseNothing)
{
    ASSERT_TRUE(compile(program));
    ASSERT_TRUE(prepareProgram(Extent::Whole));
    EXPECT_EQ(callsIn(routineOf(u"Caller", GetParam().caller)), GetParam().calls) << toUtf8(GetParam().caller);
}

// `size` is virtual but nothing overrides it, so its call goes; `weightless` may be that of
// `Heavy` when called on a `Cell`, so it stays. `nextCount` can meet a null `next` and `inverse` a
// zero `count`. `plusOne` stays a call too, though it only adds 1.
INSTANTIATE_TEST_SUITE_P(Calls, SmallMethods,
                         testing::Values(Case{u"getter", 0}, Case{u"referenceGetter", 0}, Case{u"setter", 0},
                                         Case{u"doubleSetter", 0}, Case{u"unusedArgument", 0}, Case{u"empty", 0},
                                         Case{u"onSelfInside", 0}, Case{u"virtualGetter", 0},
                                         Case{u"overriddenGetter", 1}, Case{u"overridingGetter", 0},
                                         Case{u"throughInterface", 1}, Case{u"throwsInside", 1},
                                         Case{u"dividesInside", 1}, Case{u"computes", 1}, Case{u"recurses", 1},
                                         Case{u"staticCall", 1}, Case{u"constant", 0}));

TEST_F(SmallMethods, AreCalledVirtuallyWhereAClassMayBeAddedLater)
{
    ASSERT_TRUE(compile(program));
    // With an open extent a later subclass could override `size`, or `weightless` below `Heavy`,
    // so both calls stay virtual. `getCount` isn't virtual, so no later class can change what it
    // reads.
    ASSERT_TRUE(prepareProgram(Extent::Open));
    EXPECT_EQ(callsIn(routineOf(u"Caller", u"virtualGetter")), 1);
    EXPECT_EQ(callsIn(routineOf(u"Caller", u"overridingGetter")), 1);
    EXPECT_EQ(callsIn(routineOf(u"Caller", u"getter")), 0);
}

TEST_F(SmallMethods, OfTheirOwnClassAreTheAccessAsWell)
{
    ASSERT_TRUE(compile(program));
    ASSERT_TRUE(prepareProgram(Extent::Whole));
    const Routine& viaSelf = routineOf(u"Cell", u"viaSelf");
    EXPECT_EQ(callsIn(viaSelf), 0);
    // Equal length shows that nothing of the call is left over: `viaSelf` is as short as
    // `ownCount`, which reads `count` directly.
    EXPECT_EQ(viaSelf.instructions.size(), routineOf(u"Cell", u"ownCount").instructions.size());
}

/// Each method calls the next, and the last one is a getter.
std::string chainOf(int length)
{
    // The length is part of the class name, so that chains of different lengths fit in one
    // program. A length of 2 gives `m0` calling `m1`, `m1` calling `m2`, and `m2` returning
    // `count`: one method more than the length.
    std::string chain = "class Chain" + std::to_string(length) + " { int count; ";
    for (int i = 0; i < length; ++i)
        chain += "public int m" + std::to_string(i) + "() { return m" + std::to_string(i + 1) + "(); } ";
    return chain + "public int m" + std::to_string(length) + "() { return count; } }";
}

TEST_F(SmallMethods, AreLookedThroughOnlyAFewCallsDeep)
{
    ASSERT_TRUE(compile(chainOf(10)));
    // Looking through calls without a limit would go 50000 deep from `m0` here.
    ASSERT_TRUE(compile(chainOf(50000)));
    ASSERT_TRUE(prepareProgram(Extent::Whole));
    // The methods are translated in order, so the first looks through three calls and stops.
    EXPECT_EQ(callsIn(routineOf(u"Chain10", u"m0")), 1);
    // `m9` is one call away from the getter `m10`, well within the limit, so nothing of its call
    // remains.
    EXPECT_EQ(callsIn(routineOf(u"Chain10", u"m9")), 0);
    EXPECT_EQ(callsIn(routineOf(u"Chain50000", u"m49999")), 0);
}

} // namespace
} // namespace velt::test
