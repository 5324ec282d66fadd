#include "vm/VException.h"

#include "velt/Text.h"
#include "vm/Collector.h"
#include "vm/VString.h"
#include "vm/interpreter/Routine.h"

namespace velt {
namespace {

// An object that is thrown again keeps the frames that it left before. This bounds what one thrown in a loop gathers.
constexpr std::size_t mostFramesKept = std::size_t{1} << 20;

} // namespace

std::u16string stackTraceText(const FrameList& frames)
{
    std::u16string text;
    for (const VFrame& frame : frames) {
        if (frame.routine)
            text += frame.routine->method.toString() + u"\r\n";
    }
    return text;
}

VObject* VException::copy(ObjectMap*) const
{
    throw VRuntimeException(u"INVALID CALL TO EXCEPTION COPY CONSTRUCTOR");
}

void VException::setInfo(std::u16string_view text)
{
    VString* string = VString::make(untilTerminator(text));
    string->registerWithGc();
    storeReference(*this, attributes(), Reference(string));
}

void VException::recordOrigin(const VMethodAbstract& method, u32 bytecodeIndex)
{
    const std::lock_guard lock(mutex_);
    method_ = &method;
    bytecodeIndex_ = bytecodeIndex;
}

void VException::recordFramesLeft(std::span<const VFrame> left)
{
    const std::lock_guard lock(mutex_);
    left = left.first(std::min(left.size(), mostFramesKept - frames_.size()));
    frames_.insert(frames_.end(), left.begin(), left.end());
    noteAllocation(left.size_bytes());
}

void VException::reportUnhandled() const
{
    const std::lock_guard lock(mutex_);
    printLine(concatStrings(u"\nUnhandled exception encountered:\n",                       //
                            u"Exception object's class name: ", getClass()->name(), u'\n', //
                            u"In method: ", method_->toString(), u'\n',                    //
                            u"At bytecode index: ", decimalText(bytecodeIndex_), u'\n',    //
                            u"Stack trace as follows:\n", stackTraceText(frames_)));
}

} // namespace velt
