// Jumps, switches and exceptions.
#include "vm/verifier/Translator.h"

#include "platform/NativeStack.h"
#include "vm/interpreter/Control.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velt {
namespace {

/// Code may leave operands behind in a loop, or in the sections of a switch, so paths may well disagree about their
/// number. The block is then entered with none, and using one is refused.
std::vector<ValueType> merged(const std::vector<ValueType>& earlier, std::vector<ValueType> later, bool& disagree)
{
    if (disagree || earlier.size() != later.size()) {
        disagree = true;
        return {};
    }
    for (std::size_t i = 0; i < later.size(); ++i)
        later[i] = joined(earlier[i], later[i]);
    return later;
}

LocalTypes mergedLocals(const LocalTypes& earlier, LocalTypes later)
{
    for (std::size_t i = 0; i < later.size(); ++i)
        later[i] = joined(earlier[i], later[i]);
    return later;
}

/// An array is faster than hashing, and is worth it while most of it would be in use.
void makeDenseIfCompact(SwitchTable& table)
{
    constexpr u64 slack = 256;
    if (table.sparse.empty())
        return;
    const auto [lowest, highest] = std::ranges::minmax_element(table.sparse);
    if (highest->first - lowest->first > 4 * table.sparse.size() + slack)
        return;
    table.firstKey = lowest->first;
    table.dense.assign(highest->first - lowest->first + 1, table.fallback);
    for (const auto& [key, target] : std::exchange(table.sparse, {}))
        table.dense[key - table.firstKey] = target;
}

/// What is left of a range of offsets once the ranges of `shadows` are taken out of it.
std::vector<OffsetRange> unshadowed(OffsetRange range, const std::vector<OffsetRange>& shadows)
{
    std::vector<OffsetRange> pieces{range};
    for (const auto& [shadowFirst, shadowLast] : shadows) {
        std::vector<OffsetRange> left;
        for (const auto& [first, last] : pieces) {
            if (shadowLast < first || last < shadowFirst)
                left.push_back({first, last});
            if (first < shadowFirst && shadowFirst <= last)
                left.push_back({first, shadowFirst - 1});
            if (first <= shadowLast && shadowLast < last)
                left.push_back({shadowLast + 1, last});
        }
        pieces = std::move(left);
    }
    return pieces;
}

} // namespace

/// Gives whether the block is now entered in a way that it wasn't before. The sections of a switch leave operands
/// behind, so a block that drops them all is entered with none.
bool Translator::mergeInto(Label target)
{
    std::vector<ValueType> operands = listing_.ignoresOperandsAt(target) ? std::vector<ValueType>() : stack_->types();
    stack_->moveHome(0, operands.size());
    return mergeEntry(target, {std::move(operands), locals_.types()});
}

bool Translator::mergeEntry(Label target, Entry entry)
{
    const auto [found, isNew] = entries_.try_emplace(target, entry);
    if (isNew)
        return true;
    bool disagree = found->second.haveOperandsDisagreed;
    std::vector<ValueType> operands = merged(found->second.operands, std::move(entry.operands), disagree);
    Entry joinedEntry{std::move(operands), mergedLocals(found->second.locals, std::move(entry.locals)), disagree};
    return std::exchange(found->second, std::move(joinedEntry)) != found->second;
}

void Translator::flowTo(Label target)
{
    if (mergeInto(target))
        reenter(target);
}

/// An exception that is routed as if from this offset finds the locals as they are here. Any instruction of a guarded
/// range may raise one from its own offset.
void Translator::noteRaisingAt(u32 offset)
{
    for (GuardedRange& range : guardedRanges_) {
        if (offset < range.firstOffset || offset > range.lastOffset || range.joinedVersion == locals_.version())
            continue;
        range.joinedVersion = locals_.version();
        LocalTypes locals = locals_.types();
        if (range.caughtLocal)
            locals[range.caughtLocal->ordinal] = range.caught;
        if (mergeEntry(range.target, {{}, std::move(locals)}))
            reenter(range.target);
    }
}

void Translator::endBlock(const Instruction& last)
{
    stack_->emit(last);
    isReachable_ = false;
}

void Translator::jump()
{
    const auto target = static_cast<Label>(current().operand);
    leaveFinallyBlocks(listing_[target].offset);
    flowTo(target);
    if (target != position_ + 1)
        code_->emitJump(target, stack_->origin());
    isReachable_ = false;
}

/// Where the jump leaves a finally block, the exception that may wait for the block goes on only on the way that
/// jumps, which passes it on before it goes to the target.
void Translator::jumpIf(bool condition)
{
    requireNumber(0, sizeof(bool));
    stack_->moveHome(1, stack_->size());
    if (stack_->at(0).isConstant) {
        const bool jumps = (stack_->at(0).value != 0) == condition;
        stack_->popOperands(1);
        return jumps ? jump() : nothing();
    }
    if (!code_->hasJustTested(stack_->registerOf(0))) {
        pushNull();
        emitBinary(comparison<operators::NotEqual, u8>);
    }
    stack_->popOperands(1);
    const auto target = static_cast<Label>(current().operand);
    if (finallyBlocksLeft(listing_[target].offset).empty()) {
        code_->branchOnResult(condition, target);
        return flowTo(target);
    }
    const Label stays = code_->addLabel();
    code_->branchOnResult(!condition, stays);
    flowTo(target);
    emitDetour(target);
    code_->placeLabel(stays);
}

void Translator::switchIntegral()
{
    requireNumber(0, sizeof(u64));
    const auto& map = static_cast<const VSwitchMapIntegral&>(*method_.switchMaps[current().operand]);
    auto table = std::make_unique<SwitchTable>();
    table->fallback = listing_.caseTarget(position_, map.fallbackJump());
    for (const auto& [key, jump] : map.cases)
        table->sparse.emplace(key, listing_.caseTarget(position_, jump));
    makeDenseIfCompact(*table);
    const Handler handler = table->sparse.empty() ? handlers::switchDense : handlers::switchSparse;
    emitSwitch(handler, std::move(table));
}

void Translator::switchString()
{
    requireInstance(0, coreClasses::String);
    const auto& map = static_cast<const VSwitchMapString&>(*method_.switchMaps[current().operand]);
    auto table = std::make_unique<SwitchTable>();
    table->fallback = listing_.caseTarget(position_, map.fallbackJump());
    for (const auto& [key, jump] : map.cases)
        table->byText.emplace(key, listing_.caseTarget(position_, jump));
    emitSwitch(handlers::switchString, std::move(table));
}

/// A target that lies outside a finally block that holds the switch is reached by a detour, which passes on the
/// exception that may wait for the block.
void Translator::emitSwitch(Handler handler, std::unique_ptr<SwitchTable> table)
{
    stack_->moveHome(1, stack_->size());
    const Register key = stack_->registerOf(0);
    const InstructionOrigin origin = stack_->origin();
    stack_->popOperands(1);
    std::map<Label, Label> detours;
    table->forEachTarget([this, &detours](u32& target) {
        flowTo(target);
        if (!finallyBlocksLeft(listing_[target].offset).empty())
            target = detours.try_emplace(target, code_->addLabel()).first->second;
    });
    code_->emitSwitch(handler, key, std::move(table), origin);
    for (const auto& [target, detour] : detours) {
        code_->placeLabel(detour);
        emitDetour(target);
    }
    isReachable_ = false;
}

/// Passes on the exceptions of the finally blocks that the way to the target leaves, and jumps there. It lies where
/// the code doesn't go on.
void Translator::emitDetour(Label target)
{
    leaveFinallyBlocks(listing_[target].offset);
    code_->emitJump(target, stack_->origin());
}

void Translator::throwException()
{
    requireInstance(0, coreClasses::Exception);
    endBlock({handlers::throwException, 0, stack_->registerOf(0)});
}

/// One that ends no finally block has nothing pending, and goes on.
void Translator::endFinally()
{
    if (const auto block = finallyBlocksByEnd_.find(position_); block != finallyBlocksByEnd_.end())
        passOnWaiting(finallyBlocks_[block->second]);
}

/// Lists the routes so that the first one that fits an exception is the one to take. Where the try blocks of maps side
/// by side overlap, only the first map is looked at (and then the maps around it), so it shadows the later ones there.
void Translator::addRoutes(const VExHandlerMaps& maps)
{
    const std::size_t outerShadows = shadows_.size();
    for (const auto& map : maps) {
        addMapRoutes(*map);
        shadows_.push_back({map->tryBlock.startIndex, map->tryBlock.endIndex});
    }
    shadows_.resize(outerShadows);
}

/// A refusal names the offset of the block at fault, which is where the block begins unless its end is at fault.
void Translator::addMapRoutes(const VExHandlerMap& map)
{
    if (platform::nativeStackIsLow())
        refuse(u"THE TRY STATEMENTS ARE NESTED TOO DEEPLY", map.tryBlock.startIndex);
    addRoutes(map.tryBlock.nested);
    for (const VExHandlerMapBlockCatch& block : map.catchBlocks) {
        refusingAt(block.startIndex, [&] { addCatchRoute(map, block); });
        addRoutes(block.nested);
    }
    if (map.finallyBlock) {
        refusingAt(map.finallyBlock->startIndex, [&] { addFinallyRoutes(map); });
        addRoutes(map.finallyBlock->nested);
    }
}

void Translator::addCatchRoute(const VExHandlerMap& map, const VExHandlerMapBlockCatch& block)
{
    locals_.include(block.argFrameIndex);
    Local& variable = locals_.at(block.argFrameIndex, sizeof(Reference));
    const ValueType caught = ValueType::object(block.argClassId);
    if (!classOperand(block.argClassId).asClass() || !variable.isReference ||
        (variable.declared && !caught.isInstanceOf(variable.type.descriptor())))
        refuse(u"THE CATCH VARIABLE CANNOT HOLD THE EXCEPTION");
    addRoute(map.tryBlock, block.argClassId, variable.place, block.startIndex);
    if (!variable.declared) {
        guardedRanges_.back().caughtLocal = &variable;
        guardedRanges_.back().caught = caught;
    }
}

void Translator::addFinallyRoutes(const VExHandlerMap& map)
{
    const Register waiting = locals_.addHiddenReference();
    const u32 endOffset = map.finallyBlock->endIndex;
    const Label end = refusingAt(endOffset, [&] { return listing_.labelAt(endOffset); });
    if (listing_[end].opcode != OP_END_FINALLY || !finallyBlocksByEnd_.emplace(end, finallyBlocks_.size()).second)
        refuse(u"THE FINALLY BLOCK HAS NO END OF ITS OWN", endOffset);
    finallyBlocks_.push_back({map.finallyBlock->startIndex, endOffset, waiting});

    addRoute(map.tryBlock, coreClasses::voidId, waiting, map.finallyBlock->startIndex);
    for (const VExHandlerMapBlockCatch& block : map.catchBlocks)
        addRoute(block, coreClasses::voidId, waiting, map.finallyBlock->startIndex);
    waitingByStart_.emplace(listing_.labelAt(map.tryBlock.startIndex), waiting);
}

/// The finally blocks that hold the current instruction but not the target, innermost first. A return has no target.
std::vector<const Translator::FinallyBlock*> Translator::finallyBlocksLeft(std::optional<u32> targetOffset) const
{
    const u32 offset = current().offset;
    std::vector<const FinallyBlock*> left;
    for (auto block = finallyBlocks_.rbegin(); block != finallyBlocks_.rend(); ++block) {
        const auto holds = [&block](u32 place) { return block->firstOffset <= place && place <= block->lastOffset; };
        if (holds(offset) && !(targetOffset && holds(*targetOffset)))
            left.push_back(&*block);
    }
    return left;
}

/// No way out of a finally block cancels the exception for which it runs: a jump, a switch and a return pass it on as
/// the block's end does.
void Translator::leaveFinallyBlocks(std::optional<u32> targetOffset)
{
    for (const FinallyBlock* block : finallyBlocksLeft(targetOffset))
        passOnWaiting(*block);
}

/// However a finally block is left, the exception that waits for it goes on as if from its OP_END_FINALLY, past the
/// handlers of what lies inside the block. That offset alone chooses the handler that takes it, so the handlers that
/// guard it are entered with the locals of every place from which the block passes the exception on.
void Translator::passOnWaiting(const FinallyBlock& block)
{
    const u32 offset = std::exchange(stack_->bytecodeOffset, block.lastOffset);
    stack_->emit({handlers::endFinally, 0, block.waiting});
    noteRaisingAt(block.lastOffset);
    stack_->bytecodeOffset = offset;
}

void Translator::addRoute(const VExHandlerMapBlockBase& from, u32 classId, Register destination, u32 targetOffset)
{
    refusingAt(from.startIndex, [&] { return listing_.labelAt(from.startIndex); });
    if (from.endIndex >= method_.code().size())
        refuse(u"THE BLOCK ENDS OUTSIDE THE CODE", from.startIndex);
    const Label target = refusingAt(targetOffset, [&] { return listing_.markTarget(targetOffset); });
    guardedRanges_.push_back({from.startIndex, from.endIndex, target, nullptr, {}, std::nullopt});
    for (const auto& [first, last] : unshadowed({from.startIndex, from.endIndex}, shadows_))
        routine_.exceptionRoutes.push_back({first, last, classId, destination, target});
}

} // namespace velt
