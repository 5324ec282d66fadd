// Plain and compound assignments. Each kind of target has its own rules for what is constant, and its own messages.

#include "backend/Assignments.h"
#include "backend/Operators.h"
#include "backend/Variables.h"
#include "frontend/syntax/Access.h"
#include "frontend/syntax/Grammar.h"

namespace velt {
namespace {

bool isConst(const VExpression& node)
{
    return node.chosenType().constKind() != VConstKind::None;
}

struct VSyntaxOperatorAssign : VSyntaxExpression {
    /// Prepares the value for one of the types that are not constant, which the target must have.
    ExpressionPtr
    assignTo(ExpressionPtr place,
             std::u16string_view badValue = u"ERROR ENCOUNTERED WHILE CREATING RIGHT OPERAND EXPRESSION") const
    {
        VTypeList types = place->candidateTypes();
        types.removeConst();
        ExpressionPtr node = value->createPrepared(&types);
        return node ? velt::createAssignment(start, std::move(place), std::move(node)) : value->fail(badValue);
    }

    SyntaxPtr target = nullptr;
    SyntaxPtr value = nullptr;
};

struct VSyntaxAssignEntity final : VSyntaxOperatorAssign {
    ExpressionPtr create() const override
    {
        ExpressionPtr place = target->createExpression();
        if (!place)
            return fail(u"UNABLE TO CREATE LEFT OPERAND EXPRESSION FROM SYNTAX");
        if (!place->isVariable())
            return fail(u"UNABLE TO CREATE EXPRESSION FROM SYNTAX");
        return isConst(*place) ? nullptr : assignTo(std::move(place));
    }
};

struct VSyntaxAssignDotAttr final : VSyntaxOperatorAssign {
    ExpressionPtr create() const override
    {
        ExpressionPtr place = target->createExpression();
        if (!place)
            return fail(u"ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION");
        ExpressionPtr node = assignToMember(std::move(place));
        return node ? std::move(node) : fail(u"UNABLE TO CREATE EXPRESSION FROM SYNTAX");
    }

    ExpressionPtr assignToMember(ExpressionPtr place) const
    {
        if (!place->isVariable())
            return nullptr;
        if (dynamic_cast<const VAccessAttr*>(place.get()))
            return isConst(*place) ? nullptr
                                   : assignTo(std::move(place), u"INVALID RIGHT OPERAND EXPRESSION FOR ASSIGNMENT");
        if (!VTypeList(place->candidateTypes()).removeConst())
            return fail(u"LEFT OPERAND HAS NO VALID TYPES TO ASSIGN TO");
        return assignTo(std::move(place));
    }
};

struct VSyntaxAssignArray final : VSyntaxOperatorAssign {
    ExpressionPtr create() const override
    {
        ExpressionPtr place = target->createExpression();
        if (!place)
            return fail(u"UNABLE TO CREATE LEFT OPERAND EXPRESSION FROM SYNTAX");
        if (!VTypeList(place->candidateTypes()).removeConst())
            return fail(u"NO POSSIBLE TYPES FOR LEFT OPERAND EXPRESSION");
        return assignTo(std::move(place));
    }
};

struct VSyntaxAssignSC final : VSyntaxOperatorAssign {
    ExpressionPtr create() const override
    {
        ExpressionPtr place = target->createExpression();
        if (!place)
            return fail(u"ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION");
        ExpressionPtr node = value->createExpression();
        return node ? VAssignSC::create(start, operatorText, std::move(place), std::move(node))
                    : value->fail(u"ERROR ENCOUNTERED WHILE CREATING RIGHT OPERAND EXPRESSION");
    }

    std::u16string_view operatorText;
};

template <class Assignment>
Assignment* makeAssignment(Parser& parser, SyntaxPtr target, SyntaxPtr value)
{
    auto& assignment = parser.make<Assignment>(target->start);
    assignment.target = target;
    assignment.value = value;
    return &assignment;
}

} // namespace

SyntaxPtr VSyntaxAccessEntity::createAssignment(Parser& parser, SyntaxPtr value) const
{
    return makeAssignment<VSyntaxAssignEntity>(parser, this, value);
}

SyntaxPtr VSyntaxOperatorDotMember::createAssignment(Parser& parser, SyntaxPtr value) const
{
    return makeAssignment<VSyntaxAssignDotAttr>(parser, this, value);
}

SyntaxPtr VSyntaxOperatorSubscript::createAssignment(Parser& parser, SyntaxPtr value) const
{
    return makeAssignment<VSyntaxAssignArray>(parser, this, value);
}

SyntaxPtr parseAssignment(Parser& parser, SyntaxPtr target, std::u16string_view operatorText)
{
    if (operatorText == u"=") {
        // Without an l-value this only looks for a fault to report. To read on would be to read `a = 5 = a = 5 ...`
        // twice at each step.
        const SyntaxPtr value = target->isLValue() ? parseExpression(parser) : parseUnary(parser, true);
        return value ? target->createAssignment(parser, value) : nullptr;
    }
    if (!target->isLValue())
        return nullptr;
    const SyntaxPtr value = parseExpression(parser);
    if (!value)
        return parser.fail(u"INVALID EXPRESSION ENCOUNTERED FOR ASSIGNMENT");
    auto* compound = makeAssignment<VSyntaxAssignSC>(parser, target, value);
    compound->operatorText = operatorText;
    return compound;
}

} // namespace velt
