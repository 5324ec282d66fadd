// The console: `OutputStream`, `InputStream`, and `Stream` with the three standard streams.
#pragma once

#include "model/CoreClasses.h"
#include "velt/VLibInterface.h"

#include <iosfwd>

namespace velt {

class VOutputStream final : public VObject {
public:
    static constexpr u32 classId = coreClasses::OutputStream;

    explicit VOutputStream(ObjectSite site, std::ostream* stream = nullptr) : VObject(site), stream_(stream) {}
    VOutputStream(const VOutputStream& source, ObjectMap* objectMap)
        : VObject(source, objectMap), stream_(source.stream_)
    {
    }

    static void loadImplementation();

    VObject* copy(ObjectMap* objectMap) const override { return new VOutputStream(*this, objectMap); }
    std::u16string getText() const override { return u"OutputStream"; }

    /// Writes UTF-8 in one piece, so that the lines of two threads don't mix. A line is also flushed. Throws
    /// NativeFailure once any write to the stream has failed, which for bytes that waited in its buffer is a later one.
    void write(std::u16string_view text, bool endsLine) const;

private:
    std::ostream* stream_; // Null in an object that a program has made, which fails as a null receiver does.
};

/// Every one of them reads the controlling terminal.
class VInputStream final : public VObject {
public:
    static constexpr u32 classId = coreClasses::InputStream;

    using VObject::VObject;

    static void loadImplementation();

    VObject* copy(ObjectMap* objectMap) const override { return new VInputStream(*this, objectMap); }
    std::u16string getText() const override { return u"InputStream"; }
};

class VStream final : public VObject {
public:
    static constexpr u32 classId = coreClasses::Stream;

    using VObject::VObject;

    static void loadImplementation();
    /// The three streams are not registered with the collector, which need not exist.
    static void initStaticAttributes();

    /// What `Stream.out` holds. Throws NativeFailure when that is null.
    static const VOutputStream& out();

    VObject* copy(ObjectMap* objectMap) const override { return new VStream(*this, objectMap); }
    std::u16string getText() const override { return u"Stream"; }

private:
    static inline VAttribute* errAttribute = nullptr;
    static inline VAttribute* inAttribute = nullptr;
    static inline VAttribute* outAttribute = nullptr;
};

} // namespace velt
