/*
 * Keeps a method's parameters in declaration order and matches them against other signatures and
 * against a call's arguments. add counts a type's bytes into the frame size, assignFrameIndices
 * later turns the sizes into offsets, and checkFrameIndices tests such offsets against the
 * method's frame.
 */
#include "model/VParamList.h"

#include "velt/Diagnostics.h"

#include <algorithm>

namespace velt {
namespace {

// The candidate types are read only when the argument is not null; one convertible candidate is
// enough.
bool accepts(const VParameter& parameter, const CallArgument& argument)
{
    return argument.isNull || std::ranges::any_of(*argument.candidateTypes, [&](const TypePtr& candidate) {
               return candidate->isConvertibleTo(*parameter.type);
           });
}

} // namespace

void VParamList::add(std::u16string_view name, TypePtr type)
{
    // The size must be read before the next line moves the type away.
    frameSize_ += type->getValueSize();
    append({std::u16string(name), std::move(type)});
}

void VParamList::assignFrameIndices()
{
    // Offsets are running sums without padding: sizes 8, 4 and 8 give the indices 0, 8 and 12.
    i32 offset = 0;
    for (VParameter& parameter : parameters_) {
        parameter.frameIndex = offset;
        offset += static_cast<i32>(parameter.type->getValueSize());
    }
}

u32 VParamList::packedSize() const
{
    // Summed afresh, because append does not touch frameSize_.
    u32 size = 0;
    for (const VParameter& parameter : parameters_)
        size += parameter.type->getValueSize();
    return size;
}

bool VParamList::sameTypes(const VParamList& other) const
{
    return std::ranges::equal(parameters_, other.parameters_,
                              [](const VParameter& own, const VParameter& its) { return own.type->equals(*its.type); });
}

bool VParamList::acceptsArguments(CallArguments arguments) const
{
    // Given both ends, std::equal also refuses a call with too few or too many arguments.
    return std::equal(begin(), end(), arguments.begin(), arguments.end(), accepts);
}

bool VParamList::checkFrameIndices(bool isAbstract, i32 methodFrameSize) const
{
    for (const VParameter& parameter : parameters_) {
        if (isAbstract && parameter.frameIndex != -1)
            return runtimeError(u"PARAMETER HAS A FRAME INDEX FOR AN ABSTRACT METHOD");
        if (!isAbstract && parameter.frameIndex < 0)
            return runtimeError(u"PARAMETER HAS AN INVALID FRAME INDEX");
        if (!isAbstract && parameter.frameIndex >= methodFrameSize)
            return runtimeError(u"PARAMETER HAS AN OUT OF RANGE FRAME INDEX");
    }
    return true;
}

} // namespace velt
