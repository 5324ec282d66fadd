/*
 * Reads the modifiers before a member and whole attribute declarations, and later adds the
 * attributes to their class. `Modifiers` first gathers the keywords and then checks them together,
 * so their order is free. `VSyntaxAttribute::parse` either fails with a report, gives up so that
 * the tokens can be read as something else, or gives a node. `createAttributes` belongs to a later
 * pass, as it resolves the type.
 */
#include "frontend/syntax/Members.h"

#include "velt/Text.h"

namespace velt {
namespace {

bool isAccessKeyword(const VElement* token)
{
    return token->is(VKeyword::Public) || token->is(VKeyword::Private) || token->is(VKeyword::Protected);
}

} // namespace

bool Modifiers::read(Parser& parser, std::initializer_list<VKeyword> allowed)
{
    // Access keywords needn't be in the allowed list. Another modifier that isn't in it ends the
    // loop and stays unread.
    while (isAccessKeyword(&parser.peek()) || std::ranges::count(allowed, parser.peek().keyword) != 0)
        tokens_.push_back(&parser.take());
    // Duplicates come first, so `public public` is reported as a repeated keyword and `public
    // private` as an extra access specifier.
    if (const VElement* token = findDuplicateModifier())
        return parser.fail(concatStrings(u"DUPLICATE KEYWORDS DETECTED: \"", token->text, u'"'));
    if (const VElement* token = findSecondAccessModifier())
        return parser.fail(concatStrings(u"INVALID EXTRA MEMBER ACCESS SPECIFIER DETECTED: \"", token->text, u'"'));
    return true;
}

bool Modifiers::has(VKeyword keyword) const
{
    return std::ranges::count(tokens_, keyword, &VElement::keyword) != 0;
}

VAccess Modifiers::access() const
{
    // After a successful `read` there is at most one access keyword, so the order of these tests
    // doesn't matter.
    if (has(VKeyword::Public))
        return VAccess::Public;
    return has(VKeyword::Protected) ? VAccess::Protected : VAccess::Private;
}

const VElement* Modifiers::findDuplicateModifier() const
{
    for (const VElement* token : tokens_) {
        if (std::ranges::count(tokens_, token->keyword, &VElement::keyword) > 1)
            return token;
    }
    return nullptr;
}

const VElement* Modifiers::findSecondAccessModifier() const
{
    bool isFirstSeen = false;
    for (const VElement* token : tokens_) {
        // The first access keyword sets the flag and passes; the next one finds it set. In `public
        // static private` that gives `private`. Other keywords don't touch the flag.
        if (isAccessKeyword(token) && std::exchange(isFirstSeen, true))
            return token;
    }
    return nullptr;
}

Attempt<VSyntaxAttribute> VSyntaxAttribute::parse(Parser& parser)
{
    const std::size_t start = parser.index();
    auto& attribute = parser.make<VSyntaxAttribute>(parser.peek().position);
    // Wrong modifiers are a failure, not a reason to give up: they have been reported, and the
    // tokens aren't tried as a method.
    if (!attribute.readModifiers(parser))
        return Failure();
    attribute.type = VSyntaxType::parse(parser);
    // No attribute is void, but a method may return it, so this gives up without a report.
    if (!attribute.type || attribute.type->isVoid())
        return parser.giveUp<VSyntaxAttribute>(start);
    do {
        if (!parser.acceptIdentifier(attribute.names.emplace_back()))
            return parser.giveUp<VSyntaxAttribute>(start);
    } while (parser.accept(u','));
    // `int a, b;` ends here with two names. `int f(` has its name accepted but finds no semicolon,
    // and gives up.
    return parser.accept(u';') ? &attribute : parser.giveUp<VSyntaxAttribute>(start);
}

bool VSyntaxAttribute::readModifiers(Parser& parser)
{
    Modifiers modifiers;
    if (!modifiers.read(parser, {VKeyword::Child, VKeyword::Parent, VKeyword::Ref, VKeyword::Static}))
        return false;
    const bool isChild = modifiers.has(VKeyword::Child);
    const bool isParent = modifiers.has(VKeyword::Parent);
    const bool isRef = modifiers.has(VKeyword::Ref);
    const bool isStatic = modifiers.has(VKeyword::Static);
    // `child`, `parent` and `ref` exclude one another and `static`, so once the tests below have
    // passed at most one of the four is left.
    needsReferenceType = isChild || isParent || isRef;
    if (isChild && isParent)
        return parser.fail(u"'CHILD' AND 'PARENT' KEYWORDS USED SIMULTANEOUSLY");
    if (isRef && (isChild || isParent))
        return parser.fail(u"'REF' KEYWORD USED SIMULTANEOUSLY WITH A 'CHILD'/'PARENT' KEYWORD");
    if (isStatic && needsReferenceType)
        return parser.fail(u"'STATIC' KEYWORD USED SIMULTANEOUSLY WITH A 'CHILD'/'PARENT'/'REF' KEYWORD");

    // `ref` leaves `kind` at `Instance`; what remains of it is `needsReferenceType`.
    access = modifiers.access();
    if (isStatic)
        kind = VeltAttributeType::Static;
    else if (isChild || isParent)
        kind = isChild ? VeltAttributeType::Child : VeltAttributeType::Parent;
    return true;
}

bool VSyntaxAttribute::createAttributes(VClass& owner) const
{
    const TypePtr declared = type->createType();
    if (!declared)
        return type->fail(u"FAILED TO CREATE TYPE FOR ATTRIBUTE");
    // Can't be tested while parsing, since the storage kind is known only from the created type.
    if (needsReferenceType && declared->storageKind() == VStorageKind::Value)
        return type->fail(u"ATTRIBUTE VALUE TYPE NOT COMPATIBLE WITH 'CHILD'/'PARENT'/'REF' MODIFIERS");
    for (const std::u16string_view name : names) {
        // The attributes of one declaration each get their own clone of the type. A refusal stops
        // the loop when the names before it have already been added.
        if (!owner.addAttribute(std::make_unique<VAttribute>(owner, access, declared->clone(), name, kind)))
            return fail(u"FAILED TO ADD A NEW ATTRIBUTE TO OWNER CLASS");
    }
    return true;
}

} // namespace velt
