// libVeltControl.so as any container finds it: registration, the class factory, dispatch and persistence.
#include "VeltControl/TypeLibrary.h"
#include "com/Registry.h"
#include "support/Process.h"
#include "support/TemporaryDirectory.h"
#include "velt-page/ControlLibrary.h"
#include "velt-page/PropertyBag.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

// The path is made canonical because it is compared as text with the one that registration writes
// down. A missing library makes this throw before the first test.
const std::string libraryFile = std::filesystem::canonical(VELT_BUILD_DIRECTORY) / "lib/libVeltControl.so";
constexpr Guid classId = veltControlLib.coclass.id;

// A queue of bytes: Write adds at the end and Read takes from the front, so what was read is gone.
struct MemoryStream final : ComObject<IStream> {
    explicit MemoryStream(std::string content = "") : bytes(std::move(content)) {}

    HResult Read(std::span<std::byte> wanted) override
    {
        // Copies as much as there is, up to the wanted size. With 3 bytes left and 4 wanted, the 3
        // are handed over and used up, and the result reports the shortfall.
        const std::size_t count = bytes.copy(reinterpret_cast<char*>(wanted.data()), wanted.size());
        bytes.erase(0, count);
        return resultOf(count == wanted.size());
    }
    HResult Write(std::span<const std::byte> more) override
    {
        bytes.append(reinterpret_cast<const char*>(more.data()), more.size());
        return HResult::Ok;
    }

    std::string bytes;
};

BStr veltOf(const ComPtr<IOleObject>& control)
{
    // Starts with a text of its own, so that a getter which writes nothing can't be mistaken for
    // one that gives null.
    BStr value = u"untouched";
    control.as<IVeltCtl>()->get_VELT(value);
    return value;
}

std::string savedForm(const ComPtr<IOleObject>& control)
{
    const auto stream = makeComObject<MemoryStream>();
    control.as<IPersistStreamInit>()->Save(*stream);
    return stream->bytes;
}

class Com : public testing::Test {
protected:
    const ControlLibrary library{libraryFile};
};

TEST_F(Com, LibraryShowsFourExportsAndNeedsNoOtherPartOfVelt)
{
    // The comparison is exact, and nm sorts by name, so one further symbol that leaks out of the
    // library fails it.
    EXPECT_EQ(runProcess({"nm", "--dynamic", "--defined-only", "--just-symbols", libraryFile}).output,
              "DllCanUnloadNow\nDllGetClassObject\nDllRegisterServer\nDllUnregisterServer\n");
    // Xlib too is loaded only when the control first shows a window.
    EXPECT_THAT(
        runProcess({"readelf", "--dynamic", libraryFile}).output,
        testing::AllOf(HasSubstr("Shared library: [libc.so"), Not(HasSubstr("libX11")), Not(HasSubstr("Velt"))));
}

TEST_F(Com, UnregistrationTakesOutWhatRegistrationPutIn)
{
    const TemporaryDirectory folder;
    // This foreign key begins with the control's own ProgID, so taking out keys by a bare prefix
    // would remove it. Its value holds a second equals sign, which has to survive the rewriting of
    // the file.
    const std::string foreign = "[HKEY_CLASSES_ROOT\\VeltControl.VeltCtl2]\n@=a=b\n";
    setenv(registryVariable, folder.write("registry", foreign).c_str(), 1);

    ASSERT_TRUE(library.registerServer());
    for (const char* progId : {"VeltControl.VeltCtl", "VeltControl.VeltCtl.1"}) {
        EXPECT_EQ(findRegisteredClass(progId).value().id, classId);
        EXPECT_EQ(findRegisteredClass(progId).value().library, libraryFile);
    }
    const std::string registered = contentOf(folder / "registry");
    EXPECT_THAT(registered, Not(HasSubstr("%")));
    EXPECT_THAT(registered, HasSubstr("\\CLSID\\{94E7D1A0-3C5F-4B28-86D9-71FA2C0B5E43}\\Control]\n"));
    EXPECT_THAT(registered, HasSubstr(veltControlLib.id.text() + "\\1.0]\n@=VeltControl 1.0 Type Library\n"));

    ASSERT_TRUE(library.unregisterServer());
    EXPECT_EQ(contentOf(folder / "registry"), foreign);

    // A path below a regular file can't be created, so registration has to notice that it could
    // not write.
    setenv(registryVariable, (folder / "registry/below-a-file").c_str(), 1);
    EXPECT_FALSE(library.registerServer());
}

TEST_F(Com, LibraryIsInUseWhileAFactoryALockOrAControlIsLeft)
{
    EXPECT_FALSE(library.classFactory(IVeltCtl::iid));
    ComPtr<IClassFactory> factory = library.classFactory(classId);
    EXPECT_FALSE(library.canUnloadNow());
    // The exchange empties the variable, and the temporary releases the factory at the end of the
    // statement, so the lock alone keeps the library in use.
    std::exchange(factory, nullptr)->LockServer(true);
    EXPECT_FALSE(library.canUnloadNow());
    // Another factory takes the lock back, which works because the count belongs to the library
    // and not to the factory that raised it.
    library.classFactory(classId)->LockServer(false);
    EXPECT_TRUE(library.canUnloadNow());

    auto control = library.createControl(classId).as<IObjectSafety>();
    EXPECT_FALSE(library.canUnloadNow());
    // COM tells objects apart by their IUnknown, so each interface of the control has to lead to
    // the same one.
    EXPECT_EQ(control.as<IUnknown>().get(), control.as<IOleWindow>().as<IUnknown>().get());
    EXPECT_FALSE(control.as<IBindHost>());
    control = nullptr;
    EXPECT_TRUE(library.canUnloadNow());
}

TEST_F(Com, AggregatedControlSpeaksForTheWhole)
{
    // A property bag serves as the outer object simply because it is a COM object at hand.
    const auto outer = makeComObject<PropertyBag>().as<IUnknown>();
    const auto create = [&](const Guid& iid, void** object) {
        return library.classFactory(classId)->CreateInstance(outer.get(), iid, object);
    };
    // An aggregated object may be asked at creation for IUnknown and nothing else, since the outer
    // object needs the inner one's own IUnknown to control its life.
    EXPECT_FALSE(ComPtr<IVeltCtl>::obtain(create));
    auto inner = ComPtr<IUnknown>::obtain(create);
    EXPECT_EQ(inner.as<IVeltCtl>().as<IUnknown>().get(), outer.get());
    inner = nullptr;
    EXPECT_TRUE(library.canUnloadNow());
}

TEST_F(Com, ScriptsReachThePropertyByName)
{
    const auto control = library.createControl(classId);
    const auto dispatch = control.as<IDispatch>();
    u32 safety = 0;
    control.as<IObjectSafety>()->GetInterfaceSafetyOptions(IDispatch::iid, safety);
    EXPECT_EQ(safety, IObjectSafety::safeForUntrustedCaller);
    EXPECT_EQ(control.as<IProvideClassInfo>()->GetClassInfo().defaultInterface.id, IVeltCtl::iid);

    DispatchId id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(u"CODE", id), HResult::MemberNotFound);
    ASSERT_EQ(dispatch->GetIDsOfNames(u"Velt", id), HResult::Ok);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(veltOf(control) == std::nullopt);

    Variant value = 7U;
    // A number is refused for the text property, and the null it held before must be the outcome
    // of neither conversion nor guessing.
    EXPECT_EQ(dispatch->Invoke(id, InvokeKind::PropertyPut, value), HResult::TypeMismatch);
    EXPECT_EQ(dispatch->Invoke(id + 1, InvokeKind::PropertyGet, value), HResult::MemberNotFound);
    for (const BStr& text : {BStr(u"A.velt"), BStr()}) {
        EXPECT_EQ(dispatch->Invoke(id, InvokeKind::PropertyPut, value = text), HResult::Ok);
        // The 7 is there to be overwritten: a get that left its argument alone would fail the next
        // line, also in the round with the null text.
        EXPECT_EQ(dispatch->Invoke(id, InvokeKind::PropertyGet, value = 7U), HResult::Ok);
        EXPECT_TRUE(value == Variant(text));
    }
}

TEST_F(Com, PropertiesLastInStreamsAndBags)
{
    const auto source = library.createControl(classId);
    // Two extents and a text length, each as four bytes with the lowest first: D8 13 is 0x13D8, or
    // 5080, and the length -1 stands for null. In the changed form the extents are 1 and 2, and
    // one UTF-16 unit follows the length 1. The s suffix keeps the zero bytes in the string.
    const std::string initial = "\xD8\x13\0\0\xD8\x13\0\0\xFF\xFF\xFF\xFF"s;
    const std::string changed = "\1\0\0\0\2\0\0\0\1\0\0\0A\0"s;
    EXPECT_EQ(savedForm(source), initial);
    source->SetExtent({1, 2});
    source.as<IVeltCtl>()->put_VELT(u"A");
    EXPECT_EQ(savedForm(source), changed);

    const auto copy = library.createControl(classId);
    const auto load = [&](const std::string& bytes) {
        return copy.as<IPersistStreamInit>()->Load(*makeComObject<MemoryStream>(bytes));
    };
    // The length -2 is invalid, but the two extents before it are fine. The saved form below shows
    // that they weren't taken either: a load succeeds as a whole or changes nothing.
    EXPECT_EQ(load("\1\0\0\0\2\0\0\0\xFE\xFF\xFF\xFF"s), HResult::Fail);
    EXPECT_EQ(savedForm(copy), initial);
    // Loading the initial form last shows that a null in the stream also clears a text that was
    // set.
    for (const std::string& bytes : {changed, initial}) {
        EXPECT_EQ(load(bytes), HResult::Ok);
        EXPECT_EQ(savedForm(copy), bytes);
    }

    const auto bag = makeComObject<PropertyBag>();
    source.as<IPersistPropertyBag>()->Save(*bag);
    // A property of the wrong type doesn't spoil the rest: the height falls back to 5080, while
    // the width 1 and the text A are taken from the bag.
    bag->Write(u"_cy", u"of the wrong type");
    copy.as<IPersistPropertyBag>()->Load(*bag);
    Extent extent{};
    copy->GetExtent(extent);
    EXPECT_EQ(std::pair(extent.cx, extent.cy), std::pair(1U, 5080U));
    EXPECT_TRUE(veltOf(copy) == u"A");
}

} // namespace
} // namespace velt::test
