// The walk over the section "parents", which gives the document's class or interface its parents.
#pragma once

#include "classdoc/ClassPathWalk.h"

namespace velt {

class ParentsWalk final : public ClassPathWalk {
public:
    using ClassPathWalk::ClassPathWalk;

private:
    bool looksUp(const XMLElementBase& element) const override { return element.asEmpty(); }
    bool visitComplex(const XMLElementComplex& element) override;
    bool visitEmpty(const XMLElementEmpty& element) override;

    bool setParentClass(const XMLElementEmpty& element);
    bool addParentInterface(const XMLElementEmpty& element);
};

} // namespace velt
