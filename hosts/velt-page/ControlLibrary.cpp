/*
 * Finds a control's class and library with two registry lookups, and makes the control through the
 * `DllGetClassObject` that the library exports. A missing export or a missing factory becomes
 * `ClassNotAvailable`.
 */
#include "velt-page/ControlLibrary.h"

#include "com/Registry.h"

namespace velt {

std::optional<RegisteredClass> findRegisteredClass(const std::string& progId)
{
    const Registry registry = Registry::load();
    const std::string idText = registry.find(R"(HKEY_CLASSES_ROOT\)" + progId + R"(\CLSID)").value_or("");
    const std::optional<Guid> id = Guid::parse(idText);
    // Looks under the text just read. A class ID without an `InprocServer32` value gives no class,
    // even if it parses.
    const auto library = registry.find(R"(HKEY_CLASSES_ROOT\CLSID\)" + idText + R"(\InprocServer32)");
    if (!id || !library)
        return std::nullopt;
    return RegisteredClass{*id, *library};
}

ComPtr<IClassFactory> ControlLibrary::classFactory(const Guid& classId) const
{
    const auto getClassObject = library_.find<decltype(DllGetClassObject)>("DllGetClassObject");
    return ComPtr<IClassFactory>::obtain([&](const Guid& iid, void** object) {
        return getClassObject ? getClassObject(classId, iid, object) : HResult::ClassNotAvailable;
    });
}

ComPtr<IOleObject> ControlLibrary::createControl(const Guid& classId) const
{
    const ComPtr<IClassFactory> factory = classFactory(classId);
    return ComPtr<IOleObject>::obtain([&](const Guid& iid, void** object) {
        return factory ? factory->CreateInstance(nullptr, iid, object) : HResult::ClassNotAvailable;
    });
}

bool ControlLibrary::call(const char* name) const
{
    const auto function = library_.find<HResult()>(name);
    // Compares with `Ok` instead of asking `failed`, because `DllCanUnloadNow` says no with a
    // success code, which must give false here.
    return function && function() == HResult::Ok;
}

} // namespace velt
