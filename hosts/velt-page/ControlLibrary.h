// The container's way to a control: from its name through the registry to its library and its class factory.
#pragma once

#include "com/ControlInterfaces.h"
#include "platform/SharedLibrary.h"

namespace velt {

struct RegisteredClass {
    Guid id;
    std::filesystem::path library;
};

std::optional<RegisteredClass> findRegisteredClass(const std::string& progId);

/// It must outlast every object that came from it. Each function fails when the file is no library of controls.
class ControlLibrary {
public:
    explicit ControlLibrary(const std::filesystem::path& file) : library_(file) {}

    bool registerServer() const { return call("DllRegisterServer"); }
    bool unregisterServer() const { return call("DllUnregisterServer"); }
    bool canUnloadNow() const { return call("DllCanUnloadNow"); }
    ComPtr<IClassFactory> classFactory(const Guid& classId) const;
    ComPtr<IOleObject> createControl(const Guid& classId) const;

private:
    bool call(const char* name) const;

    platform::SharedLibrary library_;
};

} // namespace velt
