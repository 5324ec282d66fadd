// The switch statement, which is one instruction and a map from each label to its section's place in the code.
#pragma once

#include "backend/VExpression.h"

namespace velt {

/// A section. Its statements and labels come unprepared: preparing the section for the control's type prepares them.
class VCaseBase : public VExpression {
public:
    virtual bool addToSwitchMapIntegral(VSwitchMapIntegral& map, u32 offset, const VType& controlType) const = 0;
    virtual bool addToSwitchMapString(VSwitchMapString& map, u32 offset) const = 0;

protected:
    VCaseBase(SourcePosition source, Expressions statements);

    bool resolve(const VTypeList* acceptable) override;
    ExpressionSpan statements() const { return operands().first(statementCount_); }
    ExpressionSpan labels() const { return operands().subspan(statementCount_); }

private:
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return className(); }

    std::size_t statementCount_;
};

/// Each label is an integer literal, a string literal or a `VAccessAttrStaticClass`.
class VCase final : public Cloneable<VCase, VCaseBase> {
public:
    VCase(SourcePosition source, Expressions statements, Expressions labels);

    bool addToSwitchMapIntegral(VSwitchMapIntegral& map, u32 offset, const VType& controlType) const override;
    bool addToSwitchMapString(VSwitchMapString& map, u32 offset) const override;

private:
    bool resolve(const VTypeList* acceptable) override;
};

class VDefault final : public Cloneable<VDefault, VCaseBase> {
public:
    VDefault(SourcePosition source, Expressions statements) : Cloneable(source, std::move(statements)) {}

    bool addToSwitchMapIntegral(VSwitchMapIntegral& map, u32 offset, const VType& controlType) const override;
    bool addToSwitchMapString(VSwitchMapString& map, u32 offset) const override;
};

class VSwitch final : public Cloneable<VSwitch, VStatement> {
public:
    /// Whether the type is an integral primitive or `String`.
    static bool isControlType(const VType& type);
    /// The control and the sections, each a `VCaseBase`, come prepared.
    VSwitch(SourcePosition source, ExpressionPtr control, Expressions sections);

private:
    bool emit(CodeBuilder& code) const override;
    bool emitSections(VSwitchMapBase& map, CodeBuilder& code) const;
    bool addToMap(const VCaseBase& section, VSwitchMapBase& map, u32 offset) const;

    VExpression& control() const { return operand(0); }
    bool isOverStrings() const { return control().chosenType().isReference(); }
};

} // namespace velt
