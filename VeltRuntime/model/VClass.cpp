#include "model/VClass.h"

#include "model/Execution.h"
#include "model/VClassRegistry.h"

#include <algorithm>
#include <map>
#include <utility>

namespace velt {
namespace {

constexpr std::size_t maxPoolSize = 0xFFFF;

constexpr std::u16string_view notCovariant = u"OVERLOADED VIRTUAL METHOD RETURN TYPE IS NOT EQUAL OR COVARIANT";

/// The first thing that `find` gives for the class or, failing that, for one of its ancestors.
template <class Find>
auto findInClassChain(const VClass* cls, Find find) -> decltype(find(*cls))
{
    for (; cls; cls = cls->parentClass())
        if (const auto found = find(*cls))
            return found;
    return {};
}

/// The same for a `find` that looks only at members of one name. When those are rare, it asks just their owners.
template <class Find>
auto findInClassChain(const VClass* cls, const Namesakes& namesakes, Find find) -> decltype(find(*cls))
{
    constexpr std::size_t stepsPerNamesake = 8;
    if (!cls || (namesakes.members.size() + 1) * stepsPerNamesake > cls->depth())
        return findInClassChain(cls, find);

    std::map<u32, const VClass*, std::greater<>> ownersByDepth;
    for (const VClassMember* member : namesakes.members)
        if (const VClass* owner = member->owner().asClass(); owner && cls->descendsFrom(*owner))
            ownersByDepth.emplace(owner->depth(), owner);
    for (const auto& [depth, owner] : ownersByDepth)
        if (const auto found = find(*owner))
            return found;
    return {};
}

/// Adds the wanted methods of the class and its ancestors. A nearer method hides those with its parameter types.
template <class Predicate>
Methods mergeClassChain(Methods found, const VClass* cls, std::u16string_view name, Predicate isWanted)
{
    const auto isHidden = [&](const VMethodAbstract& method) {
        return std::ranges::any_of(found,
                                   [&](auto* near) { return near->parameters().sameTypes(method.parameters()); });
    };
    const Namesakes& namesakes = VClassRegistry::methodsNamed(name);
    findInClassChain(cls, namesakes, [&](const VClass& each) {
        for (VMethodAbstract* method : each.methodsNamed(name))
            if (isWanted(*method) && !isHidden(*method))
                found.push_back(method);
        return namesakes.areAlike && !found.empty();
    });
    return found;
}

auto accepting(CallArguments arguments)
{
    return [arguments](const VMethodAbstract& method) { return method.parameters().acceptsArguments(arguments); };
}

} // namespace

VAttribute* VClassAttributes::findAttribute(std::u16string_view name) const
{
    const auto found = attributesByName_.find(name);
    return found == attributesByName_.end() ? nullptr : found->second;
}

VAttribute* VClassAttributes::findOwnStaticAttribute(std::u16string_view name) const
{
    VAttribute* attribute = findAttribute(name);
    return attribute && attribute->isStatic() ? attribute : nullptr;
}

bool VClass::addMethod(std::unique_ptr<VMethodAbstract> method)
{
    if (findMethod(method->name(), method->parameters()))
        return runtimeError(u"METHOD SIGNATURE PREVIOUSLY DEFINED IN CLASS");
    return applyOverrideRules(*method) && acceptMethod(std::move(method));
}

bool VClass::applyOverrideRules(VMethodAbstract& method) const
{
    if (method.isStatic() || method.isConstructor())
        return true;
    const VMethodAbstract* inherited = findMethodInAncestors(method.name(), method.parameters());
    if (!inherited || !inherited->isVirtual())
        return true;
    if (method.access() != inherited->access())
        return runtimeError(u"ACCESS SPECIFIERS MUST BE EQUAL WHEN OVERRIDING INHERITED ABSTRACT OR VIRTUAL METHODS");
    if (!method.type().isCovariantWith(inherited->type()))
        return runtimeError(notCovariant);
    if (method.usage() == VMethodUsage::Instance)
        method.setUsage(VMethodUsage::Virtual);
    return true;
}

bool VClass::placeInVTable(VMethodAbstract& method)
{
    // What the method overrides may have been inherited, or have become virtual, only after the method was added.
    const bool mayOverride = method.usage() == VMethodUsage::Instance && findInVTable(method);
    return (!mayOverride || applyOverrideRules(method)) && VInterface::placeInVTable(method);
}

bool VClass::inheritVTable(const VInterface& parent)
{
    Methods block = parent.vTable();
    for (VMethodAbstract*& declared : block) {
        const std::optional<u32> slot = findInVTable(*declared);
        if (!slot || !vTable()[*slot]->isCallable())
            continue;
        if (!vTable()[*slot]->type().isCovariantWith(declared->type()))
            return runtimeError(notCovariant);
        declared = vTable()[*slot];
    }
    return vTable_.append(block);
}

bool VClass::addDefaultConstructor()
{
    if (isLibrary() || std::ranges::any_of(methods(), &VMethodAbstract::isConstructor))
        return true;
    auto constructor = std::make_unique<VMethodBytecode>(*this, VAccess::Public, VMethodUsage::Constructor,
                                                         makeType(coreClasses::voidId), name(), VParamList());
    constructor->setBytecode({OP_RETURN_SELF});
    return addMethod(std::move(constructor));
}

VAttribute* VClass::addAttribute(std::unique_ptr<VAttribute> attribute)
{
    if (findAttribute(attribute->name()))
        return nullptr;
    OwnedAttributes& list = attribute->isStatic() ? staticAttributes_ : instanceAttributes_;
    VAttribute& added = *list.emplace_back(std::move(attribute));
    attributesByName_.emplace(added.name(), &added);
    VClassRegistry::enroll(added);
    return &added;
}

void VClass::layoutAttributes()
{
    forSelfAndSubclasses([](VClass& cls) {
        if (std::exchange(cls.isLaidOut_, true))
            return;
        cls.setShortcuts();
        cls.layoutStaticAttributes();
        cls.layoutInstanceAttributes();
    });
}

u32 VClass::assignOffsets(const OwnedAttributes& attributes, u32 offset)
{
    u32 position = 0;
    for (const auto& attribute : attributes) {
        attribute->offset_ = offset;
        attribute->position_ = position++;
        offset += attribute->type().getValueSize();
    }
    return offset;
}

void VClass::layoutStaticAttributes()
{
    const auto values = std::stable_partition(staticAttributes_.begin(), staticAttributes_.end(),
                                              [](const auto& attribute) { return attribute->holdsReference(); });
    referenceStaticCount_ = static_cast<u32>(values - staticAttributes_.begin());
    staticSize_ = assignOffsets(staticAttributes_, 0);
}

void VClass::layoutInstanceAttributes()
{
    const VClass* parent = parentClass();
    instanceDataSize_ = assignOffsets(instanceAttributes_, parent ? parent->instanceDataSize_ : 0);
    if (parent)
        referenceAttributes_ = parent->referenceAttributes_;
    for (const auto& attribute : instanceAttributes_) {
        if (!attribute->holdsReference())
            continue;
        attribute->referenceIndex_ = static_cast<i32>(referenceAttributes_.size());
        referenceAttributes_.push_back(attribute.get());
    }
}

bool VClass::createStaticMemory()
{
    if (staticMemory_ || staticSize_ == 0)
        return true;
    staticMemory_.reset(new (std::nothrow) u8[staticSize_]());
    return staticMemory_ ? true : runtimeError(u"FAILED TO ALLOCATE STATIC ATTRIBUTE MEMORY");
}

std::optional<u16> VClass::addPoolString(std::u16string_view text)
{
    if (stringPool_.size() >= maxPoolSize)
        return runtimeError(u"CLASS STRING POOL OVERFLOW");
    const auto [entry, isNew] = poolIndexes_.emplace(text, static_cast<u16>(stringPool_.size()));
    if (isNew)
        stringPool_.push_back(newPoolString(text));
    return entry->second;
}

bool VClass::isApplet() const
{
    return findInClassChain(parentClass(), [](const VClass& cls) { return cls.name() == u"Applet"; });
}

VMethodAbstract* VClass::findParameterlessMethod(std::u16string_view name) const
{
    return findInClassChain(this, [name](const VClass& cls) { return cls.VBaseClass::findParameterlessMethod(name); });
}

Methods VClass::findMethodsWithArgument(std::u16string_view name, const CallArgument& argument) const
{
    return findMethodsInClassChain(name, {&argument, 1});
}

Methods VClass::findMethodsInClassChain(std::u16string_view name, CallArguments arguments) const
{
    return mergeClassChain({}, this, name, accepting(arguments));
}

Methods VClass::findStaticMethods(std::u16string_view name, CallArguments arguments) const
{
    return mergeClassChain({}, this, name, [arguments](const VMethodAbstract& method) {
        return method.isStatic() && method.parameters().acceptsArguments(arguments);
    });
}

Methods VClass::findMethodsByName(std::u16string_view name) const
{
    return mergeClassChain({}, this, name, [](const VMethodAbstract&) { return true; });
}

Methods VClass::findCallCandidates(std::u16string_view name, CallArguments arguments) const
{
    Methods own = findMethods(name, arguments);
    std::erase_if(own, [](const VMethodAbstract* method) { return method->isStatic(); });
    Methods found = mergeClassChain(std::move(own), parentClass(), name, accepting(arguments));
    for (VMethodAbstract* method : VInterface::findCallCandidates(name, arguments))
        if (std::ranges::find(found, method) == found.end())
            found.push_back(method);
    return found;
}

VAttribute* VClass::findInstanceAttribute(std::u16string_view name) const
{
    return findInClassChain(this, VClassRegistry::attributesNamed(name), [name](const VClass& cls) {
        VAttribute* attribute = cls.findAttribute(name);
        return attribute && !attribute->isStatic() ? attribute : nullptr;
    });
}

VAttribute* VClass::findStaticAttribute(std::u16string_view name) const
{
    return findInClassChain(this, VClassRegistry::attributesNamed(name),
                            [name](const VClass& cls) { return cls.findOwnStaticAttribute(name); });
}

} // namespace velt
