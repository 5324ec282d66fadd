// Each table puts damaged elements into one place of a document that is sound otherwise.
#include "classdoc/LoaderTest.h"
#include "vm/Program.h"

namespace velt::test {
namespace {

struct Damage {
    // Takes the place of the "%": a whole element, the rest of an open tag, or nothing.
    std::string_view text;
    /// The first that is printed.
    std::string_view message;
};

// Builds a class document for each row and checks both ends of what the loader prints. Spelling
// matters in the tables: an element closed with "/>" and the same element with a separate end tag
// can lead to different messages.
class DamagedDocument : public LoaderTest {
protected:
    /// The sections hold a "%" where the damage goes. The last of the messages that it leads to is given as `context`.
    void expectRefusals(const std::string& sections, std::string_view context, std::initializer_list<Damage> damages)
    {
        for (const Damage& damage : damages) {
            // Works on a copy and fills the first "%". Without one, find gives npos and replace
            // throws std::out_of_range.
            const std::string damaged = std::string(sections).replace(sections.find('%'), 1, damage.text);
            expectRefusal(classNamed("Class" + std::to_string(++count_), damaged), {damage.message});
            // Compares the last two messages. What is printed between them and the first is not
            // spelled out in the tables.
            EXPECT_THAT(output, testing::EndsWith(runtimeErrors({context, "UNABLE TO LOAD VELT XML APPLICATION"})));
        }
    }

    void expectBodyRefusals(const std::string& sections, std::initializer_list<Damage> damages)
    {
        // Gives the id 2 to the primitive int, so that rows can use classId='2' as a sound type.
        // Ids such as 3 and 9 stay without a class, which some rows rely on. This part must hold
        // no "%", since it stands before the sections.
        expectRefusals(element("references", inVeltLang("<primitive name='int' classId='2'/>")) + sections,
                       "ERROR ENCOUNTERED WHILE PARSING CLASS INTERFACE", damages);
    }

    // One method `f` with the id 0 and no return type. The children go in unchanged, so they may
    // hold the "%".
    static std::string methodWith(const std::string& children)
    {
        return element("methods", "<method methodId='0' name='f' frameSize='8'>" + children + "</method>");
    }

private:
    // GoogleTest makes a new fixture for each test, so the first document that expectRefusals
    // builds in a test is `Class1`. InTheClassesThatItUses depends on this.
    int count_ = 0;
};

TEST_F(DamagedDocument, AsAWhole)
{
    // The end tag of veltClass is missing, so the text is not well-formed XML.
    expectRefusal("<veltClass><name>A</name><methods></methods>", {"UNABLE TO PARSE THE SPECIFIED XML DOCUMENT"});
    expectRefusal("<?xml version='1.0'?>", {"INVALID TYPE OF VELT XML DOCUMENT ENCOUNTERED"});
    // An interface can be referred to, but it is refused as the main document.
    expectRefusal(interfaceNamed("I"), {"INVALID TYPE OF VELT XML DOCUMENT ENCOUNTERED"});
    expectRefusal(classNamed(""), {"MISSING CLASS NAME XML ELEMENT", "UNABLE TO CREATE VELT XML CLASS DOCUMENT",
                                   "ERROR ENCOUNTERED WHILE CREATING VELT XML CLASS DOCUMENT OBJECT",
                                   "ERROR ENCOUNTERED WHILE INITIALIZING CLASS PARSER"});
    // Messages that stand twice in a row are expected twice, so the list must not be cut down to
    // distinct lines.
    expectRefusal(classNamed("A", element("methods", "<method/>")),
                  {"MISSING METHOD ID ATTRIBUTE", "ERROR ENCOUNTERED WHILE DESERIALIZING METHOD ELEMENT",
                   "ERROR ENCOUNTERED WHILE DESERIALIZING METHOD ELEMENT",
                   "ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S METHODS",
                   "ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S METHODS",
                   "ERROR ENCOUNTERED WHILE PARSING CLASS INTERFACE", "UNABLE TO LOAD VELT XML APPLICATION"});
}

/// The message for the place that an "@" marks, which it removes. Characters are UTF-16 units, as for the compiler.
std::string undecodableAt(std::string& document)
{
    // Needs a mark: without one find gives npos and erase throws. After the erase, the same byte
    // offset is that of the offending byte.
    const std::size_t place = document.find('@');
    document.erase(place, 1);
    // With no line break before the place, rfind gives npos, and adding 1 wraps to 0, the start of
    // the text.
    const std::size_t lineStart = document.rfind('\n', place) + 1;
    // Both numbers start at 1. Bytes cannot be counted instead: U+00E9 takes two bytes but is one
    // character here, and U+1D11E takes four and is two.
    return "INVALID UTF-8 SEQUENCE ENCOUNTERED AT LINE " +
           std::to_string(std::ranges::count(document.substr(0, place), '\n') + 1) + ", CHARACTER " +
           std::to_string(fromUtf8Replacing(document.substr(lineStart, place - lineStart)).size() + 1);
}

// Wherever a sequence that is not UTF-8 stands, in the main document or in one that it leads to, it ends the load.
// Without that the name "Hel\xFFper" would find the class Helper.
TEST_F(DamagedDocument, WithBytesThatAreNotUtf8)
{
    files["site/Helper.class"] = classNamed("Helper");
    const std::string usesHelper = element("references", "<class name='Helper' classId='2'/>");
    // Shows that the sound reference loads. Without this, the refusal of the damaged name below
    // could just mean that Helper was not found.
    ASSERT_TRUE(load(classNamed("User", usesHelper))) << output;

    // Different ways to break UTF-8, in order: 0xFF, which occurs in no sequence, at the very
    // start and inside a name; 0xE9, which announces three bytes but is followed by "<"; a
    // three-byte sequence cut off by the end of the document; C0 BC, an overlong form of "<"; ED
    // A0 80, the surrogate U+D800; and F4 90 80 80, which would be U+110000, one past the last
    // code point. The array is not const because undecodableAt edits its elements.
    std::string cases[] = {
        "@\xFF" + classNamed("Start"),
        classNamed("Named", element("references", "<class name='Hel@\xFFper' classId='2'/>")),
        classNamed("Pooled", "\n\t" + element("stringPool", "<string>caf@\xE9</string>")),
        classNamed("Commented") + "\n<!-- cut short at the end: @\xE2\x82",
        classNamed("Overlong", element("stringPool", "<string>@\xC0\xBC</string>")),
        classNamed("Surrogate", "\n" + element("stringPool", "<string>\xF0\x9D\x84\x9E@\xED\xA0\x80</string>")),
        classNamed("Beyond", element("stringPool", "<string>\xC3\xA9@\xF4\x90\x80\x80</string>")),
    };
    for (std::string& document : cases) {
        // Has to come before the load, since it takes the mark out of the document.
        const std::string message = undecodableAt(document);
        expectRefusal(document, {message, "UNABLE TO PARSE THE SPECIFIED XML DOCUMENT"});
    }

    // The mark is no character of the text.
    expectRefusal("\xEF\xBB\xBF\xFF" + classNamed("Marked"),
                  {"INVALID UTF-8 SEQUENCE ENCOUNTERED AT LINE 1, CHARACTER 1"});

    // The byte sits in an XML comment on a new line. The eight characters "<!-- caf" precede it,
    // so it is reported as character 9.
    std::string referenced = classNamed("Broken", "\n<!-- caf@\xE9 -->");
    const std::string message = undecodableAt(referenced);
    files["site/Broken.class"] = referenced;
    expectRefusal(classNamed("Leader", element("references", "<class name='Broken' classId='2'/>")),
                  {message, "ERROR ENCOUNTERED WHILE PARSING BUFFER FOR XML DOCUMENT",
                   "UNABLE TO PARSE THE SPECIFIED XML DOCUMENT"});
}

TEST_F(DamagedDocument, InItsParents)
{
    // `<class name='Thread'></class>` counts as a complex element because of its end tag, and so
    // gets another message than the empty elements around it. The row with classId='1' meets an id
    // that is already in use.
    expectRefusals(
        element("parents", inVeltLang("%")), "ERROR ENCOUNTERED WHILE INITIALIZING CLASS PARSER",
        {
            {"<class name='void'/>", "ERROR ENCOUNTERED SETTING THE PARENT CLASS"},
            {"<interface name='void'/>", "INVALID VOID PARENT CLASS/INTERFACE"},
            {"<class name='int'/>", "ERROR ENCOUNTERED WHILE LOADING REFERENCED CLASS FILE"},
            {"<class name='Thread'/><class name='Exception'/>", "PARENT CLASS ALREADY DEFINED"},
            {"<class name='Thread' classId='1'/>", "CLASS ID VALUE ALREADY HAS AN ASSOCIATED BASE CLASS POINTER"},
            {"<class/>", "MISSING NAME ATTRIBUTE FOR A \"class\" ELEMENT"},
            {"<class name='Thread'></class>", "UNDEFINED PARENTS COMPLEX ELEMENT NAME"},
            {"<primitive name='int'/>", "UNIDENTIFIED EMPTY ELEMENT NAME"},
            {"<class>Thread</class>", "INVALID XML NODE TYPE"},
            {"<namespace name='Deeper'></namespace>", "UNRESOLVED CHILD NAMESPACE NAME"},
        });
}

TEST_F(DamagedDocument, InTheClassesThatItUses)
{
    // The damage precedes a sound reference with the id 2. Ids are hexadecimal without a prefix:
    // 0x3 is refused, and 10002 collides with 2, as its low 16 bits are 2. `Class1` is the
    // document of the first row, so a row that refers to it must not move to the top, where it
    // would name its own class.
    expectRefusals(
        element("references", "%" + inVeltLang("<class name='String' classId='2'/>")),
        "ERROR ENCOUNTERED WHILE PARSING CLASS REFERENCES",
        {
            {"<namespace name='Lang'></namespace>", "UNRESOLVED GLOBAL NAMESPACE NAME"},
            {"<class name='Class1' classId='4'/>", "INVALID CLASS ID DETECTED FOR REFERENCED CLASSES"},
            {"<class name='Class1' classId='10002'/>", "CLASS ID VALUE ALREADY HAS AN ASSOCIATED BASE CLASS POINTER"},
            {"<class name='Class1' classId='0x3'/>", "INVALID HEXADECIMAL STRING FOR XML CLASS ID ATTRIBUTE"},
            {"<class name='Class1'/>", "MISSING CLASS ID ATTRIBUTE FOR A \"CLASS\" ELEMENT"},
            {"<primitive name='int' classId='3'/>", "INVALID CONTEXT DETECTED FOR A \"PRIMITIVE\" ELEMENT"},
            {"<method methodId='0' name='f'/>", "INVALID CONTEXT DETECTED FOR A \"METHOD\" ELEMENT"},
            {"<interface name='I'></interface>", "UNDEFINED REFERENCES COMPLEX ELEMENT NAME"},
        });
}

TEST_F(DamagedDocument, InTheInterfacesThatItUses)
{
    // Shape does declare `f`, so the refusal below comes from where the method element stands and
    // not from an unknown method.
    files["site/Shape.class"] =
        interfaceNamed("Shape", element("methods", "<method methodId='0' usage='abstract' name='f'/>"));
    files["site/Orphan.class"] = interfaceNamed("Orphan", element("parents", "<interface name='Missing'/>"));
    // The same reference without a child element loads, which leaves the child as the reason for
    // the refusal.
    ASSERT_TRUE(load(classNamed("User", element("references", "<interface name='Shape' classId='2'/>")))) << output;

    // The members that the bytecode uses stand in the element of a class only.
    expectRefusals(element("references", "%"), "ERROR ENCOUNTERED WHILE PARSING CLASS REFERENCES",
                   {{"<interface name='Shape' classId='2'><method methodId='0' name='f'/></interface>",
                     "UNDEFINED REFERENCES COMPLEX ELEMENT NAME"}});

    // An interface says only its own words about its parents, and the class that names it says its own.
    expectRefusal(
        classNamed("Child", element("parents", "<interface name='Orphan'/>")),
        {"ERROR ENCOUNTERED WHILE LOADING REFERENCED CLASS FILE", "UNABLE TO PARSE THE SPECIFIED XML DOCUMENT",
         "UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT",
         "ERROR ENCOUNTERED WHILE PARSING PARENT CLASSES", "ERROR ENCOUNTERED WHILE INITIALIZING INTERFACE PARSER",
         "UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT",
         "ERROR ENCOUNTERED WHILE TRAVERSING PARENT CLASSES",
         "ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S PARENT CLASSES",
         "ERROR ENCOUNTERED WHILE PARSING PARENT CLASSES"});
}

TEST_F(DamagedDocument, InTheMembersThatItUses)
{
    // What the rows are measured against: a public attribute `a` and a method `f` without a return
    // type. The id 1 can be used without a reference that assigns it.
    files["site/Used.class"] = classNamed(
        "Used", element("attributes", "<attribute attrId='0' access='public' name='a' classId='1'/>") + methodWith(""));
    // Used must load by itself, or the rows could be refused for what is in this file.
    ASSERT_TRUE(load(files["site/Used.class"]));

    // A classId is read by the ids of the referring document, where 2 is Used. The row with
    // access='private' differs from the declaration in its type as well, and the type is what gets
    // reported.
    expectRefusals(
        element("references", "<class name='Used' classId='2'>%</class>"),
        "ERROR ENCOUNTERED WHILE PARSING THE REMAINING CLASS REFERENCES",
        {
            {"<attribute attrId='0' access='public' name='b' classId='2'/>",
             "UNRESOLVED \"ATTRIBUTE\" ELEMENT REFERENCED"},
            {"<attribute attrId='0' access='public' attrType='Static' name='a' classId='2'/>",
             "INVALID ATTRIBUTE TYPE ENCOUNTERED FOR REFERENCED ATTRIBUTE"},
            {"<attribute attrId='0' access='private' name='a' classId='1'/>", "INVALID TYPE FOR REFERENCED ATTRIBUTE"},
            {"<method methodId='0' access='public' name='f'/>", "UNRESOLVED \"METHOD\" ELEMENT REFERENCED"},
            {"<method methodId='0' usage='static' name='f'/>", "UNRESOLVED \"METHOD\" ELEMENT REFERENCED"},
            {"<method methodId='0' name='f' classId='1'/>", "DOCUMENT'S METHOD RETURN TYPE DOES NOT MATCH THE RUNTIME"},
            {"<method methodId='0' name='f' frameSize='8'/>",
             "IMPLEMENTATION PROPERTIES ENCOUNTERED IN REFERENCED METHOD ELEMENT"},
            {"<class name='Used'></class>", "INVALID START DETECTED FOR A \"CLASS\" ELEMENT"},
        });
}

TEST_F(DamagedDocument, InItsStringsAndAttributes)
{
    expectBodyRefusals(element("stringPool", "%"), {{"<string></string>", "INVALID STRING POOL CONSTANT DETECTED"}});
    // The damage continues an open tag, so each row must finish it, with "/>" or with ">" and an
    // end tag. The sound attribute before it gives new ones an id and a name to collide with:
    // 10000 is hexadecimal, and its low 16 bits equal the id 0. The last row lacks a name too, but
    // attrType is reported first.
    expectBodyRefusals(
        element("attributes",
                "<attribute attrId='0' access='public' name='a' classId='2'/><attribute access='public' %"),
        {
            {"attrId='10000' name='b' classId='2'/>", "DUPLICATE ATTRIBUTE ID FOR AN \"attribute\" ELEMENT"},
            {"attrId='1' name='a' classId='2'/>", "NULL NEW ATTRIBUTE POINTER"},
            {"attrId='1' name='b' classId='0'/>", "INVALID \"classId\" ATTRIBUTE FOR AN \"attribute\" ELEMENT"},
            {"attrId='1' name='b'><type classId='0'/></attribute>",
             "INVALID CHILD TYPE ELEMENT FOR AN \"attribute\" ELEMENT"},
            {"attrId='1' name='b' classId='2'></attribute>", "INVALID ELEMENT TYPE FOR AN \"attribute\" ELEMENT"},
            {"attrId='1' name='b'/>", "MISSING TYPE FOR AN \"attribute\" ELEMENT"},
            {"attrId='1' attrType=''/>",
             "UNRECOGNISED ENUMERATION VALUE ENCOUNTERED FOR ENUMERATION TYPE 'VeltAttributeType'"},
        });
}

TEST_F(DamagedDocument, InAType)
{
    // `<!---->` is an empty comment, a child node that is no element, so it leads to another
    // message than an array without children. Id 3 has no class, because expectBodyRefusals
    // assigns 2 and no more. In the last row both types are sound, and their number is what is
    // refused.
    expectBodyRefusals(
        methodWith(element("returnType", "%")),
        {
            {"<void/>", "SERIALIZED 'VOID' TYPE DETECTED IN XML CLASS DOCUMENT"},
            {"<type classId='3'/>", "NULL CLASS POINTER FROM MAP OF INDEXED CLASSES"},
            {"<type classId=''/>", "INVALID HEXADECIMAL STRING FOR \"classId\" ATTRIBUTE"},
            {"<array></array>", "MISSING CHILD TYPE ELEMENT FOR \"ARRAY\" ELEMENT"},
            {"<array><!----></array>", "NULL ARRAY TYPE CHILD ELEMENT"},
            {"<methodRef><a/><b/><c/><d/></methodRef>", "INVALID NUMBER OF CHILD NODES FOR \"methodRef\" ELEMENT"},
            {"<methodRef><owner classId='2'/></methodRef>", "INVALID OWNER ELEMENT FOR \"methodRef\" ELEMENT"},
            {"<methodRef><paramList><int/></paramList></methodRef>", "INVALID ELEMENT NAME FOR A TYPE ELEMENT"},
            {"<type classId='2'/><type classId='2'/>", "INVALID NUMBER OF RETURN TYPE CHILD ELEMENTS"},
        });
}

TEST_F(DamagedDocument, InAMethodsDeclaration)
{
    // Each row finishes the open tag, and the text around it supplies the last end tag. The final
    // row uses this to close the first method and open a second one, with a new id but the same
    // signature. A frame index must lie below the frame size, so 4 is out of range in a frame of
    // 4.
    expectBodyRefusals(
        element("methods", "<method methodId='0' name='f' %</method>"),
        {
            {"usage='Static'>", "INVALID METHOD USAGE ATTRIBUTE VALUE"},
            {"usage='constructor' classId='2'>", "INVALID RETURN TYPE FOR \"METHOD\" ELEMENT"},
            {"classId='2'><returnType></returnType>", "MULTIPLE RETURN TYPES ENCOUNTERED FOR A \"method\" ELEMENT"},
            {"frameSize='-1'>", "INVALID HEXADECIMAL VALUE FOR \"frameSize\" ATTRIBUTE"},
            {"><paramList/>", "INVALID PARAMETERS ELEMENT TYPE"},
            {"><paramList><type classId='2'/></paramList>", "PARAMETER HAS AN INVALID FRAME INDEX"},
            {"frameSize='4'><paramList><parameter classId='2' frameIndex='4'/></paramList>",
             "PARAMETER HAS AN OUT OF RANGE FRAME INDEX"},
            {"><bytecode/>", "INVALID BYTECODE ELEMENT TYPE"},
            {"></method><method methodId='1' name='f'>", "METHOD SIGNATURE PREVIOUSLY DEFINED IN CLASS"},
        });
}

TEST_F(DamagedDocument, InAMethodsMaps)
{
    // In the last row the empty key is not what gets reported, but the missing jump.
    expectBodyRefusals(
        methodWith(element("switchMaps", "%")),
        {
            {"<switchMap end='0'/>", "INVALID SWITCH MAP ELEMENT TYPE"},
            {"<switchMap end='0'></switchMap>", "UNIDENTIFIED SWITCH MAP ELEMENT TYPE"},
            {"<switchMapString/>", "MISSING MANDATORY 'END JUMP' VALUE FOR SWITCH MAP"},
            {"<switchMapString end='0'><case key=''/></switchMapString>", "MISSING 'JMP' ATTRIBUTE FOR 'CASE' ELEMENT"},
        });
    // A sound try block comes first, so the damage begins at the second child. The empty row
    // leaves the try block alone. A comment counts as a child node, so it passes the check of
    // their number and fails as a block. Nothing may follow a finally block, not even a catch
    // block.
    expectBodyRefusals(
        methodWith("<exHandlers><exHandler><tryBlock startIndex='0' endIndex='0'/>%</exHandler></exHandlers>"),
        {
            {"", "LESS THAN TWO CHILD NODES DETECTED WITHIN EXCEPTION HANDLER"},
            {"<!---->", "INVALID BLOCK MAP ELEMENT"},
            {"<tryBlock/>", "ERROR ENCOUNTERED - FINALLY BLOCK EXPECTED"},
            {"<finallyBlock startIndex='1'/>", "ERROR ENCOUNTERED WHILE DESERIALIZING THE START AND END INDEXES"},
            {"<finallyBlock startIndex='1' endIndex='1'/><catchBlock/>",
             "INVALID EXTRA CHILD NODES DETECTED WITHIN EXCEPTION HANDLER MAP"},
            {"<catchBlock startIndex='1' endIndex='1' argFrameIndex='0' argClassId='9'/>",
             "NULL CLASS POINTER FROM MAP OF INDEXED CLASSES"},
        });
}

// In the second table, byte 0 is the opcode, bytes 1 to 4 are its operand and byte 5 is the next
// instruction. Offset 1 is therefore refused although its byte equals the opcode, and offset 5
// because another instruction stands there. Offset 0 is accepted, which lets its two rows get as
// far as the type.
TEST_F(DamagedDocument, InAMethodsCode)
{
    constexpr std::string_view context = "ERROR ENCOUNTERED WHILE PARSING BYTECODE";
    // Two digits make a byte. `141` has an odd length and `0e00` ends inside its instruction, yet
    // both are reported as a wrong length. `14 1` has four characters, so it passes that check and
    // fails at the blank. The last two rows have operands that name nothing, as this document has
    // no references and no switch maps.
    expectRefusals(methodWith(element("bytecode", "%")), context,
                   {
                       {"141", "INVALID BYTECODE STRING LENGTH"},
                       {"0e00", "INVALID BYTECODE STRING LENGTH"},
                       {"14 1", "INVALID BYTECODE CHARACTER ENCOUNTERED"},
                       {"fb", "ERROR ENCOUNTERED WHILE DESERIALIZING BYTECODE INSTRUCTION"},
                       {"270002", "NULL BASE CLASS POINTER ENCOUNTERED"},
                       {"f90000", "NULL SWITCH MAP POINTER ENCOUNTERED"},
                   });
    // The operand of this OP_PUSH_U32 looks like the opcode again.
    expectRefusals(methodWith(element("bytecode", "404040404014") + element("typeConstants", "<typeConstant %/>")),
                   context,
                   {
                       {"offset='1' classId='1'", "INVALID OFFSET FOR A TYPE CONSTANT"},
                       {"offset='5' classId='1'", "INVALID OFFSET FOR A TYPE CONSTANT"},
                       {"offset='0' classId='2'", "NULL CLASS POINTER FROM MAP OF INDEXED CLASSES"},
                       {"offset='0'", "INVALID \"typeConstant\" ELEMENT"},
                   });
    // The bytecode is sound here. An error in the local types still ends in the context of the
    // bytecode.
    expectRefusals(methodWith(element("bytecode", "14") + element("localTypes", "%")), context,
                   {{"<local frameIndex='1'><type classId='1'/></local>", "INVALID \"local\" ELEMENT"}});
}

/// Like a class or switch-map operand that names nothing, and with the same chain of messages: an attribute operand
/// of OP_LOAD_STATIC_REF or OP_LOAD_ATTR, a method operand of OP_CALL_STATIC. The method itself has the index 0.
TEST_F(DamagedDocument, WhereAnOperandNamesNoMember)
{
    // The class declares no attribute, so even the index 0 names none, and a single method, so the
    // indexes from 1 on name none.
    const Damage damages[] = {
        {"01000014", "NULL ATTRIBUTE POINTER ENCOUNTERED"},
        {"18000114", "NULL ATTRIBUTE POINTER ENCOUNTERED"},
        {"0e000114", "NULL METHOD POINTER ENCOUNTERED"},
        {"0e00ff14", "NULL METHOD POINTER ENCOUNTERED"},
    };
    // Spells out the whole chain of messages, which expectRefusals does not do. The code in the
    // class name keeps the four names distinct.
    for (const auto& [code, message] : damages)
        expectRefusal(classNamed("Main" + std::string(code),
                                 element("methods", "<method methodId='0' name='f' frameSize='8'>" +
                                                        element("bytecode", std::string(code)) + "</method>")),
                      {message, "ERROR ENCOUNTERED WHILE DESERIALIZING BYTECODE OPERANDS",
                       "ERROR ENCOUNTERED WHILE DESERIALIZING BYTECODE INSTRUCTION",
                       "ERROR ENCOUNTERED WHILE PARSING BYTECODE STRING",
                       "ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S BYTECODE",
                       "ERROR ENCOUNTERED WHILE PARSING BYTECODE", "UNABLE TO LOAD VELT XML APPLICATION"});
}

} // namespace
} // namespace velt::test
