#include "vm/verifier/Translator.h"

#include "velt/Text.h"
#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Data.h"

namespace velt {

u32 Signatures::numberOf(const VType& methodType)
{
    // A reference result is checked after the call, so its class plays no part.
    const VType& result = *methodType.getReturnType();
    std::vector<u32> key{*methodType.getOwnerClassId(),
                         result.isReference() ? u32{coreClasses::Object} : result.classId()};
    for (const TypePtr& parameter : *methodType.getParameterTypes())
        key.push_back(parameter->classId());
    return numbers_.try_emplace(std::move(key), static_cast<u32>(numbers_.size() + 1)).first->second;
}

void Signatures::noteAllResults()
{
    trivialMethods.knowsAllClasses = true;
    for (u32 index = 1; VClassRegistry::methodAt(index); ++index) {
        const VMethodAbstract& other = *VClassRegistry::methodAt(index);
        if (!other.isVirtual())
            continue;
        std::optional<u32>& result = resultsByName_.try_emplace(other.name(), other.type().classId()).first->second;
        if (result != other.type().classId() || asLibraryMethod(other))
            result.reset();
    }
}

bool Signatures::hasUniformResult(const VMethodAbstract& method) const
{
    const auto found = resultsByName_.find(method.name());
    return found != resultsByName_.end() && found->second.has_value();
}

void Translator::translate(Routine& routine, Signatures& signatures, const Options& options)
{
    Translator translator(routine, signatures, options);
    try {
        translator.run();
    } catch (Refusal& refusal) {
        refusal.offset = refusal.offset.value_or(translator.current().offset);
        throw;
    }
}

Translator::Translator(Routine& routine, Signatures& signatures, const Options& options)
    : routine_(routine), method_(routine.method), signatures_(signatures), options_(options), listing_(method_),
      locals_(method_, listing_, options.usesDeclaredTypes)
{
}

void Translator::run()
{
    addRoutes(method_.handlerMaps);
    routine_.firstLocal = locals_.firstLocal();
    routine_.firstOperand = locals_.end();
    routine_.referenceLocals = locals_.references();
    initialLocals_ = locals_.types();
    // The code from its start is a block too, which may have to be translated again.
    entries_.try_emplace(0, Entry{{}, initialLocals_});
    for (GuardedRange& range : guardedRanges_)
        entries_.try_emplace(range.target, Entry{{}, initialLocals_});

    // A walk that doesn't settle has joined a type at the entry of a block that it had passed into a wider one. The
    // blocks that must be translated again are translated alone until no entry changes, and a walk then emits the
    // code. The types form a finite lattice, and an entry only goes up it, so each block is translated again only as
    // often as its entry can change, however deeply its loops are nested.
    walk();
    while (!pending_.empty()) {
        settle();
        walk();
    }
    code_->link();
}

void Translator::walk()
{
    code_.emplace(routine_, listing_.end() + 1);
    stack_.emplace(routine_, *code_);
    isSettling_ = false;
    blockStart_ = 0;
    isReachable_ = true;
    locals_.reset(initialLocals_);
    for (GuardedRange& range : guardedRanges_)
        range.joinedVersion.reset();
    if (options_.decisions)
        options_.decisions->clear();

    for (position_ = 0; position_ != listing_.end(); ++position_)
        translateCurrent();
    translateCurrent();
}

/// Translates the blocks whose entries have changed since they were last translated, earliest first, and what they
/// flow into that changes in turn. What it emits is thrown away.
void Translator::settle()
{
    code_.emplace(routine_, listing_.end() + 1);
    stack_.emplace(routine_, *code_);
    isSettling_ = true;
    while (!pending_.empty())
        translateBlock(pending_.extract(pending_.begin()).value());
}

/// Translates from the start of a block to its end, or to the next block, into which it flows.
void Translator::translateBlock(Label start)
{
    position_ = blockStart_ = start;
    const Entry& entry = entries_.at(start);
    code_->placeLabel(start);
    stack_->reset(entry.operands, entry.haveOperandsDisagreed);
    locals_.reset(entry.locals);
    isReachable_ = true;
    translateInstruction();
    while (isReachable_ && position_ != listing_.end()) {
        if (listing_[++position_].isTarget)
            return flowTo(position_);
        translateInstruction();
    }
}

void Translator::translateCurrent()
{
    if (current().isTarget) {
        if (isReachable_)
            mergeInto(position_);
        const auto entry = entries_.find(position_);
        isReachable_ = entry != entries_.end();
        if (isReachable_) {
            blockStart_ = position_;
            code_->placeLabel(position_);
            stack_->reset(entry->second.operands, entry->second.haveOperandsDisagreed);
            locals_.reset(entry->second.locals);
        }
    }
    if (isReachable_)
        translateInstruction();
}

void Translator::translateInstruction()
{
    noteRaisingAt(current().offset);

    stack_->bytecodeOffset = current().offset;
    // A finally block that an exception has left has dropped the one that waited for it.
    for (auto [waiting, end] = waitingByStart_.equal_range(position_); waiting != end; ++waiting)
        stack_->emit({handlers::moveConstant, waiting->second});
    if (position_ == listing_.end())
        endOfCode();
    else
        opcodeHandlers[current().opcode](*this);
}

/// A walk translates a block that lies ahead with its entry as it will be. One that is behind, or that is being
/// settled, is translated again.
void Translator::reenter(Label target)
{
    if (isSettling_ || target <= position_)
        pending_.insert(target);
}

void Translator::endOfCode()
{
    const bool owesResult = !method_.type().isVoid() && !method_.isConstructor();
    endBlock({owesResult ? handlers::missingReturn : handlers::returnVoid});
}

void Translator::noteDecision(const VType* type)
{
    if (options_.decisions)
        *options_.decisions += concatStrings(decimalText(position_), u' ', type ? type->toString() : u"?", u'\n');
}

void Translator::invalid()
{
    refuse(u"INVALID BYTECODE OPCODE");
}

void Translator::placeholder()
{
    refuse(u"ATTEMPTED TO RUN AN AUXILLARY BYTECODE INSTRUCTION");
}

} // namespace velt
