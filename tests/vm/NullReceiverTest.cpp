// A call through a method reference hands a native method a null receiver, as a direct call does. No native of
// `Velt.Lang` or of the native libraries may then touch memory: each reports the null receiver, or gives what it gives
// for one.
#include "model/VClassRegistry.h"
#include "support/RuntimeTest.h"
#include "velt/Text.h"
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

} // namespace
} // namespace velt::test
