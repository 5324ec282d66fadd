/*
 * Turns a switch into the control's code, one switch instruction and the code of the sections in
 * order. The instruction's operand is the index of a map in the method, and during emission each
 * section enters its labels there with its own offset. Labels are resolved and checked as
 * constants before that, because their values are read while the map is filled.
 */
#include "backend/VSwitch.h"

#include "backend/CodeBuilder.h"
#include "backend/Literals.h"
#include "backend/Variables.h"

#include <algorithm>
#include <climits>

namespace velt {
namespace {

using namespace coreClasses;

u32 unusedBitsOf(const VType& type)
{
    return (sizeof(u64) - type.getValueSize()) * CHAR_BIT;
}

// The label must be an attribute access, as the cast throws for any other node. Callers test for a
// literal first.
const VAttribute& constantOf(const VExpression& label)
{
    return dynamic_cast<const VAccessAttr&>(label).attribute();
}

/// In two's complement of 64 bits.
std::optional<u64> integralValueOf(const VExpression& label)
{
    if (const auto* literal = dynamic_cast<const VLiteralExpInteger*>(&label))
        return literal->value().bits();
    const std::optional<u64> bits = constantOf(label).getStaticIntegralValue();
    if (!bits || !isSignedUpTo32Bits(label.chosenType()))
        return bits;
    // Moves the sign bit to the top and shifts it back down arithmetically. A short constant -1
    // with the bits 0xFFFF becomes 64 ones, so under an int control its key is 0xFFFFFFFF and not
    // 0x0000FFFF.
    const u32 unused = unusedBitsOf(label.chosenType());
    return static_cast<i64>(*bits << unused) >> unused;
}

std::optional<std::u16string> textOf(const VExpression& label)
{
    if (const auto* literal = dynamic_cast<const VLiteralExpString*>(&label))
        return literal->text();
    return constantOf(label).getStaticStringValue();
}

} // namespace

VCaseBase::VCaseBase(SourcePosition source, Expressions statements)
    : VExpression(source), statementCount_(statements.size())
{
    addOperands(std::move(statements));
}

// The statements come prepared, each reported at its own place when it failed (as a block's statements are).
bool VCaseBase::resolve(const VTypeList*)
{
    return true;
}

// What the statements leave on the operand stack is dropped after the whole switch.
bool VCaseBase::emit(CodeBuilder& code) const
{
    const auto generates = [&](const ExpressionPtr& statement) { return statement->generateCode(code); };
    return std::all_of(statements().begin(), statements().end(), generates);
}

VCase::VCase(SourcePosition source, Expressions statements, Expressions labels)
    : Cloneable(source, std::move(statements))
{
    // Labels go behind the statements, because labels() takes all operands from statementCount_
    // on.
    addOperands(std::move(labels));
}

bool VCase::resolve(const VTypeList* acceptable)
{
    if (!VCaseBase::resolve(acceptable))
        return false;
    for (const ExpressionPtr& label : labels()) {
        if (!label->resolveType(acceptable))
            return false;
        if (label->chosenType().constKind() != VConstKind::ConstC)
            return reportExpressionError(u"CASE EXPRESSIONS MUST BE COMPILE TIME CONSTANTS", *label);
    }
    return true;
}

bool VCase::addToSwitchMapIntegral(VSwitchMapIntegral& map, u32 offset, const VType& controlType) const
{
    // Leaves just the bits that the control's type has: a byte control has 56 unused bits, which
    // gives the mask 0xFF.
    const u64 keyMask = ~u64{0} >> unusedBitsOf(controlType);
    for (const ExpressionPtr& label : labels()) {
        const std::optional<u64> value = integralValueOf(*label);
        if (!value)
            return false;
        map.cases[*value & keyMask] = offset;
    }
    return true;
}

bool VCase::addToSwitchMapString(VSwitchMapString& map, u32 offset) const
{
    for (const ExpressionPtr& label : labels()) {
        const std::optional<std::u16string> text = textOf(*label);
        if (!text)
            return false;
        map.cases[*text] = offset;
    }
    return true;
}

bool VDefault::addToSwitchMapIntegral(VSwitchMapIntegral& map, u32 offset, const VType&) const
{
    return map.setDefaultJump(offset);
}

bool VDefault::addToSwitchMapString(VSwitchMapString& map, u32 offset) const
{
    return map.setDefaultJump(offset);
}

bool VSwitch::isControlType(const VType& type)
{
    static constexpr std::array classIds{byteId, sbyteId, shortId, ushortId, intId, uintId, longId, ulongId, String};
    return std::find(classIds.begin(), classIds.end(), type.classId()) != classIds.end();
}

VSwitch::VSwitch(SourcePosition source, ExpressionPtr control, Expressions sections) : Cloneable(source)
{
    addOperand(std::move(control));
    addOperands(std::move(sections));
    // A break inside a section ends at this switch, where emitSections() patches it, and does not
    // leave the switch.
    exits_.reset(EXIT_BREAK);
}

bool VSwitch::emit(CodeBuilder& code) const
{
    if (!control().generateCode(code))
        return false;
    auto& maps = code.method().switchMaps;
    // The size before the push is the index of the new map. A switch nested in a section adds its
    // own map behind it, and as the maps are held by pointer, the reference passed to
    // emitSections() stays valid when the list grows.
    code.emit(isOverStrings() ? OP_SWITCH_STRING : OP_SWITCH_INTEGRAL, static_cast<u32>(maps.size()));
    if (isOverStrings())
        maps.push_back(std::make_unique<VSwitchMapString>());
    else
        maps.push_back(std::make_unique<VSwitchMapIntegral>());
    return emitSections(*maps.back(), code);
}

bool VSwitch::emitSections(VSwitchMapBase& map, CodeBuilder& code) const
{
    const ExitScope breaks(code, EXIT_BREAK);
    const u32 start = code.size();
    for (const ExpressionPtr& section : operands().subspan(1)) {
        // The offset is taken before the section's code is emitted and counts from just behind the
        // switch instruction: with start at 10, a section at 25 gets 15. No jump is placed between
        // sections, so control runs on into the next one unless a statement leaves.
        if (!addToMap(static_cast<const VCaseBase&>(*section), map, code.size() - start) ||
            !section->generateCode(code))
            return false;
    }
    map.endJump = code.size() - start;
    breaks.patch(code.size());
    return true;
}

bool VSwitch::addToMap(const VCaseBase& section, VSwitchMapBase& map, u32 offset) const
{
    // The casts hold because emit() picked the map's class by the same test.
    if (isOverStrings())
        return section.addToSwitchMapString(static_cast<VSwitchMapString&>(map), offset);
    return section.addToSwitchMapIntegral(static_cast<VSwitchMapIntegral&>(map), offset, control().chosenType());
}

} // namespace velt
