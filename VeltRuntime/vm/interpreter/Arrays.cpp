/*
 * Holds the complete, checked versions of the element instructions, picks the fast steps by width
 * and index form, and makes arrays. A fast step that can't vouch for its access comes here, where
 * the subscript, the array and then the element class are checked before the value moves. A failed
 * subscript or a null array is raised as an exception of the running program, while a wrong
 * element class throws a VRuntimeException. References are also conformed to an interface on their
 * way in or out.
 */
#include "vm/interpreter/Arrays.h"

#include "vm/Collector.h"
#include "vm/interpreter/Conformance.h"

namespace velt {
namespace {

/// Whether the expected class is the declared one, or only stands for values of its kind.
enum class Expectation : u8 { Exact, Alike };

// The instruction itself doesn't tell whether its index was signed, so this looks up the opcode it
// was made from. `at` must belong to the routine of the current frame.
bool hasSignedIndex(const Instruction* at, const VExecutionContext& context)
{
    const Routine& routine = *context.currentFrame().routine;
    const u8 opcode = routine.method.code()[routine.originOf(at).bytecodeOffset];
    return opcode == OP_LOAD_ELEMENT_INT || opcode == OP_LOAD_ELEMENT_REF_INT || opcode == OP_STORE_ELEMENT_INT;
}

/// Gives the step result when it has raised an exception.
std::optional<u32> checkSubscript(const VArray* array, u32 index, const Instruction* at, VExecutionContext& context)
{
    const bool isSigned = hasSignedIndex(at, context);
    const auto outOfRange = [&](const char16_t* message) {
        return context.raiseException(at, coreClasses::ExceptionIndexOutOfRange, message);
    };
    // This comes before the null check, so a negative index on a null array is reported as a
    // negative index. The bits 0xFFFFFFFF are -1 here, but with an unsigned index they go on to
    // the length check as 4294967295.
    if (isSigned && static_cast<i32>(index) < 0)
        return outOfRange(u"NEGATIVE INTEGER SUBSCRIPT VALUE");
    if (!array)
        return raiseNullReference(at, context, u"NULL ARRAY OBJECT");
    if (index >= array->length())
        return outOfRange(isSigned ? u"INTEGER SUBSCRIPT OUT OF ARRAY BOUNDS"
                                   : u"UNSIGNED INTEGER SUBSCRIPT OUT OF ARRAY BOUNDS");
    return std::nullopt;
}

// Whatever is neither a reference nor a method reference counts as a number.
bool holdsNumbers(u32 classId)
{
    const VOperandType type = operandTypeOf(classId);
    return type != VOperandType::Reference && type != VOperandType::Method;
}

void checkElementClass(const VArray& array, u32 expected, Expectation expectation)
{
    if (haveSameRepresentation(array.elementClassId(), expected))
        return;
    // A number fits an element as wide or wider. One that is wider would need more room than the element has.
    const bool areNumbers =
        expectation == Expectation::Alike && holdsNumbers(array.elementClassId()) && holdsNumbers(expected);
    // With `Alike`, a 2-byte class passes for 4-byte elements and an 8-byte one doesn't. `void` is
    // let through before its size is asked for.
    if (areNumbers &&
        (expected == coreClasses::voidId || VClassRegistry::at(expected).getValueSize() <= array.elementSize()))
        return;
    throw VRuntimeException(u"AN ARRAY OF '" + VClassRegistry::at(array.elementClassId()).name() +
                            u"' IS USED AS AN ARRAY OF ANOTHER TYPE");
}

[[gnu::noinline]] u32 loadChecked(const Instruction* at, Registers registers, VExecutionContext& context, u32 index,
                                  Expectation expectation)
{
    // The pointer may be null until checkSubscript has returned nothing, so it isn't followed
    // before that.
    const auto* array = static_cast<const VArray*>(registers.object(at->b));
    if (const std::optional<u32> raised = checkSubscript(array, index, at, context))
        return *raised;
    checkElementClass(*array, at->d(), expectation);

    // The array's own class may differ from the expected one, so the reference is conformed to the
    // interface of d. A number is read at the array's element size, which can be wider than that
    // of d. Its offset is computed as std::size_t, because element 2^29 of 8 bytes lies at 2^32,
    // more than a u32 holds.
    if (array->holdsReferences())
        registers.set(at->a, conformed(array->referenceAt(index), *VClassRegistry::at(at->d()).asInterface()));
    else
        registers.set(
            at->a, loadZeroExtended(array->data() + std::size_t{index} * array->elementSize(), array->elementSize()));
    return resumeAt(at + 1, context);
}

[[gnu::noinline]] u32 storeChecked(const Instruction* at, Registers registers, VExecutionContext& context, u32 index,
                                   Expectation expectation)
{
    auto* array = static_cast<VArray*>(registers.object(at->b));
    if (const std::optional<u32> raised = checkSubscript(array, index, at, context))
        return *raised;
    // `void` skips the comparison, since `null` fits an array of references of any class.
    if (at->d() != coreClasses::voidId)
        checkElementClass(*array, at->d(), expectation);

    u8* element = array->data() + std::size_t{index} * array->elementSize();
    if (array->holdsReferences()) {
        // The interface comes from the array's class and not from d. A fast load whose class
        // equals the array's hands out the element as it lies, so it has to be stored in that
        // form.
        const VInterface& type = *VClassRegistry::at(array->elementClassId()).asInterface();
        storeReference(*array, element, conformed(registers.get<Reference>(at->a), type));
    } else {
        // The element's size decides how many bytes are copied. An element wider than the value
        // takes the zeros above it in the register.
        std::memcpy(element, registers.base + at->a, array->elementSize());
    }
    return resumeAt(at + 1, context);
}

// Turns the index form, known only at run time, into one of two steps compiled for it.
template <template <class, handlers::IndexForm> class Step, class T>
Handler inForm(handlers::IndexForm form)
{
    using namespace handlers;
    return form == IndexForm::Constant ? single<Step<T, IndexForm::Constant>> : single<Step<T, IndexForm::InRegister>>;
}

} // namespace

namespace handlers {

// An unsigned index of 2^31 or more, or a different class of the same representation, can still
// succeed here.
u32 loadElementChecked(const Instruction* at, Registers registers, VExecutionContext& context, u32 index)
{
    return loadChecked(at, registers, context, index, Expectation::Exact);
}

u32 storeElementChecked(const Instruction* at, Registers registers, VExecutionContext& context, u32 index)
{
    return storeChecked(at, registers, context, index, Expectation::Exact);
}

// The fast step has checked the array and the index already, so the object in b isn't null. The
// write is handed to queueGcWrite in place of a plain store.
[[gnu::noinline]] u32 storeElementWhileMarking(const Instruction* at, Registers registers, VExecutionContext& context,
                                               u8* element)
{
    queueGcWrite(*registers.object(at->b), element, registers.get<Reference>(at->a));
    return resumeAt(at + 1, context);
}

Handler loadElement(u32 width, IndexForm form)
{
    return forWidth(width, [form]<class T>(T) { return inForm<LoadElement, T>(form); });
}

Handler storeElement(u32 width, IndexForm form)
{
    return forWidth(width, [form]<class T>(T) { return inForm<StoreElement, T>(form); });
}

// Only the step for `Reference` tests `gcMarking`. One chosen by width alone would store without
// looking at it.
Handler storeReferenceElement(IndexForm form)
{
    return inForm<StoreElement, Reference>(form);
}

u32 loadAnyElement(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return loadChecked(at, registers, context, registers.get<u32>(at->c()), Expectation::Alike);
}

u32 storeAnyElement(const Instruction* at, Registers registers, VExecutionContext& context)
{
    return storeChecked(at, registers, context, registers.get<u32>(at->c()), Expectation::Alike);
}

u32 newArray(const Instruction* at, Registers registers, VExecutionContext& context)
{
    // The bits 0xFFFFFFFF are refused as -1 when d is set, and are a length of 4294967295 when it
    // is 0. A length of zero passes either way.
    if (at->d() && registers.get<i32>(at->b) < 0)
        return context.raiseException(at, coreClasses::ExceptionIndexOutOfRange,
                                      u"NEGATIVE INTEGER ARRAY LENGTH VALUE");
    registers.set(at->a, Reference(VArray::make(at->c(), registers.get<u32>(at->b))));
    return pollAndDispatch(at + 1, registers, context);
}

u32 initArray(const Instruction* at, Registers registers, VExecutionContext& context)
{
    VArray* array = VArray::make(at->c(), at->d());
    const std::size_t size = array->elementSize();
    // Each value has a register to itself, while the elements are packed. The third 2-byte element
    // goes from b + 2 * registerSize to offset 4.
    for (std::size_t i = 0; i < array->length(); ++i)
        std::memcpy(array->data() + i * size, registers.base + at->b + i * registerSize, size);
    // Written last, so that a may be one of the registers that the elements were read from.
    registers.set(at->a, Reference(array));
    return pollAndDispatch(at + 1, registers, context);
}

} // namespace handlers
} // namespace velt
