// Methods: one class for each way of carrying a method out.
#pragma once

#include "model/Opcodes.h"
#include "model/VClassMember.h"
#include "model/VExHandlerMap.h"
#include "model/VParamList.h"
#include "model/VSwitchMap.h"

namespace velt {

struct Routine;
struct Instruction;
struct Registers;
class VExecutionContext;

enum class VMethodUsage : u32 { Abstract, Virtual, Constructor, Instance, Static };
enum class VMethodImplementation : u32 { Abstract, Opcode, Bytecode, Library, LibraryValue, LibraryVoid };

std::u16string_view usageName(VMethodUsage usage);

/// The base of all methods, and itself the class of those without a body.
class VMethodAbstract : public VClassMember {
public:
    VMethodAbstract(VBaseClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType, std::u16string_view name,
                    VParamList parameters);

    std::u16string toString() const override { return declarationText(false); }
    std::u16string toHtml() const override { return declarationHtml(); }

    // For native code. `frame` is a malloc'd block from `allocateFrame` with the arguments packed in declaration order,
    // whatever kind of method this is. The invocation frees it.
    virtual u32 invokeWithResult(VObject* self, u8* frame, void* result) const;
    virtual u32 invokeVoid(VObject* self, u8* frame) const;
    virtual u8* allocateFrame() const;
    virtual u8* allocateFrameWithResult(void** result) const;
    virtual VMethodImplementation getImplementationType() const { return VMethodImplementation::Abstract; }

    /// A block from `allocateFrame` that holds the values, which must be of the parameters' types.
    template <class... Values>
    u8* frameWith(Values... values) const
    {
        u8* frame = allocateFrame();
        if ([[maybe_unused]] u8* next = frame)
            ((store(next, values), next += sizeof values), ...);
        return frame;
    }

    VMethodUsage usage() const { return usage_; }
    void setUsage(VMethodUsage usage) { usage_ = usage; }
    std::u16string_view usageName() const { return velt::usageName(usage_); }
    bool isStatic() const { return usage_ == VMethodUsage::Static; }
    bool isConstructor() const { return usage_ == VMethodUsage::Constructor; }
    /// Whether it has a place in the v-table.
    bool isVirtual() const { return usage_ == VMethodUsage::Abstract || usage_ == VMethodUsage::Virtual; }
    bool isCallable() const;

    const VParamList& parameters() const { return parameters_; }
    VParamList& parameters() { return parameters_; }

    std::u16string declarationText(bool qualified) const;
    std::u16string declarationHtml() const;

    /// What the virtual machine runs for a bytecode method, once the program has been verified. It owns it.
    const Routine* routine = nullptr;

private:
    VParamList parameters_;
    VMethodUsage usage_;
};

using Methods = std::vector<VMethodAbstract*>;

/// The declared type of a local variable that is a reference or a method reference.
struct LocalType {
    u32 frameIndex;
    TypePtr type;
};

class VMethodBytecode final : public VMethodAbstract {
public:
    using VMethodAbstract::VMethodAbstract;

    u32 invokeWithResult(VObject* self, u8* frame, void* result) const override;
    u32 invokeVoid(VObject* self, u8* frame) const override;
    u8* allocateFrame() const override;
    VMethodImplementation getImplementationType() const override { return VMethodImplementation::Bytecode; }

    const CodeVector& code() const { return code_; }
    void setBytecode(CodeVector code) { code_ = std::move(code); }

    /// The bytes of all parameters and locals. The first `frameRefs` slots of 8 bytes are the references among them.
    u32 frameSize = 0;
    u32 frameRefs = 0;
    std::vector<std::unique_ptr<VSwitchMapBase>> switchMaps;
    VExHandlerMaps handlerMaps;

    /// The offsets of the OP_PUSH_U32 instructions whose constant is a class id, which differs after loading.
    std::vector<u32> typeConstants;
    /// Bytecode doesn't say what type a local has. The verifier infers it from what is stored there, unless it is told.
    std::vector<LocalType> localTypes;

private:
    CodeVector code_;
};

/// A method that native code carries out.
class VMethodLibrary : public VMethodAbstract {
public:
    VMethodLibrary(VBaseClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType, std::u16string_view name,
                   VParamList parameters);

    u8* allocateFrame() const override;
    VMethodImplementation getImplementationType() const override { return VMethodImplementation::Library; }

    /// Hands the callback those of the three that its form takes, and gives its result code.
    virtual u32 call(VObject* self, u8* args, void* result) const = 0;

    u32 argumentSize() const { return parameters().frameSize(); }

    /// Empty when each method-reference argument in `args` is null or a method of its parameter's type. The type rules
    /// let a plain `method` stand for any method, and native code takes what it is handed for what it declared.
    std::optional<std::u16string> misfitMethodArgument(const u8* args) const
    {
        return takesMethodReferences_ ? findMisfitMethodArgument(args) : std::nullopt;
    }
    /// Whether `misfitMethodArgument` has anything to check.
    bool takesMethodReferences() const { return takesMethodReferences_; }

    /// The interpreter's handler of a call that reads the arguments straight from the caller's registers and runs the
    /// native inline, which the core library gives its natives; null for the general way.
    using InPlaceHandler = u32 (*)(const Instruction* at, Registers registers, VExecutionContext& context);
    InPlaceHandler inPlaceHandler() const { return inPlaceHandler_; }
    void setInPlaceHandler(InPlaceHandler handler) { inPlaceHandler_ = handler; }

private:
    std::optional<std::u16string> findMisfitMethodArgument(const u8* args) const;

    bool takesMethodReferences_;
    InPlaceHandler inPlaceHandler_ = nullptr;
};

/// The refusal of a call of the method as one of that method-reference type.
std::u16string misfitCallMessage(const VMethodAbstract& method, const VType& expected);

class VMethodLibraryReturnValue : public VMethodLibrary {
public:
    using VMethodLibrary::VMethodLibrary;

    u32 invokeWithResult(VObject* self, u8* frame, void* result) const override;
    u32 invokeVoid(VObject* self, u8* frame) const override;
    u8* allocateFrameWithResult(void** result) const override;
    VMethodImplementation getImplementationType() const override { return VMethodImplementation::LibraryValue; }
};

class VMethodLibraryReturnVoid : public VMethodLibrary {
public:
    using VMethodLibrary::VMethodLibrary;

    u32 invokeWithResult(VObject* self, u8* frame, void* result) const override;
    u32 invokeVoid(VObject* self, u8* frame) const override;
    VMethodImplementation getImplementationType() const override { return VMethodImplementation::LibraryVoid; }
};

template <class Base, class Callback>
class VMethodLibraryOf final : public Base {
public:
    VMethodLibraryOf(VBaseClass& owner, VAccess access, VMethodUsage usage, TypePtr returnType,
                     std::u16string_view name, VParamList parameters, Callback callback)
        : Base(owner, access, usage, std::move(returnType), name, std::move(parameters)), callback_(callback)
    {
    }

    u32 call([[maybe_unused]] VObject* self, u8* args, [[maybe_unused]] void* result) const override
    {
        if constexpr (std::is_same_v<Callback, VNativeInstanceMethod>)
            return callback_(self, args, result);
        else if constexpr (std::is_same_v<Callback, VNativeInstanceVoidMethod>)
            return callback_(self, args);
        else if constexpr (std::is_same_v<Callback, VNativeStaticMethod>)
            return callback_(args, result);
        else
            return callback_(args);
    }

private:
    Callback callback_;
};

using VMethodLibraryInstanceValue = VMethodLibraryOf<VMethodLibraryReturnValue, VNativeInstanceMethod>;
using VMethodLibraryStaticValue = VMethodLibraryOf<VMethodLibraryReturnValue, VNativeStaticMethod>;
using VMethodLibraryInstanceVoid = VMethodLibraryOf<VMethodLibraryReturnVoid, VNativeInstanceVoidMethod>;
using VMethodLibraryStaticVoid = VMethodLibraryOf<VMethodLibraryReturnVoid, VNativeStaticVoidMethod>;

/// An operator or a cast of a primitive. It is never called: the compiler emits its instruction in place of a call.
class VMethodOpcode final : public VMethodAbstract {
public:
    VMethodOpcode(VBaseClass& owner, TypePtr returnType, std::u16string_view name, VParamList parameters,
                  VOpcode opcode, std::optional<u8> secondByte = std::nullopt);

    VMethodImplementation getImplementationType() const override { return VMethodImplementation::Opcode; }

    VOpcode opcode() const { return opcode_; }
    std::optional<u8> secondByte() const { return secondByte_; }

private:
    VOpcode opcode_;
    std::optional<u8> secondByte_;
};

/// Whether the text is one of the language's 18 binary or 6 unary operators.
bool isBinaryOperator(std::u16string_view text);
bool isUnaryOperator(std::u16string_view text);

} // namespace velt
