// What attributes and methods have in common, and the declarations of attributes.
#pragma once

#include "frontend/syntax/Types.h"

namespace velt {

/// The keywords before a member, in any order.
class Modifiers {
public:
    /// Takes the access keywords and the allowed others that stand next. Reports one that is repeated, and a second
    /// access keyword.
    bool read(Parser& parser, std::initializer_list<VKeyword> allowed);

    bool has(VKeyword keyword) const;
    /// Private unless a keyword says otherwise.
    VAccess access() const;

private:
    const VElement* findDuplicateModifier() const;
    const VElement* findSecondAccessModifier() const;

    std::vector<const VElement*> tokens_;
};

struct VSyntaxMember : VSyntaxElement {
    VAccess access = VAccess::Private;
    /// For a method, its return type.
    const VSyntaxType* type = nullptr;
};

/// One declaration, of one or more attributes.
struct VSyntaxAttribute final : VSyntaxMember {
    static Attempt<VSyntaxAttribute> parse(Parser& parser);

    bool createAttributes(VClass& owner) const;

    std::vector<std::u16string_view> names;
    VeltAttributeType kind = VeltAttributeType::Instance;
    /// Whether `child`, `parent` or `ref` was written.
    bool needsReferenceType = false;

private:
    bool readModifiers(Parser& parser);
};

} // namespace velt
