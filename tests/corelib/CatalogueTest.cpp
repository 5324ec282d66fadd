// What compilers, stored class documents and native libraries rely on: ids, members and instruction bytes.
#include "model/VClassRegistry.h"
#include "model/VNamespace.h"
#include "support/RuntimeTest.h"
#include "velt/Text.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using namespace coreClasses;

// The tests compare what the class registry describes, and the last one calls native functions
// directly.
class Catalogue : public RuntimeTest {
protected:
    Catalogue() : RuntimeTest(Use::Compiling) {}
};

/// What `describe` says of each method from the one at `first` on, with blanks between.
template <class Describe>
std::string listMethods(u32 classId, Describe describe, std::size_t first = 0)
{
    // `first` may be at most the number of methods, as subspan requires. The order is that of the
    // registry, so a method that moves changes the list just as a missing one does.
    std::u16string list;
    for (const auto& method : std::span(VClassRegistry::at(classId).methods()).subspan(first))
        list += (list.empty() ? u"" : u" ") + describe(*method);
    return toUtf8(list);
}

std::u16string bytesOf(const VMethodAbstract& method)
{
    // The cast to a reference throws for a method that isn't a single instruction, which fails the
    // test. A second byte is appended without a blank: eb and 05 give "eb05", while b6 alone gives
    // "b6".
    const auto& body = dynamic_cast<const VMethodOpcode&>(method);
    return hexText(body.opcode(), 2) + (body.secondByte() ? hexText(*body.secondByte(), 2) : u"");
}

/// As in "+(int):Integer". An operator is given by its token alone.
std::u16string signatureOf(const VMethodAbstract& method)
{
    std::u16string parameters;
    for (const VParameter& parameter : method.parameters())
        parameters += (parameters.empty() ? u"" : u",") + VClassRegistry::at(parameter.type->classId()).name();
    // The 8 is the length of "operator", so "operator==" becomes "==". Other names stay whole.
    const std::u16string name = method.name().substr(method.name().starts_with(u"operator") ? 8 : 0);
    // A void method gets no result at all, as in "write(char)", and neither does a constructor, as
    // in "Object()".
    const std::u16string result =
        method.type().isVoid() ? u"" : u":" + VClassRegistry::at(method.type().classId()).name();
    return concatStrings(method.isStatic() ? u"static " : u"", name, u"(", parameters, u")", result);
}

TEST_F(Catalogue, ClassesHaveTheirFixedIds)
{
    std::u16string names;
    // Ids run from 1 without a gap, so the place of a name in the list is its id: bool comes
    // second and has id 2. The lookup by name must lead to the very same descriptor, not to an
    // equal one.
    for (u32 id = 1; id <= 41; ++id) {
        const VBaseClass& descriptor = VClassRegistry::at(id);
        EXPECT_EQ(veltLangNamespace()->findClass(descriptor.name()), &descriptor);
        // Only a value type has its size appended: bool, with one byte, gives "bool1", while
        // Object stays bare.
        names +=
            descriptor.name() + (descriptor.isReferenceType() ? u"" : decimalText(descriptor.getValueSize())) + u" ";
    }
    EXPECT_EQ(
        toUtf8(names),
        "Object bool1 byte1 char2 double8 float4 int4 long8 method4 sbyte1 short2 type4 uint4 ulong8 ushort2 "
        "Boolean Byte Char Double Float Integer Long Method SByte Short Type UInteger ULong UShort Array Exception "
        "ExceptionDivideByZero ExceptionIndexOutOfRange ExceptionNullReference InputStream OutputStream Stream String "
        "Thread IRun UserPtr ");
}

TEST_F(Catalogue, OperatorsOfPrimitivesAreTheirFixedInstructions)
{
    // The numeric types begin with their casts, one for each of 11 target types. The lists below
    // start after them, with the unary plus for sbyte, for example.
    constexpr std::size_t castCount = 11;
    const std::pair<u32, const char*> numbers[] = {
        {byteId, "eb05 b6 b7 ea01 8d 8e c5 c6 c7 c8 8f 90 91 92 93 8101 8001 e701 e801 e901"},
        {sbyteId, "eb15 b5 62 be ea01 71 b2 d5 d6 76 77 72 73 74 75 e6 8101 8001 e701 e801 e901"},
        {charId, "eb25 c3 c4 ab ac e1 e2 e3 e4 5a"},
        {ushortId, "eb25 c3 c4 ea02 ab ac e1 e2 e3 e4 ad ae af b0 b1 8102 8002 e702 e802 e902"},
        {shortId, "eb35 b3 bf c0 ea02 9d 9e d7 d8 d9 da 9f a0 a1 a2 a3 8102 8002 e702 e802 e902"},
        {uintId, "eb44 5c 5d ea04 78 79 7e db 7f dc 7a 7b 7c 7d e5 8104 8004 e704 e804 e904"},
        {intId, "eb55 8c 5b 89 ea04 35 86 88 82 38 39 06 36 37 87 83 8104 8004 e704 e804 e904"},
        {ulongId, "eb66 c1 c2 ea08 a4 a5 dd de df e0 a6 a7 a8 a9 aa 8108 8008 e708 e808 e908"},
        {longId, "eb77 b4 bc bd ea08 96 97 d1 d2 d3 d4 98 99 9a 9b 9c 8108 8008 e708 e808 e908"},
        {floatId, "eb88 61 ba bb 6c 95 cd ce cf d0 6d 6e 6f 70"},
        {doubleId, "eb99 60 b8 b9 67 94 c9 ca cb cc 68 69 6a 6b"},
    };
    // Lists of different types may share instructions: those of char and ushort both begin with
    // "eb25 c3 c4".
    for (const auto& [id, bytes] : numbers)
        EXPECT_EQ(listMethods(id, bytesOf, castCount), bytes);
    // The casts themselves are checked for short alone. The second and the last of the 11 are the
    // same instruction, and the blank at the end makes sure that the last is compared whole.
    EXPECT_THAT(listMethods(shortId, bytesOf),
                testing::StartsWith("eb30 eb32 eb39 eb38 eb35 eb37 eb31 eb33 eb34 eb36 eb32 "));
    // These three have no casts to skip. The bytes stand in the order of the signatures in the
    // next test, so for bool 5f belongs to "!" and 5e to "==".
    EXPECT_EQ(listMethods(boolId, bytesOf), "5f 5e 85 8b 8a");
    EXPECT_EQ(listMethods(methodId, bytesOf), "63 64");
    EXPECT_EQ(listMethods(typeId, bytesOf), "f1 f2");
}

TEST_F(Catalogue, MembersComeInTheirFixedOrder)
{
    // Overloads and result types count too: for sbyte the unary plus gives an int, but the binary
    // one gives an sbyte.
    const std::pair<u32, const char*> classes[] = {
        {Object, "Object() toString():String copy():Object"},
        {boolId, "!():bool ==(bool):bool !=(bool):bool ||(bool):bool &&(bool):bool"},
        {sbyteId,
         "(byte)():byte (char)():char (double)():double (float)():float (int)():int (long)():long (sbyte)():sbyte "
         "(short)():short (uint)():uint (ulong)():ulong (ushort)():ushort +():int -():sbyte ++():sbyte --():sbyte "
         "~():sbyte "
         "==(sbyte):bool !=(sbyte):bool >(sbyte):bool >=(sbyte):bool <(sbyte):bool <=(sbyte):bool +(sbyte):sbyte "
         "-(sbyte):sbyte *(sbyte):sbyte /(sbyte):sbyte %(sbyte):sbyte |(sbyte):sbyte &(sbyte):sbyte ^(sbyte):sbyte "
         "<<(sbyte):sbyte >>(sbyte):sbyte"},
        {Char,
         "Char() Char(Char) Char(char) Char(String) toString():String +():Integer ++():Char --():Char ==(Char):bool "
         "==(char):bool "
         "!=(Char):bool !=(char):bool >(Char):bool >(char):bool >=(Char):bool >=(char):bool <(Char):bool <(char):bool "
         "<=(Char):bool <=(char):bool +(String):String static toString(char):String"},
        {Type, "Type(type) toString():String ==(Type):bool ==(type):bool !=(Type):bool !=(type):bool static "
               "toString(type):String"},
        {Stream,
         "static readChar():char static readLine():String static write(char) static write(Char) static write(String) "
         "static writeLine(char) static writeLine(Char) static writeLine(String)"},
        {Thread, "Thread(IRun,Object) Thread(method,Object) getReturnValue():Object start() static sleep(uint)"},
    };
    for (const auto& [id, members] : classes)
        EXPECT_EQ(listMethods(id, signatureOf), members);

    // For these classes the number alone is checked, which notices an added or missing method but
    // not a changed order.
    const std::pair<u32, std::size_t> methodCounts[] = {
        {Boolean, 15}, {UShort, 42}, {Long, 43}, {Float, 30}, {UserPtr, 0}};
    for (const auto& [id, expected] : methodCounts)
        EXPECT_EQ(VClassRegistry::at(id).methods().size(), expected) << id;
}

TEST_F(Catalogue, AMethodOrTypeValueThatNamesNothingShowsAsNull)
{
    for (const u32 id : {Method, Type}) {
        // The static toString must stay the last method of both classes, since it is found by its
        // place.
        const auto& staticToString = dynamic_cast<const VMethodLibrary&>(*VClassRegistry::at(id).methods().back());
        // Read as a little-endian number, these bytes are 0x7FFFFFFF, far beyond the 41 ids of the
        // core classes.
        u8 argument[] = {0xFF, 0xFF, 0xFF, 0x7F};
        Reference result;
        // A static method has no object, hence the null pointer. A failed call ends the test here,
        // before the result is used.
        ASSERT_EQ(staticToString.call(nullptr, argument, &result), NATIVE_OK);
        // The result is a string object that reads "null", not a null reference. The unique_ptr
        // deletes it once its text is taken.
        EXPECT_EQ(toUtf8(std::unique_ptr<VObject>(result.object())->getText()), "null");
    }
}

} // namespace
} // namespace velt::test
