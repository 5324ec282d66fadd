// The declaration of a method or a constructor: its syntax, its descriptor, and the compilation of its body.
#pragma once

#include "frontend/syntax/Calls.h"
#include "frontend/syntax/Members.h"
#include "frontend/syntax/Statements.h"

namespace velt {

/// What the parser of a method must know of the declaration around it.
struct MethodOwner {
    std::u16string_view name;
    bool isClass;
};

class VSyntaxMethod final : public VSyntaxMember {
public:
    static Attempt<VSyntaxMethod> parse(Parser& parser, MethodOwner owner);

    bool createMethod(VInterface& owner);
    /// For a method of `currentCompileClass`.
    bool generateMethodCode() const;

private:
    bool readModifiers(Parser& parser);
    bool acceptAsConstructor(Parser& parser, MethodOwner owner);
    bool checkUsage(const Parser& parser, MethodOwner owner);
    bool parseParametersAndBody(Parser& parser);
    bool parseParentConstructorCall(Parser& parser);

    static std::unique_ptr<VBlock> createBody(const VSyntaxBlock& body);
    std::unique_ptr<VBlock> createConstructorBody() const;

    std::u16string_view name_;
    VMethodUsage usage_ = VMethodUsage::Instance;
    const VSyntaxParameterList* parameters_ = nullptr;
    /// Null unless it is written.
    const VSyntaxCallMethod* parentCall_ = nullptr;
    /// Both are null for an abstract method.
    const VSyntaxBlock* body_ = nullptr;
    VMethodBytecode* method_ = nullptr;
};

} // namespace velt
