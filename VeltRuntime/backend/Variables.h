// The storage places that a program can read and assign: locals, attributes and array elements.
#pragma once

#include "backend/VExpression.h"
#include "backend/VLocalTable.h"

namespace velt {

class VVariable : public VExpression {
public:
    bool isVariable() const override { return true; }

protected:
    using VExpression::VExpression;
};

/// A local variable or a parameter.
class VAccessFrame : public VVariable {
public:
    bool generateStoreCode(CodeBuilder& code) const override;

protected:
    VAccessFrame(SourcePosition source, const VLocalVariable& local);

private:
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override;

    const VLocalVariable& local_;
};

class VAccessFramePrimitive final : public Cloneable<VAccessFramePrimitive, VAccessFrame> {
public:
    VAccessFramePrimitive(SourcePosition source, const VLocalVariable& local) : Cloneable(source, local) {}
};

class VAccessFrameRef final : public Cloneable<VAccessFrameRef, VAccessFrame> {
public:
    VAccessFrameRef(SourcePosition source, const VLocalVariable& local) : Cloneable(source, local) {}
};

/// A static attribute, or an attribute of the running method's own object.
class VAccessAttr : public VVariable {
public:
    bool generateStoreCode(CodeBuilder& code) const override;
    const VAttribute& attribute() const { return attribute_; }

protected:
    VAccessAttr(SourcePosition source, const VAttribute& attribute);

private:
    const VClassMember* usedMember() const override { return &attribute_; }
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override;

    const VAttribute& attribute_;
};

class VAccessAttrInstLocalPrimitive final : public Cloneable<VAccessAttrInstLocalPrimitive, VAccessAttr> {
public:
    VAccessAttrInstLocalPrimitive(SourcePosition source, const VAttribute& attribute) : Cloneable(source, attribute) {}
};

class VAccessAttrInstLocalRef final : public Cloneable<VAccessAttrInstLocalRef, VAccessAttr> {
public:
    VAccessAttrInstLocalRef(SourcePosition source, const VAttribute& attribute) : Cloneable(source, attribute) {}
};

/// `name`
class VAccessAttrStaticLocal final : public Cloneable<VAccessAttrStaticLocal, VAccessAttr> {
public:
    VAccessAttrStaticLocal(SourcePosition source, const VAttribute& attribute) : Cloneable(source, attribute) {}
};

/// `Class.name`
class VAccessAttrStaticClass final : public Cloneable<VAccessAttrStaticClass, VAccessAttr> {
public:
    VAccessAttrStaticClass(SourcePosition source, const VAttribute& attribute) : Cloneable(source, attribute) {}
};

/// What a bare name stands for: a local, else a static attribute, else an instance attribute. Null, without a message,
/// when it is none of them.
ExpressionPtr createVariableAccess(SourcePosition source, std::u16string_view name);

/// `object.name`
class VOperatorDotAttrInst final : public Cloneable<VOperatorDotAttrInst, VVariable> {
public:
    /// Null, without a message, when no class that `left` may have has such an instance attribute.
    static ExpressionPtr create(SourcePosition source, ExpressionPtr left, std::u16string_view name);
    VOperatorDotAttrInst(SourcePosition source, ExpressionPtr left, std::vector<const VAttribute*> attributes);

    bool generateStoreCode(CodeBuilder& code) const override { return emitAccess(OP_STORE_ATTR, code); }

private:
    bool resolve(const VTypeList* acceptable) override;
    const VClassMember* usedMember() const override { return attribute_; }
    bool emit(CodeBuilder& code) const override { return emitAccess(OP_LOAD_ATTR, code); }
    bool emitAccess(VOpcode access, CodeBuilder& code) const;

    VExpression& left() const { return operand(0); }

    std::vector<const VAttribute*> attributes_;
    const VAttribute* attribute_ = nullptr;
};

/// `array[index]`
class VOperatorSubscript final : public Cloneable<VOperatorSubscript, VVariable> {
public:
    /// Prepares an index or an array's length, and reports at `source` when the node is null or won't do.
    static ExpressionPtr createIndex(SourcePosition source, ExpressionPtr index);
    /// Nothing when the node can't be subscripted.
    static std::optional<VTypeList> elementTypesOf(const VExpression& array);
    VOperatorSubscript(SourcePosition source, VTypeList elementTypes, ExpressionPtr array, ExpressionPtr index);

    bool generateStoreCode(CodeBuilder& code) const override;

private:
    bool resolve(const VTypeList* acceptable) override;
    bool emit(CodeBuilder& code) const override;
    bool emitAccess(VOpcode withInt, VOpcode withUnsigned, CodeBuilder& code) const;

    VExpression& array() const { return operand(0); }
    VExpression& index() const { return operand(1); }
};

/// Whether the type is `sbyte`, `short` or `int`.
bool isSignedUpTo32Bits(const VType& type);
/// Appends the code of what `createIndex` gave, so that its true value fills 32 bits.
bool generateIndex(const VExpression& index, CodeBuilder& code);

} // namespace velt
