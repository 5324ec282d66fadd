// A native library that does to the runtime what real ones do: it calls back, makes objects and holds on to them.
#include "velt/Native.h"

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace velt {
namespace {

// Offers programs the namespace `Library.Tests`, whose natives call back into the runtime through
// `libManager`. Work passes through the exports in stages: `loadNames` makes the types,
// `loadImplementation` gives them members, and `initStaticAttributes` fills the static values. The
// handles that one stage stores in the globals below are what the next stage uses, so the order
// can't change. The lambdas that are registered as natives are thin and mostly forward to the
// helper functions. Those that call program code allocate a frame, write the arguments at fixed
// byte offsets and invoke the method; a failed status becomes a thrown `NativeFailure`.
constexpr VAccess everyone = VAccess::Public;

/// Holds an object in a field of its own, and another in the attribute `label`.
class VBox : public VObject {
public:
    explicit VBox(VClass* cls) : VObject(cls) {}

    // The runtime knows the attribute `label` but not the C++ field `content`, so the field has to
    // be traced by hand. Without that, a text held only by a box could be collected while the box
    // still points to it.
    void gcTraverse() override
    {
        if (markAndTraceAttributes())
            trace(content);
    }

    // Atomic because the collector may read it while a constructor stores to it. It stays null in
    // a box made by the constructor that takes a function.
    std::atomic<VObject*> content = nullptr;
};

// These handles are set in `loadNames` and stay null until then.
VClass* probeClass = nullptr;
VClass* boxClass = nullptr;
VClass* tagClass = nullptr;
VClass* forgeryClass = nullptr;
VInterface* sourceInterface = nullptr;
// The attribute handles are set only in `loadImplementation`, by `declareBox` and `declareProbe`.
VAttribute* labelAttribute = nullptr;
VAttribute* answerAttribute = nullptr;
VAttribute* greetingAttribute = nullptr;

// As velt/Native.h shows it.
std::u16string_view textOf(VObject& string)
{
    // The view owns no characters, so the string has to stay alive for as long as the view is
    // used.
    return libManager->stringChars(reinterpret_cast<VString*>(&string));
}

VObject* newString(const char16_t* text)
{
    return reinterpret_cast<VObject*>(libManager->newString(text));
}

// Gives a reference in the raw 64-bit form in which the attribute setters take it. It goes through
// `Reference`, since a plain pointer carries no interface offset.
u64 bitsOf(VObject* object)
{
    const Reference reference(object);
    return load<u64>(&reference);
}

/// Calls a `String (static)(int, String, long)`, whose reference lies between two values.
VObject* callBack(u32 methodValue, VObject* text)
{
    VMethodAbstract* method = methodOfValue(methodValue);
    u8* block = libManager->allocateFrame(method);
    // The arguments are packed without padding: the `int` takes bytes 0 to 3, the reference 4 to
    // 11 and the `long` 12 to 19. The 5,000,000,000 doesn't fit in 32 bits, so a `long` cut in
    // half would arrive as another number.
    store<i32>(block, 7);
    store(block + 4, Reference(text));
    store<i64>(block + 12, 5'000'000'000);
    Reference result;
    // The result is read only after a good status. The exception leaves the native at once, so
    // that no further runtime call follows the failed one.
    if (libManager->invokeStaticMethod(method, block, &result) != NATIVE_OK)
        throw NativeFailure{};
    return result.object();
}

/// Calls an `int (static)(int)` as docs/embedding.md says: one `int` in, and 4 bytes for the result.
i32 callIntFunction(u32 methodValue, i32 argument)
{
    VMethodAbstract* method = methodOfValue(methodValue);
    u8* block = libManager->allocateFrame(method);
    store<i32>(block, argument);
    // Exactly as wide as the `int` that the method returns, since the runtime writes the result
    // through this address.
    i32 result = 0;
    if (libManager->invokeStaticMethod(method, block, &result) != NATIVE_OK)
        throw NativeFailure{};
    return result;
}

/// A careless library goes on after a failed call, as if it had not looked at the status.
void callBackFromOwnThread(u32 methodValue, bool isStatusHeeded)
{
    VMethodAbstract* method = methodOfValue(methodValue);
    u32 status = NATIVE_OK;
    // The frame is allocated inside the new thread, the same one that invokes the method. The
    // result pointer is null because `callbackType` isn't involved in the answer: nothing is read
    // back here but the status.
    std::thread([&] {
        status = libManager->invokeStaticMethod(method, libManager->allocateFrame(method), nullptr);
    }).join();
    // Looked at only after the join, so the two threads never touch `status` at once. The
    // exception has to be thrown here too, since one that escaped the thread's own function would
    // end the process.
    if (status != NATIVE_OK && isStatusHeeded)
        throw NativeFailure{};
}

/// Calls the one method of an `ISource`.
VObject* draw(Reference source)
{
    // The reference arrives whole, not as a bare object pointer, because its interface offset says
    // where the methods of `ISource` begin in the table of the object's class. The interface has a
    // single method, so the offset itself is the index of `give`.
    VMethodAbstract* method = libManager->methodTableOf(source.object()->getClass())->at(source.interfaceOffset());
    u8* block = libManager->allocateFrame(method);
    // Stored as 16 bits to match the `short` parameter that `declareSource` gives to `give`.
    store<i16>(block, -3);
    Reference result;
    if (libManager->invokeMethod(method, source.object(), block, &result) != NATIVE_OK)
        throw NativeFailure{};
    return result.object();
}

/// How many windows the runtime would let the program open at once.
i32 windowsAllowed()
{
    i32 count = 0;
    // Takes windows until the runtime refuses one more. With room for three, the loop acquires at
    // counts 0, 1 and 2 and stops at 3.
    for (; libManager->canOpenWindow(); ++count)
        libManager->acquireWindow();
    // Gives back exactly as many as were taken, so that asking leaves the program's allowance as
    // it was.
    for (i32 i = 0; i < count; ++i)
        libManager->releaseWindow();
    return count;
}

VObject* newWords()
{
    // Raw memory for two references, whose address goes to `newArray` together with the length. It
    // isn't freed here.
    auto* words = static_cast<Reference*>(std::malloc(2 * sizeof(Reference)));
    words[0] = Reference(newString(u"made "));
    words[1] = Reference(newString(u"natively"));
    return reinterpret_cast<VObject*>(libManager->newArray(words, 2, libManager->classId_String()));
}

void relabel(VBox& box, VObject* label)
{
    // The label lives in an attribute of the runtime, not in a C++ field, so it is written through
    // its handle. This setter takes the address of the bits, where `setStaticUInt64` takes the
    // value.
    const u64 bits = bitsOf(label);
    libManager->setInstanceValue64(labelAttribute, &box, &bits);
}

VType* stringType()
{
    return libManager->newType(libManager->classId_String());
}

VType* callbackType()
{
    // The count 3 has to agree with the types after it, and their order with the offsets that
    // `callBack` writes.
    return reinterpret_cast<VType*>(
        libManager->newMethodRefType(stringType(), 3, libManager->newType(libManager->classId_int()), stringType(),
                                     libManager->newType(libManager->classId_long())));
}

VType* intType()
{
    return libManager->newType(libManager->classId_int());
}

VType* intFunctionType()
{
    return reinterpret_cast<VType*>(libManager->newMethodRefType(intType(), 1, intType()));
}

// A number in these calls says how many pairs of name and type follow it. A parameter of a method
// type reaches its native as a `u32`, which `methodOfValue` turns back into a method.
void declareProbe()
{
    libManager->addStaticMethod(probeClass, everyone, intType(), u"callInt",
                                nativeStaticMethod([](u32 method, i32 x) { return callIntFunction(method, x); }), 2,
                                u"f", intFunctionType(), u"x", intType());
    answerAttribute = libManager->addStaticConstant(probeClass, everyone, libManager->classId_int(), u"ANSWER");
    greetingAttribute = libManager->addStaticAttribute(probeClass, everyone, libManager->classId_String(), u"greeting");
    libManager->addStaticMethod(probeClass, everyone, stringType(), u"call",
                                nativeStaticMethod([](u32 method, VObject* text) { return callBack(method, text); }), 2,
                                u"target", callbackType(), u"text", stringType());
    libManager->addStaticVoidMethod(probeClass, everyone, u"callFromOwnThread",
                                    nativeStaticMethod([](u32 method) { callBackFromOwnThread(method, true); }), 1,
                                    u"target", callbackType());
    libManager->addStaticVoidMethod(probeClass, everyone, u"callFromOwnThreadAndGoOn",
                                    nativeStaticMethod([](u32 method) { callBackFromOwnThread(method, false); }), 1,
                                    u"target", callbackType());
    libManager->addStaticMethod(probeClass, everyone,
                                reinterpret_cast<VType*>(libManager->newArrayType(libManager->classId_String())),
                                u"words", nativeStaticMethod([] { return newWords(); }), 0);
    // Throws something other than `NativeFailure`, so an ordinary C++ exception reaches the
    // wrapper that `nativeStaticMethod` makes.
    libManager->addStaticVoidMethod(probeClass, everyone, u"explode",
                                    nativeStaticMethod([] { throw std::logic_error("exploded"); }), 0);
    libManager->addStaticMethod(probeClass, everyone, libManager->newType(libManager->classId_int()), u"windowsAllowed",
                                nativeStaticMethod([] { return windowsAllowed(); }), 0);
    // Compares characters, not identity: two separate strings that both hold "ab" are the same
    // here.
    libManager->addStaticMethod(
        probeClass, everyone, libManager->newType(libManager->classId_bool()), u"same",
        nativeStaticMethod([](VObject& left, VObject& right) { return textOf(left) == textOf(right); }), 2, u"left",
        stringType(), u"right", stringType());
    libManager->addStaticVoidMethod(probeClass, everyone, u"pin",
                                    nativeStaticMethod([](VObject& object) { libManager->pinObject(&object); }), 1,
                                    u"object", libManager->newType(libManager->classId_Object()));
}

void declareSource()
{
    libManager->addAbstractMethod(sourceInterface, everyone, stringType(), u"give", 1, u"amount",
                                  libManager->newType(libManager->classId_short()));
    // The parameter is declared with the interface's type and taken as a `Reference`, because
    // `draw` needs the offset that a plain `VObject*` would lose.
    libManager->addStaticMethod(probeClass, everyone, stringType(), u"draw",
                                nativeStaticMethod([](Reference source) { return draw(source); }), 1, u"source",
                                libManager->newType(libManager->classIdOfInterface(sourceInterface)));
}

void declareBox()
{
    labelAttribute = libManager->addInstanceAttribute(boxClass, everyone, libManager->classId_String(), u"label");
    // Both constructors take one argument and are told apart by its type, a `String` or an `int`
    // function.
    libManager->addConstructor(boxClass, everyone,
                               nativeInstanceMethod([](VBox& self, VObject* content) { self.content = content; }), 1,
                               u"content", stringType());
    // Each of these calls its function with a number of its own, to show that every form of native is guarded.
    libManager->addConstructor(boxClass, everyone, nativeInstanceMethod([](VBox&, u32 f) { callIntFunction(f, 1); }), 1,
                               u"f", intFunctionType());
    libManager->addInstanceMethod(boxClass, everyone, intType(), u"apply",
                                  nativeInstanceMethod([](VBox&, u32 f) { return callIntFunction(f, 7); }), 1, u"f",
                                  intFunctionType());
    libManager->addInstanceMethod(boxClass, everyone, intType(), u"operator*",
                                  nativeInstanceMethod([](VBox&, u32 f) { return callIntFunction(f, 6); }), 1,
                                  u"rightOperand", intFunctionType());
    libManager->addInstanceMethod(boxClass, everyone, stringType(), u"content",
                                  nativeInstanceMethod([](VBox& self) { return self.content.load(); }), 0);
    libManager->addInstanceVoidMethod(boxClass, everyone, u"relabel",
                                      nativeInstanceMethod([](VBox& self, VObject* label) { relabel(self, label); }), 1,
                                      u"label", stringType());
}

} // namespace

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0";
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
}

VELT_EXPORT int loadNames()
{
    VNamespace* tests = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"Tests");
    sourceInterface = libManager->createInterface(tests, u"ISource", true);
    probeClass = libManager->createClass(tests, u"Probe", libManager->classId_Object(), nullptr);
    // The factory makes a `VBox`, which is what lets the natives of this class take `VBox&`.
    // `Probe` has no factory and gets only static members.
    boxClass = libManager->createClass(tests, u"Box", libManager->classId_Object(),
                                       [](VClass* cls) -> VObject* { return new VBox(cls); });
    // Two kinds of `String`: one that the runtime makes as it makes strings, with an attribute of its own, and one
    // whose objects are no strings inside.
    tagClass = libManager->createClass(tests, u"Tag", libManager->classId_String(), nullptr);
    libManager->addInstanceAttribute(tagClass, everyone, libManager->classId_String(), u"note");
    forgeryClass = libManager->createClass(tests, u"Forgery", libManager->classId_String(),
                                           [](VClass* cls) -> VObject* { return new VObject(cls); });
    // An empty constructor suffices, since there is nothing to set once the object has been made.
    for (VClass* cls : {tagClass, forgeryClass})
        libManager->addConstructor(cls, everyone, nativeInstanceMethod([](VObject&) {}), 0);
    // Zero says that the names are complete; another answer would ask for a further call.
    return 0;
}

VELT_EXPORT void loadImplementation()
{
    declareProbe();
    declareSource();
    declareBox();
}

VELT_EXPORT void initStaticAttributes()
{
    // Both handles come from `declareProbe`, so this has to run after `loadImplementation`.
    libManager->setStaticInt32(answerAttribute, 42);
    libManager->setStaticUInt64(greetingAttribute, bitsOf(newString(u"hello")));
}

} // namespace velt
