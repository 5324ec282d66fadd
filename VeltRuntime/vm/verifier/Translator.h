// Verifies one bytecode method, and translates it for the interpreter.
//
// It goes through the code with the types of the operands in place of their values. An instruction whose operands are
// proved to be what it needs runs unchecked. One whose operands can't be is refused, and where only the objects can
// tell, a check is put in front of it.
#pragma once

#include "vm/verifier/Locals.h"
#include "vm/verifier/TrivialMethods.h"
#include "vm/verifier/VOperandStack.h"

#include <set>

namespace velt {

/// The first and the last offset of a block of bytecode.
using OffsetRange = std::pair<u32, u32>;

/// What the translation of one method needs to know about all the others.
class Signatures {
public:
    /// Lets a call through a method reference compare two signatures at once.
    u32 numberOf(const VType& methodType);
    /// For a program to which no class will be added.
    void noteAllResults();
    /// Whether every override is known to be verified bytecode that returns the very same type.
    bool hasUniformResult(const VMethodAbstract& method) const;

    /// What the direct calls of each method come down to.
    TrivialMethods trivialMethods;

private:
    /// For the name of each virtual method, the class that all of them return, if there is one.
    std::unordered_map<std::u16string_view, std::optional<u32>> resultsByName_;
    std::map<std::vector<u32>, u32> numbers_;
};

class Translator {
public:
    struct Options {
        bool usesDeclaredTypes = true;
        /// Receives a line for each instruction whose translation depends on the types of locals.
        std::u16string* decisions = nullptr;
    };

    enum class Index : u8 { Unsigned, Signed };

    /// Fills the routine in, or throws a Refusal.
    static void translate(Routine& routine, Signatures& signatures, const Options& options);

    // The handlers of the opcodes. A width is in bytes.

    // Translator.cpp
    void nothing() {}
    void invalid();
    void placeholder();

    // TranslateData.cpp
    void clearStack() { stack_->popOperands(stack_->size()); }
    void discard() { stack_->popOperands(1); }
    void duplicate(u32 width);
    void pushConstant();
    void pushNull() { stack_->pushConstant({}, 0); }
    void pushSelf();
    void pushString();
    void pushMethod();
    void loadLocal(u32 width);
    void storeLocal(u32 width);
    void loadSelf(u32 width);
    void storeSelf(u32 width);
    void loadStatic(u32 width);
    void storeStatic(u32 width);
    void loadAttribute();
    void storeAttribute();
    void addInterfaceOffset();
    void castReference();

    // TranslateArithmetic.cpp
    void binary(const BinaryOperation& operation);
    void sizedBinary(const SizedOperation& operation);
    void inPlace(const InPlaceOperation& operation);
    void complement();
    void logicalNot();
    void testNull(bool expected);
    void castPrimitive();
    void joinCharAndString();

    // TranslateArrays.cpp
    void newArray(Index length);
    void initArray();
    void loadElement(VStorageKind storage);
    void storeElement();

    // TranslateCalls.cpp
    void newObject();
    void newNativeObject();
    void callMethod(Receiver receiver);
    void callNative(Receiver receiver, VMethodImplementation kind);
    void callVirtual(Receiver receiver);
    void callReference(Receiver receiver);
    void callBinaryOperator();
    void callPrefixOperator();
    void callPostfixOperator();
    void returnVoid();
    void returnSelf();
    void returnValue(u32 width);

    // TranslateControl.cpp
    void jump();
    void jumpIf(bool condition);
    void switchIntegral();
    void switchString();
    void throwException();
    void endFinally();

private:
    /// What each block is entered with, joined over all the paths that lead there.
    struct Entry {
        std::vector<ValueType> operands;
        LocalTypes locals;
        bool haveOperandsDisagreed = false;
        bool operator==(const Entry&) const = default;
    };
    /// The offsets from which an exception leads to a block, which is entered with the types of the locals at each
    /// place that raises one as if from there.
    struct GuardedRange {
        u32 firstOffset;
        u32 lastOffset;
        Label target;
        /// The local that takes a caught exception, if it has no declared type.
        const Local* caughtLocal;
        ValueType caught;
        /// That of the locals when they were last joined into the block's entry.
        std::optional<u64> joinedVersion;
    };

    Translator(Routine& routine, Signatures& signatures, const Options& options);

    void run();
    void walk();
    void settle();
    void translateBlock(Label start);
    void translateCurrent();
    void translateInstruction();
    void reenter(Label target);
    void endOfCode();
    const ListedInstruction& current() const { return listing_[position_]; }
    void noteDecision(const VType* type);
    const VType& keep(TypePtr type) { return *madeTypes_.emplace_back(std::move(type)); }

    // TranslateControl.cpp
    struct FinallyBlock;
    void addRoutes(const VExHandlerMaps& maps);
    void addMapRoutes(const VExHandlerMap& map);
    void addCatchRoute(const VExHandlerMap& map, const VExHandlerMapBlockCatch& block);
    void addFinallyRoutes(const VExHandlerMap& map);
    void addRoute(const VExHandlerMapBlockBase& from, u32 classId, Register destination, u32 targetOffset);
    std::vector<const FinallyBlock*> finallyBlocksLeft(std::optional<u32> targetOffset) const;
    void leaveFinallyBlocks(std::optional<u32> targetOffset);
    void passOnWaiting(const FinallyBlock& block);
    bool mergeInto(Label target);
    bool mergeEntry(Label target, Entry entry);
    void flowTo(Label target);
    void noteRaisingAt(u32 offset);
    void endBlock(const Instruction& last);
    void emitSwitch(Handler handler, std::unique_ptr<SwitchTable> table);
    void emitDetour(Label target);

    // Requirements.cpp: each makes the operand at a depth fit, or refuses it.
    /// A value that an instruction consumes is narrowed to the type; one that it leaves on the stack is not.
    enum class Fit : u8 { Narrowed, Kept };
    void require(std::size_t depth, const VType& type, Fit fit = Fit::Narrowed);
    void requireNumber(std::size_t depth, u32 width);
    void requireAnyNumber(std::size_t depth);
    void refuseIfMixed(std::size_t depth);
    void requireMethod(std::size_t depth);
    void requireReference(std::size_t depth);
    void requireInstance(std::size_t depth, u32 classId);
    /// Whether a reference of the type is proved to be an instance, or must be checked where it is used. It refuses
    /// one that can never be.
    enum class InstanceFit : u8 { Proved, Checked };
    InstanceFit fitAsInstance(const ValueType& actual, const VInterface& wanted) const;
    void requireArguments(const VMethodAbstract& callee);
    /// For an operand that an instruction copies to another place and leaves on the stack.
    void noteCopied(std::size_t depth);
    bool mayAccess(const VClassMember& member) const;
    void requireAccess(const VClassMember& member) const;
    VOperand self() const;
    const VMethodAbstract& methodOperand() const;
    const VAttribute& attributeOperand(bool isStatic) const;
    const VBaseClass& classOperand(u64 classId) const;

    // TranslateData.cpp
    const VAttribute& ownAttribute(u32 width) const;
    void storeLowBytes(Local& local, u32 width);
    void emitLoad(const VAttribute& attribute);
    void emitStore(const VAttribute& attribute);

    // TranslateArithmetic.cpp
    void emitBinary(const BinaryOperation& operation);
    void emitConversion(const UnaryOperation& conversion);
    u32 sizeOperand() const;

    // TranslateArrays.cpp
    const VType& plainType(u64 classId);
    const VType* requireSubscript();
    void learnElementType(const ValueType& array, const ValueType& stored);

    // TranslateCalls.cpp
    void placeOperands(Receiver receiver, std::size_t argumentCount);
    void placeNewObject(const VMethodAbstract& constructor, VMethodImplementation kind);
    bool admitCall(const VMethodAbstract& callee, Receiver receiver);
    void placeCall(const VMethodAbstract& callee, Receiver receiver);
    void emitCall(Handler handler, u64 operand, std::size_t count);
    void emitNativeCall(const VMethodAbstract& callee, std::size_t count);
    void finishCall(std::size_t count, const VType& resultType);
    void conformResult(const VType& type);
    const VMethodAbstract& virtualMethod(const ValueType& receiver, u32 slot) const;
    const VType& signatureOfArguments(const VType& expected);
    const CallSite& addCallSite(const VType& type, const ValueType* receiver);
    void callUnaryOperator(const char16_t* messageWhenNull, bool keepsOperand);
    void raiseForNull(std::size_t depth, const char16_t* message);

    // TranslateTrivialCalls.cpp
    bool inlineTrivialCall(const VMethodAbstract& callee, Receiver receiver);
    const TrivialBody* trivialBodyOf(const VMethodAbstract& callee);
    bool runsOnlyItself(const VMethodAbstract& callee, const ValueType& receiver, u32 slot);

    Routine& routine_;
    const VMethodBytecode& method_;
    Signatures& signatures_;
    const Options options_;
    Listing listing_;
    Locals locals_;
    std::vector<TypePtr> madeTypes_;
    std::unordered_map<u32, const VType*> methodTypes_;
    std::unordered_map<u32, const VType*> plainTypes_;
    std::map<Label, const VType*> newElementTypes_;
    std::map<const VType*, const VType*> learnedElementTypes_;
    /// The blocks that have looked up an element type that may still be learned, by the type of its array.
    std::map<const VType*, std::set<Label>> learnersOf_;

    std::unordered_map<Label, Entry> entries_;
    /// The blocks to translate again, since they were entered otherwise when they were last translated.
    std::set<Label> pending_;
    std::vector<GuardedRange> guardedRanges_;
    LocalTypes initialLocals_;
    /// The register in which an exception waits for a finally block, by the start of the try block.
    std::unordered_multimap<Label, Register> waitingByStart_;
    /// The bytecode of each finally block, with the register of its exception. One that lies in another comes later.
    struct FinallyBlock {
        u32 firstOffset;
        u32 lastOffset;
        Register waiting;
    };
    std::vector<FinallyBlock> finallyBlocks_;
    /// Each finally block's place in that list, by its OP_END_FINALLY.
    std::unordered_map<Label, std::size_t> finallyBlocksByEnd_;
    /// The try blocks of the maps listed before the one whose routes are being added, beside it or beside a map
    /// around it.
    std::vector<OffsetRange> shadows_;

    // The state of one walk over the code.
    std::optional<RoutineBuilder> code_;
    std::optional<VOperandStack> stack_;
    Label position_ = 0;
    /// Where the block of the current instruction begins.
    Label blockStart_ = 0;
    bool isReachable_ = true;
    /// Whether blocks are being translated alone, as `settle` does, rather than in the order of the code.
    bool isSettling_ = false;
};

/// The handler of each opcode.
extern const std::array<void (*)(Translator&), opcodeCount> opcodeHandlers;

} // namespace velt
