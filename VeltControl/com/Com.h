// The ground rules of Velt's own small COM: ids, results, and counted references to interfaces. It follows COM's
// design and names, but is for C++ on both sides and not binary compatible with any other.
#pragma once

#include "velt/Basics.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace velt {

struct Guid {
    u64 high;
    u64 low;

    bool operator==(const Guid&) const = default;

    /// The form in the registry: {01234567-89AB-CDEF-0123-456789ABCDEF}.
    std::string text() const;
    static std::optional<Guid> parse(const std::string& text);
};

/// Failures are negative.
enum class HResult : i32 {
    Ok = 0,
    False = 1,
    Fail = -1,
    Aborted = -2,
    AccessDenied = -3,
    InvalidArgument = -4,
    NoInterface = -5,
    NoAggregation = -6,
    ClassNotAvailable = -7,
    MemberNotFound = -8,
    TypeMismatch = -9,
};

inline bool failed(HResult result)
{
    return result < HResult::Ok;
}

inline HResult resultOf(bool succeeded)
{
    return succeeded ? HResult::Ok : HResult::Fail;
}

/// A text, or none, which differs from the empty text.
using BStr = std::optional<std::u16string>;
using Variant = std::variant<u32, BStr>;

/// Every object lives on the thread that made it, and is called there alone.
struct IUnknown {
    static constexpr Guid iid{0x7E17C0DE'0000'4A61, 0x9B3D'52C84F0E7A00};

    /// Gives a counted reference to the interface, or null.
    virtual HResult QueryInterface(const Guid& wanted, void** object) = 0;
    virtual u32 AddRef() = 0;
    virtual u32 Release() = 0;

protected:
    ~IUnknown() = default;

    void* findInterface(const Guid&) { return nullptr; }
};

/// The id of one of the interfaces that this layer itself defines. They differ from IUnknown's in the last byte.
consteval Guid standardId(u8 number)
{
    return {IUnknown::iid.high, IUnknown::iid.low + number};
}

/// The base of an interface `Self`, which extends `Base` and has an `iid` of its own.
template <class Self, class Base = IUnknown>
struct Interface : Base {
protected:
    void* findInterface(const Guid& wanted)
    {
        return wanted == Self::iid ? static_cast<Self*>(this) : Base::findInterface(wanted);
    }
};

/// Holds one counted reference, or none.
template <class T>
class ComPtr {
public:
    ComPtr(T* object = nullptr) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    ComPtr(const ComPtr& source) : ComPtr(source.object_) {}
    ComPtr(ComPtr&& source) noexcept : object_(std::exchange(source.object_, nullptr)) {}
    ComPtr& operator=(ComPtr source) noexcept
    {
        std::swap(object_, source.object_);
        return *this;
    }
    ~ComPtr()
    {
        if (object_)
            object_->Release();
    }

    /// Takes over the reference that `ask` hands out, which is called like `QueryInterface`.
    template <class Ask>
    static ComPtr obtain(Ask ask)
    {
        ComPtr obtained;
        if (void* object = nullptr; !failed(ask(T::iid, &object)))
            obtained.object_ = static_cast<T*>(object);
        return obtained;
    }

    /// The same object's interface `Other`, or none.
    template <class Other>
    ComPtr<Other> as() const
    {
        return ComPtr<Other>::obtain([this](const Guid& iid, void** object) {
            return object_ ? object_->QueryInterface(iid, object) : HResult::NoInterface;
        });
    }

    explicit operator bool() const { return object_ != nullptr; }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }

private:
    T* object_;
};

} // namespace velt
