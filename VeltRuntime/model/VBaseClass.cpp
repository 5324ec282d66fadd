#include "model/VBaseClass.h"

#include "model/VClassRegistry.h"
#include "model/VNamespace.h"
#include "velt/Text.h"

namespace velt {

VBaseClass::VBaseClass(u32 classId, std::u16string_view name, bool isLibrary, VNamespace* ns)
    : classId_(classId), name_(name), isLibrary_(isLibrary), namespace_(ns),
      fullName_(ns ? concatStrings(ns->fullName(), u'.', name) : name_)
{
    if (ns && !ns->addClass(*this))
        throw VRuntimeException(u"CLASS NAME ALREADY EXISTS IN THE SPECIFIED NAMESPACE");
    if (!ns && !registerGlobalName(*this))
        throw VRuntimeException(u"CLASS NAME ALREADY EXISTS IN THE GLOBAL NAMESPACE");
}

VBaseClass::~VBaseClass() = default;

VClass* VBaseClass::asClass()
{
    return getClassType() == VClassType::Class ? static_cast<VClass*>(this) : nullptr;
}

const VClass* VBaseClass::asClass() const
{
    return const_cast<VBaseClass*>(this)->asClass();
}

VInterface* VBaseClass::asInterface()
{
    return isReferenceType() ? static_cast<VInterface*>(this) : nullptr;
}

const VInterface* VBaseClass::asInterface() const
{
    return const_cast<VBaseClass*>(this)->asInterface();
}

bool VBaseClass::acceptMethod(std::unique_ptr<VMethodAbstract> method)
{
    VMethodAbstract& accepted = *methods_.emplace_back(std::move(method));
    methodsByName_[accepted.name()].push_back(&accepted);
    VClassRegistry::enroll(accepted);
    return true;
}

std::span<VMethodAbstract* const> VBaseClass::methodsNamed(std::u16string_view name) const
{
    const auto found = methodsByName_.find(name);
    return found == methodsByName_.end() ? std::span<VMethodAbstract* const>() : found->second;
}

VMethodAbstract* VBaseClass::findMethod(std::u16string_view name, const VParamList& parameters) const
{
    for (VMethodAbstract* method : methodsNamed(name))
        if (method->parameters().sameTypes(parameters))
            return method;
    return nullptr;
}

Methods VBaseClass::findMethods(std::u16string_view name, CallArguments arguments) const
{
    Methods found;
    for (VMethodAbstract* method : methodsNamed(name))
        if (method->parameters().acceptsArguments(arguments))
            found.push_back(method);
    return found;
}

VMethodAbstract* VBaseClass::findParameterlessMethod(std::u16string_view name) const
{
    VMethodAbstract* method = findMethod(name, {});
    return method && method->isCallable() ? method : nullptr;
}

Methods VBaseClass::findMethodsWithArgument(std::u16string_view, const CallArgument&) const
{
    return {};
}

std::u16string_view VBaseClass::classTypeName(VClassType type)
{
    constexpr std::u16string_view names[] = {u"class", u"interface", u"primitive"};
    return names[static_cast<u32>(type)];
}

} // namespace velt
