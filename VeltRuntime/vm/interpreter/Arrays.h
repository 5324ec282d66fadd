// The instructions that make arrays and reach their elements.
//
// A plain `Array` converts to every array type, so a declared element type is only what the array is expected to hold.
// An element instruction works on element c of array b, with the value in a, and d is the class that it expects. It
// compares that with the array's own element class, and looks closer only when the two differ.
#pragma once

#include "vm/VArray.h"
#include "vm/interpreter/Dispatch.h"

namespace velt::handlers {

enum class IndexForm : u8 { InRegister, Constant };

template <IndexForm form>
[[gnu::always_inline]] inline u32 indexOf(const Instruction* at, Registers registers)
{
    return form == IndexForm::Constant ? at->c() : registers.get<u32>(at->c());
}

/// An unsigned index of 2^31 or more fails here like a negative one, and is then told apart by the slow path.
[[gnu::always_inline]] inline bool isPlainAccess(const VArray* array, u32 index, u32 expectedClassId)
{
    return array && static_cast<u64>(i64{static_cast<i32>(index)}) < array->length() &&
           array->elementClassId() == expectedClassId;
}

// The slow paths of the two steps.
[[gnu::cold]] u32 loadElementChecked(const Instruction* at, Registers registers, VExecutionContext& context, u32 index);
[[gnu::cold]] u32 storeElementChecked(const Instruction* at, Registers registers, VExecutionContext& context,
                                      u32 index);
u32 storeElementWhileMarking(const Instruction* at, Registers registers, VExecutionContext& context, u8* element);

template <class T, IndexForm form>
struct LoadElement {
    VELT_STEP
    {
        const auto* array = static_cast<const VArray*>(registers.object(at->b));
        const u32 index = indexOf<form>(at, registers);
        if (!isPlainAccess(array, index, at->d())) [[unlikely]]
            return loadElementChecked(at, registers, context, index);
        return produce<next>(load<T>(array->data() + index * sizeof(T)), at, registers, context);
    }
};

template <class T, IndexForm form>
struct StoreElement {
    VELT_STEP
    {
        const auto* array = static_cast<const VArray*>(registers.object(at->b));
        const u32 index = indexOf<form>(at, registers);
        if (!isPlainAccess(array, index, at->d())) [[unlikely]]
            return storeElementChecked(at, registers, context, index);
        u8* element = array->data() + index * sizeof(T);
        if (std::is_same_v<T, Reference> && gcMarking) [[unlikely]]
            return storeElementWhileMarking(at, registers, context, element);
        store(element, registers.get<T>(at->a));
        return next(at + 1, registers, context);
    }
};

Handler loadElement(u32 width, IndexForm form);
Handler storeElement(u32 width, IndexForm form);
Handler storeReferenceElement(IndexForm form);

/// For an array of which nothing is expected, or a value that is not known to fit. The index is in a register, and d
/// is a class whose values are like the one that is moved; `void` stands for any number, or for storing `null`.
u32 loadAnyElement(const Instruction* at, Registers registers, VExecutionContext& context);
u32 storeAnyElement(const Instruction* at, Registers registers, VExecutionContext& context);

/// a = a new array of class c whose length is b; d tells whether that is signed.
u32 newArray(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = a new array of class c with the d elements in the registers from b on.
u32 initArray(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace velt::handlers
