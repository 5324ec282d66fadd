/*
 * Keeps a method's parameters and locals while its body is compiled, and then gives each a place
 * in the frame. locals_ holds every variable for good, visible_ holds a stack of variables for
 * each name, and scopes_ lists what each open scope must take off those stacks. layOutFrame has to
 * run once, after the last variable is added, hidden ones included, and before code that uses
 * frame indexes is emitted.
 */
#include "backend/VLocalTable.h"

#include "velt/Text.h"

#include <algorithm>

namespace velt {

std::u16string placeText(u32 offset)
{
    constexpr std::size_t width = 5;
    const std::u16string digits = decimalText(offset);
    // 42 gives "00042 ". The minimum keeps the subtraction from wrapping for numbers of more than
    // five digits, which appear in full.
    return std::u16string(width - std::min(width, digits.size()), u'0') + digits + u' ';
}

VLocalTable::VLocalTable(VMethodBytecode& method) : method_(method), scopes_(1)
{
    for (std::size_t index = 0; index < method.parameters().size(); ++index)
        addParameter(method.parameters()[index]);
}

VLocalVariable& VLocalTable::add(VParameter* parameter, std::u16string_view name, TypePtr type)
{
    // visible_ and scopes_ keep pointers to these entries, so locals_ must not move its elements
    // when it grows.
    return locals_.emplace_back(VLocalVariable{parameter, std::move(type), std::u16string(name), scopes_.size()});
}

// Parameters may share a name, which then stands for the one that comes first in the frame.
void VLocalTable::addParameter(VParameter& parameter)
{
    const VLocalVariable* namesake = findLocal(parameter.name);
    const VLocalVariable& variable = add(&parameter, parameter.name, parameter.type->clone());
    // References come first in the frame, so for `(int x, String x)` the name means the second
    // parameter. Parameters are not listed in scopes_ and stay visible to the end.
    if (!namesake || (variable.type->isReference() && !namesake->type->isReference()))
        visible_[variable.name].push_back(&variable);
}

const VLocalVariable& VLocalTable::addLocal(std::u16string_view name, TypePtr type)
{
    const VLocalVariable& variable = add(nullptr, name, std::move(type));
    visible_[variable.name].push_back(&variable);
    scopes_.back().push_back(&variable);
    return variable;
}

const VLocalVariable& VLocalTable::addHiddenLocal(TypePtr type)
{
    // Without an entry in visible_, no lookup can find it, but it still gets its place in the
    // frame.
    return add(nullptr, u"", std::move(type));
}

const VLocalVariable* VLocalTable::findLocal(std::u16string_view name) const
{
    const auto found = visible_.find(name);
    // A name whose scopes have all closed keeps an empty stack, which counts as not found.
    return found == visible_.end() || found->second.empty() ? nullptr : found->second.back();
}

bool VLocalTable::isDeclaredInInnermostScope(std::u16string_view name) const
{
    const VLocalVariable* variable = findLocal(name);
    // Parameters have depth 1, as do locals of the outermost scope, so a parameter counts as
    // declared there.
    return variable && variable->depth == scopes_.size();
}

void VLocalTable::enterLocalScope()
{
    scopes_.emplace_back();
}

void VLocalTable::exitLocalScope()
{
    // Inner scopes must have been closed already, so that the top of each name's stack belongs to
    // this scope. The variables stay in locals_ and keep their own places in the frame.
    for (const VLocalVariable* variable : scopes_.back())
        visible_[variable->name].pop_back();
    scopes_.pop_back();
}

void VLocalTable::place(VLocalVariable& variable)
{
    variable.frameIndex = method_.frameSize;
    method_.frameSize += variable.type->getValueSize();
    if (variable.parameter)
        variable.parameter->frameIndex = static_cast<i32>(variable.frameIndex);
    else if (variable.type->isReference() || variable.type->classId() == coreClasses::methodId)
        method_.localTypes.push_back({variable.frameIndex, variable.type->clone()});
}

void VLocalTable::layOutFrame()
{
    for (VLocalVariable& variable : locals_) {
        if (variable.type->storageKind() == VStorageKind::Reference)
            place(variable);
    }
    // Must stand between the two loops, while the frame holds references only. With 8-byte
    // references and an empty frame at the start, two of them take offsets 0 and 8, the count is
    // 16 / 8 = 2, and the first value goes to 16.
    method_.frameRefs = method_.frameSize / sizeof(Reference);
    for (VLocalVariable& variable : locals_) {
        if (variable.type->storageKind() == VStorageKind::Value)
            place(variable);
    }
}

} // namespace velt
