// The native-library interface, called as a library calls it.
#include "model/VClass.h"
#include "support/RuntimeTest.h"
#include "velt/VLibInterface.h"

#include <numeric>
#include <thread>

namespace velt::test {
namespace {

/// A pointer to a virtual function holds its byte offset in the v-table, plus 1. The destructor, slot 0, has two
/// entries there.
template <class... Operations>
std::vector<std::size_t> slotsOf(Operations... operations)
{
    return {(load<std::size_t>(&operations) - 1) / sizeof(void*) - 1 ...};
}

TEST(LibInterfaceSlots, StayWhereBuiltLibrariesExpectThem)
{
    using I = VLibInterface;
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
    std::vector<std::size_t> expected(114);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(slots, expected);
}

class LibInterface : public RuntimeTest {
protected:
    VLibInterface& runtime = *libManager;
    VClass* const cls =
        runtime.createClass(runtime.findGlobalNamespace(u"Library"), u"Sample", runtime.classId_Object(), nullptr);
};

TEST_F(LibInterface, FindsClassesByNameAndId)
{
    u32 id = 0;
    EXPECT_TRUE(runtime.findClassId(u"Velt.Lang.IRun", &id));
    EXPECT_EQ(std::u16string(runtime.classNameOf(id)), u"IRun");
    EXPECT_EQ(runtime.findClass(u"Velt.Lang.IRun"), nullptr);
    EXPECT_EQ(runtime.getClass(id), nullptr);
    EXPECT_FALSE(runtime.instanceDataSizeOf(id, &id));
    EXPECT_FALSE(runtime.findClassId(u"Library.Missing", &id));
    EXPECT_EQ(runtime.findClass(u"Library.Sample"), cls);
    EXPECT_EQ(runtime.getClass(runtime.classId_UserPtr()), runtime.findClass(u"Velt.Lang.UserPtr"));
    EXPECT_EQ(runtime.valueSizeOf(runtime.classId_ushort()), 2u);
}

TEST_F(LibInterface, ChecksStaticAttributes)
{
    VAttribute* instance = runtime.addInstanceAttribute(cls, VAccess::Public, runtime.classId_int(), u"a");
    VAttribute* text = runtime.addStaticAttribute(cls, VAccess::Public, runtime.classId_String(), u"b");
    VAttribute* number = runtime.addStaticConstant(cls, VAccess::Public, runtime.classId_int(), u"c");
    EXPECT_EQ(runtime.addInstanceAttribute(cls, VAccess::Public, runtime.classId_long(), u"a"), nullptr);

    std::vector<bool> answers;
    const std::string output = outputOf([&] {
        answers = {runtime.checkStaticAttribute(instance, 4), runtime.checkStaticAttribute(text, 8),
                   runtime.checkStaticAttribute(number, 8), runtime.checkStaticAttribute(number, 4)};
    });
    EXPECT_EQ(answers, std::vector({false, false, false, true}));
    EXPECT_EQ(output,
              runtimeErrors({"ATTRIBUTE IS NOT STATIC", "ATTRIBUTE IS NOT PRIMITIVE", "INCORRECT MEMORY SIZE"}));
}

TEST_F(LibInterface, RefusesMethodsThatNoClassCanHave)
{
    const VNativeInstanceMethod function = [](VObject*, u8*, void*) { return NATIVE_OK; };
    const VNativeInstanceVoidMethod voidFunction = [](VObject*, u8*) { return NATIVE_OK; };
    const VNativeStaticMethod staticFunction = [](u8*, void*) { return NATIVE_OK; };
    const auto intType = [&] { return runtime.newType(runtime.classId_int()); };
    std::vector<bool> answers;
    const std::string output = outputOf([&] {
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
    ASSERT_EQ(cls->methods().size(), 1u);
    EXPECT_EQ(cls->methods().front()->name(), u"g");
}

TEST_F(LibInterface, DeclaresAnAbstractMethodOfAClass)
{
    VInterface* const owner = abstractMethodOwner(cls);
    ASSERT_EQ(owner, static_cast<VInterface*>(cls));
    EXPECT_TRUE(runtime.addAbstractMethod(owner, VAccess::Public, runtime.newType(runtime.classId_int()), u"area", 1,
                                          u"scale", runtime.newType(runtime.classId_double())));
    ASSERT_EQ(cls->methods().size(), 1u);
    EXPECT_EQ(cls->methods().front()->name(), u"area");
    EXPECT_EQ(cls->methods().front()->usage(), VMethodUsage::Abstract);
}

TEST_F(LibInterface, LeavesBorrowedArrayDataAlone)
{
    i64 numbers[10] = {};
    VArray* array = runtime.newArrayWithBuffer(numbers, 10, runtime.classId_long(), true);
    const std::unique_ptr<VObject> owner(reinterpret_cast<VObject*>(array));
    EXPECT_EQ(runtime.arrayData(array), numbers);
    EXPECT_EQ(runtime.arrayByteSize(array), 80u);
    runtime.clearArray(array);
    EXPECT_EQ(runtime.arrayLength(array), 0u);
}

TEST_F(LibInterface, CountsWindowsAgainstTheLimit)
{
    runtime.releaseWindow();
    EXPECT_TRUE(runtime.canOpenWindow());
    runtime.acquireWindow();
    EXPECT_FALSE(runtime.canOpenWindow());
    runtime.releaseWindow();
    EXPECT_TRUE(runtime.canOpenWindow());
}

TEST_F(LibInterface, KnowsOnlyInterpreterThreads)
{
    EXPECT_NE(runtime.currentThread(), nullptr);
    std::thread([&] { EXPECT_EQ(runtime.currentThread(), nullptr); }).join();
}

} // namespace
} // namespace velt::test
