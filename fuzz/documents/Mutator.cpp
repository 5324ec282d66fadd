// libFuzzer's own mutations would hardly ever get past the XML parser, so they are left only a small share.
#include "LibFuzzer.h"
#include "documents/Mutations.h"

namespace velt::fuzz {
namespace {

void mutate(Element& bundle, Choices& choices)
{
    // The main document is the one whose code is surest to run.
    Element& document = choices.oneIn(3) ? bundle.children.front() : choices.among(bundle.children);
    switch (choices.below(12)) {
    case 0:
    case 1:
        return mutateStructure(document, bundle, choices);
    case 2:
    case 3:
        return mutateAttribute(document, bundle, choices);
    case 4:
        return mutateFlow(document, choices);
    case 5:
        return mutateHandlers(document, choices);
    case 6:
        return mutateCalls(document, bundle, choices);
    default:
        return mutateCode(document, choices);
    }
}

} // namespace

VELT_EXPORT std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t maxSize, unsigned seed)
{
    Choices choices(randomBytes(seed, 256));
    Element bundle = readBundle({data, size});
    if (bundle.children.empty() || choices.oneIn(40))
        return LLVMFuzzerMutate(data, size, maxSize);
    do
        mutate(bundle, choices);
    while (choices.oneIn(4));
    const std::string mutated = writeBundle(bundle);
    return mutated.size() <= maxSize ? mutated.copy(data, maxSize) : size;
}

} // namespace velt::fuzz
