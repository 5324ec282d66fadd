/*
 * Turns names, attribute accesses and subscripts into nodes that can be loaded and stored.
 * createVariableAccess() looks up a bare name, while VOperatorDotAttrInst and VOperatorSubscript
 * carry an operand whose type may still be open. Those two start with several possible result
 * types, and resolve() settles the operand and the result together. Code can be generated only
 * after that, because the chosen types and the chosen attribute decide the instruction.
 */
#include "backend/Variables.h"

#include "backend/Generation.h"
#include "velt/Text.h"

#include <algorithm>

namespace velt {
namespace {

// The opcodes stand in order of width, from 8 to 64 bits, with the one for references apart.
// forType() selects among them, so their places within a table matter.
constexpr SizedOpcodes loadSelf{{OP_LOAD_SELF_8, OP_LOAD_SELF_16, OP_LOAD_SELF_32, OP_LOAD_SELF_64}, OP_LOAD_SELF_REF};
constexpr SizedOpcodes storeSelf{{OP_STORE_SELF_8, OP_STORE_SELF_16, OP_STORE_SELF_32, OP_STORE_SELF_64},
                                 OP_STORE_SELF_REF};
constexpr SizedOpcodes loadStatic{{OP_LOAD_STATIC_8, OP_LOAD_STATIC_16, OP_LOAD_STATIC_32, OP_LOAD_STATIC_64},
                                  OP_LOAD_STATIC_REF};
constexpr SizedOpcodes storeStatic{{OP_STORE_STATIC_8, OP_STORE_STATIC_16, OP_STORE_STATIC_32, OP_STORE_STATIC_64},
                                   OP_STORE_STATIC_REF};

// A static attribute is addressed by its index and one of the current object by its offset, so the
// operand has to change together with the opcode.
bool emitAccess(const VAttribute& attribute, const SizedOpcodes& ifStatic, const SizedOpcodes& ifOwn, CodeBuilder& code)
{
    if (attribute.isStatic())
        code.emit(ifStatic.forType(attribute.type()), attribute.index());
    else
        code.emit(ifOwn.forType(attribute.type()), attribute.offset());
    return true;
}

template <class PrimitiveAccess, class ReferenceAccess, class Place>
ExpressionPtr accessByStorage(SourcePosition source, const Place& place, const VType& type)
{
    if (type.storageKind() == VStorageKind::Reference)
        return std::make_unique<ReferenceAccess>(source, place);
    return std::make_unique<PrimitiveAccess>(source, place);
}

} // namespace

VAccessFrame::VAccessFrame(SourcePosition source, const VLocalVariable& local)
    : VVariable(source, local.type->clone()), local_(local)
{
}

bool VAccessFrame::emit(CodeBuilder& code) const
{
    code.emitLoad(local_);
    return true;
}

bool VAccessFrame::generateStoreCode(CodeBuilder& code) const
{
    code.emitStore(local_);
    return true;
}

std::u16string VAccessFrame::heading() const
{
    // The frame index is 0 until layOutFrame() has run, and text made earlier shows that.
    return concatStrings(placeText(local_.frameIndex), VVariable::heading(), u' ', local_.name);
}

VAccessAttr::VAccessAttr(SourcePosition source, const VAttribute& attribute)
    : VVariable(source, attribute.type().clone()), attribute_(attribute)
{
}

bool VAccessAttr::emit(CodeBuilder& code) const
{
    return emitAccess(attribute_, loadStatic, loadSelf, code);
}

bool VAccessAttr::generateStoreCode(CodeBuilder& code) const
{
    return emitAccess(attribute_, storeStatic, storeSelf, code);
}

std::u16string VAccessAttr::heading() const
{
    return concatStrings(placeText(attribute_.offset()), VVariable::heading(), u' ', attribute_.name());
}

// A local variable hides an attribute of the same name, and a static attribute is found before an
// instance one. An unknown name gives null without a report, and so does an instance attribute
// inside a static method, which has no object to read it from.
ExpressionPtr createVariableAccess(SourcePosition source, std::u16string_view name)
{
    if (const VLocalVariable* local = compileState.currentLocalScope->findLocal(name))
        return accessByStorage<VAccessFramePrimitive, VAccessFrameRef>(source, *local, *local->type);
    if (const VAttribute* attribute = compileState.currentCompileClass->findStaticAttribute(name))
        return std::make_unique<VAccessAttrStaticLocal>(source, *attribute);

    const VAttribute* own = compileState.currentCompileClass->findInstanceAttribute(name);
    if (!own || compileState.currentCompileMethod->isStatic())
        return nullptr;
    return accessByStorage<VAccessAttrInstLocalPrimitive, VAccessAttrInstLocalRef>(source, *own, own->type());
}

ExpressionPtr VOperatorDotAttrInst::create(SourcePosition source, ExpressionPtr left, std::u16string_view name)
{
    std::vector<const VAttribute*> attributes;
    // The type of the left side may still be open, so each candidate class that has the attribute
    // contributes its own. Candidates that are no classes are passed over.
    for (const TypePtr& type : left->candidateTypes()) {
        const VClass* owner = VClassRegistry::at(type->classId()).asClass();
        if (const VAttribute* attribute = owner ? owner->findInstanceAttribute(name) : nullptr)
            attributes.push_back(attribute);
    }
    if (attributes.empty())
        return nullptr;
    return std::make_unique<VOperatorDotAttrInst>(source, std::move(left), std::move(attributes));
}

VOperatorDotAttrInst::VOperatorDotAttrInst(SourcePosition source, ExpressionPtr left,
                                           std::vector<const VAttribute*> attributes)
    : Cloneable(source, VTypeList()), attributes_(std::move(attributes))
{
    for (const VAttribute* attribute : attributes_)
        candidateTypes_.add(attribute->type().clone());
    addOperand(std::move(left));
}

bool VOperatorDotAttrInst::resolve(const VTypeList* acceptable)
{
    // Equality is asked both ways, so that an array of any element type also serves as a plain `Array`.
    const auto isAcceptable = [&](const TypePtr& type) {
        // The right side dereferences the list, so a null one has to pass isExactlyAcceptable().
        return isExactlyAcceptable(*type, acceptable) || acceptable->indexOf(*type);
    };
    const VTypeList objectTypes = withoutInterfaces(left().candidateTypes());
    // The result types are tested first, so an access that cannot fit leaves the object
    // unresolved.
    if (std::none_of(candidateTypes_.begin(), candidateTypes_.end(), isAcceptable) || !left().resolveType(&objectTypes))
        return false;

    for (const VAttribute* attribute : attributes_) {
        if (left().chosenType().isAssignableTo(VType(attribute->owner().classId()))) {
            attribute_ = attribute;
            // The earlier test passes when any candidate fits, so the chosen one is tested again.
            // With an int attribute in one class and a String one in another, a wanted String
            // passes there but fails here if the object resolves to the first class.
            return chooseType(attribute->type()) && (!acceptable || chosenType().isAssignableToAny(*acceptable));
        }
    }
    return false;
}

bool VOperatorDotAttrInst::emitAccess(VOpcode access, CodeBuilder& code) const
{
    if (!left().generateCode(code))
        return false;
    code.emit(access, attribute_->index());
    return true;
}

ExpressionPtr VOperatorSubscript::createIndex(SourcePosition source, ExpressionPtr index)
{
    VTypeList indexTypes = listOf(makeType(coreClasses::intId));
    indexTypes.addClass(coreClasses::uintId);
    // The index is prepared here on its own, which leaves resolve() only the array to deal with.
    if (ExpressionPtr prepared = prepare(std::move(index), &indexTypes))
        return prepared;
    return reportSemanticError(u"ERROR ENCOUNTERED WHILE CREATING THE SUBSCRIPT EXPRESSION", source);
}

std::optional<VTypeList> VOperatorSubscript::elementTypesOf(const VExpression& array)
{
    // Works on a copy, so the array node keeps its candidates. From int[] and String, the String
    // is dropped and int is left. One void element type among the rest refuses the whole
    // subscript.
    VTypeList types = array.candidateTypes();
    if (!types.keepClass(coreClasses::Array) || !types.unwrapArrays() || types.containsClass(coreClasses::voidId))
        return std::nullopt;
    return types;
}

VOperatorSubscript::VOperatorSubscript(SourcePosition source, VTypeList elementTypes, ExpressionPtr array,
                                       ExpressionPtr index)
    : Cloneable(source, std::move(elementTypes))
{
    addOperand(std::move(array));
    addOperand(std::move(index));
}

bool VOperatorSubscript::resolve(const VTypeList* acceptable)
{
    // Goes from elements to arrays and back: of the element types int and String, a wanted String
    // keeps String, the array is resolved as String[], and its element type becomes the node's.
    VTypeList types = candidateTypes_;
    if (!types.keepIf([&](const VType& type) { return isExactlyAcceptable(type, acceptable); }))
        return false;
    types.wrapInArrays();
    const VType* element = array().resolveType(&types) ? array().chosenType().getElementType() : nullptr;
    return element && chooseType(*element);
}

bool VOperatorSubscript::emitAccess(VOpcode withInt, VOpcode withUnsigned, CodeBuilder& code) const
{
    if (!array().generateCode(code))
        return false;
    if (!generateIndex(index(), code))
        return false;
    code.emit(index().chosenType().classId() == coreClasses::intId ? withInt : withUnsigned);
    return true;
}

bool VOperatorSubscript::emit(CodeBuilder& code) const
{
    if (chosenType().storageKind() == VStorageKind::Reference)
        return emitAccess(OP_LOAD_ELEMENT_REF_INT, OP_LOAD_ELEMENT_REF_UINT, code);
    return emitAccess(OP_LOAD_ELEMENT_INT, OP_LOAD_ELEMENT_UINT, code);
}

bool VOperatorSubscript::generateStoreCode(CodeBuilder& code) const
{
    return emitAccess(OP_STORE_ELEMENT_INT, OP_STORE_ELEMENT_UINT, code);
}

// A long is left out, as it fills all 64 bits and needs no sign extension.
bool isSignedUpTo32Bits(const VType& type)
{
    const u32 classId = type.classId();
    return classId == coreClasses::intId || classId == coreClasses::shortId || classId == coreClasses::sbyteId;
}

// The virtual machine extends a narrow operand with zeros, which is right for the unsigned types only.
bool generateIndex(const VExpression& index, CodeBuilder& code)
{
    // A short of -1 has the bits 0xFFFF and would be read as 65535; generated as an int it stays
    // -1.
    return isSignedUpTo32Bits(index.chosenType()) ? generateAs(index, coreClasses::intId, code)
                                                  : index.generateCode(code);
}

} // namespace velt
