/*
 * Keeps the top-level nodes of a document in one list and writes them in the order in which they
 * were added. The list owns the nodes, and root_ only points to one of them.
 */
#include "classdoc/XMLDocument.h"

namespace velt {

XMLDeclaration& XMLDocument::addDeclaration()
{
    return static_cast<XMLDeclaration&>(*nodes_.emplace_back(std::make_unique<XMLDeclaration>()));
}

XMLElementRoot& XMLDocument::addRoot(std::u16string_view name)
{
    // The pointer stays valid when the list grows, because each node has its own allocation.
    root_ = static_cast<XMLElementRoot*>(nodes_.emplace_back(std::make_unique<XMLElementRoot>(name)).get());
    return *root_;
}

void XMLDocument::addComment(std::u16string_view text)
{
    nodes_.push_back(std::make_unique<XMLComment>(nullptr, text));
}

XMLElementComplex* XMLDocument::insertAfterReferences(std::u16string_view name)
{
    const XMLElementBase* references = root_ ? root_->findChild(u"references") : nullptr;
    return references ? &root_->insertComplexChildAfter(*references, name) : nullptr;
}

std::u16string XMLDocument::serialize() const
{
    std::u16string text;
    for (const auto& node : nodes_)
        node->serialize(text);
    return text;
}

} // namespace velt
