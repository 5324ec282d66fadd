// What a control and the library that holds it offer to a container.
#pragma once

#include "com/ContainerInterfaces.h"
#include "com/TypeDescriptions.h"

namespace velt {

struct IClassFactory : Interface<IClassFactory> {
    static constexpr Guid iid = standardId(0x20);

    /// With an `outer` the new object becomes a part of that aggregate, which must ask for IUnknown.
    virtual HResult CreateInstance(IUnknown* outer, const Guid& wanted, void** object) = 0;
    virtual HResult LockServer(bool lock) = 0;
};

enum class InvokeKind { PropertyGet, PropertyPut };

/// Properties by name, for scripts.
struct IDispatch : Interface<IDispatch> {
    static constexpr Guid iid = standardId(0x21);

    virtual const InterfaceDescription& GetTypeInfo() = 0;
    /// The case of letters does not count.
    virtual HResult GetIDsOfNames(std::u16string_view name, DispatchId& id) = 0;
    virtual HResult Invoke(DispatchId id, InvokeKind kind, Variant& value) = 0;
};

struct IProvideClassInfo : Interface<IProvideClassInfo> {
    static constexpr Guid iid = standardId(0x22);

    virtual const ClassDescription& GetClassInfo() = 0;
};

struct IObjectSafety : Interface<IObjectSafety> {
    static constexpr Guid iid = standardId(0x23);
    static constexpr u32 safeForUntrustedCaller = 1;

    virtual HResult GetInterfaceSafetyOptions(const Guid& used, u32& supported) = 0;
};

struct IPersistStreamInit : Interface<IPersistStreamInit> {
    static constexpr Guid iid = standardId(0x24);

    virtual HResult Load(IStream& stream) = 0;
    virtual HResult Save(IStream& stream) = 0;
};

struct IPersistPropertyBag : Interface<IPersistPropertyBag> {
    static constexpr Guid iid = standardId(0x25);

    virtual HResult Load(IPropertyBag& bag) = 0;
    virtual HResult Save(IPropertyBag& bag) = 0;
};

/// A size in hundredths of a millimetre.
struct Extent {
    u32 cx;
    u32 cy;
};

struct IOleObject : Interface<IOleObject> {
    static constexpr Guid iid = standardId(0x26);

    enum class Verb { InPlaceActivate };

    /// Comes before all else. Null takes the site away.
    virtual HResult SetClientSite(IOleClientSite* site) = 0;
    virtual HResult DoVerb(Verb verb) = 0;
    virtual HResult GetExtent(Extent& extent) = 0;
    virtual HResult SetExtent(Extent extent) = 0;
};

struct IOleInPlaceObject : Interface<IOleInPlaceObject, IOleWindow> {
    static constexpr Guid iid = standardId(0x27);

    virtual HResult SetObjectRects(const Rect& position) = 0;
    virtual HResult InPlaceDeactivate() = 0;
};

// The exports of a library of controls, which a container finds with dlsym.
VELT_EXPORT HResult DllCanUnloadNow();
VELT_EXPORT HResult DllGetClassObject(const Guid& classId, const Guid& wanted, void** object);
VELT_EXPORT HResult DllRegisterServer();
VELT_EXPORT HResult DllUnregisterServer();

} // namespace velt
