// The walk over the section "references". It is made twice, since the members that it names exist only when the bodies
// of all documents have been read, and those can't be read without the class indexes that it declares.
#pragma once

#include "classdoc/ClassPathWalk.h"

namespace velt {

class ReferencesWalk final : ClassPathWalk {
public:
    enum class Pass { Classes, Members };

    ReferencesWalk(const XMLElementComplex* section, IndexMaps& indexes, ClassRequest& request, Pass pass)
        : ClassPathWalk(section, indexes, request), pass_(pass)
    {
    }

    /// Only the pass over the classes ever waits.
    Progress traverse();

private:
    struct EntryKind;

    bool looksUp(const XMLElementBase& element) const override;
    bool visitComplex(const XMLElementComplex& element) override;
    bool visitEmpty(const XMLElementEmpty& element) override;

    bool visitOwner(const XMLElementComplex& element);
    bool visitEntry(const XMLElementEmpty& element, const EntryKind& kind);
    bool visitMember(const XMLElementBase& element);

    Pass pass_;
};

} // namespace velt
