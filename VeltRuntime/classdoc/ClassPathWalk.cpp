#include "classdoc/ClassPathWalk.h"

#include "classdoc/Elements.h"
#include "model/VNamespace.h"

namespace velt {

ClassPathWalk::ClassPathWalk(const XMLElementComplex* section, IndexMaps& indexes, ClassRequest& request)
    : indexes_(indexes), request_(request)
{
    if (section)
        enter({section});
}

Progress ClassPathWalk::run()
{
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (level.nextChild == level.element->children().size()) {
            levels_.pop_back();
            continue;
        }
        // A class is asked for once. If it is still missing afterwards, the visit says so.
        const XMLNode& child = *level.element->children()[level.nextChild];
        isWaiting_ = !isWaiting_ && requestMissingClass(child);
        if (isWaiting_)
            return Progress::Waiting;
        ++level.nextChild;
        if (!visit(child))
            return Progress::Failed;
    }
    return Progress::Done;
}

bool ClassPathWalk::requestMissingClass(const XMLNode& node)
{
    if (node.getName() != u"class" && node.getName() != u"interface")
        return false;
    const VClassType kind = node.getName() == u"class" ? VClassType::Class : VClassType::Interface;
    const std::u16string* name = node.asElement()->getAttribute(u"name");
    if (!name || !looksUp(*node.asElement()) || resolve(*name, kind))
        return false;
    request_.name = *name;
    request_.kind = kind;
    return true;
}

bool ClassPathWalk::visit(const XMLNode& node)
{
    if (node.asComplex())
        return visitComplex(*node.asComplex());
    if (node.asEmpty())
        return visitEmpty(*node.asEmpty());
    return node.getKind() == XMLNodeKind::Comment || runtimeError(u"INVALID XML NODE TYPE");
}

bool ClassPathWalk::enter(Level level)
{
    levels_.push_back(level);
    return true;
}

bool ClassPathWalk::enterNamespace(const XMLElementComplex& element)
{
    const std::u16string* name = element.getAttribute(u"name");
    if (!name)
        return runtimeError(u"MISSING NAMESPACE NAME ATTRIBUTE");
    const VNamespace* outer = current().ns;
    const VNamespace* ns = outer ? outer->findChildNamespace(*name) : findGlobalNamespace(*name);
    if (!ns)
        return runtimeError(outer ? u"UNRESOLVED CHILD NAMESPACE NAME" : u"UNRESOLVED GLOBAL NAMESPACE NAME");
    return enter({&element, ns});
}

/// A document's class lives in no namespace, so none can stand in for a class that a library lacks.
VBaseClass* ClassPathWalk::resolve(std::u16string_view name, VClassType kind) const
{
    VBaseClass* found = current().ns ? current().ns->findClass(name) : findGlobalClass(name);
    if (!found || request_.hasFailed)
        return nullptr;
    return found->getClassType() == kind || (kind == VClassType::Interface && found->asClass()) ? found : nullptr;
}

bool ClassPathWalk::registerClassId(const XMLElementBase& element, VBaseClass& descriptor)
{
    if (!element.getAttribute(u"classId"))
        return true;
    const std::optional<u32> index = getHexAttribute(element, u"classId");
    if (!index || indexes_.classes.find(*index))
        return runtimeErrors(index ? u"CLASS ID VALUE ALREADY HAS AN ASSOCIATED BASE CLASS POINTER"
                                   : u"INVALID HEXADECIMAL STRING FOR XML CLASS ID ATTRIBUTE",
                             u"ERROR ENCOUNTERED WHILE INDEXING XML CLASS ID ATTRIBUTE");
    indexes_.classes.set(*index, descriptor);
    return true;
}

} // namespace velt
