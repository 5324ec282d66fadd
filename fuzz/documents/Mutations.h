// Small changes to a class document, of kinds that often leave it good enough to reach the verifier or to run.
#pragma once

#include "Choices.h"
#include "documents/Element.h"

namespace velt::fuzz {

/// Changes the instructions of one method. Jumps, switch maps and handler maps keep their targets, unless they are
/// what is changed.
void mutateCode(Element& document, Choices& choices);
/// Leads a jump or a switch of one method out of a finally block, or changes the kind of a jump.
void mutateFlow(Element& document, Choices& choices);
/// Gives a local of the method another value before a jump that leaves the finally block that ends at the offset.
void giveLocalBeforeLeaving(Element& document, Element& method, u64 end, Choices& choices);
/// Moves, shrinks or grows a block of a handler map of one method, often onto a single instruction.
void mutateHandlers(Element& document, Choices& choices);
/// Lets an instruction of one method name a method of another class, which the document is made to reference.
void mutateCalls(Element& document, Element& bundle, Choices& choices);
/// Changes the value of one attribute: an index, an offset, a size, a name or a keyword.
void mutateAttribute(Element& document, Element& bundle, Choices& choices);
/// Removes, moves or adds an element: a member, a parent, a type or a map.
void mutateStructure(Element& document, Element& bundle, Choices& choices);

} // namespace velt::fuzz
