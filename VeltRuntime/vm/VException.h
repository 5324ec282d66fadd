// The native objects of `Exception` and of the three kinds of it that the interpreter raises.
#pragma once

#include "model/CoreClasses.h"
#include "velt/VLibInterface.h"
#include "vm/VFrame.h"

#include <mutex>
#include <span>

namespace velt {

/// The frames that an exception has left, innermost first. Only their methods still mean anything.
struct FrameList : std::vector<VFrame> {};

/// Each frame's method declaration, followed by "\r\n".
std::u16string stackTraceText(const FrameList& frames);

class VException : public VObject {
public:
    explicit VException(ObjectSite site) : VObject(site) {}

    /// Always refuses.
    VObject* copy(ObjectMap* objectMap) const override;
    std::u16string getText() const override { return u"Exception"; }

    /// The attribute `info`. Setting it makes a new string.
    Reference info() const { return load<Reference>(attributes()); }
    void setInfo(std::u16string_view text);

    void recordOrigin(const VMethodAbstract& method, u32 bytecodeIndex);
    void recordFramesLeft(std::span<const VFrame> left);
    void reportUnhandled() const;

private:
    mutable std::mutex mutex_; // Two threads may throw one object.
    const VMethodAbstract* method_ = nullptr;
    u32 bytecodeIndex_ = 0;
    FrameList frames_;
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
