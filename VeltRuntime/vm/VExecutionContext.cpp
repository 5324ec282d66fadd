/*
 * Carries calls between native code and the interpreter. `invoke` enters the heap, then
 * `invokeInHeap` checks the arguments, lays them out as registers and pushes a frame without a
 * routine, above which `run` steps through bytecode or `callNative` calls a library method. Native
 * code may invoke again, so invocations nest on the one stack. `traverseFrames` finds a frame's
 * operands by its stored position, which must therefore be up to date wherever a collection can
 * pause the thread.
 */
#include "vm/VExecutionContext.h"

#include "platform/NativeStack.h"
#include "vm/Collector.h"
#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Conformance.h"

#include <utility>

namespace velt {
namespace {

// Room for 100,000 nested calls of a method with 75 locals. Only what is used of it costs memory.
constexpr std::size_t stackSize = std::size_t{64} << 20;

/// The argument block of a library method, with room to move every value as a whole register.
class ArgumentBlock {
public:
    explicit ArgumentBlock(const VMethodLibrary& method)
    {
        // The room beyond the arguments takes the result, and the excess bytes of the last
        // argument's whole-register store.
        if (const std::size_t size = method.argumentSize() + 2 * registerSize; size > sizeof small_)
            data_ = (large_ = std::make_unique<u8[]>(size)).get();
    }

    u8* data() const { return data_; }

private:
    alignas(registerSize) u8 small_[128];
    std::unique_ptr<u8[]> large_;
    u8* data_ = small_;
};

} // namespace

VExecutionContext::VExecutionContext() : stack_(stackSize)
{
    // The outermost record has no routine and points to the start of the stack, so the first
    // invocation places its registers there.
    frame_ = new (stack_.end() - sizeof(VFrame)) VFrame{nullptr, nullptr, stack_.begin()};
    // Comes last, because from here on the collector may walk the frames, starting at `frame_`.
    attach();
}

VExecutionContext::~VExecutionContext()
{
    // Done here and not in the base class, whose destructor runs when the stack and this class's
    // `traverseFrames` are already gone.
    detach();
}

u32 VExecutionContext::invoke(const VMethodAbstract& method, VObject* self, const u8* arguments, void* result)
{
    const HeapAccess inside;
    VFrame* const caller = frame_;
    u32 status = STEP_FATAL;
    try {
        status = invokeInHeap(method, self, arguments, static_cast<u8*>(result));
    } catch (...) {
        reportCurrentException();
    }
    // A failed or throwing invocation leaves its frames where they are. Putting the pointer back
    // drops them all at once.
    frame_ = caller;
    return status;
}

u32 VExecutionContext::invokeInHeap(const VMethodAbstract& method, VObject* self, const u8* arguments, u8* result)
{
    if (isStopRequested())
        return INVOKE_STOPPED;
    if (!method.routine && !asLibraryMethod(method))
        return reportInvalidMethodType();
    // A frame without a routine counts as zero bytes. An invocation made by a directly invoked
    // native thus reuses that native's registers, whose values `callNative` has already moved to
    // the argument block.
    u8* const registers = frame_->registers + (frame_->routine ? frame_->routine->frameBytes : 0);
    const std::size_t argumentBytes = (method.parameters().size() + 1) * registerSize;
    // Both stacks can run out, as each nested invocation also recurses on the native one. The size
    // counts a receiver even for a static method.
    if (platform::nativeStackIsLow() || registers + argumentBytes + frameMargin > reinterpret_cast<u8*>(frame_))
        return reportStackOverflow();

    const std::size_t rootCount = nativeRoots_.size();
    u8* place = registers;
    // Gives each value a register of its own. References are also added to the native roots,
    // because `traverseFrames` skips the frame pushed below, which has no routine.
    const auto pass = [&](u64 bits, const VBaseClass& type) {
        if (type.isReferenceType()) {
            const Reference checked = conformed(std::bit_cast<Reference>(bits), *type.asInterface());
            nativeRoots_.push_back(checked.object());
            bits = bitsOf(checked);
        }
        store(std::exchange(place, place + registerSize), bits);
    };
    if (!method.isStatic())
        pass(bitsOf(Reference(self ? self : throw VRuntimeException(u"NULL CURRENT OBJECT"))), method.owner());
    // The arguments are packed without padding: one of 1 byte and one of 4 are read at offsets 0
    // and 1, yet each fills a whole register.
    for (const VParameter& parameter : method.parameters()) {
        const u32 size = parameter.type->getValueSize();
        pass(loadZeroExtended(std::exchange(arguments, arguments + size), size),
             VClassRegistry::at(parameter.type->classId()));
    }

    *--frame_ = {nullptr, nativeCallSite(), registers};
    const u32 status = method.routine ? run(*method.routine, registers)
                                      : callNative(nativeCallSite(), *asLibraryMethod(method), registers);
    // This also drops what was kept alive further down, so a reference result is anchored anew
    // below, while the thread is still in the heap.
    nativeRoots_.resize(rootCount);
    if (status != STEP_OK || !result || method.type().isVoid())
        return status;
    std::memcpy(result, registers, method.type().getValueSize());
    if (method.type().isReference())
        keepAlive(load<Reference>(result).object());
    return STEP_OK;
}

u32 VExecutionContext::run(const Routine& routine, u8* registers)
{
    if (!hasRoomFor(routine, registers))
        return reportStackOverflow();
    pushFrame(routine, registers);
    // The arguments before `firstLocal` are in place already. The locals must not show leftovers
    // of earlier calls, since a collection reads the references among them.
    std::memset(registers + routine.firstLocal, 0, routine.firstOperand - routine.firstLocal);
    frame_->position = routine.instructions.data();

    // An instruction gives STEP_OK to go on at the frame's position. The loop ends well with
    // STEP_NATIVE_RETURN, which the caller sees as STEP_OK.
    u32 status = STEP_OK;
    while (status == STEP_OK)
        status = step();
    return status == STEP_NATIVE_RETURN ? STEP_OK : status;
}

u32 VExecutionContext::step()
{
    return frame_->position->handler(frame_->position, Registers{frame_->registers}, *this);
}

void VExecutionContext::requestStop()
{
    // Set before the interruption. In the other order the thread could answer that, find no
    // request and run on.
    isStopRequested_ = true;
    interrupt();
}

u32 VExecutionContext::pollAt(const Instruction* position)
{
    // Stored before yielding, since a snapshot taken there looks up the live operands by this
    // position.
    frame_->position = position;
    yieldToCollector();
    if (!isStopRequested())
        return STEP_OK;
    // The invocations below this one must notice too.
    interrupt();
    return INVOKE_STOPPED;
}

u32 VExecutionContext::callNative(const Instruction* at, const VMethodLibrary& method, u8* first)
{
    frame_->position = at;
    const u8* argument = method.isStatic() ? first : first + registerSize;
    VObject* self = method.isStatic() ? nullptr : load<Reference>(first).object();

    // Each argument overwrites the excess bytes of the one before it.
    const ArgumentBlock block(method);
    for (const VParameter& parameter : method.parameters())
        store(block.data() + parameter.frameIndex, load<u64>(std::exchange(argument, argument + registerSize)));
    u8* const result = block.data() + method.argumentSize();
    // Cleared only after the arguments are stored, because the last of them may have spilled into
    // it. A native that writes a short result leaves zeros behind it.
    store(result, u64{0});
    if (const auto misfit = method.misfitMethodArgument(block.data())) [[unlikely]]
        throw VRuntimeException(*misfit);

    // Natives of core classes run inside the heap, those of other libraries outside it.
    const bool isCore = method.owner().classId() < coreClasses::count;
    if ((isCore ? method.call(self, block.data(), result) : callLibrary(method, self, block.data())) != NATIVE_OK)
        return reportNativeFailure();
    if (method.type().isVoid())
        return STEP_OK;

    store(first, loadZeroExtended(result, method.type().getValueSize()));
    VObject* object = method.type().isReference() ? load<Reference>(result).object() : nullptr;
    // An object made outside the heap may reach the collector's books only here. The flag spares
    // the call for core methods alone.
    if (object && !(isCore && object->hasFlag(OBJECT_REGISTERED)))
        object->registerWithGc();
    return STEP_OK;
}

/// A library's code may take any time, so the collector must not wait for it.
u32 VExecutionContext::callLibrary(const VMethodLibrary& method, VObject* self, u8* block)
{
    const std::size_t rootCount = nativeRoots_.size();
    const u32 status = [&] {
        const BlockingRegion outside;
        return method.call(self, block, block + method.argumentSize());
    }();
    // The thread is back in the heap by now. While it was outside, the collector could be reading
    // this list.
    nativeRoots_.resize(rootCount);
    return status;
}

const VFrame* VExecutionContext::outermostFrame() const
{
    return reinterpret_cast<const VFrame*>(stack_.end()) - 1;
}

void VExecutionContext::traverseFrames(std::vector<VObject*>& roots) const
{
    // The arguments of a call that is under way have become the callee's own registers.
    const u8* calleeRegisters = stack_.end();
    // Walks from the innermost frame outward. The first limit is the end of the stack, so all
    // operands of the innermost frame count. If a caller has operands at 16, 24 and 32 and its
    // callee's registers begin at 24, only the one at 16 is taken here, and the others are left to
    // the callee.
    for (const VFrame* frame = frame_; frame != outermostFrame(); calleeRegisters = frame++->registers) {
        const Routine* routine = frame->routine;
        if (!routine)
            continue;
        for (const Register place : routine->referenceLocals)
            roots.push_back(load<Reference>(frame->registers + place).object());
        // The references among the operands form a linked list from the top down, chosen by the
        // instruction at which the frame stands.
        for (u32 link = routine->originOf(frame->position).topReference; link != OperandReference::end;) {
            const OperandReference& operand = routine->operandReferences[link];
            if (frame->registers + operand.place < calleeRegisters)
                roots.push_back(load<Reference>(frame->registers + operand.place).object());
            link = operand.below;
        }
    }
}

} // namespace velt
