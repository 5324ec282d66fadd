#include "model/VClassRegistry.h"

#include "model/Conversions.h"
#include "model/VNamespace.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velt {
namespace {

/// No value is wider than a reference, so this many attributes can't overflow the size of an object or of statics.
constexpr std::size_t maxAttributeCount = std::numeric_limits<i32>::max() / sizeof(Reference);

} // namespace

VClassRegistry::Tables VClassRegistry::tables_;

template <class Descriptor, class... Arguments>
Descriptor& VClassRegistry::create(Arguments... arguments)
{
    const auto classId = static_cast<u32>(tables_.classes.size());
    VBaseClass& created = *tables_.classes.emplace_back(std::make_unique<Descriptor>(classId, arguments...));
    created.plainType_.emplace(classId);
    created.constantType_.emplace(classId, VConstKind::ConstC);
    return static_cast<Descriptor&>(created);
}

VClass& VClassRegistry::createClass(VNamespace* ns, std::u16string_view name, bool isLibrary)
{
    return create<VClass>(name, isLibrary, ns);
}

VClass* VClassRegistry::createLibraryClass(VNamespace* ns, std::u16string_view name, u32 parentClassId,
                                           VObjectFactory factory)
{
    VClass* parent = parentClassId < tables_.classes.size() ? tables_.classes[parentClassId]->asClass() : nullptr;
    if (!parent)
        return nullptr;
    VClass& created = createClass(ns, name, true);
    created.factory_ = factory;
    created.setParentClass(*parent);
    return &created;
}

VInterface& VClassRegistry::createInterface(VNamespace* ns, std::u16string_view name, bool isLibrary)
{
    return create<VInterface>(name, isLibrary, ns);
}

VPrimitive& VClassRegistry::createPrimitive(VNamespace* ns, std::u16string_view name, u8 valueSize)
{
    return create<VPrimitive>(name, ns, valueSize);
}

void VClassRegistry::addDefaultConstructors()
{
    for (const auto& descriptor : tables_.classes)
        if (VClass* cls = descriptor->asClass())
            cls->addDefaultConstructor();
}

void VClassRegistry::layoutAttributes()
{
    classAt(coreClasses::Object).layoutAttributes();
}

bool VClassRegistry::createStaticAttributeTables()
{
    for (const auto& descriptor : tables_.classes)
        if (VClass* cls = descriptor->asClass(); cls && !cls->createStaticMemory())
            return runtimeError(u"ERROR ENCOUNTERED CREATING STATIC ATTRIBUTE TABLES");
    return true;
}

bool VClassRegistry::createVTables()
{
    return std::ranges::all_of(tables_.classes, [](const auto& descriptor) {
        VInterface* type = descriptor->asInterface();
        return !type || type->buildVTable();
    });
}

Methods VClassRegistry::findUnaryOperatorMethods(const VTypeList& operandTypes, std::u16string_view name)
{
    Methods found;
    for (const TypePtr& type : operandTypes)
        if (VMethodAbstract* method = at(type->classId()).findParameterlessMethod(name))
            found.push_back(method);
    return found;
}

Methods VClassRegistry::findMethodsWithArgument(const VTypeList& types, std::u16string_view name,
                                                const CallArgument& argument)
{
    Methods found;
    for (const TypePtr& type : types)
        std::ranges::copy(at(type->classId()).findMethodsWithArgument(name, argument), std::back_inserter(found));
    return found;
}

Methods VClassRegistry::findBinaryOperatorMethods(const VTypeList& leftTypes, std::u16string_view name,
                                                  const CallArgument& right)
{
    VTypeList widened = leftTypes;
    addWideningTargets(widened);
    return findMethodsWithArgument(widened, name, right);
}

bool VClassRegistry::isSubclassOf(u32 classId, u32 ancestorClassId)
{
    const VClass* cls = at(classId).asClass();
    return cls && classId != ancestorClassId && at(ancestorClassId).asClass() && cls->inheritsFrom(ancestorClassId);
}

void VClassRegistry::deleteAllClasses()
{
    tables_ = Tables();
}

void VClassRegistry::deleteClassesFrom(u32 firstClassId)
{
    const auto goes = [firstClassId](const VBaseClass* descriptor) { return descriptor->classId() >= firstClassId; };
    for (const auto& descriptor : tables_.classes) {
        if (goes(descriptor.get()))
            unregisterGlobalName(*descriptor);
        else if (VInterface* type = descriptor->asInterface())
            std::erase_if(type->children_, goes);
    }
    std::erase_if(tables_.loaded, [&](const LoadedClass& loaded) { return goes(loaded.descriptor); });

    // Their members were the last to be enrolled, so the others keep their indexes.
    const auto enrollSurvivors = [&](auto& members, NameIndex& names) {
        names.clear();
        for (auto* member : std::exchange(members, {}))
            if (!goes(&member->owner()))
                enroll(*member);
    };
    enrollSurvivors(tables_.attributes, tables_.attributeNames);
    enrollSurvivors(tables_.methods, tables_.methodNames);
    tables_.classes.resize(firstClassId);
}

const Namesakes& VClassRegistry::find(const NameIndex& index, std::u16string_view name)
{
    static const Namesakes none;
    const auto found = index.find(name);
    return found == index.end() ? none : found->second;
}

void VClassRegistry::enroll(VMethodAbstract& method)
{
    tables_.methods.push_back(&method);
    Namesakes& namesakes = tables_.methodNames[method.name()];
    namesakes.members.push_back(&method);
    const auto& first = static_cast<const VMethodAbstract&>(*namesakes.members.front());
    namesakes.areAlike &=
        first.parameters().sameTypes(method.parameters()) && method.parameters().sameTypes(first.parameters());
    method.index_ = static_cast<u32>(tables_.methods.size());
}

void VClassRegistry::enroll(VAttribute& attribute)
{
    if (tables_.attributes.size() == maxAttributeCount)
        throw VRuntimeException(u"TOO MANY ATTRIBUTES");
    tables_.attributes.push_back(&attribute);
    tables_.attributeNames[attribute.name()].members.push_back(&attribute);
    attribute.index_ = static_cast<u32>(tables_.attributes.size());
}

} // namespace velt
