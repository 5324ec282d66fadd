// Blocks, local declarations, and the statements that leave by a jump. Their operands come prepared.
#pragma once

#include "backend/VExpression.h"
#include "backend/VLocalTable.h"

namespace velt {

class VBlock final : public Cloneable<VBlock, VStatement> {
public:
    explicit VBlock(SourcePosition source) : Cloneable(source) {}

    void append(ExpressionPtr statement);
    /// Stores this block's code in the method, whose frame has been laid out.
    bool compileMethodBody(VMethodBytecode& method) const;

private:
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return u"VBlock: START"; }
};

struct VDeclarationMember {
    const VLocalVariable* local;
    /// The initializer's place among the declaration's operands.
    std::optional<std::size_t> initializer;
};

/// A variable without an initializer needs no code, since a new frame is zeroed.
class VDeclaration final : public Cloneable<VDeclaration> {
public:
    explicit VDeclaration(SourcePosition source) : Cloneable(source) {}

    /// The initializer may be null.
    void addMember(const VLocalVariable& local, ExpressionPtr initializer);
    const std::vector<VDeclarationMember>& members() const { return members_; }

private:
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override;

    std::vector<VDeclarationMember> members_;
};

class VJump : public VExpression {
protected:
    VJump(SourcePosition source, Exit exit);

private:
    bool emit(CodeBuilder& code) const override;
    std::u16string heading() const override { return className(); }

    Exit exit_;
};

class VBreak final : public Cloneable<VBreak, VJump> {
public:
    explicit VBreak(SourcePosition source) : Cloneable(source, EXIT_BREAK) {}
};

class VContinue final : public Cloneable<VContinue, VJump> {
public:
    explicit VContinue(SourcePosition source) : Cloneable(source, EXIT_CONTINUE) {}
};

class VReturn final : public Cloneable<VReturn, VStatement> {
public:
    /// The value is null in a method without a result.
    VReturn(SourcePosition source, ExpressionPtr value);

private:
    bool emit(CodeBuilder& code) const override;
};

class VThrow final : public Cloneable<VThrow, VStatement> {
public:
    VThrow(SourcePosition source, ExpressionPtr exception);

private:
    bool emit(CodeBuilder& code) const override;
};

} // namespace velt
