/*
 * Implements what all nodes of the semantic tree share: ownership of operands, the choice of a
 * type, and the passes that walk the tree. The function prepare runs simplify, resolveType and
 * checkAccess in that order, and generateCode comes later. These public steps do the common
 * bookkeeping and call the virtual methods fold, resolve, checkParts and emit for what differs
 * between nodes. The recursive walks check the nesting depth before they go down.
 */
#include "backend/VExpression.h"

#include "backend/CodeBuilder.h"
#include "model/Utilities.h"
#include "velt/Text.h"

#include <cxxabi.h>

#include <algorithm>
#include <functional>

namespace velt {

VExpression::VExpression(SourcePosition source, VTypeList candidateTypes)
    : candidateTypes_(std::move(candidateTypes)), source_(source)
{
}

VExpression::VExpression(SourcePosition source, TypePtr type) : VExpression(source, listOf(std::move(type))) {}

VExpression::VExpression(SourcePosition source) : VExpression(source, makeType(coreClasses::voidId)) {}

// The flags for simplification and access are not copied, so a clone starts unmarked and goes
// through both passes again.
VExpression::VExpression(const VExpression& other)
    : candidateTypes_(other.candidateTypes_), typeIndex_(other.typeIndex_), exits_(other.exits_),
      alwaysReturns_(other.alwaysReturns_), source_(other.source_)
{
    checkNestingDepth(source_);
    for (const ExpressionPtr& node : other.operands_)
        operands_.push_back(node->clone());
}

VExpression::~VExpression()
{
    // Each descendant hands its operands over before it dies, so that a deep tree needs no deep recursion.
    while (!operands_.empty()) {
        const ExpressionPtr node = std::move(operands_.back());
        operands_.pop_back();
        // Once emptied, the node's own destructor finds nothing to do when the node dies at the
        // end of this round.
        for (ExpressionPtr& child : std::exchange(node->operands_, {}))
            operands_.push_back(std::move(child));
    }
}

const VType& VExpression::chosenType() const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const VType none(coreClasses::voidId);
    return candidateTypes_.empty() ? none : candidateTypes_[typeIndex_];
}

bool VExpression::chooseType(const VType& type)
{
    const std::optional<u32> index = candidateTypes_.indexOf(type);
    // When no candidate matches, the earlier choice stays as it was.
    typeIndex_ = index.value_or(typeIndex_);
    return index.has_value();
}

void VExpression::addOperand(ExpressionPtr node)
{
    // Jumps pass upwards from operand to parent here, so an operand put into operands_ directly
    // would hide its exits from the enclosing statements.
    exits_ |= node->exits_;
    operands_.push_back(std::move(node));
}

void VExpression::addOperands(Expressions nodes)
{
    for (ExpressionPtr& node : nodes)
        addOperand(std::move(node));
}

void simplify(ExpressionPtr& node)
{
    // The mark is set on the first visit, and later calls return at once.
    if (std::exchange(node->isSimplified_, true))
        return;
    checkNestingDepth(node->source_);
    for (ExpressionPtr& operand : node->operands_)
        simplify(operand);
    // Runs after the operands, so that constants fold from the leaves up. The assignment destroys
    // the old node, and references to it end here.
    if (ExpressionPtr folded = node->fold())
        node = std::move(folded);
}

bool VExpression::resolveType(const VTypeList* acceptable)
{
    checkNestingDepth(source_);
    // A new resolution may choose differently, so an access check passed earlier no longer counts.
    isAccessChecked_ = false;
    return resolve(acceptable);
}

bool VExpression::resolve(const VTypeList* acceptable)
{
    // A node with several candidates must override this method to choose one. A mere mismatch with
    // the context returns false without a report here.
    if (candidateTypes_.size() > 1)
        return reportExpressionError(u"MORE THAN ONE POSSIBLE TYPE", *this);
    return !acceptable || chosenType().isAssignableToAny(*acceptable);
}

bool VExpression::checkAccess()
{
    checkNestingDepth(source_);
    // Only success is remembered; after a failure, another call checks and reports again.
    if (!isAccessChecked_)
        isAccessChecked_ = checkParts();
    return isAccessChecked_;
}

bool VExpression::checkOperands()
{
    // Stops at the first operand that fails, so the ones after it are not checked.
    return std::all_of(operands_.begin(), operands_.end(), std::mem_fn(&VExpression::checkAccess));
}

bool VExpression::checkUsedMember() const
{
    const VClassMember* member = usedMember();
    return !member || checkMemberAccess(*this, *member);
}

bool VExpression::generateCode(CodeBuilder& code) const
{
    checkNestingDepth(source_);
    const bool isEmitted = emit(code);
    // A compound assignment repeats its target's code, so nesting them in one another's subscripts doubles it each
    // time.
    if (code.size() >= maxCodeSize)
        abandonCompilation(u"THE METHOD'S CODE IS TOO LARGE", source_);
    return isEmitted;
}

bool VExpression::generateStoreCode(CodeBuilder&) const
{
    throw VRuntimeException(u"MISSING OVERLOADED VIRTUAL BYTECODE GENERATION METHOD");
}

std::u16string VExpression::className() const
{
    // The demangled name is allocated with malloc and so must be released with free.
    const std::unique_ptr<char, FreeDeleter> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr));
    const std::string_view qualified = name.get();
    // "velt::VBlock" has its last colon at 5, so the name starts at 6. Without a colon, npos + 1
    // wraps to 0 and the whole name is kept.
    return fromUtf8Replacing(qualified.substr(qualified.rfind(':') + 1));
}

std::u16string VExpression::heading() const
{
    return concatStrings(className(), u": ", chosenType().toString());
}

void VExpression::describe(std::u16string& text, std::size_t depth) const
{
    checkNestingDepth(source_);
    text += heading() + u'\n';
    for (std::size_t index = 0; index < operands_.size(); ++index) {
        // The label goes on the line that the child's own heading then completes.
        text.append(depth + 1, u'\t').append(operandLabel(index));
        operand(index).describe(text, depth + 1);
    }
}

std::u16string VExpression::toString() const
{
    std::u16string text;
    describe(text, 0);
    return text;
}

Failure reportExpressionError(std::u16string_view message, const VExpression& at)
{
    return reportSemanticError(message, at.source());
}

bool checkMemberAccess(const VExpression& at, const VClassMember& member)
{
    if (isAccessible(compileState.currentCompileClass->classId(), member.owner().classId(), member.access()))
        return true;
    if (member.access() == VAccess::Private)
        return reportExpressionError(u"ACCESS DENIED TO PRIVATE MEMBER", at);
    return reportExpressionError(u"ACCESS DENIED TO PROTECTED MEMBER", at);
}

VTypeList listOf(TypePtr type)
{
    VTypeList list;
    list.add(std::move(type));
    return list;
}

bool isExactlyAcceptable(const VType& type, const VTypeList* acceptable)
{
    // Asks for an equal type, not an assignable one; only in a null test is an assignable type
    // enough.
    return !acceptable || acceptable->contains(type) ||
           (compileState.isInNullTest && type.isAssignableToAny(*acceptable));
}

VTypeList withoutInterfaces(VTypeList types)
{
    types.keepIf(
        [](const VType& type) { return VClassRegistry::at(type.classId()).getClassType() != VClassType::Interface; });
    return types;
}

bool resolveToType(VExpression& node, const VType& expected)
{
    const VTypeList acceptable = listOf(expected.clone());
    return node.resolveType(&acceptable);
}

ExpressionPtr prepare(ExpressionPtr node, const VTypeList* acceptable)
{
    if (!node)
        return nullptr;
    simplify(node);
    // Access comes after resolution because the member used may depend on the choice made there.
    // On failure the whole tree is destroyed with `node`.
    return node->resolveType(acceptable) && node->checkAccess() ? std::move(node) : nullptr;
}

ExpressionPtr prepare(ExpressionPtr node, const VType& expected)
{
    const VTypeList acceptable = listOf(expected.clone());
    return prepare(std::move(node), &acceptable);
}

ExpressionPtr createCondition(ExpressionPtr node)
{
    return prepare(std::move(node), VType(coreClasses::boolId));
}

} // namespace velt
