// Parents, overriding, v-tables, layout and the lookups of members.

#include "ModelTest.h"
#include "model/Execution.h"
#include "velt/Native.h"
#include "velt/Text.h"

namespace velt::test {
namespace {

using namespace coreClasses;

constexpr auto Abstract = VMethodUsage::Abstract, Virtual = VMethodUsage::Virtual, Instance = VMethodUsage::Instance,
               Static = VMethodUsage::Static;

// expectRefusal compares the whole output, so these must match the printed messages to the letter.
constexpr auto invalidParent = "INVALID PARENT INTERFACE/CLASS DETECTED";
constexpr auto cyclic = "CYCLIC INHERITANCE DETECTED (PARENT CLASS/INTERFACE IS ALREADY A CHILD CLASS/INTERFACE)";
constexpr auto notCovariant = "OVERLOADED VIRTUAL METHOD RETURN TYPE IS NOT EQUAL OR COVARIANT";

using Classes = ModelTest;

// Names the method in each slot with its owner, in slot order, so a text shows both the layout and
// which override won. An abstract method that nothing implements appears under its interface.
std::string slotsOf(VInterface& descriptor)
{
    EXPECT_TRUE(descriptor.buildVTable());
    std::string text;
    for (const VMethodAbstract* method : descriptor.vTable())
        text += toUtf8(method->owner().name() + u'.' + method->name()) + ' ';
    return text;
}

TEST_F(Classes, ParentsAreCheckedAndKeptMinimal)
{
    VInterface &i = newInterface(u"I"), &j = newInterface(u"J"), &both = newInterface(u"Both", {&i, &j});
    EXPECT_EQ(newInterface(u"K", {&i, &j, &both, &i}).parentInterfaces(), std::vector{&both});
    expectRefusal([&] { return i.addParent(both); }, {cyclic, invalidParent});
    expectRefusal([&] { return i.addParent(object()); }, {"INTERFACE CAN NOT INHERIT FROM A CLASS"});

    VClass &top = newClass(u"Top", {}), &bottom = newClass(u"Bottom", {&top});
    // Top has no parent yet, so the attempt meets the cycle and not a parent class that is already
    // set. Called directly, setParentClass prints one message; addParent puts a second one after
    // it.
    expectRefusal([&] { return top.setParentClass(bottom); }, {cyclic});
    expectRefusal([&] { return top.addParent(top); },
                  {"AN INTERFACE/CLASS CANNOT DIRECTLY INHERIT FROM ITSELF", invalidParent});
    expectRefusal([&] { return bottom.addParent(object()); },
                  {"PARENT CLASS ALREADY DEFINED", "ERROR ENCOUNTERED SETTING THE PARENT CLASS"});
    // Late has an interface but no class, so a parent class now comes too late.
    expectRefusal([&] { return newClass(u"Late", {&i}).addParent(top); },
                  {"PARENT CLASS MUST BE SPECIFIED BEFORE ANY PARENT INTERFACES"});
}

TEST_F(Classes, VTablesHoldTheParentThenABlockForEachInterfaceThenTheNewMethods)
{
    VInterface &i = newInterface(u"I"), &j = newInterface(u"J");
    addMethod(i, Abstract, u"a");
    addMethod(i, Abstract, u"shared");
    addMethod(j, Abstract, u"shared");
    VInterface& k = newInterface(u"K", {&i, &j});
    addMethod(k, Abstract, u"k");
    VClass& base = newClass(u"Base");
    // Base knows nothing of I, yet its method fills the slot of I.a once Middle brings both
    // together.
    addMethod(base, Virtual, u"a");
    VClass& middle = newClass(u"Middle", {&base, &k});
    addMethod(middle, Virtual, u"fresh");
    addMethod(middle, Instance, u"shared");
    // Overrides nothing and is not virtual, so it gets no slot.
    addMethod(middle, Instance, u"plain");
    // A static method does not implement an interface method: the slot keeps K.k.
    addMethod(middle, Static, u"k");
    VClass& leaf = newClass(u"Leaf", {&middle});
    const VMethodAbstract* override = addMethod(leaf, Instance, u"a");

    // Slots 0 and 1 come from Base, 2 to 5 are the block of K, and 6 is the new method. Leaf.a
    // replaces the method both in the class part and in the block.
    EXPECT_EQ(slotsOf(leaf), "Object.toString Leaf.a Leaf.a Middle.shared Middle.shared K.k Middle.fresh ");
    EXPECT_EQ(slotsOf(middle), "Object.toString Base.a Base.a Middle.shared Middle.shared K.k Middle.fresh ");
    EXPECT_EQ(k.interfaceOffset(j.classId()), 2u);
    EXPECT_EQ(leaf.interfaceOffset(k.classId()), 2u);
    // J begins at 2 within K, and K at 2 within Leaf, which makes 4.
    EXPECT_EQ(leaf.interfaceOffset(j.classId()), 4u);
    // The method stands in slots 1 and 2; the first is returned.
    EXPECT_EQ(leaf.findInVTable(*override), 1u);
}

TEST_F(Classes, AnOverrideKeepsAccessAndNarrowsOnlyAReference)
{
    VClass &base = newClass(u"Base"), &derived = newClass(u"Derived", {&base});
    addMethod(base, Virtual, u"f", Object);
    addMethod(base, Virtual, u"wide", longId);
    // Being static does not make a different signature, so this clashes with the virtual f of the
    // same class.
    expectRefusal([&] { return addMethod(base, Static, u"f"); }, {"METHOD SIGNATURE PREVIOUSLY DEFINED IN CLASS"});
    expectRefusal([&] { return addMethod(derived, Instance, u"f", Object, {}, VAccess::Protected); },
                  {"ACCESS SPECIFIERS MUST BE EQUAL WHEN OVERRIDING INHERITED ABSTRACT OR VIRTUAL METHODS"});
    // Only references can be covariant. An int result does not narrow a long one, even though the
    // value would fit.
    expectRefusal([&] { return addMethod(derived, Instance, u"wide", intId); }, {notCovariant});
    auto reference = std::make_unique<VTypeMethodRef>(makeType(intId), voidId, VTypeList());
    expectRefusal([&] { return derived.addAbstractMethod(VAccess::Public, std::move(reference), u"f", {}); },
                  {notCovariant});

    // String is narrower than Object, so this is an override, and it becomes virtual although it
    // was added as an instance method.
    EXPECT_EQ(addMethod(derived, Instance, u"f", String)->usage(), Virtual);
    // Another parameter list makes an overload, which stays a plain instance method.
    EXPECT_EQ(addMethod(derived, Instance, u"f", intId, parametersOf({intId}))->usage(), Instance);
}

TEST_F(Classes, TheOrderOfBuildingChangesNeitherOverridesNorFactories)
{
    // Created without parents, so that methods can be added before the classes are linked.
    VClass &leaf = newClass(u"Leaf", {}), &middle = newClass(u"Middle", {}), &base = newClass(u"Base", {});
    addMethod(leaf, Instance, u"f");
    addMethod(middle, Instance, u"f");
    VClass& exception = VClassRegistry::classAt(Exception);
    // Linked from the bottom up: each class gets its parent before that parent has one of its own.
    ASSERT_TRUE(leaf.addParent(middle) && middle.addParent(base) && base.addParent(exception));
    // Added last, after the methods that override it. Had those kept their first status, Leaf.f
    // would not stand in the slot.
    addMethod(base, Virtual, u"f");

    EXPECT_EQ(slotsOf(leaf), "Object.toString Leaf.f ");
    EXPECT_EQ(slotsOf(middle), "Object.toString Middle.f ");
    // Leaf has the factory of Exception, although it was linked to Middle before Exception was
    // above either of them.
    EXPECT_EQ(leaf.factory(), exception.factory());
}

TEST_F(Classes, AChainOfAHundredThousandIsFinished)
{
    // The chain grows upwards from the leaf. Code that called itself once per level would go
    // 100,000 calls deep here and could exhaust the stack.
    VClass& leaf = newClass(u"Leaf", {});
    VClass* top = &leaf;
    for (int i = 0; i < 100'000; ++i) {
        VClass& parent = newClass(u"C" + decimalText(i), {});
        addAttribute(parent, byteId, u"b");
        ASSERT_TRUE(top->addParent(parent));
        top = &parent;
    }
    ASSERT_TRUE(top->addParent(object()));
    VClassRegistry::addDefaultConstructors();
    VClassRegistry::layoutAttributes();
    EXPECT_EQ(slotsOf(leaf), "Object.toString ");
    // One byte from each of the 100,000 parents; equal names do not share storage, and Leaf adds
    // none.
    EXPECT_EQ(leaf.instanceDataSize(), 100'000u);
    EXPECT_TRUE(top->hasDescendant(leaf.classId()));
}

TEST_F(Classes, ATowerOfDiamondsIsSearchedOnceAndCannotOverflowAVTable)
{
    VInterface &root = newInterface(u"Root"), &other = newInterface(u"Other");
    VInterface* top = &root;
    for (int i = 0; i < 100; ++i) {
        const std::u16string level = decimalText(i);
        // Each level doubles the number of ways up to Root, to 2^100 at the top, so a search has
        // to remember what it has visited.
        top = &newInterface(u"T" + level, {&newInterface(u"L" + level, {top}), &newInterface(u"R" + level, {top})});
    }
    VInterface& last = newInterface(u"Last", {top, &other});
    const VMethodAbstract* method = addMethod(other, Abstract, u"f");
    // A search without a result is the hardest case, because it cannot stop early.
    EXPECT_FALSE(top->inheritsFrom(other.classId()));
    EXPECT_EQ(last.findInheritedMethod(u"f", {}), method);

    // One method in Root is enough: with a block for each way up, the table doubles per level and
    // would need 65,536 slots for T15.
    addMethod(root, Abstract, u"g");
    expectRefusal([&] { return last.buildVTable(); }, {"V-TABLE OVERFLOW (MORE THAN 65535 VIRTUAL METHODS)"});
}

TEST_F(Classes, AttributesArePackedAndStaticReferencesComeFirst)
{
    VClass &base = newClass(u"Base"), &derived = newClass(u"Derived", {&base});
    VAttribute* inherited = addAttribute(base, Object, u"o");
    addAttribute(base, intId, u"n");
    const std::vector own{addAttribute(derived, byteId, u"b"), addAttribute(derived, String, u"s"),
                          addAttribute(derived, intId, u"n")};
    for (const u32 type : {intId, String, byteId, Object})
        addAttribute(derived, type, u"static" + decimalText(type), VeltAttributeType::Static);
    // Static and instance attributes of a class share their names, and "b" is taken by an instance
    // attribute.
    EXPECT_EQ(addAttribute(derived, intId, u"b", VeltAttributeType::Static), nullptr);
    VClassRegistry::layoutAttributes();
    ASSERT_TRUE(VClassRegistry::createStaticAttributeTables());

    // Base takes 12 bytes, 8 for the reference and 4 for the int. The byte follows at 12, the
    // reference at 13 and the int at 21, without padding, so the size is 25.
    EXPECT_EQ((std::array{own[0]->offset(), own[1]->offset(), own[2]->offset()}), (std::array{12u, 13u, 21u}));
    EXPECT_EQ(derived.instanceDataSize(), 25u);
    EXPECT_EQ(derived.referenceAttributes(), (std::vector{inherited, own[1]}));
    // Both classes have an "n", and the nearer one is found.
    EXPECT_EQ(derived.findInstanceAttribute(u"n"), own[2]);
    EXPECT_EQ(derived.findInstanceAttribute(u"o"), inherited);

    std::string statics;
    for (const auto& attribute : derived.staticAttributes())
        statics += toUtf8(attribute->type().toString()) + '@' + std::to_string(attribute->offset()) + ' ';
    // Added as int, String, byte, Object. The two references move to the front, and each group
    // keeps its order.
    EXPECT_EQ(statics, "String@0 Object@8 int@16 byte@20 ");
    EXPECT_EQ(derived.referenceStaticCount(), 2u);
    // A class without static attributes has no memory for them.
    EXPECT_EQ(base.staticMemory(), nullptr);
    // MIN_VALUE is -32768, read as its 16 bits without extending the sign.
    EXPECT_EQ(VClassRegistry::classAt(Short).findStaticAttribute(u"MIN_VALUE")->getStaticIntegralValue(), 0x8000u);
}

TEST_F(Classes, ANearerMethodHidesOnlyItsOwnSignature)
{
    VClass &base = newClass(u"Base"), &derived = newClass(u"Derived", {&base});
    addMethod(base, Instance, u"f", voidId, parametersOf({intId}));
    VMethodAbstract* wide = addMethod(base, Static, u"f", voidId, parametersOf({longId}));
    VMethodAbstract* text = addMethod(base, Instance, u"f", voidId, parametersOf({String}));
    // Hides only f(int) of Base; the inherited f(long) and f(String) stay visible.
    VMethodAbstract* near = addMethod(derived, Instance, u"f", voidId, parametersOf({intId}));
    VMethodAbstract* ownStatic = addMethod(derived, Static, u"f", voidId, parametersOf({doubleId}));

    VTypeList types;
    types.addClass(intId);
    const CallArgument anInt[] = {{&types, false}};
    // An int also fits f(long), but not f(String). The nearer class comes first in each of these
    // lists.
    EXPECT_EQ(derived.findCallCandidates(u"f", anInt), (Methods{near, wide}));
    EXPECT_EQ(derived.findStaticMethods(u"f", anInt), (Methods{ownStatic, wide}));
    EXPECT_EQ(derived.findMethodsByName(u"f"), (Methods{near, ownStatic, wide, text}));
}

TEST_F(Classes, ThePoolSharesTextsUntilItIsFull)
{
    VClass& cls = newClass(u"Texts");
    // The loop asks for "0" again and must get index 0 again, or each later index would be off by
    // one.
    EXPECT_EQ(cls.addPoolString(u"0"), 0);
    for (u32 i = 0; i < 65535; ++i)
        ASSERT_EQ(cls.addPoolString(decimalText(i)), i);
    // The pool now holds 65,535 texts. A full pool refuses even a text that it already has.
    expectRefusal([&] { return cls.addPoolString(u"0"); }, {"CLASS STRING POOL OVERFLOW"});
}

TEST_F(Classes, NativeMethodsAreCheckedAndInvokedWithPackedArguments)
{
    VClass& cls = *VClassRegistry::createLibraryClass(nullptr, u"Native", Object, nullptr);
    const auto add = nativeStaticMethod([](u8 small, i64 large) { return small + large; });
    expectRefusal([&] { return cls.addLibraryStaticMethod(VAccess::Public, makeType(voidId), u"add", add, {}); },
                  {"INVALID VOID RETURN TYPE"});
    expectRefusal([&] { return cls.addLibraryVirtualVoidMethod(VAccess::Private, u"f", nullptr, {}); },
                  {"VIRTUAL METHODS CANNOT BE PRIVATE"});
    expectRefusal([&] { return cls.addLibraryUnaryOperator(intId, u"*", nullptr); }, {"INVALID OPERATOR"});
    ASSERT_TRUE(
        cls.addLibraryStaticMethod(VAccess::Public, makeType(longId), u"add", add, parametersOf({byteId, longId})));

    // The refused methods above were not kept, so the last one is "add".
    const VMethodAbstract& method = *cls.methods().back();
    u8* frame = method.allocateFrame();
    store<u8>(frame, 2);
    // The second argument is stored at the index that its parameter reports, since the place
    // depends on the packing of those before it.
    store<i64>(frame + method.parameters()[1].frameIndex, 40);
    i64 sum = 0;
    EXPECT_EQ(method.invokeWithResult(nullptr, frame, &sum), STEP_OK);
    EXPECT_EQ(sum, 42);
    // expectRefusal wants a false value, so the status is compared: the action is false exactly
    // when the call is refused as an invalid operation.
    expectRefusal([&] { return method.invokeVoid(nullptr, method.allocateFrame()) != STEP_INVALID_OPERATION; },
                  {"ILLEGAL CALL TO VALUE LIBRARY METHOD"});
}

TEST_F(Classes, InterfacesTakeOnlyAbstractMethodsAndFindTheirBlocksThroughEachParent)
{
    VInterface &first = newInterface(u"First"), &deep = newInterface(u"Deep"),
               &second = newInterface(u"Second", {&deep});
    for (const char16_t* name : {u"a", u"b", u"shared"})
        addMethod(first, Abstract, name);
    addMethod(deep, Abstract, u"c");
    addMethod(second, Abstract, u"shared");
    VInterface& both = newInterface(u"Both", {&first, &second});
    addMethod(both, Abstract, u"shared");
    addMethod(both, Abstract, u"fresh");

    // The block of First takes slots 0 to 2, that of Second 3 and 4, and "fresh" follows. One
    // "shared" in Both fills a slot in each block.
    EXPECT_EQ(slotsOf(both), "First.a First.b Both.shared Deep.c Both.shared Both.fresh ");
    EXPECT_EQ(both.interfaceOffset(second.classId()), 3u);
    // Deep is the parent of Second, so its block opens that of Second and both begin at 3.
    EXPECT_EQ(both.interfaceOffset(deep.classId()), 3u);
    expectRefusal([&] { return addMethod(both, Abstract, u"a", voidId, {}, VAccess::Protected); },
                  {"ACCESS SPECIFIERS MUST BE EQUAL WHEN OVERRIDING INHERITED ABSTRACT METHODS"});
    expectRefusal([&] { return addMethod(both, Abstract, u"fresh"); },
                  {"METHOD SIGNATURE ALREADY DEFINED IN SAME INTERFACE"});
    expectRefusal([&] { return addMethod(both, Virtual, u"g"); },
                  {"ATTEMPTED TO ADD AN IMPLEMENTED METHOD TO AN INTERFACE"});
    expectRefusal([&] { return both.addAbstractMethod(VAccess::Private, makeType(voidId), u"h", {}); },
                  {"ABSTRACT METHODS CANNOT BE PRIVATE"});
    const u32 unrelated = newInterface(u"Unrelated").classId();
    // 0 is what a failed search must return. It is also the offset of a first parent, so the
    // message tells the two apart.
    expectRefusal([&] { return both.interfaceOffset(unrelated) != 0; }, {"DESTINATION INTERFACE TYPE NOT ENCOUNTERED"});
}

TEST_F(Classes, PrimitivesTakeOnlyOperatorsThatTheCompilerEmitsInline)
{
    auto& primitive = static_cast<VPrimitive&>(VClassRegistry::at(intId));
    const auto offer = [&](VMethodUsage usage, std::u16string_view name) {
        return primitive.addMethod(
            std::make_unique<VMethodBytecode>(primitive, VAccess::Public, usage, makeType(intId), name, VParamList()));
    };
    // The operator is static as well, but the clash of signatures is reported, so that check comes
    // before the one for the usage. The next two offers reach the later checks in turn.
    expectRefusal([&] { return offer(Static, u"operator-"); }, {"METHOD SIGNATURE ALREADY DEFINED IN SAME PRIMITIVE"});
    expectRefusal([&] { return offer(Static, u"unused"); }, {"PRIMITIVES CAN ONLY HAVE INSTANCE METHODS"});
    expectRefusal([&] { return offer(Instance, u"unused"); }, {"INVALID IMPLEMENTATION TYPE OF METHOD"});
    expectRefusal([&] { return primitive.addUnaryOperator(u"*", intId, OP_CAST); }, {"INVALID OPERATOR"});
    expectRefusal([&] { return primitive.addBinaryOperator(u"=", intId, intId, OP_CAST); }, {"INVALID OPERATOR"});

    // A conversion is found under a name that contains its target type, and takes no parameters.
    const auto* cast = dynamic_cast<const VMethodOpcode*>(primitive.findParameterlessMethod(u"operator(long)"));
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->type().classId(), longId);
    EXPECT_EQ(cast->opcode(), OP_CAST);
    EXPECT_EQ(cast->secondByte(), 0x57);
}

TEST_F(Classes, StaticValuesAreReadZeroExtendedOnlyFromIntegralsAndStrings)
{
    VClass& holder = newClass(u"Holder");
    VAttribute* small = addAttribute(holder, shortId, u"small", VeltAttributeType::Static);
    VAttribute* tiny = addAttribute(holder, sbyteId, u"tiny", VeltAttributeType::Static);
    VAttribute* letter = addAttribute(holder, charId, u"letter", VeltAttributeType::Static);
    VAttribute* text = addAttribute(holder, String, u"text", VeltAttributeType::Static);
    VAttribute* own = addAttribute(holder, intId, u"own");
    // The offsets must be set before the tables are created, and staticMemory() is used only after
    // both.
    VClassRegistry::layoutAttributes();
    ASSERT_TRUE(VClassRegistry::createStaticAttributeTables());
    store<i16>(holder.staticMemory() + small->offset(), -2);
    store<i8>(holder.staticMemory() + tiny->offset(), -1);

    // The bits are read as unsigned: -2 in 16 bits is 65534, and -1 in 8 bits is 255.
    EXPECT_EQ(small->getStaticIntegralValue(), 65534u);
    EXPECT_EQ(tiny->getStaticIntegralValue(), 255u);
    expectRefusal([&] { return own->getStaticIntegralValue(); }, {"ATTRIBUTE IS NOT STATIC"});
    expectRefusal([&] { return text->getStaticIntegralValue(); }, {"ATTRIBUTE IS NOT A PRIMITIVE"});
    // char is a primitive, but does not count as an integral here.
    expectRefusal([&] { return letter->getStaticIntegralValue(); }, {"ATTRIBUTE IS NOT A PRIMITIVE INTEGRAL"});
    expectRefusal([&] { return small->getStaticStringValue(); }, {"ATTRIBUTE IS NOT A REFERENCE"});
    // No string was ever stored in "text", and reading it throws instead of printing a refusal.
    EXPECT_THROW(text->getStaticStringValue(), VRuntimeException);
}

} // namespace
} // namespace velt::test
