/*
 * Carries out calls from native code for each kind of method, and refuses those that a kind
 * doesn't support. A caller gets a frame, fills in the arguments and hands it to
 * `invokeWithResult` or `invokeVoid`, which takes the frame over and gives a status. The base
 * class refuses every call and every frame, and so does a kind that overrides neither, such as
 * `VMethodOpcode`. Library methods share one path, which checks method-reference arguments before
 * it runs the native callback, while bytecode goes to `runBytecode`.
 */
#include "model/VMethod.h"

#include "model/Execution.h"
#include "model/Utilities.h"
#include "model/VClassRegistry.h"

#include <algorithm>

namespace velt {
namespace {

constexpr std::u16string_view binaryOperators[] = {u"*", u"/",  u"%",  u"+", u"-", u"||", u"&&", u"|",  u"&",
                                                   u"^", u"==", u"!=", u">", u"<", u">>", u"<<", u">=", u"<="};
constexpr std::u16string_view unaryOperators[] = {u"+", u"++", u"--", u"-", u"!", u"~"};

constexpr std::u16string_view abstractCall = u"ILLEGAL CALL TO ABSTRACT METHOD";

// Zero bytes give null, so a null frame can also mean that there was nothing to hold. Running out
// of memory throws instead.
u8* allocateZeroed(std::size_t size)
{
    if (size == 0)
        return nullptr;
    void* block = std::calloc(1, size);
    return block ? static_cast<u8*>(block) : throw std::bad_alloc();
}

// A refused call uses up its frame just as a completed one does, so the caller must not touch or
// free it afterwards.
u32 refuseInvocation(u8* frame, std::u16string_view message, u32 status)
{
    const MallocBuffer owned(frame);
    runtimeError(message);
    return status;
}

/// Only a method-reference type that names a signature says what the method must be.
bool isMethodReferenceParameter(const VParameter& parameter)
{
    return parameter.type->getOwnerClassId().has_value();
}

u32 invokeLibraryMethod(const VMethodLibrary& method, VObject* self, u8* frame, void* result)
{
    // This check comes before `owned` takes the frame, because `refuseInvocation` frees it too. In
    // the other order it would be freed twice.
    if (const auto misfit = method.misfitMethodArgument(frame))
        return refuseInvocation(frame, *misfit, NATIVE_ERROR);
    const MallocBuffer owned(frame);
    const u32 code = method.call(self, frame, result);
    // The callback's own code still goes back to the caller unchanged; the message is raised
    // alongside it.
    if (code != NATIVE_OK)
        runtimeError(u"ERROR CALLING LIBRARY METHOD");
    return code;
}

} // namespace

VMethodAbstract::VMethodAbstract(VBaseClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType,
                                 std::u16string_view name, VParamList parameters)
    : VClassMember(owner, access, std::move(returnType), name), parameters_(std::move(parameters)), usage_(usage)
{
}

u32 VMethodAbstract::invokeWithResult(VObject*, u8* frame, void*) const
{
    return refuseInvocation(frame, abstractCall, STEP_INVALID_METHOD_TYPE);
}

u32 VMethodAbstract::invokeVoid(VObject*, u8* frame) const
{
    return refuseInvocation(frame, abstractCall, STEP_INVALID_METHOD_TYPE);
}

u8* VMethodAbstract::allocateFrame() const
{
    return runtimeError(abstractCall);
}

u8* VMethodAbstract::allocateFrameWithResult(void**) const
{
    return runtimeError(abstractCall);
}

std::u16string_view usageName(VMethodUsage usage)
{
    constexpr std::u16string_view names[] = {u"abstract", u"virtual", u"constructor", u"instance", u"static"};
    // The value of the usage is the index, so the names must keep the order of `VMethodUsage`:
    // `Constructor` is 2 and gives the third name.
    return names[static_cast<u32>(usage)];
}

// Goes by the implementation and not by the usage. A `VMethodOpcode` therefore counts as callable,
// although invoking it is refused.
bool VMethodAbstract::isCallable() const
{
    return getImplementationType() != VMethodImplementation::Abstract;
}

u32 VMethodBytecode::invokeWithResult(VObject* self, u8* frame, void* result) const
{
    // An empty body can't produce a result, so it is refused here, whereas `invokeVoid` accepts it
    // as a method that does nothing.
    if (code_.empty())
        return refuseInvocation(frame, u"EMPTY METHOD DETECTED - SHOULD CONTAIN RETURN STATEMENT",
                                STEP_INVALID_OPERATION);
    const MallocBuffer owned(frame);
    return runBytecode(*this, self, frame, result);
}

u32 VMethodBytecode::invokeVoid(VObject* self, u8* frame) const
{
    const MallocBuffer owned(frame);
    return code_.empty() ? STEP_OK : runBytecode(*this, self, frame, nullptr);
}

u8* VMethodBytecode::allocateFrame() const
{
    // `frameSize` starts at 0, and `frameWith` writes the arguments whatever it is, so the block
    // is never smaller than they are. A `frameSize` of 24 with 8 bytes of arguments gives 24
    // bytes, and a `frameSize` of 0 gives 8.
    return allocateZeroed(std::max(frameSize, parameters().packedSize()));
}

VMethodLibrary::VMethodLibrary(VBaseClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType,
                               std::u16string_view name, VParamList parameters)
    : VMethodAbstract(owner, access, usage, std::move(returnType), name, std::move(parameters)),
      takesMethodReferences_(std::ranges::any_of(this->parameters(), isMethodReferenceParameter))
{
    // `this->` matters: the constructor's own `parameters` has been moved into the base by now.
    // The indices set here are the offsets at which `findMisfitMethodArgument` reads the
    // arguments.
    this->parameters().assignFrameIndices();
}

std::optional<std::u16string> VMethodLibrary::findMisfitMethodArgument(const u8* args) const
{
    for (const VParameter& parameter : parameters()) {
        // The argument is an index into the method table. 0 refers to no method and gives null,
        // which passes.
        const VMethodAbstract* method = isMethodReferenceParameter(parameter)
                                            ? VClassRegistry::methodAt(load<u32>(args + parameter.frameIndex))
                                            : nullptr;
        // A constructor is refused whatever its signature, before any types are compared.
        if (method &&
            (method->isConstructor() || !VTypeMethodRef::fromMethod(*method)->isAssignableTo(*parameter.type)))
            return misfitCallMessage(*method, *parameter.type);
    }
    return std::nullopt;
}

std::u16string misfitCallMessage(const VMethodAbstract& method, const VType& expected)
{
    return u"THE METHOD '" + method.toString() + u"' IS CALLED AS '" + expected.toString() + u"'";
}

u8* VMethodLibrary::allocateFrame() const
{
    return allocateZeroed(argumentSize());
}

u32 VMethodLibraryReturnValue::invokeWithResult(VObject* self, u8* frame, void* result) const
{
    return invokeLibraryMethod(*this, self, frame, result);
}

// The callback of a value method takes a result pointer, and this form of call has none to give.
u32 VMethodLibraryReturnValue::invokeVoid(VObject*, u8* frame) const
{
    return refuseInvocation(frame, u"ILLEGAL CALL TO VALUE LIBRARY METHOD", STEP_INVALID_OPERATION);
}

u8* VMethodLibraryReturnValue::allocateFrameWithResult(void** result) const
{
    u8* block = allocateZeroed(argumentSize() + type().getValueSize());
    *result = block + argumentSize();
    return block;
}

u32 VMethodLibraryReturnVoid::invokeWithResult(VObject*, u8* frame, void*) const
{
    return refuseInvocation(frame, u"ILLEGAL CALL TO VOID LIBRARY METHOD", STEP_INVALID_OPERATION);
}

u32 VMethodLibraryReturnVoid::invokeVoid(VObject* self, u8* frame) const
{
    return invokeLibraryMethod(*this, self, frame, nullptr);
}

// The fixed usage `Instance` makes `isVirtual` false, so an operator takes no slot in a v-table.
VMethodOpcode::VMethodOpcode(VBaseClass& owner, TypePtr returnType, std::u16string_view name, VParamList parameters,
                             VOpcode opcode, std::optional<u8> secondByte)
    : VMethodAbstract(owner, VAccess::Public, VMethodUsage::Instance, std::move(returnType), name,
                      std::move(parameters)),
      opcode_(opcode), secondByte_(secondByte)
{
}

// Compares the whole text, so `>` doesn't match `>=`. `+` and `-` are in both tables, and both
// functions accept them.
bool isBinaryOperator(std::u16string_view text)
{
    return std::ranges::count(binaryOperators, text) != 0;
}

bool isUnaryOperator(std::u16string_view text)
{
    return std::ranges::count(unaryOperators, text) != 0;
}

} // namespace velt
