// Changes of where the blocks of the handler maps lie. A compiler makes each try block cover its whole statement; a
// document may let one cover a single instruction anywhere, the end of a finally block among them.
#include "documents/Code.h"
#include "documents/Mutations.h"

namespace velt::fuzz {
namespace {

/// The offset at which each instruction begins, which is its origin while the code is as it was read.
std::vector<u64> startsOf(const Code& code)
{
    std::vector<u64> starts;
    for (const Instruction& each : code)
        starts.push_back(each.origin);
    return starts;
}

std::vector<u64> endsOfFinallyBlocks(const Code& code)
{
    std::vector<u64> ends;
    for (const Instruction& each : code) {
        if (each.opcode == OP_END_FINALLY)
            ends.push_back(each.origin);
    }
    return ends;
}

/// Where the finally blocks inside a block end. A try block that covers only one of those ends takes just the
/// exceptions that the finally block passes on, from wherever that is left.
std::vector<u64> endsInside(Element& block)
{
    std::vector<u64> ends;
    for (Element* inner : block.all("finallyBlock")) {
        if (inner != &block)
            ends.push_back(rangeOf(*inner).last);
    }
    return ends;
}

/// A finally block must still end with an end of its own; any other block may end anywhere.
BlockRange someRange(const Element& block, const Code& code, Choices& choices)
{
    const std::vector<u64> starts = startsOf(code);
    const std::vector<u64> ends = endsOfFinallyBlocks(code);
    const bool mustEndFinally = block.name == "finallyBlock";
    const bool endsFinally = !ends.empty() && (mustEndFinally || choices.oneIn(2));
    // A finally block that ends where another does is refused, so most keep their own end.
    const u64 last = mustEndFinally && !choices.oneIn(4) ? rangeOf(block).last
                     : endsFinally                       ? choices.among(ends)
                                                         : choices.among(starts);
    switch (choices.below(3)) {
    case 0:
        // Onto one instruction.
        return {last, last};
    case 1: {
        // Shrunk or grown at its start.
        const u64 first = choices.among(starts);
        return {std::min(first, last), last};
    }
    default: {
        // Moved as a whole, which keeps its length.
        const BlockRange old = rangeOf(block);
        const u64 length = old.last >= old.first ? old.last - old.first : 0;
        // The end that a block had, or that a finally block inside it has, may be no instruction of the code.
        const auto first = std::ranges::lower_bound(starts, last >= length ? last - length : 0);
        return {first == starts.end() ? last : std::min(*first, last), last};
    }
    }
}

} // namespace

void mutateHandlers(Element& document, Choices& choices)
{
    std::vector<Element*> methods = methodsWithCode(document);
    std::erase_if(methods, [](Element* method) { return method->all("exHandlers").empty(); });
    if (methods.empty())
        return;
    Element& method = *choices.among(methods);
    std::vector<Element*> blocks = method.all();
    std::erase_if(blocks, [](const Element* element) {
        return element->name != "tryBlock" && element->name != "catchBlock" && element->name != "finallyBlock";
    });
    if (blocks.empty())
        return;
    Element& block = *choices.among(blocks);
    const std::vector<u64> inner = endsInside(block);
    if (inner.empty() || choices.oneIn(2))
        return setRange(block, someRange(block, decode(codeOf(method)), choices));
    // What the block then takes comes from where the finally block is left, so that is where the locals should
    // differ from those at its end.
    const u64 end = choices.among(inner);
    setRange(block, {end, end});
    if (choices.oneIn(2))
        giveLocalBeforeLeaving(document, method, end, choices);
}

} // namespace velt::fuzz
