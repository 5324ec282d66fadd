// Statements, and the ways in which they can be left.
#include "programs/Generator.h"

namespace velt::fuzz {
namespace {

// From this depth on, `statement` picks among its first nine cases only, none of which makes a
// block, so the nesting ends.
constexpr int deepestStatement = 4;

Statement leaving(std::string text, Flow flow)
{
    return {std::move(text), [flow](Frame&) { return flow; }};
}

// Runs statements in order until one does not end with `Next`, and hands that flow to the caller.
// A switch starts at a later one through `first`; if that equals the size, nothing runs.
Flow runAll(const std::vector<Statement>& statements, std::size_t first, Frame& frame)
{
    Flow flow = Flow::Next;
    for (std::size_t i = first; i < statements.size() && flow == Flow::Next; ++i) {
        // Each statement costs at least 1 of the machine's 20,000, so nested loops and calls that
        // multiply end with `TooLong`.
        frame.machine.charge(1);
        flow = statements[i](frame);
    }
    return flow;
}

// An `otherwise` without a meaning stands for no `else`. As an `else` belongs to the nearest `if`,
// `then` must not be a bare `if` when there is one; the callers that give one pass blocks or
// single prints.
Statement branching(const Expression& condition, const Statement& then, const Statement& otherwise)
{
    return {"if (" + condition.text + ") " + then.text + (otherwise.meaning ? "else " + otherwise.text : ""),
            [=](Frame& frame) {
                return condition(frame).integer ? then(frame) : otherwise.meaning ? otherwise(frame) : Flow::Next;
            }};
}

/// An exception that leaves the finally block takes the place of what was under way, and so does a jump, except for an
/// exception for which the block runs: that goes on as it would from the end of the block.
Statement withFinally(const Statement& body, const Statement& cleanUp)
{
    return {body.text + "finally " + cleanUp.text, [=](Frame& frame) {
                Flow flow = Flow::Next;
                std::optional<Thrown> pending;
                // Only an exception of the program is held back here. `TooLong` passes through
                // without running the block, as the whole run is given up.
                try {
                    flow = body(frame);
                } catch (const Thrown& thrown) {
                    pending = thrown;
                }
                // The finally block can change the result and still end normally: a `return 2`
                // within its own inner `try` stores 2 before that one's `finally` breaks out of a
                // loop. A `return 1` under way must still give 1, so the result is put back below.
                const Value result = frame.result;
                const Flow overriding = cleanUp(frame);
                if (pending)
                    throw *pending;
                // A `return` in the finally block has already stored its own result, which must
                // stand, so this comes before the old one is put back.
                if (overriding != Flow::Next)
                    return overriding;
                frame.result = result;
                return flow;
            }};
}

} // namespace

Statement Generator::sequence(const std::vector<Statement>& statements)
{
    std::string text = "{\n";
    for (const Statement& each : statements)
        text += each.text;
    return {text + "}\n", [=](Frame& frame) { return runAll(statements, 0, frame); }};
}

/// A `++` at the start of a statement would be read as belonging to a block before it.
Statement Generator::evaluating(const Expression& expression)
{
    // Text that starts with a letter stays without braces. `declaration` depends on this, since it
    // puts a type's name right before the text.
    const bool isAmbiguous = !std::isalpha(expression.text.front());
    return {isAmbiguous ? "{ " + expression.text + "; }\n" : expression.text + ";\n", [=](Frame& frame) {
                expression(frame);
                return Flow::Next;
            }};
}

Statement Generator::printing(const std::string& line)
{
    // The line is put between the quotes as it is, so it must not hold anything that would need an
    // escape.
    return {"Stream.writeLine(\"" + line + "\");\n", [=](Frame& frame) {
                frame.machine.output += line + '\n';
                return Flow::Next;
            }};
}

/// A floating number shows as a whole number of 4096ths, and a reference only shows whether it is null.
Statement Generator::printing(const Expression& value, const Type& type)
{
    if (type.kind == Kind::Bool)
        return branching(value, printing("true"), printing("false"));
    // This relies on the order of `Kind`: whatever comes after `String` is shown only as null or
    // not null.
    if (type.kind > Kind::String) {
        const Expression isNull{value.text + " == null", [=](Frame& frame) {
                                    const Value reference = value(frame);
                                    // Only one of the two members can be set, since a reference is
                                    // either to an object or to a method. True becomes the integer
                                    // 1, which `branching` tests.
                                    return Value{!reference.object && !reference.method};
                                }};
        return branching(isNull, printing("null"), printing("not null"));
    }
    // 4096 is a power of two, so scaling a float in a double loses no digits, and the cast then
    // cuts the rest: 0.5 shows as 2048 and a third as 1365.
    const bool isReal = type.kind == Kind::Floating;
    const std::string scaled = isReal ? "((double) " + value.text + " * 4096.0)" : value.text;
    const std::string shown = type.isNumber() ? "Long.toString((long) " + scaled + ')' : value.text;
    return {"Stream.writeLine(" + shown + ");\n", [=, &type, &whole = typeNamed("long")](Frame& frame) {
                Value result = value(frame);
                result.real *= 4096;
                // The cast to `long` keeps the 64 bits, so the greatest unsigned 64-bit value
                // shows as -1 in the program and here alike.
                const auto number = static_cast<i64>(converted(result, type, whole).integer);
                // A `String` must have an object at this point, because its text is read directly.
                frame.machine.output += (type.isNumber() ? std::to_string(number) : result.object->text) + '\n';
                return Flow::Next;
            }};
}

Statement Generator::statement()
{
    // Two times in three the type is that of a local, which makes it likelier that the statement
    // works with a variable the program already has.
    const Type& type = scope_.locals.empty() || choices_.oneIn(3) ? someType() : *choices_.among(scope_.locals).type;
    // clang-format off
    switch (choices_.below(scope_.depth < deepestStatement ? 14 : 9)) {
    case 0: case 1: case 2: return printing(expression(type), type);
    case 3: case 4: case 5: return evaluating(assignment(type, true));
    case 6:                 return declaration(someType());
    case 7:                 return jump();
    // The type comes from one of the methods, so that there is something to call; a random type
    // often has no method that returns it.
    case 8: {
        const Type& result = methods_.empty() ? type : *choices_.among(methods_).result;
        return result.kind == Kind::Void ? callOfVoidMethod(type) : printing(someCall(result), result);
    }
    case 9:                 return ifStatement();
    case 10:                return loop();
    case 11:                return switchStatement();
    default:                return tryStatement();
    }
    // clang-format on
}

Statement Generator::block(std::size_t mostStatements)
{
    const Nested nested(scope_);
    std::vector<Statement> statements;
    // The statements are made in the order in which they will run, so each can use the locals that
    // those before it declared.
    for (std::size_t count = choices_.below(mostStatements + 1); count > 0; --count)
        statements.push_back(statement());
    return sequence(statements);
}

Statement Generator::declaration(const Type& type)
{
    const std::string name = newName("v");
    const Statement initialization = evaluating(assignment(local(name), fitting(type)));
    // The variable enters the scope only after its first value is made, so that value cannot refer
    // to it.
    scope_.locals.push_back({name, &type});
    return {type.name + ' ' + initialization.text, initialization.meaning};
}

Statement Generator::ifStatement()
{
    // The condition and the block are made one after the other because both draw from the choices.
    // As arguments of one call their order would be up to the C++ compiler, and the same bytes
    // could give different programs.
    const Expression test = condition();
    const Statement then = block();
    return branching(test, then, choices_.oneIn(2) ? block() : Statement{});
}

Statement Generator::loop()
{
    enum class Form { For, While, Do };
    const Form form = choices_.oneOf({Form::For, Form::While, Form::Do});
    const Type& type = someType(&Type::isInteger);
    const std::string counter = newName("n");
    // From 0 to 4, so the loop's own count stays small whatever its body does with its flow.
    const u64 limit = choices_.below(5);

    // Putting the whole scope back afterwards removes the counter and the permission to break and
    // continue, which hold only inside the loop.
    const Scope outer = scope_;
    scope_.locals.push_back({counter, &type, nullptr, true});
    const Expression goesOn = choices_.oneIn(3) ? condition() : Expression{};
    scope_.mayBreak = scope_.mayContinue = true;
    const Statement body = block();
    scope_ = outer;

    const std::string start = type.name + ' ' + counter + " = 0; ";
    // A `for` loop counts in its step and the other two count in their test. With a limit of 2,
    // the body of `for` sees 0 and 1, that of `while` sees 1 and 2, and that of `do` runs three
    // times and sees 0, 1 and 2.
    const std::string test = counter + (form == Form::For ? "" : "++") + " < " + std::to_string(limit) +
                             (goesOn.meaning ? " && " + goesOn.text : "");
    const std::string text = form == Form::For     ? "for (" + start + test + "; " + counter + "++) " + body.text
                             : form == Form::While ? start + "while (" + test + ") " + body.text
                                                   : start + "do " + body.text + "while (" + test + ");\n";
    return {text, [=](Frame& frame) {
                // The counter starts again at 0 each time the loop is reached. The reference stays
                // valid while the body adds locals, because a map does not move its entries.
                u64& count = frame.locals[counter].integer = 0;
                const auto passesTest = [&] {
                    const bool isBelow = (form == Form::For ? count : count++) < limit;
                    return (!goesOn.meaning || goesOn(frame).integer) && isBelow;
                };
                for (bool runs = form == Form::Do || passesTest(); runs; runs = passesTest()) {
                    // A `break` ends here and becomes `Next`, while a `return` goes on to the
                    // callers. `Continue` is treated like `Next`, so the step of a `for` loop
                    // still follows it.
                    if (const Flow flow = body(frame); flow == Flow::Break || flow == Flow::Return)
                        return flow == Flow::Break ? Flow::Next : flow;
                    count += form == Form::For;
                }
                return Flow::Next;
            }};
}

Statement Generator::switchStatement()
{
    const Type& type = choices_.oneIn(4) ? typeNamed("String") : someType(&Type::isInteger);
    const Expression key = expression(type);
    // Spreads the labels out to 0, 1000, 2000 and 3000. Types below 32 bits keep 1, as the
    // narrowest could not hold such labels.
    const u64 stride = type.bits >= 32 && choices_.oneIn(3) ? 1000 : 1;

    const Nested nested(scope_);
    scope_.mayBreak = true;
    std::vector<std::string> labels;
    std::vector<Statement> sections;
    std::string text = "switch (" + key.text + (type.isInteger() ? " % 4 * " + std::to_string(stride) : "") + ") {\n";
    for (std::size_t count = 1 + choices_.below(4); count > 0; --count) {
        const std::string value = type.isInteger() ? std::to_string(choices_.below(4) * stride) : literal(type).text;
        const std::string label = choices_.oneIn(4) ? "default" : "case " + value;
        // A label may occur once in a switch, so a repeated one is dropped together with its
        // section. The first is always new, which leaves at least one section.
        if (std::ranges::count(labels, label) != 0)
            continue;
        labels.push_back(label);
        const Statement body = block(2);
        // One section in three has no `break` added and can run on into the next, which `runAll`
        // does by going through the sections in order.
        sections.push_back(choices_.oneIn(3) ? body : sequence({body, leaving("break;\n", Flow::Break)}));
        text += label + ": " + sections.back().text;
    }
    return {text + "}\n", [=, &type](Frame& frame) {
                const Value value = key(frame);
                // Spelled just as the labels are, so that the texts can be compared. A key of 6
                // with a stride of 1000 gives 6 % 4 * 1000 and matches `case 2000`. A negative
                // remainder matches no case and goes to `default`, if there is one.
                const std::string wanted = type.isInteger()
                                               ? std::to_string(computed("%", value, {4}, type).integer * stride)
                                               : '"' + value.object->text + '"';
                auto found = std::ranges::find(labels, "case " + wanted);
                if (found == labels.end())
                    found = std::ranges::find(labels, "default");
                // Labels and sections have the same positions, so the label's index is where to
                // start. Without a match or a `default` it is the size, and nothing runs.
                const Flow flow = runAll(sections, static_cast<std::size_t>(found - labels.begin()), frame);
                // A switch takes in only `break`; a `continue` belongs to the loop around it.
                return flow == Flow::Break ? Flow::Next : flow;
            }};
}

/// Only setters have no result. One that no class overrides calls nothing, so any method may call it.
Statement Generator::callOfVoidMethod(const Type& otherwise)
{
    for (std::size_t i = 0; i < methods_.size(); ++i) {
        const bool isCallable = i < scope_.callableMethods || !methods_[i].isVirtual;
        if (methods_[i].result == &voidType && isCallable && choices_.oneIn(2))
            return evaluating(call(methods_[i]));
    }
    return printing(expression(otherwise), otherwise);
}

Statement Generator::returnStatement()
{
    // Needs a method in the scope, which `jump` makes sure of. The type is that of the bodies,
    // which may be narrower than the declared result.
    if (scope_.method->bodyResult == &voidType)
        return leaving("return;\n", Flow::Return);
    const Expression value = fitting(*scope_.method->bodyResult);
    return {"return " + value.text + ";\n", [=](Frame& frame) {
                frame.result = value(frame);
                return Flow::Return;
            }};
}

Statement Generator::jump()
{
    const Type* thrown = choices_.oneOf({&fault, &graveFault});
    // The throw is what remains when no other jump is allowed or chosen, as it is valid anywhere.
    // The lambda names its result type because it has no `return` from which C++ could tell it.
    Statement taken{"throw new " + thrown->name + "();\n", [thrown](Frame&) -> Flow { throw Thrown{thrown}; }};
    if (scope_.mayContinue && choices_.oneIn(3))
        taken = leaving("continue;\n", Flow::Continue);
    else if (scope_.mayBreak && choices_.oneIn(2))
        taken = leaving("break;\n", Flow::Break);
    else if (scope_.method && !choices_.oneIn(3))
        taken = returnStatement();
    // Three jumps in four depend on a condition, so the statements after them can still be
    // reached.
    return choices_.oneIn(4) ? taken : branching(condition(), taken, {});
}

Statement Generator::catching(const Statement& body, const std::vector<const Type*>& classes, bool hasOwnHandlers)
{
    std::string text = "try " + body.text;
    std::vector<Statement> handlers;
    for (const Type* cls : classes) {
        // The handler first prints the name of its class, so the output tells which one caught the
        // exception. Without handlers of its own, the block after that is empty.
        handlers.push_back(sequence({printing(cls->name), block(hasOwnHandlers ? 2 : 0)}));
        text += "catch (" + cls->name + ' ' + newName("e") + ") " + handlers.back().text;
    }
    return {text, [=](Frame& frame) {
                try {
                    return body(frame);
                } catch (const Thrown& thrown) {
                    // The first class that fits handles the exception, even if a later one fits
                    // more closely. What a handler throws leaves the whole statement and is not
                    // offered to the other handlers.
                    for (std::size_t i = 0; i < classes.size(); ++i) {
                        if (thrown.type->descendsFrom(*classes[i]))
                            return handlers[i](frame);
                    }
                    throw;
                }
            }};
}

Statement Generator::tryStatement()
{
    std::vector<const Type*> classes;
    // A class stands before those it descends from. If `fault` came before `graveFault`, the
    // handler for the latter could not be reached.
    for (const Type* cls : {&graveFault, &fault, &nullReference, &indexOutOfRange, &divideByZero, &exceptionClass}) {
        if (choices_.oneIn(4))
            classes.push_back(cls);
    }
    const Statement guarded = catching(block(), classes, true);
    // A `try` needs at least one `catch` or a `finally`, so without classes the `finally` is
    // certain. It encloses the handlers too and runs after any of them.
    return classes.empty() || choices_.oneIn(2) ? withFinally(guarded, block(2)) : guarded;
}

} // namespace velt::fuzz
