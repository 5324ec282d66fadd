// Names, types, and the matching of arguments.

#include "ModelTest.h"
#include "model/Conversions.h"
#include "model/VNamespace.h"
#include "velt/Text.h"

namespace velt::test {
namespace {

using namespace coreClasses;

using Types = ModelTest;
using Names = ModelTest;

TypePtr arrayOf(u32 classId)
{
    return std::make_unique<VTypeArray>(makeType(classId));
}

VTypeList listOf(std::initializer_list<u32> classIds)
{
    VTypeList list;
    for (const u32 classId : classIds)
        list.add(makeType(classId));
    return list;
}

TypePtr methodRef(u32 result, u32 owner, std::initializer_list<u32> parameters)
{
    return std::make_unique<VTypeMethodRef>(makeType(result), owner, listOf(parameters));
}

// Puts a space after each type, the last one included, so the expected strings below end in a
// space and an empty list gives an empty string.
std::string textOf(const VTypeList& list)
{
    std::string text;
    for (const TypePtr& type : list)
        text += toUtf8(type->toString()) + ' ';
    return text;
}

TEST_F(Names, AreFoundByPathOrInTheOpenedNamespaces)
{
    EXPECT_EQ(findClassByQualifiedName(u"Velt.Lang.String"), &VClassRegistry::at(String));
    // A qualified name must be the whole path from a global namespace. A missing start, a leading
    // dot and a doubled dot all make the lookup return null.
    for (const char16_t* name : {u"", u"String", u"Lang.String", u".Velt.Lang.String", u"Velt..Lang.String"})
        EXPECT_EQ(findClassByQualifiedName(name), nullptr);

    VNamespace& extra = findGlobalNamespace(u"Library")->createChildNamespace(u"Extra");
    VClass& inner = VClassRegistry::createClass(&extra, u"Thing", true);
    EXPECT_EQ(inner.fullName(), u"Library.Extra.Thing");
    // The class exists already, but a simple name does not reach into a namespace that has not
    // been opened.
    EXPECT_EQ(findClassBySimpleName(u"Thing").found, nullptr);
    addUsingNamespace(extra);
    addUsingNamespace(*veltLangNamespace());
    EXPECT_EQ(findClassBySimpleName(u"Thing").found, &inner);
    EXPECT_EQ(findClassBySimpleName(u"String").found, &VClassRegistry::at(String));

    // This second Thing lies in no namespace and competes with the one in the opened Extra. The
    // lookup then reports the ambiguity and returns no class instead of preferring either.
    VClass& global = newClass(u"Thing");
    EXPECT_TRUE(findClassBySimpleName(u"Thing").isAmbiguous);
    EXPECT_EQ(findClassBySimpleName(u"Thing").found, nullptr);
    // With no namespace opened, only the global Thing is left, so the same name is unambiguous
    // again.
    clearUsingNamespaces();
    EXPECT_EQ(findClassBySimpleName(u"Thing").found, &global);
}

TEST_F(Names, ATakenNameThrowsAndUsesNoId)
{
    const u32 id = newClass(u"A").classId();
    EXPECT_THROW(newInterface(u"A"), VRuntimeException);
    EXPECT_THROW(VClassRegistry::createClass(veltLangNamespace(), u"String", true), VRuntimeException);
    EXPECT_THROW(findGlobalNamespace(u"Velt")->createChildNamespace(u"Lang"), VRuntimeException);
    // Two classes and a namespace have been refused since A was made. B gets the very next id, so
    // a refused creation must leave the counter alone.
    EXPECT_EQ(newClass(u"B").classId(), id + 1);
    EXPECT_EQ(findGlobalClass(u"A")->classId(), id);
}

TEST_F(Types, AssignabilityFollowsInheritance)
{
    const u32 runner = newClass(u"Runner", {&object(), VClassRegistry::at(IRun).asInterface()}).classId();
    // Each pair is tried in both directions, since a rule that holds one way often fails the
    // other. Arrays of different element types do not fit each other, even String[] and Object[],
    // yet an array fits Object. Method references do follow inheritance: with int results and no
    // parameters, one owned by String fits one owned by Object, but not the reverse.
    const struct {
        TypePtr from, to;
        bool forward, backward;
    } cases[] = {
        {makeType(intId, VConstKind::ConstC), makeType(intId), true, true},
        {makeType(byteId), makeType(intId), false, false},
        {makeType(ExceptionNullReference), makeType(Object), true, false},
        {makeType(runner), makeType(IRun), true, false},
        {makeType(IRun), makeType(Object), false, false},
        {makeType(Object), makeType(voidId), false, false},
        {arrayOf(String), arrayOf(Object), false, false},
        {arrayOf(String), makeType(Object), true, false},
        {arrayOf(intId), makeType(Array), true, true},
        {methodRef(intId, voidId, {}), makeType(methodId), true, true},
        {methodRef(intId, voidId, {}), makeType(Object), true, false},
        {methodRef(intId, voidId, {}), methodRef(intId, Object, {}), false, false},
        {methodRef(intId, String, {}), methodRef(intId, Object, {}), true, false},
        {methodRef(String, voidId, {String}), methodRef(Object, voidId, {Object}), true, false},
        {methodRef(intId, voidId, {intId, intId}), methodRef(intId, voidId, {intId}), false, false},
    };
    for (const auto& each : cases) {
        // Names both types when a row fails, as the rows share the two expectations below.
        SCOPED_TRACE(toUtf8(each.from->toString() + u" and " + each.to->toString()));
        EXPECT_EQ(each.from->isAssignableTo(*each.to), each.forward);
        EXPECT_EQ(each.to->isAssignableTo(*each.from), each.backward);
    }
}

TEST_F(Types, PrimitivesWidenButNeverNarrow)
{
    // The targets are collected by counting class ids upwards, so these strings list them in the
    // order of their ids and not by size. The type itself is not among them.
    const std::pair<u32, std::string> cases[] = {
        {byteId, "double float int long short uint ulong ushort "},
        {sbyteId, "double float int long short "},
        {charId, "double float int long uint ulong "},
        {uintId, "double float long ulong "},
        {floatId, "double "},
        {boolId, ""},
    };
    for (const auto& [from, targets] : cases) {
        VTypeList found;
        for (u32 to = 0; to < count; ++to)
            if (isImplicitlyConvertible(from, to))
                found.addClass(to);
        EXPECT_EQ(textOf(found), targets);
    }

    // Here the list starts with the operand's own type and the targets are appended in the
    // function's own order, which differs from the id order above.
    VTypeList operands = listOf({sbyteId});
    addWideningTargets(operands);
    EXPECT_EQ(textOf(operands), "sbyte short int long double float ");
}

// A binary operator's methods are sought in these classes, so a target left out is an operator that is never found.
// A float alone gains nothing: its own operators are all that a float on the left offers.
TEST_F(Types, EveryPrimitiveIsListedOnceWithAllThatItWidensTo)
{
    for (u32 from = 0; from < count; ++from) {
        VTypeList widened = listOf({from});
        addWideningTargets(widened);
        SCOPED_TRACE(textOf(widened));
        // Starts at one for the type itself, which the loop does not count again. For sbyte the
        // five targets make six, the length of the list in the previous test.
        std::size_t targets = 1;
        for (u32 to = 0; to < count; ++to) {
            const bool isTarget = to == from || (isImplicitlyConvertible(from, to) && from != floatId);
            EXPECT_EQ(widened.containsClass(to), isTarget) << to;
            targets += to != from && isTarget;
        }
        // containsClass cannot tell one entry from two, so the size is what catches a type that
        // was added twice.
        EXPECT_EQ(widened.size(), targets);
    }
    VTypeList floats = listOf({floatId});
    addWideningTargets(floats);
    EXPECT_EQ(textOf(floats), "float ");
}

TEST_F(Types, ListsAreFilteredInOrder)
{
    // The first of several equal types keeps its place, which leaves int, String, bool. Keeping
    // what is common with {bool, int} then drops String but follows this list's order, not the
    // other's.
    VTypeList list = listOf({intId, String, intId, boolId, intId});
    EXPECT_EQ(textOf(list.removeDuplicates()), "int String bool ");
    const VTypeList other = listOf({boolId, intId});
    EXPECT_TRUE(list.keepCommon(&other));
    list.wrapInArrays();
    list.add(makeType(String));
    EXPECT_EQ(textOf(list), "int[] bool[] String ");
    // False reports that String was no array. The other entries are unwrapped all the same, and
    // String stays as it was.
    EXPECT_FALSE(list.unwrapArrays());
    EXPECT_EQ(textOf(list), "int bool String ");
}

TEST_F(Types, ParametersAcceptWideningAndNull)
{
    // An argument is a list of the types it may have, with a flag for null. One fitting type is
    // enough: {bool, byte} is accepted for an int because byte widens to it, although bool does
    // not.
    const VTypeList bytes = listOf({boolId, byteId}), strings = listOf({String}), none = listOf({voidId});
    const VParamList parameters = parametersOf({intId, Object});
    EXPECT_TRUE(parameters.acceptsArguments({{{&bytes, false}, {&strings, false}}}));
    // With the flag set, both parameters accept an argument whose only type is void, even the int
    // one.
    EXPECT_TRUE(parameters.acceptsArguments({{{&none, true}, {&none, true}}}));
    EXPECT_FALSE(parameters.acceptsArguments({{{&strings, false}, {&strings, false}}}));
    // Two parameters and no arguments: the counts must agree.
    EXPECT_FALSE(parameters.acceptsArguments({}));
}

TEST_F(Types, DescriptorsDescribeThemselves)
{
    VClass& point = newClass(u"Point");
    addAttribute(point, String, u"label");
    addAttribute(point, intId, u"count", VeltAttributeType::Static);
    const VMethodAbstract* max = addMethod(point, VMethodUsage::Static, u"max", intId, parametersOf({intId, longId}));
    point.addDefaultConstructor();
    point.addPoolString(u"hi");
    // The texts below show attribute offsets and the virtual table, so both steps must come after
    // the last member is added and before toText. The assertion stops the test if the table cannot
    // be built.
    VClassRegistry::layoutAttributes();
    ASSERT_TRUE(point.buildVTable());

    EXPECT_EQ(VTypeMethodRef::fromMethod(*max)->toString(), u"int (static)( int, long )");
    EXPECT_EQ(methodRef(voidId, Object, {})->toHtml(), u"void (<a href=\"class_1.html\">Object</a>)( )");
    EXPECT_EQ(point.headingHtml(), u"<b>class Point</b> : <a href=\"class_1.html\">Object</a><br>\n");
    // The other numbers in this text have five digits, so three fixed zeros leave room for an id
    // of two. The table holds only the inherited toString, as the static max and the constructor
    // take no slot. Instance and static attributes are numbered apart, so label and count both
    // have 00000.
    EXPECT_EQ(toUtf8(point.toText()), "C_000" + std::to_string(point.classId()) +
                                          " Point : Object\n"
                                          "\tnamespace: [global]\n"
                                          "\tfully qualified name: Point\n"
                                          "\tchild interfaces: none\n"
                                          "\tvTable: size = 1\n"
                                          "\t\t00000 public virtual String Object.toString( )\n"
                                          "\tstring pool:\n"
                                          "\t\t00000 \"hi\"\n"
                                          "\tA_00000 public ref String label\n"
                                          "\tS_00000 public static int count\n"
                                          "\tpublic static int max( int a, long b )\n"
                                          "\tpublic constructor Point( )\n");
}

} // namespace
} // namespace velt::test
