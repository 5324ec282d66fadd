// Literals, casts and operators.
#include "programs/Generator.h"

namespace velt::fuzz {
namespace {

constexpr int deepestExpression = 6;

Expression constant(std::string text, Value value)
{
    return {std::move(text), [value](Frame&) { return value; }};
}

Expression converting(std::string text, const Expression& operand, const Type& from, const Type& to)
{
    return {std::move(text), [=, &from, &to](Frame& frame) { return converted(operand(frame), from, to); }};
}

/// Both operands are always evaluated, the left one first.
template <class Combine>
Expression combining(const Expression& left, const std::string& token, const Expression& right, Combine combine)
{
    return {'(' + left.text + ' ' + token + ' ' + right.text + ')', [=](Frame& frame) {
                const Value first = left(frame);
                return combine(first, right(frame), frame.machine);
            }};
}

} // namespace

Expression Generator::expression(const Type& type)
{
    const Nested nested(scope_);
    if (scope_.depth > deepestExpression || !choices_.oneIn(2))
        return leaf(type);
    switch (choices_.below(10)) {
    case 0:
        return valueOf(place(type));
    case 1:
        return someCall(type);
    case 2: {
        const Expression assigned = assignment(type, false);
        return {'(' + assigned.text + ')', assigned.meaning};
    }
    case 3:
    case 4:
        if (type.isNumber())
            return choices_.oneIn(3) && type.isArithmetic() ? unary(type) : cast(type);
        [[fallthrough]];
    default:
        if (type.kind == Kind::Class)
            return choices_.oneIn(2) ? downcast(type) : newObject(type);
        if (type.kind == Kind::Bool || type.kind == Kind::String)
            return type.kind == Kind::Bool ? condition() : text();
        return type.isArithmetic() ? binary(type) : valueOf(place(type));
    }
}

Expression Generator::fitting(const Type& type)
{
    if (!choices_.oneIn(2))
        return expression(type);
    // A local of a class derived from `String` may be null, which no operation of a string takes.
    const Variable* other = pick(scope_.locals, [&](const Variable& variable) {
        return widensTo(*variable.type, type) || (variable.type->descendsFrom(type) && type.kind != Kind::String);
    });
    if (other && choices_.oneIn(2))
        return converting(other->name, valueOf(local(other->name)), *other->type, type);
    if (type.kind <= Kind::String)
        return type.isInteger() ? smallLiteral(type) : literal(type);
    const std::optional<Expression> created = choices_.oneIn(12) ? std::nullopt : creation(type);
    return created.value_or(constant("null", {}));
}

Expression Generator::leaf(const Type& type)
{
    if (type.isNumber() && choices_.oneIn(4))
        return literal(type);
    if (scope_.self == &type && choices_.oneIn(2))
        return valueOf(local("this"));
    const Variable* variable = choices_.oneIn(5) ? nullptr : someLocal(type);
    return valueOf(variable ? local(variable->name) : staticOf(type));
}

/// It has no type of its own.
Expression Generator::smallLiteral(const Type& type)
{
    const auto value = static_cast<i64>(choices_.number() % 128);
    return constant(std::to_string(value), numberOf(value, type));
}

std::string Generator::someText()
{
    return std::string("abcabcabc").substr(0, choices_.below(10));
}

Expression Generator::literal(const Type& type)
{
    const u64 number = choices_.number();
    const std::string letter(1, static_cast<char>('a' + number % 3));
    switch (type.kind) {
    case Kind::Bool:
        return constant(number % 2 ? "true" : "false", {number % 2});
    case Kind::Char:
        return constant('\'' + letter + '\'', {static_cast<u64>(letter[0])});
    case Kind::String: {
        const std::string text = someText();
        return {'"' + text + '"', [=, &type](Frame& frame) { return frame.machine.make({&type, {}, {}, text}); }};
    }
    case Kind::Floating: {
        const double value = static_cast<double>(number % 100'000) / 8;
        return constant("((" + type.name + ") " + std::to_string(value) + ')', {.real = value});
    }
    default:
        return constant("((" + type.name + ") " + std::to_string(number) + ')',
                        numberOf(static_cast<i64>(number), type));
    }
}

Expression Generator::cast(const Type& type)
{
    if (const Type* array = someType(Kind::Array); array && type.name == "uint" && choices_.oneIn(2)) {
        const Expression measured = expression(*array);
        return {measured.text + ".length",
                [=](Frame& frame) { return Value{objectOf(measured(frame)).elements.size()}; }};
    }
    const Type& from = someType(&Type::isNumber);
    const Expression operand = expression(from);
    return converting("((" + type.name + ") " + operand.text + ')', operand, from, type);
}

Expression Generator::unary(const Type& type)
{
    const bool negates = type.kind == Kind::Floating || (type.kind == Kind::Signed && choices_.oneIn(2));
    const Expression operand = expression(type);
    // Without a cast the operator would be ambiguous on the result of another.
    const std::string typeCast = operand.text.starts_with('(') ? '(' + type.name + ") " : "";
    return {(negates ? "(-" : "(~") + typeCast + operand.text + ')', [=, &type](Frame& frame) {
                return computed(negates ? "*" : "^", operand(frame), numberOf(-1, type), type);
            }};
}

/// One of the two has the type, and the other may be a narrower local, or a literal, which is at least an `int`.
std::pair<Expression, Expression> Generator::operands(const Type& type)
{
    std::pair both{expression(type), type.isInteger() && type.bits >= 32 ? fitting(type) : expression(type)};
    if (choices_.oneIn(4))
        std::swap(both.first, both.second);
    return both;
}

std::string Generator::someOperator(const Type& type)
{
    return type.isInteger() ? choices_.oneOf({"+", "+", "-", "-", "*", "/", "%", "&", "|", "^", "<<", ">>"})
                            : choices_.oneOf({"+", "-", "*", "/"});
}

Expression Generator::binary(const Type& type)
{
    const std::string token = someOperator(type);
    const auto [left, right] = operands(type);
    return combining(left, token, right,
                     [=, &type](Value a, Value b, Machine&) { return computed(token, a, b, type); });
}

Expression Generator::condition()
{
    const Type& boolean = typeNamed("bool");
    if (!choices_.oneIn(3))
        return comparison();
    const Expression left = expression(boolean);
    if (choices_.oneIn(3))
        return {"(!" + left.text + ')', [=](Frame& frame) { return Value{!left(frame).integer}; }};
    const std::string token = choices_.oneOf({"&&", "||"});
    return combining(left, token, expression(boolean), [=](Value a, Value b, Machine&) {
        return Value{token == "&&" ? a.integer & b.integer : a.integer | b.integer};
    });
}

Expression Generator::comparison()
{
    const Type& type = someType();
    const std::string token =
        type.isArithmetic() ? choices_.oneOf({"<", "<=", ">", ">=", "==", "!="}) : choices_.oneOf({"==", "!="});
    if (type.kind <= Kind::Bool) {
        const auto [left, right] = operands(type);
        return combining(left, token, right,
                         [=, &type](Value a, Value b, Machine&) { return Value{compared(token, a, b, type)}; });
    }
    const bool isText = type.kind == Kind::String;
    const Expression left = expression(type);
    return combining(left, token, isText ? literal(type) : constant("null", {}), [=](Value a, Value b, Machine&) {
        return Value{(isText ? a.object->text == b.object->text : !a.object && !a.method) == (token == "==")};
    });
}

Expression Generator::text()
{
    if (choices_.oneIn(3))
        return choices_.oneIn(2) ? newText() : copiedText();
    const Type& string = typeNamed("String");
    const Expression left = expression(string);
    return combining(left, "+", fitting(string), [&string](Value a, Value b, Machine& machine) {
        return machine.make({&string, {}, {}, a.object->text + b.object->text});
    });
}

Expression Generator::newText()
{
    const Type& string = typeNamed("String");
    if (choices_.oneIn(3))
        return {"new String()", [&string](Frame& frame) { return frame.machine.make({&string}); }};
    const Expression from = expression(string);
    return {"new String(" + from.text + ')', [=, &string](Frame& frame) {
                return frame.machine.make({&string, {}, {}, objectOf(from(frame)).text});
            }};
}

/// A literal has no members, so the copy is of a variable. None of type `String` is ever null.
Expression Generator::copiedText()
{
    const Type& string = typeNamed("String");
    const Variable* variable = choices_.oneIn(3) ? nullptr : someLocal(string);
    const Expression original = valueOf(variable ? local(variable->name) : staticOf(string));
    return {"((String) " + original.text + ".copy())",
            [=, this](Frame& frame) { return copied(original(frame), frame.machine); }};
}

} // namespace velt::fuzz
