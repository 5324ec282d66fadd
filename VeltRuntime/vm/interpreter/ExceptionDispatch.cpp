#include "vm/Collector.h"
#include "vm/VException.h"
#include "vm/VExecutionContext.h"

namespace velt {
namespace {

const ExceptionRoute* findRoute(const VFrame& frame, const VClass& exceptionClass)
{
    const u32 offset = frame.routine->originOf(frame.position).bytecodeOffset;
    for (const ExceptionRoute& route : frame.routine->exceptionRoutes) {
        if (route.firstOffset <= offset && offset <= route.lastOffset &&
            (route.classId == coreClasses::voidId || exceptionClass.inheritsFrom(route.classId)))
            return &route;
    }
    return nullptr;
}

/// The report names an instruction by its last byte, but a virtual call by its first.
u32 reportedIndex(const VFrame& frame)
{
    const CodeVector& code = frame.routine->method.code();
    const u32 offset = frame.routine->originOf(frame.position).bytecodeOffset;
    u32 end = offset + 1;
    if (code[offset] != OP_CALL_VIRTUAL && code[offset] != OP_CALL_VIRTUAL_SELF)
        skipOperands(code, code[offset], end);
    return end - 1;
}

} // namespace

u32 VExecutionContext::raiseException(const Instruction* at, u32 classId, const char16_t* message)
{
    VClass& cls = VClassRegistry::classAt(classId);
    auto& exception = static_cast<VException&>(*cls.factory()(&cls));
    exception.registerWithGc();
    exception.setInfo(message);
    return dispatchException(at, exception, true);
}

u32 VExecutionContext::dispatchException(const Instruction* at, VException& exception, bool isNewlyRaised)
{
    frame_->position = at;
    const VFrame* const raisedIn = frame_;
    exception.setFlag(OBJECT_EXCEPTION_PENDING);

    const ExceptionRoute* route = nullptr;
    while (frame_->routine && !(route = findRoute(*frame_, *exception.getClass())))
        popFrame();

    if (isNewlyRaised)
        exception.recordOrigin(raisedIn->routine->method, reportedIndex(*raisedIn));
    if (raisedIn != frame_)
        exception.recordFramesLeft({raisedIn, frame_});
    exception.clearFlag(OBJECT_EXCEPTION_PENDING);
    if (!route) {
        exception.reportUnhandled();
        return STEP_EXCEPTION;
    }

    store(frame_->registers + route->destination, Reference(&exception));
    frame_->position = &frame_->routine->instructions[route->targetInstruction];
    return isInterrupted() ? pollAt(frame_->position) : STEP_OK;
}

} // namespace velt
