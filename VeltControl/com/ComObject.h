// Reference counting, `QueryInterface` and aggregation, written once for every object.
#pragma once

#include "com/Com.h"

namespace velt {

/// An object that answers the interfaces of `Bases`, each an interface or a class that implements some.
template <class... Bases>
class ComObject : public Bases... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HResult QueryInterface(const Guid& wanted, void** object) final { return outer_.QueryInterface(wanted, object); }
    u32 AddRef() final { return outer_.AddRef(); }
    u32 Release() final { return outer_.Release(); }

    /// The object's own identity and count. An aggregate holds its parts by this.
    IUnknown& inner() { return inner_; }

protected:
    /// With an `outer`, the object is a part of that aggregate, and its interfaces speak for the whole.
    explicit ComObject(IUnknown* outer = nullptr) : outer_(outer ? *outer : inner_) {}
    virtual ~ComObject() = default;

    void* findAmongBases(const Guid& wanted)
    {
        void* found = nullptr;
        ((found = found ? found : Bases::findInterface(wanted)), ...);
        return found;
    }

private:
    class Inner final : public IUnknown {
    public:
        explicit Inner(ComObject& owner) : owner_(owner) {}

        HResult QueryInterface(const Guid& wanted, void** object) override
        {
            const bool isIdentity = wanted == IUnknown::iid;
            *object = isIdentity ? static_cast<IUnknown*>(this) : owner_.findAmongBases(wanted);
            if (!*object)
                return HResult::NoInterface;
            isIdentity ? AddRef() : owner_.AddRef();
            return HResult::Ok;
        }
        u32 AddRef() override { return ++references_; }
        u32 Release() override
        {
            const u32 left = --references_;
            if (left == 0)
                delete &owner_;
            return left;
        }

    private:
        ComObject& owner_;
        u32 references_ = 0;
    };

    Inner inner_{*this};
    IUnknown& outer_;
};

template <class T, class... Arguments>
ComPtr<T> makeComObject(Arguments&&... arguments)
{
    return new T(std::forward<Arguments>(arguments)...);
}

} // namespace velt
