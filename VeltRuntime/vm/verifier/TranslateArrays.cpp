// Making arrays, and reaching their elements.
#include "vm/verifier/Translator.h"

#include "vm/interpreter/Arrays.h"

namespace velt {
namespace {

using handlers::IndexForm;
using Kind = ValueType::Kind;

IndexForm formOf(const VOperand& index)
{
    return index.isConstant ? IndexForm::Constant : IndexForm::InRegister;
}

/// The type of an array or a method whose element type or signature is known.
TypePtr compoundTypeOf(const ValueType& value)
{
    if (!value.expected)
        return nullptr;
    return value.kind == Kind::Method ? value.expected->clone() : std::make_unique<VTypeArray>(value.expected->clone());
}

} // namespace

const VType& Translator::plainType(u64 classId)
{
    const VType*& type = plainTypes_[classOperand(classId).classId()];
    if (!type)
        type = &keep(makeType(static_cast<u32>(classId)));
    return *type;
}

void Translator::newArray(Index length)
{
    // Each instruction has a type object of its own, under which `learnElementType` files what the operand leaves out.
    const VType*& own = newElementTypes_[position_];
    if (!own)
        own = &keep(std::make_unique<VType>(plainType(current().operand)));
    const VType& element = *own;
    learnedElementTypes_.try_emplace(own, own);
    requireNumber(0, sizeof(u32));
    ValueType made = ValueType::object(coreClasses::Array, &element);
    made.isUntouched = true;
    stack_->produce(1, made,
                    {handlers::newArray, 0, stack_->registerOf(0), halves(element.classId(), length == Index::Signed)});
}

void Translator::initArray()
{
    const auto count = static_cast<u32>(current().operand);
    const VType& plain = plainType(current().secondOperand);
    // The operand says only `Array` or `method` for such elements, but the elements themselves may say more.
    const bool isCompound = plain.classId() == coreClasses::Array || plain.classId() == coreClasses::methodId;
    const VType* element = &plain;
    for (u32 depth = 0; depth < count; ++depth) {
        require(depth, plain);
        if (TypePtr type = isCompound && element == &plain ? compoundTypeOf(stack_->at(depth).type) : nullptr)
            element = &keep(std::move(type));
    }
    stack_->moveHome(0, count);
    const Register first = count != 0 ? stack_->homeOf(count - 1) : 0;
    stack_->produce(count, ValueType::object(coreClasses::Array, element),
                    {handlers::initArray, 0, first, halves(plain.classId(), count)});
}

const VType* Translator::requireSubscript()
{
    requireNumber(0, sizeof(u32));
    requireInstance(1, coreClasses::Array);
    const VType* element = stack_->at(1).type.expected;
    if (const auto learned = learnedElementTypes_.find(element); learned != learnedElementTypes_.end()) {
        // Only a new array of arrays or of methods may still learn its element type.
        const u32 learnable = learned->second->classId();
        if (!learned->second->isCompound() && (learnable == coreClasses::Array || learnable == coreClasses::methodId))
            learnersOf_[element].insert(blockStart_);
        element = learned->second;
    }
    noteDecision(element);
    return element && !element->isVoid() ? element : nullptr;
}

void Translator::loadElement(VStorageKind storage)
{
    const VType* element = requireSubscript();
    if (element && element->isReference() && storage != VStorageKind::Reference)
        refuse(u"AN ARRAY OF REFERENCES IS READ AS NUMBERS");
    // The element of an array that was only just made is known even where the type of the array isn't, as of a new
    // array of arrays, whose instruction names only `Array` or `method` for the elements.
    const bool holdsZeros = stack_->at(1).type.isUntouched;
    const Register array = stack_->registerOf(1);
    if (element && element->storageKind() == storage) {
        const VOperand& index = stack_->at(0);
        const Handler handler = handlers::loadElement(element->getValueSize(), formOf(index));
        ValueType loaded = ValueType::of(*element);
        loaded.isExpected = loaded.isReference();
        return stack_->produce(2, holdsZeros ? zeroLike(loaded) : loaded,
                               {handler, 0, array, halves(static_cast<u32>(index.value), element->classId())});
    }

    const bool isReference = storage == VStorageKind::Reference;
    ValueType result = isReference ? ValueType{Kind::AnyReference, sizeof(Reference)} : ValueType::number(sizeof(u64));
    if (stack_->at(1).type.kind == Kind::Null || (holdsZeros && isReference))
        result = {};
    const u32 alike = isReference ? coreClasses::Object : coreClasses::voidId;
    stack_->produce(2, result, {handlers::loadAnyElement, 0, array, halves(stack_->registerOf(0), alike)});
}

/// A new array of arrays or of methods is expected to hold what is first seen to be stored in it. The blocks that
/// looked its elements up before are translated again.
void Translator::learnElementType(const ValueType& array, const ValueType& stored)
{
    const auto entry = learnedElementTypes_.find(array.expected);
    if (entry == learnedElementTypes_.end() || entry->second->isCompound())
        return;
    if (TypePtr type = compoundTypeOf(stored); type && type->classId() == entry->first->classId()) {
        entry->second = &keep(std::move(type));
        if (const auto learners = learnersOf_.find(entry->first); learners != learnersOf_.end()) {
            for (const Label learner : learners->second)
                reenter(learner);
            learnersOf_.erase(learners);
        }
    }
}

void Translator::storeElement()
{
    learnElementType(stack_->at(1).type, stack_->at(2).type);
    const VType* element = requireSubscript();
    refuseIfMixed(2);
    noteCopied(2);
    const ValueType value = stack_->at(2).type;
    // An array's element type is only expected, so a value that doesn't fit it is checked against what the array really
    // holds: a number wider than the elements, for one, which the store would cut short if the array were of that type.
    if (element && value.fits(*element)) {
        require(2, *element, Fit::Kept);
        const IndexForm form = formOf(stack_->at(0));
        const Handler handler = element->isReference() ? handlers::storeReferenceElement(form)
                                                       : handlers::storeElement(element->getValueSize(), form);
        stack_->emit({handler, stack_->registerOf(2), stack_->registerOf(1),
                      halves(static_cast<u32>(stack_->at(0).value), element->classId())});
    } else {
        if (value.kind == Kind::Method)
            requireMethod(2);
        stack_->emit({handlers::storeAnyElement, stack_->registerOf(2), stack_->registerOf(1),
                      halves(stack_->registerOf(0), value.classAlike())});
    }
    stack_->popOperands(2);
}

} // namespace velt
