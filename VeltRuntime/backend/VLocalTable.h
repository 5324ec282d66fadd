// The parameters and local variables of the method being compiled: their scopes, and their places in its frame.
#pragma once

#include "backend/CompileState.h"

#include <deque>
#include <unordered_map>

namespace velt {

struct VLocalVariable {
    /// Null for a local variable.
    VParameter* parameter;
    TypePtr type;
    std::u16string name;
    /// How many scopes were open at the declaration.
    std::size_t depth;
    /// Known once the frame is laid out.
    u32 frameIndex = 0;
};

/// A frame index or an attribute's offset as debug text shows it: five digits and a blank.
std::u16string placeText(u32 offset);

/// A variable keeps a frame slot of its own after its scope has closed.
class VLocalTable {
public:
    /// Starts with the method's parameters, in a scope around the body's.
    explicit VLocalTable(VMethodBytecode& method);

    /// Declares a variable in the innermost scope.
    const VLocalVariable& addLocal(std::u16string_view name, TypePtr type);
    /// A variable for the compiler's own use, which no name finds.
    const VLocalVariable& addHiddenLocal(TypePtr type);
    /// The innermost visible variable of that name, or null.
    const VLocalVariable* findLocal(std::u16string_view name) const;
    bool isDeclaredInInnermostScope(std::u16string_view name) const;

    void enterLocalScope();
    void exitLocalScope();

    /// Gives every variable its frame index, references first, and describes the frame to the method.
    void layOutFrame();

private:
    VLocalVariable& add(VParameter* parameter, std::u16string_view name, TypePtr type);
    void addParameter(VParameter& parameter);
    void place(VLocalVariable& variable);

    VMethodBytecode& method_;
    std::deque<VLocalVariable> locals_;
    /// For each name, the variables of the open scopes, innermost last.
    std::unordered_map<std::u16string_view, std::vector<const VLocalVariable*>> visible_;
    /// For each open scope, the variables that it declares.
    std::vector<std::vector<const VLocalVariable*>> scopes_;
};

/// A scope of the current locals table, open for as long as this object lives.
class LocalScope {
public:
    LocalScope() { compileState.currentLocalScope->enterLocalScope(); }
    LocalScope(const LocalScope&) = delete;
    ~LocalScope() { compileState.currentLocalScope->exitLocalScope(); }
};

} // namespace velt
