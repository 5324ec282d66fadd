// Making objects and arrays, and calling methods.
#include "programs/Generator.h"

namespace velt::fuzz {
namespace {

// The outermost frame has depth 0, so a call from the twentieth nested one ends the run with
// `TooLong`.
constexpr std::size_t deepestCall = 20;

std::string listOf(const std::vector<Expression>& expressions)
{
    std::vector<std::string> texts(expressions.size());
    std::ranges::transform(expressions, texts.begin(), &Expression::text);
    return joinedByCommas(texts);
}

/// The first locals of a callee. `self` is absent for a static one.
Variables passed(const Expression& self, const std::vector<Expression>& arguments, Frame& caller)
{
    Variables locals;
    if (self.meaning)
        locals["this"] = self(caller);
    // The arguments are evaluated after `self` and before anyone checks it for null. What they
    // print or assign thus happens even if the call then throws.
    for (std::size_t i = 0; i < arguments.size(); ++i)
        locals[parameterName(i)] = arguments[i](caller);
    return locals;
}

// Runs a body in a frame of its own and returns what it left in `result`, which is all zeros if it
// returned nothing. A dispatched call looks for the body from the object's class upwards; any
// other takes that of the method's owner. `bodies.at` needs the class found to have one.
Value invoke(const Method& method, bool isDispatched, Variables locals, Frame& caller)
{
    const Type* cls = method.isStatic ? nullptr : objectOf(locals["this"]).type;
    if (caller.depth == deepestCall)
        throw TooLong{};
    Frame callee{caller.machine, caller.depth + 1, std::move(locals)};
    method.bodies.at(isDispatched ? method.implementer(cls) : method.owner)(callee);
    return callee.result;
}

// Records the order in which constructors run, parents first, in the number `marks`. With `marks`
// at 0 and a mark of 5, a class with one parent gives 0 * 3 + 6 = 6 and then 6 * 3 + 5 = 23. The
// opposite order would give 21.
void construct(const Type& cls, Value mark, const Type& markType, Value& marks)
{
    if (cls.parentClass())
        construct(*cls.parentClass(), computed("+", mark, {1}, markType), markType, marks);
    marks = computed("+", computed("*", marks, {3}, markType), mark, markType);
}

} // namespace

std::optional<Expression> Generator::creation(const Type& type)
{
    if (type.kind == Kind::Array)
        return newArray(type);
    // A value of a method reference type is a method's name, so it needs no object and nothing on
    // the heap.
    if (const Method* named = pick(methods_, [&](const Method& each) { return each.referenceType == &type; }))
        return Expression{named->owner->name + '.' + named->name, [named](Frame&) { return Value{.method = named}; }};
    const Type* cls =
        pick(types_, [&](const Type& each) { return each.kind == Kind::Class && each.descendsFrom(type); });
    // Nothing comes back if no class descends from the type, so a caller must have another way to
    // get a value.
    return cls ? std::optional(newObject(*cls)) : std::nullopt;
}

Expression Generator::newObject(const Type& cls)
{
    const Type& markType = typeNamed("int");
    const Expression mark = fitting(markType);
    return {"new " + cls.name + '(' + mark.text + ')', [=, this, &cls, &markType](Frame& frame) {
                // `construct` gets the static by reference and reads it only once it runs. An
                // assignment to it within `mark` is therefore counted, whichever argument C++
                // evaluates first.
                construct(cls, mark(frame), markType, staticOf(markType)(frame));
                return made(cls, frame.machine);
            }};
}

Value Generator::made(const Type& cls, Machine& machine) const
{
    Object object{&cls, {}, {}, cls.givenText()};
    // Each object gets a fresh string for each of its `String` attributes, inherited ones
    // included. The others are not entered here and start as zeros when `operator[]` first asks
    // for them.
    for (const Variable& attribute : attributes_) {
        if (attribute.type->kind == Kind::String && cls.descendsFrom(*attribute.owner))
            object.attributes[attribute.name] = machine.make({attribute.type, {}, {}, attribute.text});
    }
    return machine.make(std::move(object));
}

/// The elements of an array that is copied are copied too, as the objects of child attributes are.
Value Generator::copied(Value original, Machine& machine) const
{
    // Maps each original to its copy, so an object that is reached twice is copied once and a
    // cycle comes to an end. An array that holds one object twice gets one copy twice.
    std::map<const Object*, Object*> copies;
    // Slots within the copies that still point to originals. The pointers stay valid while more
    // copies are made, because neither a deque that grows at its end nor a map moves its entries,
    // and no `elements` is resized.
    std::vector<Value*> pending;
    const auto copyOf = [&](Object& object) {
        if (const auto known = copies.find(&object); known != copies.end())
            return known->second;
        // The copy is entered before its slots are followed, so an object that refers to itself
        // finds its own copy.
        Object* copy = copies[&object] = machine.make(Object(object)).object;
        // An attribute that is not a child keeps pointing to the original's object, which both
        // then share.
        for (const Variable& attribute : attributes_) {
            if (attribute.isChild && copy->type->descendsFrom(*attribute.owner))
                pending.push_back(&copy->attributes[attribute.name]);
        }
        for (Value& element : copy->elements)
            pending.push_back(&element);
        return copy;
    };
    Object* root = copyOf(objectOf(original));
    while (!pending.empty()) {
        Value* slot = pending.back();
        pending.pop_back();
        // Numbers and null references have no object and stay as they were copied.
        if (slot->object)
            slot->object = copyOf(*slot->object);
    }
    return {.object = root};
}

Expression Generator::newArray(const Type& array)
{
    // The long ones don't fit into the array's own cell.
    const std::size_t length = choices_.oneOf({3u, 3u, 3u, 2u, 0u, 100u});
    Expressions elements;
    // Half of the arrays of length 3 are written as a list of their elements. The rest keep
    // `elements` empty and start with zeros.
    if (length == 3 && choices_.oneIn(2)) {
        while (elements.size() < length)
            elements.push_back(expression(*array.element));
    }
    std::string text = "new " + array.name;
    // The length goes into the first pair of brackets, so an element type that is itself an array
    // keeps its empty ones: `int[][]` becomes `new int[3][]`.
    text.insert(text.find('[') + 1, std::to_string(length));
    return {elements.empty() ? text : '{' + listOf(elements) + '}', [=, &array](Frame& frame) {
                std::vector<Value> values(length);
                for (std::size_t i = 0; i < elements.size(); ++i)
                    values[i] = elements[i](frame);
                return frame.machine.make({&array, {}, std::move(values)});
            }};
}

/// Copying `null` would be a runtime error, so only `this` is copied.
Expression Generator::downcast(const Type& cls)
{
    if (scope_.self == &cls && choices_.oneIn(2))
        return {"((" + cls.name + ") this.copy())",
                [this](Frame& frame) { return copied(frame.locals["this"], frame.machine); }};
    if (!cls.parentClass())
        return leaf(cls);
    const Expression operand = expression(*cls.parentClass());
    return {"((" + cls.name + ") " + operand.text + ')', [=, &cls](Frame& frame) {
                const Value value = operand(frame);
                // A cast that fails gives null and throws nothing. The operand is evaluated once,
                // as its text stands once in the program.
                return value.object && value.object->type->descendsFrom(cls) ? value : Value{};
            }};
}

/// Only a local is sure to offer the members that its type inherits.
Expression Generator::receiver(const Type& owner)
{
    const Variable* variable =
        pick(scope_.locals, [&](const Variable& each) { return each.type->descendsFrom(owner); });
    return variable && choices_.oneIn(2) ? valueOf(local(variable->name)) : expression(owner);
}

Expression Generator::call(const Method& method)
{
    // Called through a class, such a method would not have the type that was asked for.
    const bool isNarrowed = method.bodyResult != method.result;
    const bool isOwn = !isNarrowed && scope_.self && scope_.self->descendsFrom(*method.owner) && choices_.oneIn(2);
    // A static method has the text `Main` but no meaning, which tells `passed` to leave out
    // `this`. For an own call only the text drops the receiver; its meaning still hands `this` on.
    const Expression self = method.isStatic ? Expression{"Main", {}}
                            : isOwn         ? valueOf(local("this"))
                            : isNarrowed    ? expression(*method.owner)
                                            : receiver(*method.owner);
    Expressions arguments;
    for (const Type* type : method.parameters)
        arguments.push_back(fitting(*type));
    return {(isOwn ? "" : self.text + '.') + method.name + '(' + listOf(arguments) + ')', [=, &method](Frame& frame) {
                return invoke(method, method.isVirtual, passed(self, arguments, frame), frame);
            }};
}

Expression Generator::callThrough(const Variable& reference)
{
    // Any method of this reference type will do here, since it only supplies the parameters and
    // whether there is a receiver. At least one must exist. Which method runs depends on what the
    // variable holds at that moment.
    const Method& alike = *std::ranges::find(methods_, reference.type, &Method::referenceType);
    const Expression self = alike.isStatic ? Expression{} : expression(*alike.owner);
    Expressions arguments;
    for (const Type* type : alike.parameters)
        arguments.push_back(expression(*type));
    const std::string callee = alike.isStatic ? reference.name : self.text + ".(" + reference.name + ')';
    return {callee + '(' + listOf(arguments) + ')', [=, name = reference.name](Frame& frame) {
                Variables locals = passed(self, arguments, frame);
                // The variable is read after the arguments, so an argument that assigns to it
                // changes which method is called, and a null reference throws only after their
                // effects.
                const Method* method = frame.locals[name].method;
                return method ? invoke(*method, false, std::move(locals), frame) : throw Thrown{&nullReference};
            }};
}

Expression Generator::someCall(const Type& result)
{
    // An accessor that no class overrides calls nothing, and any method may call it.
    const std::vector callable = [&] {
        std::vector<const Method*> methods;
        for (std::size_t i = 0; i < methods_.size(); ++i) {
            if (i < scope_.callableMethods || (methods_[i].isAccessor && !methods_[i].isVirtual))
                methods.push_back(&methods_[i]);
        }
        return methods;
    }();
    // The result type must be exactly the one asked for, and a method whose result is a subtype
    // does not count.
    const auto* method = pick(callable, [&](const Method* each) { return each->result == &result; });
    if (!method)
        return leaf(result);
    // If a local can hold a reference to such a method, two calls in three go through it. What it
    // holds may be another method of the same type.
    const Variable* reference = (*method)->referenceType ? someLocal(*(*method)->referenceType) : nullptr;
    return reference && !choices_.oneIn(3) ? callThrough(*reference) : call(**method);
}

} // namespace velt::fuzz
