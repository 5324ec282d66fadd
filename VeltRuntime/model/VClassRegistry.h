// The class table, which owns every descriptor, and the tables through which bytecode names members. All are filled
// on one thread before a program runs, and only read afterwards.
#pragma once

#include "model/CoreClasses.h"
#include "model/VClass.h"
#include "model/VPrimitive.h"

#include <unordered_map>

namespace velt {

/// A class or an interface of the program.
struct LoadedClass {
    VInterface* descriptor;
    bool isFromDocument;
};

/// The members of one name, in whatever class. Knowing them spares a lookup the walk up a long line of ancestors.
struct Namesakes {
    std::vector<const VClassMember*> members;
    /// Whether they are methods that all hide one another.
    bool areAlike = true;
};

class VClassRegistry {
public:
    // Each throws VRuntimeException when the name is taken.
    static VClass& createClass(VNamespace* ns, std::u16string_view name, bool isLibrary);
    /// Null when the parent is no class.
    static VClass* createLibraryClass(VNamespace* ns, std::u16string_view name, u32 parentClassId,
                                      VObjectFactory factory);
    static VInterface& createInterface(VNamespace* ns, std::u16string_view name, bool isLibrary);
    static VPrimitive& createPrimitive(VNamespace* ns, std::u16string_view name, u8 valueSize);

    // The passes that finish a program's classes, in their order.
    static void addDefaultConstructors();
    static void layoutAttributes();
    static bool createStaticAttributeTables();
    static bool createVTables();

    static Methods findUnaryOperatorMethods(const VTypeList& operandTypes, std::u16string_view name);
    /// The operators of the left types, and of the primitives they widen to, whose parameter takes the right operand.
    static Methods findBinaryOperatorMethods(const VTypeList& leftTypes, std::u16string_view name,
                                             const CallArgument& right);
    /// Whether the second is a proper ancestor of the first along the chain of parent classes.
    static bool isSubclassOf(u32 classId, u32 ancestorClassId);

    /// Empties every table, the loaded classes included.
    static void deleteAllClasses();
    /// Takes back the classes of a compilation that has failed, as if they had never been declared.
    static void deleteClassesFrom(u32 firstClassId);

    static const std::vector<std::unique_ptr<VBaseClass>>& classTable() { return tables_.classes; }
    /// Throws std::out_of_range for an id beyond the table.
    static VBaseClass& at(u32 classId) { return *tables_.classes.at(classId); }
    /// For an id that is known to be a class's.
    static VClass& classAt(u32 classId) { return static_cast<VClass&>(*tables_.classes[classId]); }
    /// In the order in which they were declared or read.
    static std::vector<LoadedClass>& loadedClasses() { return tables_.loaded; }

    /// Visits each object that a static attribute holds, once for each attribute that holds it.
    template <class Visit>
    static void forEachStaticObject(Visit visit)
    {
        for (const auto& descriptor : tables_.classes)
            if (const VClass* cls = descriptor->asClass(); cls && cls->staticMemory())
                for (u32 i = 0; i < cls->referenceStaticCount(); ++i)
                    if (VObject* object = load<Reference>(cls->staticMemory() + i * sizeof(Reference)).object())
                        visit(object);
    }

    /// Null for index 0 and beyond the table.
    static VMethodAbstract* methodAt(u32 index) { return memberAt(tables_.methods, index); }
    static VAttribute* attributeAt(u32 index) { return memberAt(tables_.attributes, index); }
    /// For a descriptor that has accepted a member: gives the member its index.
    static void enroll(VMethodAbstract& method);
    static void enroll(VAttribute& attribute);
    static const Namesakes& methodsNamed(std::u16string_view name) { return find(tables_.methodNames, name); }
    static const Namesakes& attributesNamed(std::u16string_view name) { return find(tables_.attributeNames, name); }

private:
    using NameIndex = std::unordered_map<std::u16string_view, Namesakes>;

    struct Tables {
        std::vector<std::unique_ptr<VBaseClass>> classes;
        std::vector<VMethodAbstract*> methods;
        std::vector<VAttribute*> attributes;
        NameIndex methodNames;
        NameIndex attributeNames;
        std::vector<LoadedClass> loaded;
    };

    template <class Descriptor, class... Arguments>
    static Descriptor& create(Arguments... arguments);

    template <class Member>
    static Member* memberAt(const std::vector<Member*>& table, u32 index)
    {
        return index - 1 < table.size() ? table[index - 1] : nullptr;
    }

    static const Namesakes& find(const NameIndex& index, std::u16string_view name);
    /// The methods of the types' classes that have the name and one parameter, which takes the argument.
    static Methods findMethodsWithArgument(const VTypeList& types, std::u16string_view name,
                                           const CallArgument& argument);

    static Tables tables_;
};

} // namespace velt
