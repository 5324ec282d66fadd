// The walk over the class paths of a section of a document. A path may name a class whose document has not been read
// yet. The walk then stops, and goes on when the loader has read that document and all that it names in turn. So a
// chain of documents is followed depth first, and costs no native stack.
#pragma once

#include "classdoc/DocumentIndexes.h"
#include "classdoc/XMLNode.h"

namespace velt {

enum class Progress { Done, Failed, Waiting };

/// What passes between the loader and the walks of its readers.
struct ClassRequest {
    /// What the walk that is waiting needs.
    std::u16string name;
    VClassType kind = VClassType::Class;
    /// Set once a document could not be loaded. Each waiting walk then fails where it stopped, with its own messages.
    bool hasFailed = false;
};

class ClassPathWalk {
public:
    /// A section that is absent is walked at once.
    ClassPathWalk(const XMLElementComplex* section, IndexMaps& indexes, ClassRequest& request);
    virtual ~ClassPathWalk() = default;

    /// Goes on from where it stopped.
    Progress run();

protected:
    /// An element whose children are being visited, with the namespace and the class that they stand in.
    struct Level {
        const XMLElementComplex* element;
        const VNamespace* ns = nullptr;
        const VBaseClass* owner = nullptr;
        std::size_t nextChild = 0;
    };

    const Level& current() const { return levels_.back(); }
    std::size_t openLevelCount() const { return levels_.size(); }
    /// Has the element's children visited next. Always true.
    bool enter(Level level);
    bool enterNamespace(const XMLElementComplex& element);

    /// What has the name in the current namespace, if it is of that kind. A class counts as an interface too.
    VBaseClass* resolve(std::u16string_view name, VClassType kind) const;
    /// Declares the class index that the element carries, if any.
    bool registerClassId(const XMLElementBase& element, VBaseClass& descriptor);

    IndexMaps& indexes_;

private:
    /// Whether visiting this "class" or "interface" element would look up its name.
    virtual bool looksUp(const XMLElementBase& element) const = 0;
    virtual bool visitComplex(const XMLElementComplex& element) = 0;
    virtual bool visitEmpty(const XMLElementEmpty& element) = 0;

    bool requestMissingClass(const XMLNode& node);
    bool visit(const XMLNode& node);

    ClassRequest& request_;
    std::vector<Level> levels_;
    bool isWaiting_ = false;
};

} // namespace velt
