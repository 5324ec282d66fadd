// The places that hold values, and the assignments to them.
#include "programs/Generator.h"

namespace velt::fuzz {

// The name is copied into the meaning, which looks it up anew in whichever frame it is given.
Place Generator::local(const std::string& name)
{
    return {name, [name](Frame& frame) -> Value& { return frame.locals[name]; }};
}

// The text uses `staticName` but the lookup uses `name`. The type is held by reference, so it must
// outlive the place.
Place Generator::staticOf(const Type& type)
{
    return {"Main." + type.staticName, [&type](Frame& frame) -> Value& { return frame.machine.statics[type.name]; }};
}

Expression Generator::valueOf(const Place& place)
{
    return {place.text, place.meaning};
}

// Types are compared by address, so `type` must be the generator's own object and not a copy. The
// result can be null, for which place() falls back on a static.
const Generator::Variable* Generator::someLocal(const Type& type)
{
    return pick(scope_.locals, [&](const Variable& variable) { return variable.type == &type; });
}

/// A null string is a runtime error to most operations, so strings stay out of the elements of arrays, which start as
/// null. The constructors give attributes of type `String` a text.
Place Generator::place(const Type& type)
{
    const Variable* member = pick(attributes_, [&](const Variable& each) { return each.type == &type; });
    const Type* array =
        type.kind == Kind::String ? nullptr : pick(types_, [&](const Type& each) { return each.element == &type; });
    // When both a member and an array fit, an element, an attribute and a plain variable get about
    // a third of the draws each.
    if ((member || array) && !choices_.oneIn(3))
        return array && (!member || choices_.oneIn(2)) ? element(*array) : attribute(*member);
    const Variable* variable = choices_.oneIn(5) ? nullptr : someLocal(type);
    // A counter that was drawn gives way to the static, so no assignment to this place can change
    // a counter.
    return variable && !variable->isCounter ? local(variable->name) : staticOf(type);
}

Place Generator::attribute(const Variable& attribute)
{
    // An attribute of the current object is mostly written by its bare name, though its meaning
    // still goes through `this`. One time in four it takes a receiver like any other attribute.
    const bool isOwn = scope_.self && scope_.self->descendsFrom(*attribute.owner) && !choices_.oneIn(4);
    const Expression holder = isOwn ? valueOf(local("this")) : receiver(*attribute.owner);
    return {(isOwn ? "" : holder.text + '.') + attribute.name, [holder, name = attribute.name](Frame& frame) -> Value& {
                return objectOf(holder(frame)).attributes[name];
            }};
}

Place Generator::element(const Type& array)
{
    const Expression holder = expression(array);
    const Type& indexType = typeNamed(choices_.oneOf({"int", "uint"}));
    const u64 fixed = choices_.below(2);
    // An expression without a meaning stands for the fixed index, 0 or 1.
    const Expression varying = choices_.oneIn(2) ? expression(indexType) : Expression{};
    const std::string indexText = varying.meaning ? varying.text + " % 3" : std::to_string(fixed);
    return {holder.text + '[' + indexText + ']', [=, &indexType](Frame& frame) -> Value& {
                const Value reference = holder(frame);
                // The array is evaluated before the index, so side effects in the two happen in
                // that order.
                const u64 index = varying.meaning ? computed("%", varying(frame), {3}, indexType).integer : fixed;
                // The remainder of an `int` can be negative, hence the signed test. A fixed index
                // 1 into an array of one element throws here too.
                if (static_cast<i64>(index) < 0 || index >= objectOf(reference).elements.size())
                    throw Thrown{&indexOutOfRange};
                return reference.object->elements[index];
            }};
}

/// The value is evaluated before the target.
Expression Generator::assignment(const Place& target, const Expression& value)
{
    return {target.text + " = " + value.text, [=](Frame& frame) {
                // Taking the target's reference last means that nothing the value does can leave
                // it stale.
                const Value assigned = value(frame);
                return target(frame) = assigned;
            }};
}

Expression Generator::assignment(const Type& type, bool isStatement)
{
    // Arithmetic types get a plain assignment half of the time, and an increment or a compound one
    // a quarter each.
    if (type.isArithmetic() && choices_.oneIn(2))
        return choices_.oneIn(2) ? increment(type) : compoundAssignment(type);
    // An assignment has the type of its value, which matters when it is part of an expression.
    const Place target = place(type);
    return assignment(target, isStatement ? fitting(type) : expression(type));
}

Expression Generator::compoundAssignment(const Type& type)
{
    const Place target = place(type);
    const std::string token = someOperator(type);
    const Expression right = fitting(type);
    return {target.text + ' ' + token + "= " + right.text, [=, &type](Frame& frame) {
                // The left value is copied before the right side runs: with x at 1, `x += (x = 5)`
                // computes 1 + 5 and stores 6. The target is then evaluated a second time for the
                // store, so side effects in its index happen twice.
                const Value left = target(frame);
                const Value result = computed(token, left, right(frame), type);
                return target(frame) = result;
            }};
}

Expression Generator::increment(const Type& type)
{
    const Place target = place(type);
    const std::string token = choices_.oneOf({"++", "--"});
    const bool isPrefix = choices_.oneIn(2);
    // With x at 4, `x++` gives 4 and `++x` gives 5, and both leave 5 in x.
    return {isPrefix ? token + target.text : target.text + token, [=, &type](Frame& frame) {
                const Value before = target(frame);
                const Value after = computed(token, before, numberOf(1, type), type);
                target(frame) = after;
                return isPrefix ? after : before;
            }};
}

} // namespace velt::fuzz
