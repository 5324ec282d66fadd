#include "vm/Collector.h"
#include "vm/VException.h"
#include "vm/VExecutionContext.h"
#include "vm/interpreter/Conformance.h"

namespace velt {
namespace {

/// The offset that chooses the route is that of the instruction that raised the exception, or of the call that it came
/// back from. One that a finally block passes on comes from an instruction that the verifier gives the offset of the
/// block's OP_END_FINALLY, and for which it has entered the routes from there with the locals at that instruction.
const ExceptionRoute* findRoute(const VFrame& frame, const VClass& exceptionClass)
{
    if (frame.routine->exceptionRoutes.empty())
        return nullptr;
    const u32 offset = frame.routine->originOf(frame.position).bytecodeOffset;
    for (const ExceptionRoute& route : frame.routine->exceptionRoutes) {
        if (route.firstOffset <= offset && offset <= route.lastOffset &&
            (route.classId == coreClasses::voidId || isInClassChain(exceptionClass, route.classId)))
            return &route;
    }
    return nullptr;
}

/// Pops the frames that have no handler for the exception. Null when it has been reported as unhandled.
const ExceptionRoute* unwind(VExecutionContext& context, VException& exception, bool isNewlyRaised)
{
    const VException::Flight flight(exception);
    if (isNewlyRaised)
        flight.recordOrigin(*context.currentFrame().routine, context.currentFrame().position);
    for (const VFrame* frame = &context.currentFrame(); frame->routine; frame = &context.popFrame()) {
        if (const ExceptionRoute* route = findRoute(*frame, *exception.getClass()))
            return route;
        flight.recordFrameLeft(*frame->routine);
    }
    flight.reportUnhandled();
    return nullptr;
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
    const ExceptionRoute* route = unwind(*this, exception, isNewlyRaised);
    if (!route)
        return STEP_EXCEPTION;
    store(frame_->registers + route->destination, Reference(&exception));
    frame_->position = &frame_->routine->instructions[route->targetInstruction];
    return isInterrupted() ? pollAt(frame_->position) : STEP_OK;
}

} // namespace velt
