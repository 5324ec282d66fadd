// The try statement. Its blocks lie one after another in the code, and a map tells the virtual machine where.
#pragma once

#include "backend/CodeBuilder.h"

namespace velt {

struct CatchClause {
    const VLocalVariable* variable;
    ExpressionPtr block;
};

class VExceptionHandler final : public Cloneable<VExceptionHandler, VStatement> {
public:
    /// The blocks come prepared, and `finallyBlock` may be null. May add hidden variables to the current locals table.
    VExceptionHandler(SourcePosition source, ExpressionPtr tryBlock, std::vector<CatchClause> catchClauses,
                      ExpressionPtr finallyBlock);

private:
    bool emit(CodeBuilder& code) const override;
    std::u16string_view operandLabel(std::size_t index) const override;

    bool emitGuardedBlocks(VExHandlerMap& map, CodeBuilder& code) const;
    bool emitBlock(std::size_t index, VExHandlerMapBlockBase& block, CodeBuilder& code) const;
    bool emitFinallyBlock(VExHandlerMap& map, CodeBuilder& code) const;
    bool hasFinallyBlock() const { return operands_.size() > 1 + caughtVariables_.size(); }

    std::vector<const VLocalVariable*> caughtVariables_;
    /// Only where a jump leaves the try block or a catch block of a statement with a finally block.
    std::optional<Detour> detour_;
};

} // namespace velt
