// The instructions that move values: between registers, attributes and statics, and from one type to another.
#pragma once

#include "vm/interpreter/Dispatch.h"

namespace velt::handlers {

/// a = b
struct Move {
    VELT_STEP { return produce<next>(registers.get<u64>(at->b), at, registers, context); }
};

/// a = the constant
struct MoveConstant {
    VELT_STEP { return produce<next>(at->wide, at, registers, context); }
};

inline constexpr Handler move = single<Move>;
inline constexpr Handler moveConstant = single<MoveConstant>;

/// Stands for a reference at an offset that is no multiple of 8, which another thread could see half written.
struct UnalignedReference : Reference {};

// The slow paths of references in attributes.
[[gnu::cold]] u32 loadSharedAttribute(const Instruction* at, Registers registers, VExecutionContext& context);
u32 storeSharedAttribute(const Instruction* at, Registers registers, VExecutionContext& context);

/// a = the attribute at offset c of object b.
template <class T>
struct LoadAttribute {
    VELT_STEP
    {
        const VObject* object = registers.object(at->b);
        if (!object) [[unlikely]]
            return raiseNullReference(at, context, u"ATTEMPTED TO ACCESS A NULL OBJECT REFERENCE");
        const u8* slot = object->attributes() + at->c();
        if constexpr (std::is_same_v<T, UnalignedReference>) {
            Reference value;
            if (object->tryLoadUnalignedReference(slot, value)) [[likely]]
                return produce<next>(value, at, registers, context);
            return loadSharedAttribute(at, registers, context);
        } else {
            return produce<next>(load<T>(slot), at, registers, context);
        }
    }
};

template <class T>
struct StoreAttribute {
    VELT_STEP
    {
        const VObject* object = registers.object(at->b);
        if (!object) [[unlikely]]
            return raiseNullReference(at, context, u"ATTEMPTED TO ASSIGN TO A NULL OBJECT REFERENCE");
        const bool mayTear = std::is_same_v<T, UnalignedReference> && threadsShareHeap.load(std::memory_order_relaxed);
        if (mayTear || (std::is_base_of_v<Reference, T> && gcMarking)) [[unlikely]]
            return storeSharedAttribute(at, registers, context);
        store(object->attributes() + at->c(), registers.get<T>(at->a));
        return next(at + 1, registers, context);
    }
};

/// a = the value at the address in the operand.
template <class T>
struct LoadStatic {
    VELT_STEP { return produce<next>(load<T>(at->constant<const u8*>()), at, registers, context); }
};

/// The collector reads the statics at its snapshot, so they need no barrier.
template <class T>
struct StoreStatic {
    VELT_STEP
    {
        store(at->constant<u8*>(), registers.get<T>(at->a));
        return next(at + 1, registers, context);
    }
};

/// The handler of a step that moves values of this many bytes.
template <template <class> class Step>
Handler ofWidth(u32 width)
{
    return forWidth(width, []<class T>(T) -> Handler { return single<Step<T>>; });
}

/// a = reference b, with c added to its interface offset.
u32 addInterfaceOffset(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = reference b as the class or interface in the operand. A mismatch stops the program.
u32 conform(const Instruction* at, Registers registers, VExecutionContext& context);
/// The same, but a mismatch gives null.
u32 castReference(const Instruction* at, Registers registers, VExecutionContext& context);

/// a = a new object of the class in the operand.
u32 allocate(const Instruction* at, Registers registers, VExecutionContext& context);

/// The same for a bare VObject, in a cell of b bytes.
struct AllocatePlain {
    VELT_STEP
    {
        const u32 size = at->b;
        if (!context.hasFreeCell(size)) [[unlikely]]
            return allocate(at, registers, context);
        VObject* object = context.construct<VObject>(
            size,
            [at, size](u8* cell) {
                for (u8* granule = cell + sizeof(VObject); granule < cell + size; granule += cellGranule)
                    std::memset(granule, 0, cellGranule);
                return new (cell) VObject(ObjectSite(&at->operand<VClass>(), cell + sizeof(VObject)));
            },
            true);
        return produce<next>(Reference(object), at, registers, context);
    }
};

/// a = a new `Method` object that holds method b.
u32 boxMethod(const Instruction* at, Registers registers, VExecutionContext& context);
/// a = a new string of char b and string c.
u32 joinCharAndString(const Instruction* at, Registers registers, VExecutionContext& context);

} // namespace velt::handlers
