// The catalogue of `Velt.Lang`, and the three steps in which start-up builds it.
#include "corelib/ObjectMembers.h"
#include "corelib/PrimitiveOperators.h"
#include "corelib/Streams.h"
#include "corelib/VNumber.h"
#include "corelib/Wrappers.h"
#include "model/VNamespace.h"
#include "velt/VUserPtr.h"
#include "vm/CoreLibrary.h"
#include "vm/VArray.h"
#include "vm/VException.h"
#include "vm/host/VThread.h"

namespace velt {
namespace {

using namespace coreClasses;

using Step = void (*)();

struct CoreClass {
    u32 classId;
    std::u16string_view name;
    VClassType kind = VClassType::Class;
    u8 valueSize = sizeof(Reference);
    u32 parentId = Object;
    VObjectFactory factory = nullptr;
    Step loadImplementation = nullptr;
    Step initStaticAttributes = nullptr;
};

template <class T>
constexpr CoreClass primitive(std::u16string_view name)
{
    return {classIdOf<T>, name, VClassType::Primitive, sizeof(T)};
}

/// A class whose native object T declares its members, and perhaps has static values to store.
template <class T>
constexpr CoreClass native(u32 classId, std::u16string_view name, VObjectFactory factory = createInstanceOf<T>)
{
    CoreClass entry{.classId = classId, .name = name, .factory = factory, .loadImplementation = T::loadImplementation};
    if constexpr (requires { T::initStaticAttributes; })
        entry.initStaticAttributes = T::initStaticAttributes;
    return entry;
}

template <class T>
constexpr CoreClass native(std::u16string_view name)
{
    return native<T>(T::classId, name);
}

template <u32 classId>
constexpr CoreClass exceptionKind(std::u16string_view name)
{
    return {
        .classId = classId, .name = name, .parentId = Exception, .factory = createInstanceOf<VExceptionOf<classId>>};
}

constexpr CoreClass catalogue[] = {
    {.classId = Object,
     .name = u"Object",
     .parentId = voidId,
     .factory = VObject::createInstance,
     .loadImplementation = loadObjectMembers},
    primitive<bool>(u"bool"),
    primitive<u8>(u"byte"),
    primitive<char16_t>(u"char"),
    primitive<double>(u"double"),
    primitive<float>(u"float"),
    primitive<i32>(u"int"),
    primitive<i64>(u"long"),
    primitive<MethodValue>(u"method"),
    primitive<i8>(u"sbyte"),
    primitive<i16>(u"short"),
    primitive<TypeValue>(u"type"),
    primitive<u32>(u"uint"),
    primitive<u64>(u"ulong"),
    primitive<u16>(u"ushort"),
    native<VBoolean>(u"Boolean"),
    native<VByte>(u"Byte"),
    native<VChar>(u"Char"),
    native<VDouble>(u"Double"),
    native<VFloat>(u"Float"),
    native<VInteger>(u"Integer"),
    native<VLong>(u"Long"),
    native<VMethod>(u"Method"),
    native<VSByte>(u"SByte"),
    native<VShort>(u"Short"),
    native<VTypeClass>(u"Type"),
    native<VUInteger>(u"UInteger"),
    native<VULong>(u"ULong"),
    native<VUShort>(u"UShort"),
    {.classId = Array, .name = u"Array", .factory = VArray::createInstance, .loadImplementation = loadArrayMembers},
    {.classId = Exception,
     .name = u"Exception",
     .factory = createInstanceOf<VException>,
     .loadImplementation = loadExceptionMembers},
    exceptionKind<ExceptionDivideByZero>(u"ExceptionDivideByZero"),
    exceptionKind<ExceptionIndexOutOfRange>(u"ExceptionIndexOutOfRange"),
    exceptionKind<ExceptionNullReference>(u"ExceptionNullReference"),
    native<VInputStream>(u"InputStream"),
    native<VOutputStream>(u"OutputStream"),
    native<VStream>(u"Stream"),
    native<VString>(String, u"String", VString::createInstance),
    native<VThread>(Thread, u"Thread", VThread::createInstance),
    {.classId = IRun, .name = u"IRun", .kind = VClassType::Interface},
    {.classId = UserPtr, .name = u"UserPtr", .factory = createInstanceOf<VUserPtr>},
};

constexpr bool isInOrderOfIds()
{
    u32 next = Object;
    return std::ranges::all_of(catalogue, [&](const CoreClass& entry) { return entry.classId == next++; }) &&
           next == count;
}

static_assert(isInOrderOfIds(), "A class's id is its position in the class table.");

void create(const CoreClass& entry)
{
    VNamespace* ns = veltLangNamespace();
    if (entry.kind == VClassType::Primitive)
        VClassRegistry::createPrimitive(ns, entry.name, entry.valueSize);
    else if (entry.kind == VClassType::Interface)
        VClassRegistry::createInterface(ns, entry.name, true);
    else
        VClassRegistry::createLibraryClass(ns, entry.name, entry.parentId, entry.factory);
}

void runForEachClass(Step CoreClass::*step)
{
    for (const CoreClass& entry : catalogue) {
        if (entry.*step)
            (entry.*step)();
    }
}

} // namespace

void registerCoreClasses()
{
    std::ranges::for_each(catalogue, create);
}

void loadCoreImplementation()
{
    loadPrimitiveOperators();
    runForEachClass(&CoreClass::loadImplementation);
}

void initCoreStaticAttributes()
{
    runForEachClass(&CoreClass::initStaticAttributes);
}

} // namespace velt
