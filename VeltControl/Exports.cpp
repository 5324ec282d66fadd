// The four exports of libVeltControl.so, and the class factory that they hand out.

#include "VeltControl/CVeltCtl.h"
#include "VeltControl/Registration.h"

#include <filesystem>

#include <dlfcn.h>

namespace velt {
namespace {

/// The live factories and the locks taken through them.
std::atomic<i32> serverLocks;

/// No exception leaves the library.
template <class Action>
HResult guarded(Action action) noexcept
{
    try {
        return action();
    } catch (const std::exception&) {
        return HResult::Fail;
    }
}

class ClassFactory final : public ComObject<IClassFactory> {
public:
    ClassFactory() { ++serverLocks; }
    ~ClassFactory() override { --serverLocks; }

    HResult CreateInstance(IUnknown* outer, const Guid& wanted, void** object) override
    {
        *object = nullptr;
        if (outer && wanted != IUnknown::iid)
            return HResult::NoAggregation;
        return guarded([&] { return ComPtr(&(new CVeltCtl(outer))->inner())->QueryInterface(wanted, object); });
    }

    HResult LockServer(bool lock) override
    {
        serverLocks += lock ? 1 : -1;
        return HResult::Ok;
    }
};

std::string modulePath()
{
    Dl_info module{};
    dladdr(&serverLocks, &module);
    return std::filesystem::canonical(module.dli_fname);
}

HResult changeRegistry(void (Registry::*change)(const Registry&))
{
    return guarded([change] {
        const Registry keys = registrationKeys(modulePath());
        return resultOf(Registry::update([&](Registry& registry) { (registry.*change)(keys); }));
    });
}

} // namespace

HResult DllCanUnloadNow()
{
    return serverLocks == 0 && pluginInstanceCount == 0 ? HResult::Ok : HResult::False;
}

HResult DllGetClassObject(const Guid& classId, const Guid& wanted, void** object)
{
    *object = nullptr;
    if (classId != veltControlLib.coclass.id)
        return HResult::ClassNotAvailable;
    return guarded([&] { return makeComObject<ClassFactory>()->QueryInterface(wanted, object); });
}

HResult DllRegisterServer()
{
    return changeRegistry(&Registry::add);
}

HResult DllUnregisterServer()
{
    return changeRegistry(&Registry::remove);
}

} // namespace velt
