// The native-library interface, called as a library calls it.
#include "model/VClassRegistry.h"
#include "support/ReplacedBytes.h"
#include "support/RuntimeTest.h"
#include "velt/VLibInterface.h"
#include "vm/VException.h"
#include "vm/host/VSchedulerBase.h"

#include <functional>
#include <numeric>
#include <thread>

namespace velt::test {
namespace {

/// A pointer to a virtual function holds its byte offset in the v-table, plus 1. The destructor, slot 0, has two
/// entries there.
template <class... Operations>
std::vector<std::size_t> slotsOf(Operations... operations)
{
    // The first function after the destructor sits in entry 2 of the table, at byte offset 16 with
    // 8-byte pointers, so its pointer holds 17: (17 - 1) / 8 - 1 = 1. The last subtraction makes
    // up for the destructor's second entry. The pack expands in the order of the arguments, so the
    // result can be compared position by position.
    return {(load<std::size_t>(&operations) - 1) / sizeof(void*) - 1 ...};
}

// A compiled library calls these functions by their position in the table, not by name. Moving,
// removing or inserting one in the middle would make existing libraries call a different function
// without any error at link time. A function added behind the last one leaves all these positions
// as they are.
TEST(LibInterfaceSlots, StayWhereBuiltLibrariesExpectThem)
{
    using I = VLibInterface;
    // The order of this list is the contract itself. To sort it or to follow a reordered interface
    // here would hide the very change that the test has to catch.
    const std::vector<std::size_t> slots = slotsOf(
        &I::addInstanceAttribute, &I::addInstanceConstant, &I::addStaticAttribute, &I::addStaticConstant,
        &I::addConstructor, &I::pinObject, &I::addAbstractMethod, &I::addInstanceMethod, &I::addInstanceVoidMethod,
        &I::addStaticMethod, &I::addStaticVoidMethod, &I::addVirtualMethod, &I::addVirtualVoidMethod, &I::appendFrame,
        &I::invokeMethod, &I::invokeVoidMethod, &I::invokeStaticMethod, &I::invokeStaticVoidMethod, &I::canOpenWindow,
        &I::clearArray, &I::toUtf8, &I::fromUtf8, &I::newArrayWithBuffer, &I::newArray, &I::allocateFrame,
        &I::createChildNamespace, &I::newFrameList, &I::newString, &I::newType, &I::newArrayTypeOf, &I::newArrayType,
        &I::newMethodRefType, &I::newVoidType, &I::createClass, &I::createInterface, &I::releaseWindow,
        &I::deleteFrameList, &I::arrayLength, &I::arrayByteSize, &I::arrayData, &I::referenceAttributeAt,
        &I::attributeOffset, &I::findClassId, &I::classIdOfBase, &I::classIdOfInterface, &I::classIdOfClass,
        &I::valueSizeOf, &I::classNameOf, &I::findClass, &I::getClass, &I::currentThread, &I::findGlobalNamespace,
        &I::findChildNamespace, &I::referenceAttributeCount, &I::instanceDataSize, &I::instanceDataSizeOf,
        &I::stringChars, &I::methodTableOf, &I::acquireWindow, &I::isChildAttribute, &I::isChildAttributeAt,
        &I::reportError, &I::reportNullArgument, &I::registerObject, &I::unpinObject, &I::setInstanceValue64,
        &I::setStaticInt8, &I::checkStaticAttribute, &I::setStaticDouble, &I::setStaticFloat, &I::setStaticInt32,
        &I::setStaticInt64, &I::setStaticInt16, &I::setStaticUInt64, &I::printNewLine, &I::printLine, &I::print,
        &I::printUnsigned, &I::stackTraceText, &I::methodDeclaration, &I::classId_void, &I::classId_Object,
        &I::classId_bool, &I::classId_byte, &I::classId_char, &I::classId_double, &I::classId_float, &I::classId_int,
        &I::classId_long, &I::classId_method, &I::classId_sbyte, &I::classId_short, &I::classId_type, &I::classId_uint,
        &I::classId_ulong, &I::classId_ushort, &I::classId_Boolean, &I::classId_Byte, &I::classId_Char,
        &I::classId_Double, &I::classId_Float, &I::classId_Integer, &I::classId_Long, &I::classId_Method,
        &I::classId_SByte, &I::classId_Short, &I::classId_Type, &I::classId_UInteger, &I::classId_ULong,
        &I::classId_UShort, &I::classId_Array, &I::classId_String, &I::classId_Thread, &I::classId_UserPtr);
    // Comparing vectors compares their lengths too, so this count must grow together with the list
    // above. The expected slots run from 1 to 114 without a gap, since slot 0 is the destructor's.
    std::vector<std::size_t> expected(114);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(slots, expected);
}

// Gives each test the library interface of a running runtime and a fresh class `Library.Sample`,
// derived from `Object` and without attributes or methods. Tests can therefore count on exact
// numbers of methods and on attribute names that are still free.
class LibInterface : public RuntimeTest {
protected:
    VLibInterface& runtime = *libManager;
    // Must stay below `runtime`, because members are initialized in the order of their declaration
    // and this one already calls through the reference.
    VClass* const cls =
        runtime.createClass(runtime.findGlobalNamespace(u"Library"), u"Sample", runtime.classId_Object(), nullptr);
};

// Interfaces and classes share one range of ids, but only classes come back as a `VClass`. The
// test takes an interface through each lookup to show where the answers part.
TEST_F(LibInterface, FindsClassesByNameAndId)
{
    u32 id = 0;
    // `IRun` is an interface: its id and its name are found, while the lookups that return a class
    // and the size of its instances have nothing to give.
    EXPECT_TRUE(runtime.findClassId(u"Velt.Lang.IRun", &id));
    EXPECT_EQ(std::u16string(runtime.classNameOf(id)), u"IRun");
    EXPECT_EQ(runtime.findClass(u"Velt.Lang.IRun"), nullptr);
    EXPECT_EQ(runtime.getClass(id), nullptr);
    // The id goes in by value before the call starts, so the same variable can serve as the place
    // for the size.
    EXPECT_FALSE(runtime.instanceDataSizeOf(id, &id));
    EXPECT_FALSE(runtime.findClassId(u"Library.Missing", &id));
    // The lookup takes the name with its namespace, although the class was created from the two
    // parts separately.
    EXPECT_EQ(runtime.findClass(u"Library.Sample"), cls);
    EXPECT_EQ(runtime.getClass(runtime.classId_UserPtr()), runtime.findClass(u"Velt.Lang.UserPtr"));
    EXPECT_EQ(runtime.valueSizeOf(runtime.classId_ushort()), 2u);
}

// The check has three conditions, and each of the first three calls breaks just one of them, so
// each message can be traced to its cause.
TEST_F(LibInterface, ChecksStaticAttributes)
{
    VAttribute* instance = runtime.addInstanceAttribute(cls, VAccess::Public, runtime.classId_int(), u"a");
    VAttribute* text = runtime.addStaticAttribute(cls, VAccess::Public, runtime.classId_String(), u"b");
    VAttribute* number = runtime.addStaticConstant(cls, VAccess::Public, runtime.classId_int(), u"c");
    // The name alone decides: `a` is taken as an int, and asking for it again as a long adds
    // nothing and returns null.
    EXPECT_EQ(runtime.addInstanceAttribute(cls, VAccess::Public, runtime.classId_long(), u"a"), nullptr);

    std::vector<bool> answers;
    const std::string output = outputOf([&] {
        // Braces evaluate their elements from left to right, which fixes the order of the
        // messages. `text` is asked with 8, the size of a reference on a 64-bit system, so that
        // only its type is at fault. `number` fails with 8 and passes with 4, the size of an int.
        answers = {runtime.checkStaticAttribute(instance, 4), runtime.checkStaticAttribute(text, 8),
                   runtime.checkStaticAttribute(number, 8), runtime.checkStaticAttribute(number, 4)};
    });
    EXPECT_EQ(answers, std::vector({false, false, false, true}));
    EXPECT_EQ(output,
              runtimeErrors({"ATTRIBUTE IS NOT STATIC", "ATTRIBUTE IS NOT PRIMITIVE", "INCORRECT MEMORY SIZE"}));
}

// Each refusal must do three things: return false, report one error, and leave the class without
// the method. Six calls are refused and the seventh is accepted, which shows that the refusals
// come from the arguments and not from the class.
TEST_F(LibInterface, RefusesMethodsThatNoClassCanHave)
{
    // These functions are only registered, never called. Lambdas without captures convert to the
    // plain function pointers that the interface takes.
    const VNativeInstanceMethod function = [](VObject*, u8*, void*) { return NATIVE_OK; };
    const VNativeInstanceVoidMethod voidFunction = [](VObject*, u8*) { return NATIVE_OK; };
    const VNativeStaticMethod staticFunction = [](u8*, void*) { return NATIVE_OK; };
    // A method takes over the type that it is given, so each call needs a new one. Sharing one
    // object between calls would give it two owners.
    const auto intType = [&] { return runtime.newType(runtime.classId_int()); };
    std::vector<bool> answers;
    const std::string output = outputOf([&] {
        // The first three calls ask for private methods that a subclass would have to override or
        // implement. The next three give a void type to the variants that return a value, since
        // void methods have calls of their own. The last one passes one parameter: the count comes
        // first, then a name and a type for each.
        answers = {
            runtime.addVirtualMethod(cls, VAccess::Private, intType(), u"a", function, 0),
            runtime.addVirtualVoidMethod(cls, VAccess::Private, u"b", voidFunction, 0),
            runtime.addAbstractMethod(
                runtime.createInterface(runtime.findGlobalNamespace(u"Library"), u"ISample", true), VAccess::Private,
                intType(), u"c", 0),
            runtime.addInstanceMethod(cls, VAccess::Public, runtime.newVoidType(), u"d", function, 0),
            runtime.addStaticMethod(cls, VAccess::Public, runtime.newVoidType(), u"e", staticFunction, 0),
            runtime.addVirtualMethod(cls, VAccess::Public, runtime.newVoidType(), u"f", function, 0),
            runtime.addVirtualMethod(cls, VAccess::Public, intType(), u"g", function, 1, u"x", intType()),
        };
    });
    EXPECT_EQ(answers, std::vector({false, false, false, false, false, false, true}));
    EXPECT_EQ(output, runtimeErrors({"VIRTUAL METHODS CANNOT BE PRIVATE", "VIRTUAL METHODS CANNOT BE PRIVATE",
                                     "ABSTRACT METHODS CANNOT BE PRIVATE", "INVALID VOID RETURN TYPE",
                                     "INVALID VOID RETURN TYPE", "INVALID VOID RETURN TYPE"}));
    // Only `g` may be left. A refused method that stayed behind would show up here even if its
    // call had returned false.
    ASSERT_EQ(cls->methods().size(), 1u);
    EXPECT_EQ(cls->methods().front()->name(), u"g");
}

// An abstract method is added through a `VInterface` pointer, also when its owner is a class, so
// the class first goes through `abstractMethodOwner`.
TEST_F(LibInterface, DeclaresAnAbstractMethodOfAClass)
{
    VInterface* const owner = abstractMethodOwner(cls);
    // The rest of the test would write into the wrong object if the conversion gave another
    // address than the compiler's own cast, so it stops here in that case.
    ASSERT_EQ(owner, static_cast<VInterface*>(cls));
    EXPECT_TRUE(runtime.addAbstractMethod(owner, VAccess::Public, runtime.newType(runtime.classId_int()), u"area", 1,
                                          u"scale", runtime.newType(runtime.classId_double())));
    ASSERT_EQ(cls->methods().size(), 1u);
    EXPECT_EQ(cls->methods().front()->name(), u"area");
    EXPECT_EQ(cls->methods().front()->usage(), VMethodUsage::Abstract);
}

// An array can stand on memory that belongs to the library. The runtime may read it and forget it
// but must not free it.
TEST_F(LibInterface, LeavesBorrowedArrayDataAlone)
{
    // The numbers lie on the stack, so an attempt to free them, on clearing or on destruction,
    // would be an invalid free.
    i64 numbers[10] = {};
    VArray* array = runtime.newArrayWithBuffer(numbers, 10, runtime.classId_long(), true);
    // The test owns the array object and deletes it as a `VObject` at the end of the scope.
    // `numbers` is declared earlier and so outlives it.
    const std::unique_ptr<VObject> owner(reinterpret_cast<VObject*>(array));
    EXPECT_EQ(runtime.arrayData(array), numbers);
    // Ten longs of 8 bytes each make 80.
    EXPECT_EQ(runtime.arrayByteSize(array), 80u);
    runtime.clearArray(array);
    EXPECT_EQ(runtime.arrayLength(array), 0u);
}

/// A library's text goes on with each undecodable sequence as one U+FFFD, where the bytes vanished.
TEST_F(LibInterface, ReplacesEachUndecodableSequenceOfAText)
{
    for (const auto& [bytes, replaced] : replacedBytes()) {
        std::u16string wide;
        std::string narrow;
        // On success both conversions return the address of the string that they filled. The text
        // goes to UTF-16 and back, and the expected bytes come from the same table that the tests
        // of the host programs use for arguments.
        ASSERT_EQ(runtime.fromUtf8(&wide, &bytes), &wide);
        ASSERT_EQ(runtime.toUtf8(&narrow, &wide), &narrow);
        EXPECT_EQ(narrow, replaced) << bytes;
    }
}

// After the first release there is room for exactly one window: acquiring it closes the gate, and
// releasing it opens the gate again. Asking takes no place by itself, only `acquireWindow` does.
TEST_F(LibInterface, CountsWindowsAgainstTheLimit)
{
    runtime.releaseWindow();
    EXPECT_TRUE(runtime.canOpenWindow());
    runtime.acquireWindow();
    EXPECT_FALSE(runtime.canOpenWindow());
    runtime.releaseWindow();
    EXPECT_TRUE(runtime.canOpenWindow());
}

/// Every slot that takes a pointer or an id, given null or an id or index beyond what exists, as a careless library
/// gives them. Each answers as for something missing, silently, and takes over the types that it is handed.
TEST_F(LibInterface, AnswersNullsAndIdsBeyondTheTablesAsMissing)
{
    // Far above any id or index in use here. The id just past the end of the class table gets a
    // case of its own further down, because a bounds check that is off by one would pass with this
    // value.
    const u32 beyond = 0xFFFF;
    // The two attributes also serve as wrong arguments: `text` is static where an instance
    // attribute is needed, and `number` belongs to an instance where a static one is needed.
    VAttribute* text = runtime.addStaticAttribute(cls, VAccess::Public, runtime.classId_String(), u"text");
    VAttribute* number = runtime.addInstanceAttribute(cls, VAccess::Public, runtime.classId_int(), u"number");
    const VNativeInstanceMethod function = [](VObject*, u8*, void*) { return NATIVE_OK; };
    const VNativeInstanceVoidMethod voidFunction = [](VObject*, u8*) { return NATIVE_OK; };
    const VNativeStaticMethod staticFunction = [](u8*, void*) { return NATIVE_OK; };
    const VNativeStaticVoidMethod staticVoidFunction = [](u8*) { return NATIVE_OK; };
    // Makes a new type for each case, since the slot takes it over even when it refuses the call.
    // A type used twice would be released twice.
    const auto type = [&] { return runtime.newType(runtime.classId_int()); };
    u32 id = 0;
    u64 bits = 0;
    // A refused call must leave its output as it was, so these strings start with a text that the
    // cases can recognize afterwards.
    std::u16string wide = u"unchanged";
    std::string narrow = "unchanged";
    FrameList* frames = runtime.newFrameList();

    // Building this table calls nothing. The functions capture by reference and run in the loop
    // below, so they see the state of that moment, and the locals above must live until then. Each
    // one returns true if the slot answered as for something missing.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"addInstanceAttribute null class",
         [&] { return !runtime.addInstanceAttribute(nullptr, VAccess::Public, 1, u"a"); }},
        {"addInstanceAttribute type beyond",
         [&] { return !runtime.addInstanceAttribute(cls, VAccess::Public, beyond, u"a"); }},
        {"addInstanceAttribute null name",
         [&] { return !runtime.addInstanceAttribute(cls, VAccess::Public, 1, nullptr); }},
        {"addInstanceConstant null class",
         [&] { return !runtime.addInstanceConstant(nullptr, VAccess::Public, 1, u"a"); }},
        {"addInstanceConstant type beyond",
         [&] { return !runtime.addInstanceConstant(cls, VAccess::Public, beyond, u"a"); }},
        {"addStaticAttribute null name", [&] { return !runtime.addStaticAttribute(cls, VAccess::Public, 1, nullptr); }},
        {"addStaticConstant type beyond",
         [&] { return !runtime.addStaticConstant(cls, VAccess::Public, beyond, u"a"); }},
        {"addConstructor null class",
         [&] { return !runtime.addConstructor(nullptr, VAccess::Public, voidFunction, 1, u"x", type()); }},
        {"addConstructor null function", [&] { return !runtime.addConstructor(cls, VAccess::Public, nullptr, 0); }},
        {"addConstructor null parameter name",
         [&] { return !runtime.addConstructor(cls, VAccess::Public, voidFunction, 1, nullptr, type()); }},
        {"addConstructor null parameter type",
         [&] { return !runtime.addConstructor(cls, VAccess::Public, voidFunction, 1, u"x", nullptr); }},
        {"pinObject null",
         [&] {
             // The slot returns nothing, so the case passes if the call comes back and prints
             // nothing. The same holds for the other cases that end in a plain true.
             runtime.pinObject(nullptr);
             return true;
         }},
        {"addAbstractMethod null owner",
         [&] { return !runtime.addAbstractMethod(nullptr, VAccess::Public, type(), u"a", 0); }},
        {"addAbstractMethod null type",
         [&] { return !runtime.addAbstractMethod(abstractMethodOwner(cls), VAccess::Public, nullptr, u"a", 0); }},
        {"addInstanceMethod null class",
         [&] { return !runtime.addInstanceMethod(nullptr, VAccess::Public, type(), u"a", function, 0); }},
        {"addInstanceMethod null name",
         [&] { return !runtime.addInstanceMethod(cls, VAccess::Public, type(), nullptr, function, 0); }},
        {"addInstanceMethod null function",
         [&] { return !runtime.addInstanceMethod(cls, VAccess::Public, type(), u"a", nullptr, 0); }},
        {"addInstanceVoidMethod null class",
         [&] { return !runtime.addInstanceVoidMethod(nullptr, VAccess::Public, u"a", voidFunction, 0); }},
        {"addStaticMethod null type",
         [&] { return !runtime.addStaticMethod(cls, VAccess::Public, nullptr, u"a", staticFunction, 0); }},
        {"addStaticVoidMethod null function",
         [&] { return !runtime.addStaticVoidMethod(cls, VAccess::Public, u"a", nullptr, 0); }},
        {"addStaticVoidMethod null name",
         [&] { return !runtime.addStaticVoidMethod(cls, VAccess::Public, nullptr, staticVoidFunction, 0); }},
        {"addVirtualMethod null class",
         [&] { return !runtime.addVirtualMethod(nullptr, VAccess::Public, type(), u"a", function, 0); }},
        {"addVirtualVoidMethod null function",
         [&] { return !runtime.addVirtualVoidMethod(cls, VAccess::Public, u"a", nullptr, 0); }},
        {"appendFrame null list", [&] { return !runtime.appendFrame(nullptr, nullptr); }},
        {"appendFrame null frame", [&] { return !runtime.appendFrame(frames, nullptr); }},
        {"clearArray null", [&] { return !runtime.clearArray(nullptr); }},
        {"toUtf8 null out",
         [&] {
             // The text is valid, so the missing output is the only thing wrong with the call.
             const std::u16string t = u"x";
             return !runtime.toUtf8(nullptr, &t);
         }},
        {"toUtf8 null text", [&] { return !runtime.toUtf8(&narrow, nullptr) && narrow == "unchanged"; }},
        {"fromUtf8 null text", [&] { return !runtime.fromUtf8(&wide, nullptr) && wide == u"unchanged"; }},
        {"newArrayWithBuffer null data",
         [&] { return !runtime.newArrayWithBuffer(nullptr, 3, runtime.classId_int(), true); }},
        {"newArray element beyond", [&] { return !runtime.newArray(nullptr, 0, beyond); }},
        {"allocateFrame null", [&] { return !runtime.allocateFrame(nullptr); }},
        {"allocateFrame value beyond", [&] { return !runtime.allocateFrame(methodOfValue(0xFFFFFF)); }},
        {"createChildNamespace null parent", [&] { return !runtime.createChildNamespace(nullptr, u"A"); }},
        {"createChildNamespace null name",
         [&] { return !runtime.createChildNamespace(runtime.findGlobalNamespace(u"Library"), nullptr); }},
        {"newString null", [&] { return !runtime.newString(nullptr); }},
        {"newType beyond", [&] { return !runtime.newType(beyond); }},
        {"newArrayTypeOf null", [&] { return !runtime.newArrayTypeOf(nullptr); }},
        {"newArrayType beyond", [&] { return !runtime.newArrayType(beyond); }},
        {"newMethodRefType null return type", [&] { return !runtime.newMethodRefType(nullptr, 1, type()); }},
        {"newMethodRefType null parameter type", [&] { return !runtime.newMethodRefType(type(), 2, type(), nullptr); }},
        {"createClass null name",
         [&] { return !runtime.createClass(nullptr, nullptr, runtime.classId_Object(), nullptr); }},
        {"createClass parent at the end",
         [&] {
             // The size of the table is the first id that no class has. A check written with `>`
             // in place of `>=` would let it through.
             return !runtime.createClass(nullptr, u"A", static_cast<u32>(VClassRegistry::classTable().size()), nullptr);
         }},
        {"createClass parent beyond", [&] { return !runtime.createClass(nullptr, u"A", beyond, nullptr); }},
        {"createInterface null name", [&] { return !runtime.createInterface(nullptr, nullptr, true); }},
        {"deleteFrameList null",
         [&] {
             runtime.deleteFrameList(nullptr);
             return true;
         }},
        {"arrayLength null", [&] { return runtime.arrayLength(nullptr) == 0; }},
        {"arrayByteSize null", [&] { return runtime.arrayByteSize(nullptr) == 0; }},
        {"arrayData null", [&] { return !runtime.arrayData(nullptr); }},
        {"referenceAttributeAt null class", [&] { return !runtime.referenceAttributeAt(nullptr, 0); }},
        {"referenceAttributeAt index beyond", [&] { return !runtime.referenceAttributeAt(cls, beyond); }},
        {"attributeOffset null", [&] { return runtime.attributeOffset(nullptr) == 0; }},
        {"findClassId null name", [&] { return !runtime.findClassId(nullptr, &id); }},
        {"findClassId null id", [&] { return !runtime.findClassId(u"Velt.Lang.String", nullptr); }},
        {"classIdOfBase null", [&] { return runtime.classIdOfBase(nullptr) == 0; }},
        {"classIdOfInterface null", [&] { return runtime.classIdOfInterface(nullptr) == 0; }},
        {"classIdOfClass null", [&] { return runtime.classIdOfClass(nullptr) == 0; }},
        {"valueSizeOf beyond", [&] { return runtime.valueSizeOf(beyond) == 0; }},
        {"classNameOf beyond", [&] { return !runtime.classNameOf(beyond); }},
        {"findClass null", [&] { return !runtime.findClass(nullptr); }},
        {"getClass beyond", [&] { return !runtime.getClass(beyond); }},
        {"findGlobalNamespace null", [&] { return !runtime.findGlobalNamespace(nullptr); }},
        {"findChildNamespace null parent", [&] { return !runtime.findChildNamespace(nullptr, u"Lang"); }},
        {"findChildNamespace null name",
         [&] { return !runtime.findChildNamespace(runtime.findGlobalNamespace(u"Velt"), nullptr); }},
        {"referenceAttributeCount null", [&] { return runtime.referenceAttributeCount(nullptr) == 0; }},
        {"instanceDataSize null", [&] { return runtime.instanceDataSize(nullptr) == 0; }},
        {"instanceDataSizeOf beyond", [&] { return !runtime.instanceDataSizeOf(beyond, &id); }},
        {"instanceDataSizeOf null size",
         [&] { return !runtime.instanceDataSizeOf(runtime.classId_Object(), nullptr); }},
        {"stringChars null", [&] { return !runtime.stringChars(nullptr); }},
        {"methodTableOf null", [&] { return !runtime.methodTableOf(nullptr); }},
        {"isChildAttribute null", [&] { return !runtime.isChildAttribute(nullptr); }},
        {"isChildAttributeAt index beyond", [&] { return !runtime.isChildAttributeAt(cls, beyond); }},
        {"reportError null message",
         [&] {
             runtime.reportError(nullptr, nullptr, nullptr, VErrorKind::Runtime);
             return true;
         }},
        {"registerObject null",
         [&] {
             runtime.registerObject(nullptr);
             return true;
         }},
        {"unpinObject null",
         [&] {
             runtime.unpinObject(nullptr);
             return true;
         }},
        {"setInstanceValue64 null attribute", [&] { return !runtime.setInstanceValue64(nullptr, nullptr, &bits); }},
        {"setInstanceValue64 static attribute",
         [&] {
             // The object and the value are real, so the refusal can only come from the attribute:
             // a static one has no place inside an instance.
             VObject object(cls);
             return !runtime.setInstanceValue64(text, &object, &bits);
         }},
        {"setInstanceValue64 null value",
         [&] {
             // Here the attribute fits the object, and only the value to copy from is missing.
             VObject object(cls);
             return !runtime.setInstanceValue64(number, &object, nullptr);
         }},
        {"setStaticInt8 null", [&] { return !runtime.setStaticInt8(nullptr, 1); }},
        {"setStaticInt16 instance attribute", [&] { return !runtime.setStaticInt16(number, 1); }},
        {"setStaticInt32 null", [&] { return !runtime.setStaticInt32(nullptr, 1); }},
        {"setStaticInt64 before the static block exists", [&] { return !runtime.setStaticInt64(text, 1); }},
        {"setStaticUInt64 null", [&] { return !runtime.setStaticUInt64(nullptr, 1); }},
        {"setStaticFloat null", [&] { return !runtime.setStaticFloat(nullptr, 1); }},
        {"setStaticDouble null", [&] { return !runtime.setStaticDouble(nullptr, 1); }},
        {"checkStaticAttribute null", [&] { return !runtime.checkStaticAttribute(nullptr, 4); }},
        {"printLine null",
         [&] {
             runtime.printLine(nullptr);
             return true;
         }},
        {"print null",
         [&] {
             runtime.print(nullptr);
             return true;
         }},
        {"stackTraceText null list", [&] { return !runtime.stackTraceText(&wide, nullptr) && wide == u"unchanged"; }},
        {"stackTraceText null out", [&] { return !runtime.stackTraceText(nullptr, frames); }},
        {"methodDeclaration null method",
         [&] { return !runtime.methodDeclaration(&wide, nullptr) && wide == u"unchanged"; }},
        {"methodDeclaration null out",
         [&] { return !runtime.methodDeclaration(nullptr, cls->methods().front().get()); }},
    };
    // Added after the table was written but before its cases run. The last case needs a method to
    // describe, and the count of methods below needs a known start of one.
    ASSERT_TRUE(runtime.addStaticVoidMethod(cls, VAccess::Public, u"only", staticVoidFunction, 0));
    // Taken after all preparation, so that any difference after the loop comes from the cases
    // themselves.
    const std::size_t tableSize = VClassRegistry::classTable().size();
    for (const auto& [slot, answersAsMissing] : cases) {
        // Starts as false, so a case that never gets to answer fails.
        bool answer = false;
        // The call happens inside the capture, because silence is half of what is tested: an error
        // message fails the case even when the answer is right.
        EXPECT_EQ(outputOf([&] { answer = answersAsMissing(); }), "") << slot;
        EXPECT_TRUE(answer) << slot;
    }
    // A class or interface that was refused must not leave an entry behind, or later ids would
    // shift.
    EXPECT_EQ(VClassRegistry::classTable().size(), tableSize);
    // None of the refused methods or constructors may have joined the class next to `only`.
    ASSERT_EQ(cls->methods().size(), 1u);
    // The cases use the list through a reference, so it can go only after the loop.
    runtime.deleteFrameList(frames);
}

/// A call without what the method needs runs nothing, frees its block, and stops the program.
TEST_F(LibInterface, RefusesACallThatLacksWhatTheMethodNeeds)
{
    const VNativeInstanceVoidMethod voidFunction = [](VObject*, u8*) { return NATIVE_OK; };
    // The method has a parameter so that its calls need an argument block. Without one, a null
    // block would lack nothing.
    ASSERT_TRUE(runtime.addInstanceVoidMethod(cls, VAccess::Public, u"touch", voidFunction, 1, u"x",
                                              runtime.newType(runtime.classId_int())));
    // The class keeps the ownership of the method, so this pointer is valid as long as the class
    // holds it.
    VMethodAbstract* touch = cls->methods().front().get();
    VObject object(cls);
    // Each function allocates its block only when it is called, and the call takes it over even
    // when it is refused. The test must not free it, nor use one block for two calls.
    const std::pair<const char*, std::function<u32()>> cases[] = {
        {"null method", [&] { return runtime.invokeVoidMethod(nullptr, &object, runtime.allocateFrame(touch)); }},
        {"method value beyond",
         [&] { return runtime.invokeMethod(methodOfValue(0xFFFFFF), &object, nullptr, nullptr); }},
        {"null receiver", [&] { return runtime.invokeVoidMethod(touch, nullptr, runtime.allocateFrame(touch)); }},
        {"null arguments", [&] { return runtime.invokeVoidMethod(touch, &object, nullptr); }},
        {"static, null method", [&] { return runtime.invokeStaticVoidMethod(nullptr, nullptr); }},
    };
    for (const auto& [problem, invoke] : cases) {
        // Starts as success, so the comparison below holds only if the call really returned the
        // error.
        u32 status = NATIVE_OK;
        EXPECT_EQ(outputOf([&] { status = invoke(); }), runtimeErrors({"NULL ARGUMENT"})) << problem;
        EXPECT_EQ(status, NATIVE_NULL_ARGUMENT) << problem;
    }
    // Asked once after all the calls: the failure stays recorded in the scheduler and isn't reset
    // between them.
    EXPECT_TRUE(currentScheduler->hasFailed());
}

// The thread that runs the test counts as an interpreter thread, while one started behind the
// runtime's back has no thread object, and the answer is null rather than that of another thread.
TEST_F(LibInterface, KnowsOnlyInterpreterThreads)
{
    EXPECT_NE(runtime.currentThread(), nullptr);
    // The temporary thread must be joined before it is destroyed, or the program would terminate.
    // Joining also keeps the captured references valid while it runs.
    std::thread([&] { EXPECT_EQ(runtime.currentThread(), nullptr); }).join();
}

} // namespace
} // namespace velt::test
