#include "programs/Library.h"

#include "Sandbox.h"
#include "model/VClassRegistry.h"
#include "model/VNamespace.h"
#include "velt/Text.h"

namespace velt::fuzz {
namespace {

std::string nameOf(u32 classId)
{
    return toUtf8(VClassRegistry::at(classId).name());
}

/// Written as a program writes it, which the runtime's own texts of types are not meant to be.
std::string sourceText(const VType& type)
{
    if (const VType* element = type.getElementType())
        return sourceText(*element) + "[]";
    const VType* result = type.getReturnType();
    if (!result)
        return nameOf(type.classId());
    std::string parameters;
    for (const auto& parameter : *type.getParameterTypes())
        parameters += (parameters.empty() ? "" : ", ") + sourceText(*parameter);
    const u32 owner = type.getOwnerClassId().value_or(0);
    return sourceText(*result) + '(' + (owner == 0 ? "static" : nameOf(owner)) + ")(" + parameters + ')';
}

LibraryType libraryType(const VType& type)
{
    using Kind = LibraryType::Kind;
    const VBaseClass& descriptor = VClassRegistry::at(type.classId());
    const Kind kind = type.getElementType()           ? Kind::Array
                      : type.getReturnType()          ? Kind::MethodReference
                      : !descriptor.isReferenceType() ? Kind::Primitive
                      : descriptor.asClass()          ? Kind::Class
                                                      : Kind::Interface;
    return {kind, sourceText(type)};
}

LibraryMember memberOf(const VMethodAbstract& method)
{
    using Form = LibraryMember::Form;
    std::string name = toUtf8(method.name());
    const bool isOperator = name.starts_with("operator") &&
                            (isBinaryOperator(method.name().substr(8)) || isUnaryOperator(method.name().substr(8)));
    const Form form = method.isConstructor() ? Form::Constructor
                      : method.isStatic()    ? Form::Static
                      : isOperator           ? Form::Operator
                                             : Form::Instance;
    LibraryMember member{toUtf8(method.owner().name()), form, isOperator ? name.substr(8) : name, {}, {}};
    for (const VParameter& parameter : method.parameters())
        member.parameters.push_back(libraryType(*parameter.type));
    if (!method.type().isVoid())
        member.result = sourceText(method.type());
    return member;
}

void addClass(const VClass& cls, Library& library)
{
    library.classes.push_back(toUtf8(cls.name()));
    for (const auto& method : cls.methods()) {
        if (method->access() == VAccess::Public)
            library.members.push_back(memberOf(*method));
    }
    for (const auto* attributes : {&cls.instanceAttributes(), &cls.staticAttributes()}) {
        for (const auto& attribute : *attributes) {
            if (attribute->access() == VAccess::Public)
                library.attributes.push_back({toUtf8(cls.name()), toUtf8(attribute->name()),
                                              sourceText(attribute->type()), attribute->isStatic()});
        }
    }
}

} // namespace

const Library& coreLibrary()
{
    static const Library library = [] {
        Library read;
        inCompiler([&] {
            for (const auto& descriptor : VClassRegistry::classTable()) {
                if (const VClass* cls = descriptor->asClass(); cls && cls->getNamespace() == veltLangNamespace())
                    addClass(*cls, read);
            }
        });
        return read;
    }();
    return library;
}

} // namespace velt::fuzz
