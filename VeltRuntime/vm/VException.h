// The native objects of `Exception` and of the three kinds of it that the interpreter raises.
#pragma once

#include "model/CoreClasses.h"
#include "velt/VLibInterface.h"
#include "vm/VFrame.h"

#include <boost/container/small_vector.hpp>

namespace velt {

class VString;

/// The frames that a native library has gathered, innermost first. Only their methods still mean anything.
struct FrameList : std::vector<VFrame> {};

/// Each frame's method declaration, followed by "\r\n".
std::u16string stackTraceText(const FrameList& frames);

class VException : public VObject {
public:
    explicit VException(ObjectSite site) : VObject(site) {}

    /// Always refuses.
    VObject* copy(ObjectMap* objectMap) const override;
    std::u16string getText() const override { return u"Exception"; }

    /// The attribute `info`.
    Reference info() const { return load<Reference>(attributes()); }
    void setInfo(const VString& text);
    void setInfo(std::u16string_view text);

    /// The exception's way to a handler, during which it is pending. Two threads that throw one object take turns.
    class Flight {
    public:
        explicit Flight(VException& exception);
        Flight(const Flight&) = delete;
        ~Flight();

        void recordOrigin(const Routine& routine, const Instruction* raiser) const;
        void recordFrameLeft(const Routine& routine) const;
        void reportUnhandled() const;

    private:
        VException& exception_;
    };

private:
    const Routine* routine_ = nullptr;
    const Instruction* raiser_ = nullptr;
    /// Innermost first. Most exceptions leave few frames, and then need no memory but their own cell.
    boost::container::small_vector<const Routine*, 6> framesLeft_;
};

template <u32 classId>
class VExceptionOf final : public VException {
public:
    using VException::VException;

    std::u16string getText() const override { return libManager->classNameOf(classId); }
};

using VExceptionDivideByZero = VExceptionOf<coreClasses::ExceptionDivideByZero>;
using VExceptionIndexOutOfRange = VExceptionOf<coreClasses::ExceptionIndexOutOfRange>;
using VExceptionNullReference = VExceptionOf<coreClasses::ExceptionNullReference>;

} // namespace velt
