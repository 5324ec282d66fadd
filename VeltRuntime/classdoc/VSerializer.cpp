// Indexes are handed out at first use, so the order of the steps here is part of the format.
#include "classdoc/VSerializer.h"

#include "classdoc/AttributeElements.h"
#include "classdoc/BytecodeText.h"
#include "classdoc/Elements.h"
#include "classdoc/MethodElements.h"
#include "model/VClassRegistry.h"
#include "model/VNamespace.h"

#include <algorithm>

namespace velt {
namespace {

/// Which of the "namespace" elements that stand already a new class path may go into.
enum class Sharing {
    // One element serves each namespace, whatever was added after it.
    Any,
    /// Keeps the classes in the order in which they are added.
    LastOnly,
};

XMLElementComplex& addNamedChild(XMLElementComplex& parent, std::u16string_view kind, std::u16string_view name)
{
    XMLElementComplex& element = parent.addComplexChild(kind);
    element.setAttribute(u"name", name);
    return element;
}

/// The class paths of one section of a document.
class ClassPaths {
public:
    ClassPaths(XMLElementComplex* section, Sharing sharing) : section_(section), sharing_(sharing) {}

    bool contains(const VBaseClass& descriptor) const { return classes_.contains(&descriptor); }

    /// The element of the class itself, which is added when it is missing.
    XMLElementComplex& findClassPath(const VBaseClass& descriptor)
    {
        XMLElementComplex*& element = classes_[&descriptor];
        if (!element)
            element = &addNamedChild(findNamespacePath(descriptor.getNamespace()),
                                     VBaseClass::classTypeName(descriptor.getClassType()), descriptor.name());
        return *element;
    }

private:
    // Goes up to the root first, so the outer elements exist before the inner ones. A class
    // without a namespace lies directly in the section.
    XMLElementComplex& findNamespacePath(const VNamespace* ns)
    {
        if (!ns)
            return *section_;
        XMLElementComplex& parent = findNamespacePath(ns->parent());
        XMLElementComplex*& element = namespaces_[ns];
        const bool isLast = !parent.children().empty() && parent.children().back().get() == element;
        // Take the classes X, Y and Z in the namespaces a, b and a. With LastOnly the last child
        // is b when Z comes, so a second a is opened; with Any, Z joins X. A new outer element has
        // no children yet, so the namespaces inside it are opened anew too.
        if (!element || (sharing_ == Sharing::LastOnly && !isLast))
            element = &addNamedChild(parent, u"namespace", ns->name());
        return *element;
    }

    XMLElementComplex* section_;
    Sharing sharing_;
    std::map<const VNamespace*, XMLElementComplex*> namespaces_;
    std::map<const VBaseClass*, XMLElementComplex*> classes_;
};

// Writes the document of an interface and holds the steps that classes share. The constructor
// already numbers the first classes and lays out the parents, so a serializer serves one document,
// once.
class VSerializerInterface {
public:
    VSerializerInterface(const VInterface& descriptor, VXMLDocInterface& document)
        : descriptor_(descriptor), document_(document), parents_(document.parents, Sharing::LastOnly),
          references_(document.references, Sharing::Any)
    {
        // These two take the first class indexes, in this order. writeClassIds() passes over them,
        // so a class numbered ahead of them would be left undeclared.
        numbering_.getClassRefIndex(coreClasses::voidId);
        numbering_.getClassRefIndex(descriptor.classId());
        // Interface offsets in the bytecode of every document rely on the order of the parents.
        for (const VInterface* parent : storedParents(descriptor))
            parents_.findClassPath(*parent);
    }

    bool write()
    {
        if (!writeOwnMethods())
            return runtimeError(u"UNABLE TO POPULATE THE INTERFACE'S METHODS");
        writeClassIds();
        return true;
    }

protected:
    bool writeOwnMethods()
    {
        for (const auto& method : descriptor_.methods())
            if (!reportingExceptions([&] { return writeOwnMethod(*method); }))
                return runtimeError(u"ERROR ENCOUNTERED WHILE POPULATING CLASS METHODS");
        return true;
    }

    /// Declares each class index on the path of its class. That completes the document.
    void writeClassIds()
    {
        // Has to follow each step that can number a class, since one numbered later would have no
        // declaration. A parent gets the index on the element it already has in its own section;
        // another class gets it among the references, on the element that its used members may
        // have made before.
        for (const auto& [classId, index] : numbering_.classIds.indexes()) {
            if (index <= ownClassIndex)
                continue;
            const VBaseClass& used = VClassRegistry::at(classId);
            setHexAttribute((parents_.contains(used) ? parents_ : references_).findClassPath(used), u"classId", index);
        }
        document_.dropEmptyReferences();
    }

    const VInterface& descriptor_;
    VXMLDocInterface& document_;
    ClassPaths parents_;
    ClassPaths references_;
    DocumentNumbering numbering_;
    // Filled by VSerializerClass before the methods are written. It stays empty for an interface,
    // whose bytecode methods would be given an empty text.
    std::map<const VMethodAbstract*, std::u16string> bytecodeTexts_;

private:
    bool writeOwnMethod(const VMethodAbstract& method)
    {
        XMLElementComplex* element = serialize(method, numbering_, *document_.methods);
        const auto* bytecodeMethod = dynamic_cast<const VMethodBytecode*>(&method);
        // A null element is a failure, while a method without bytecode is complete with its
        // element.
        if (!element || !bytecodeMethod)
            return element;
        return writeImplementation(*bytecodeMethod, std::move(bytecodeTexts_[&method]), numbering_, *element);
    }
};

class VSerializerClass : VSerializerInterface {
public:
    VSerializerClass(const VClass& descriptor, VXMLDocClass& document)
        : VSerializerInterface(descriptor, document), class_(descriptor), classDocument_(document)
    {
    }

    // populate() has to come first: converting the bytecode finds the members used from other
    // classes and settles their numbers. The elements are then written from the finished lists,
    // the own members before the used ones.
    bool write()
    {
        if (!reportingExceptions([&] { return populate(); }))
            return runtimeError(u"UNABLE TO POPULATE THE CLASS SERIALIZER");
        for (const auto& text : class_.stringPool())
            classDocument_.stringPool->addDataChild(u"string", text->getText());
        for (const VAttribute* attribute : attributes().first(ownAttributeCount_))
            serialize(*attribute, numbering_, *classDocument_.attributes);
        if (!writeOwnMethods())
            return runtimeError(u"UNABLE TO POPULATE THE CLASS'S METHODS");
        if (!writeUsedMembers())
            return false;
        writeClassIds();
        return true;
    }

private:
    std::span<const VAttribute* const> attributes() const { return numbering_.attributes.items(); }

    /// Numbers the own members, and then, by converting the bytecode, those that it uses.
    bool populate()
    {
        // Instance attributes are numbered before static ones, and both before those that only the
        // bytecode uses. With 2 instance attributes and 1 static one, the own ones hold the
        // positions 0 to 2, and ownAttributeCount_ becomes 3.
        for (const OwnedAttributes* list : {&class_.instanceAttributes(), &class_.staticAttributes()})
            for (const auto& attribute : *list)
                numbering_.attributes.indexOf(attribute.get());
        ownAttributeCount_ = attributes().size();
        // The methods are numbered before any bytecode is converted. Otherwise a call to a later
        // method of the class could put a used method of another class ahead of it in the list.
        for (const auto& method : class_.methods())
            numbering_.methods.indexOf(method.get());
        return std::ranges::all_of(class_.methods(), [&](const auto& method) { return convertBytecode(*method); });
    }

    bool convertBytecode(const VMethodAbstract& method)
    {
        const auto* bytecodeMethod = dynamic_cast<const VMethodBytecode*>(&method);
        // The empty text of a method without bytecode counts as a success; a missing text is a
        // failed conversion.
        std::optional<std::u16string> text = bytecodeMethod ? writeBytecodeText(*bytecodeMethod, numbering_) : u"";
        if (text)
            bytecodeTexts_[&method] = std::move(*text);
        return text.has_value();
    }

    bool writeUsedMembers()
    {
        for (const VAttribute* attribute : attributes().subspan(ownAttributeCount_))
            serialize(*attribute, numbering_, references_.findClassPath(attribute->owner()));
        // The own methods fill the front of the list, so their count is the position at which the
        // used ones start.
        for (const VMethodAbstract* method : std::span(numbering_.methods.items()).subspan(class_.methods().size()))
            if (!serialize(*method, numbering_, references_.findClassPath(method->owner())))
                return false;
        return true;
    }

    const VClass& class_;
    VXMLDocClass& classDocument_;
    std::size_t ownAttributeCount_ = 0;
};

template <class Document, class Serializer, class Descriptor>
std::unique_ptr<VXMLDocInterface> createDocumentWith(const Descriptor& descriptor)
{
    auto document = std::make_unique<Document>(descriptor);
    const bool isWritten = reportingExceptions([&] { return Serializer(descriptor, *document).write(); });
    return isWritten ? std::move(document) : nullptr;
}

} // namespace

std::unique_ptr<VXMLDocInterface> createDocument(const VInterface& descriptor)
{
    // A class can be passed as an interface too, so this is tested first. The serializer below
    // would leave out its attributes, its strings and the members that it uses.
    if (descriptor.asClass())
        return createDocumentWith<VXMLDocClass, VSerializerClass>(*descriptor.asClass());
    return createDocumentWith<VXMLDocInterface, VSerializerInterface>(descriptor);
}

} // namespace velt
