// A call through a method reference hands a native method a null receiver, as a direct call does. No native of
// `Velt.Lang` or of the native libraries may then touch memory: each reports the null receiver, or gives what it gives
// for one.
#include "model/VClassRegistry.h"
#include "support/RuntimeTest.h"
#include "velt/Text.h"
#include "vm/VArray.h"
#include "vm/VString.h"
#include "vm/interpreter/Calls.h"

#include <gmock/gmock.h>

#include <set>

namespace velt::test {
namespace {

using testing::HasSubstr;

/// The natives that give a result even for a null receiver.
const std::set<std::u16string> acceptingNull = {u"Object.toString", u"String.toString"};

/// Every instance method of a native that a method reference can name: any but a constructor.
std::vector<const VMethodLibrary*> nativeInstanceMethods()
{
    std::vector<const VMethodLibrary*> natives;
    for (const auto& descriptor : VClassRegistry::classTable()) {
        for (const auto& method : descriptor->methods()) {
            const VMethodLibrary* native = asLibraryMethod(*method);
            if (native && !native->isStatic() && !native->isConstructor())
                natives.push_back(native);
        }
    }
    return natives;
}

/// An object of the parameter's type, as a caller could pass it: a text, an array of the declared elements, or what
/// the class's factory makes. Null where the type has no objects of its own.
VObject* presentArgument(const VType& type)
{
    if (type.classId() == coreClasses::Array) {
        const VType* element = type.getElementType();
        return VArray::make(element ? element->classId() : u32{coreClasses::intId}, 4);
    }
    if (type.classId() == coreClasses::String)
        return VString::make(u"text");
    VClass* cls = VClassRegistry::at(type.classId()).asClass();
    return cls && cls->factory() ? cls->factory()(cls) : nullptr;
}

/// The argument block of the native, with every reference present and every number 1.
std::vector<u64> presentArguments(const VMethodLibrary& native)
{
    std::vector<u64> block(native.argumentSize() / sizeof(u64) + 2, 0);
    u8* const arguments = reinterpret_cast<u8*>(block.data());
    for (const VParameter& parameter : native.parameters()) {
        u8* const slot = arguments + parameter.frameIndex;
        if (!parameter.type->isReference()) {
            std::memset(slot, 0, parameter.type->getValueSize());
            *slot = 1;
            continue;
        }
        VObject* object = presentArgument(*parameter.type);
        EXPECT_NE(object, nullptr) << "nothing to pass as " << toUtf8(parameter.type->toString());
        if (object && !object->hasFlag(OBJECT_REGISTERED))
            object->registerWithGc();
        store(slot, Reference(object));
    }
    return block;
}

using NullReceivers = RuntimeTest;

TEST_F(NullReceivers, AreReportedByEveryNative)
{
    std::set<std::u16string> namespaces;
    for (const VMethodLibrary* native : nativeInstanceMethods()) {
        const std::u16string name = concatStrings(native->owner().name(), u'.', native->name());
        SCOPED_TRACE(toUtf8(native->owner().fullName()) + "." + toUtf8(native->name()));
        const std::u16string& fullName = native->owner().fullName();
        namespaces.insert(fullName.substr(0, fullName.rfind(u'.')));

        // The arguments are zeros: null references, and numbers 0.
        std::vector<u64> block(native->argumentSize() / sizeof(u64) + 2, 0);
        u8* const arguments = reinterpret_cast<u8*>(block.data());
        u8* const result = arguments + native->argumentSize();
        u32 status = NATIVE_OK;
        const std::string output = outputOf([&] { status = native->call(nullptr, arguments, result); });

        if (acceptingNull.contains(name)) {
            EXPECT_EQ(status, NATIVE_OK);
            if (VObject* made = load<Reference>(result).object())
                made->registerWithGc();
        } else {
            EXPECT_NE(status, NATIVE_OK);
            EXPECT_THAT(output, HasSubstr("NULL ARGUMENT"));
        }
    }
    // The native libraries were there to be tried.
    EXPECT_THAT(namespaces, testing::IsSupersetOf({u"Velt.Lang", u"Library.OpenGL", u"Library.VGX"}));
}

TEST_F(NullReceivers, AreReportedByEveryNativeThatIsGivenItsArguments)
{
    // A null argument is reported before the receiver is looked at, so only arguments that are there show that each
    // native checks its receiver.
    std::size_t withArguments = 0;
    for (const VMethodLibrary* native : nativeInstanceMethods()) {
        const std::u16string name = concatStrings(native->owner().name(), u'.', native->name());
        SCOPED_TRACE(toUtf8(native->owner().fullName()) + "." + toUtf8(native->name()));
        if (acceptingNull.contains(name))
            continue;
        std::vector<u64> block = presentArguments(*native);
        u8* const arguments = reinterpret_cast<u8*>(block.data());
        u32 status = NATIVE_OK;
        const std::string output =
            outputOf([&] { status = native->call(nullptr, arguments, arguments + native->argumentSize()); });
        EXPECT_NE(status, NATIVE_OK);
        EXPECT_THAT(output, HasSubstr("NULL ARGUMENT"));
        withArguments += native->parameters().empty() ? 0 : 1;
    }
    EXPECT_GT(withArguments, 0u);
}

} // namespace
} // namespace velt::test
