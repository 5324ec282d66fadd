/*
 * Keeps what an exception carries from its raising to a handler or to the final report, and
 * formats stack traces. A `Flight` claims the object through its pending flag, notes the origin
 * and each method left on the way, and gives the object free when it ends. The report reads the
 * noted origin, so `recordOrigin` must have run before it.
 */
#include "vm/VException.h"

#include "velt/Text.h"
#include "vm/Collector.h"
#include "vm/VString.h"
#include "vm/interpreter/Routine.h"

#include <thread>

namespace velt {
namespace {

// An object that is thrown again keeps the frames that it left before. This bounds what one thrown in a loop gathers.
constexpr std::size_t mostFramesKept = std::size_t{1} << 20;

std::u16string traceLine(const Routine& routine)
{
    return routine.method.toString() + u"\r\n";
}

/// The report names an instruction by its last byte, but a virtual call by its first.
u32 reportedIndex(const Routine& routine, const Instruction* raiser)
{
    const CodeVector& code = routine.method.code();
    const u32 offset = routine.originOf(raiser).bytecodeOffset;
    // `end` starts behind the opcode and is moved past the operands. An instruction at 10 with
    // four operand bytes is reported as 14, a virtual call at 10 as 10.
    u32 end = offset + 1;
    if (code[offset] != OP_CALL_VIRTUAL && code[offset] != OP_CALL_VIRTUAL_SELF)
        skipOperands(code, code[offset], end);
    return end - 1;
}

} // namespace

std::u16string stackTraceText(const FrameList& frames)
{
    std::u16string text;
    // Frames without a routine stand for entries from native code and give no line.
    for (const VFrame& frame : frames) {
        if (frame.routine)
            text += traceLine(*frame.routine);
    }
    return text;
}

VObject* VException::copy(ObjectMap*) const
{
    throw VRuntimeException(u"INVALID CALL TO EXCEPTION COPY CONSTRUCTOR");
}

// Keeps the very object if its class is exactly `String` and its terminated text is the whole
// text. Otherwise the terminated part goes into a new string.
void VException::setInfo(const VString& text)
{
    // No program can tell a plain string from its copy.
    if (text.getClass()->classId() == coreClasses::String && text.terminatedText().size() == text.text().size())
        storeReference(*this, attributes(), Reference(const_cast<VString*>(&text)));
    else
        setInfo(text.terminatedText());
}

void VException::setInfo(std::u16string_view text)
{
    VString* string = VString::make(text);
    string->registerWithGc();
    storeReference(*this, attributes(), Reference(string));
}

VException::Flight::Flight(VException& exception) : exception_(exception)
{
    // Spins while another flight has the flag, so a thread must not start a second flight of an
    // object that it already has in flight. The acquire pairs with the destructor's release and
    // makes the former thread's records visible.
    while (!exception.setFlag(OBJECT_EXCEPTION_PENDING, std::memory_order_acquire))
        std::this_thread::yield();
}

VException::Flight::~Flight()
{
    exception_.clearFlag(OBJECT_EXCEPTION_PENDING, std::memory_order_release);
}

void VException::Flight::recordOrigin(const Routine& routine, const Instruction* raiser) const
{
    exception_.routine_ = &routine;
    exception_.raiser_ = raiser;
}

void VException::Flight::recordFrameLeft(const Routine& routine) const
{
    auto& left = exception_.framesLeft_;
    // At the limit the outer frames are dropped, and the trace keeps the inner ones.
    if (left.size() == mostFramesKept)
        return;
    // The push below is about to outgrow the storage. Memory is noted only at such steps, at a
    // capacity of 6 as the size of 6 pointers.
    if (left.size() == left.capacity())
        noteAllocation(left.capacity() * sizeof(&routine));
    left.push_back(&routine);
}

void VException::Flight::reportUnhandled() const
{
    std::u16string trace;
    for (const Routine* routine : exception_.framesLeft_)
        trace += traceLine(*routine);
    const Routine& origin = *exception_.routine_;
    printLine(concatStrings(u"\nUnhandled exception encountered:\n",                                               //
                            u"Exception object's class name: ", exception_.getClass()->name(), u'\n',              //
                            u"In method: ", origin.method.toString(), u'\n',                                       //
                            u"At bytecode index: ", decimalText(reportedIndex(origin, exception_.raiser_)), u'\n', //
                            u"Stack trace as follows:\n", trace));
}

} // namespace velt
