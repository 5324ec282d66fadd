// How the loader follows documents from one to the next.
#include "classdoc/LoaderTest.h"

#include "model/VClassRegistry.h"

namespace velt::test {
namespace {

using Loading = LoaderTest;
using testing::ElementsAre;

// Feeds small class documents to the loader from memory and checks which files it asks for, in
// what order classes are registered and which messages a refusal starts with. A test puts the
// other documents into `files` under their "site/Name.class" path and hands the main one to `load`
// or `expectRefusal`; the reader then looks each path up and notes it in `requests`. Names stay
// registered between the loads of one test, even after a refusal, so main documents there need
// names of their own.
std::string parentClass(const std::string& name)
{
    return element("parents", "<class name='" + name + "'/>");
}

std::string usesClass(const std::string& name)
{
    return element("references", "<class name='" + name + "' classId='2'/>");
}

TEST_F(Loading, AsksTheHostForEachDocumentOnceAndDepthFirst)
{
    // The byte order mark before Tool's document must not disturb its parsing. Tool's parent is
    // Main, which is still being loaded at that point.
    files = {{"site/Base.class", classNamed("Base", usesClass("Tool"))},
             {"site/Tool.class", "\xEF\xBB\xBF" + classNamed("Tool", parentClass("Main"))},
             {"site/I.class", interfaceNamed("I", usesClass("Tool"))}};

    const VClass* main =
        load(classNamed("Main", element("references", "<interface name='I' classId='2'/>") + parentClass("Base")));

    ASSERT_TRUE(main) << output;
    // Main's parent is followed before its reference, although the reference is written first, and
    // Base's own reference to Tool comes before Main's to I. Main and the second use of Tool cause
    // no request.
    EXPECT_THAT(requests, ElementsAre("site/Base.class", "site/Tool.class", "site/I.class", ""));
    std::u16string loaded;
    // A question mark would betray a class that was registered but never filled from a document.
    for (const LoadedClass& entry : VClassRegistry::loadedClasses())
        loaded += entry.descriptor->name() + (entry.isFromDocument ? u" " : u"? ");
    EXPECT_EQ(loaded, u"Main Base Tool I ");
    // Main's first child is Tool, which must be complete although its parent was unfinished when
    // Tool was read.
    EXPECT_TRUE(main->children().front()->asClass()->factory());
}

TEST_F(Loading, EveryDocumentThatWaitedForAMissingOneSaysSo)
{
    files = {{"site/I.class", interfaceNamed("I", usesClass("Missing"))}};

    EXPECT_FALSE(load(classNamed("Main", element("parents", "<interface name='I'/>"))));

    // The whole output is compared, not just its start: the messages run from the missing file
    // outwards through I's references to Main's parents.
    EXPECT_EQ(output, runtimeErrors({
                          "ERROR ENCOUNTERED WHILE LOADING REFERENCED CLASS FILE",
                          "UNABLE TO PARSE THE SPECIFIED XML DOCUMENT",
                          "UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR A \"CLASS\" ELEMENT",
                          "ERROR ENCOUNTERED WHILE TRAVERSING CHILD XML NODE",
                          "ERROR ENCOUNTERED WHILE TRAVERSING CLASSES",
                          "UNABLE TO PARSE THE DOCUMENT'S REFERENCED CLASSES",
                          "ERROR ENCOUNTERED WHILE PARSING INTERFACE REFERENCES",
                          "UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR AN \"INTERFACE\" ELEMENT",
                          "ERROR ENCOUNTERED WHILE TRAVERSING PARENT CLASSES",
                          "ERROR ENCOUNTERED WHILE PARSING THE DOCUMENT'S PARENT CLASSES",
                          "ERROR ENCOUNTERED WHILE PARSING PARENT CLASSES",
                          "ERROR ENCOUNTERED WHILE INITIALIZING CLASS PARSER",
                          "UNABLE TO LOAD VELT XML APPLICATION",
                      }));
}

TEST_F(Loading, RefusesANameThatIsNoIdentifierBeforeAskingForAFile)
{
    // The counter gives Main1 to Main7, as a repeated name would be refused for being taken.
    int count = 0;
    for (const char* name : {"../x", "/x", "a.b", "", "1a", "x&#0;", "é"})
        expectRefusal(classNamed("Main" + std::to_string(++count), usesClass(name)),
                      {"CLASS NAME IS NOT AN IDENTIFIER"});
    expectRefusal(classNamed("../Main"), {"CLASS NAME IS NOT AN IDENTIFIER"});
    // The name becomes part of the requested path, so it has to be checked before the reader is
    // called. The list is not cleared in between and covers all eight loads.
    EXPECT_THAT(requests, testing::IsEmpty());
}

TEST_F(Loading, ADocumentStandsOnlyForTheClassThatWasAskedFor)
{
    files = {{"site/Bar.class", classNamed("Foo")},
             {"site/Socket.class", classNamed("Socket")},
             {"site/I.class", interfaceNamed("I")},
             {"site/Cut.class", "<veltClass><name>Cut</name>"}};

    expectRefusal(classNamed("A", usesClass("Bar")), {"REFERENCED CLASS FILE DEFINES A CLASS OF ANOTHER NAME"});
    // A file for a plain Socket exists, but it must not stand in for the Socket of the nested
    // namespace.
    expectRefusal(classNamed("B", element("parents", inVeltLang("<class name='Socket'/>"))),
                  {"UNABLE TO RESOLVE THE NAME ATTRIBUTE FOR A \"class\" ELEMENT"});
    expectRefusal(classNamed("C", usesClass("I")), {"INVALID TYPE OF VELT XML DOCUMENT ENCOUNTERED"});
    expectRefusal(classNamed("D", usesClass("Cut")), {"ERROR ENCOUNTERED WHILE PARSING BUFFER FOR XML DOCUMENT"});
    // The refused load just before has left D registered.
    expectRefusal(classNamed("D"), {"CLASS NAME ALREADY EXISTS IN THE GLOBAL NAMESPACE"});
}

TEST_F(Loading, ADocumentCannotGiveCodeToAMethodOfAnotherClass)
{
    // Main's reference ties method id 0 to Victim's f, and Main's own methods then give bytecode
    // under the same id.
    const std::string method = "<method methodId='0' name='f'><bytecode>14</bytecode></method>";
    files = {{"site/Victim.class", classNamed("Victim", element("methods", method))}};

    expectRefusal(
        classNamed("Main", element("references", "<class name='Victim'><method methodId='0' name='f'/></class>") +
                               element("methods", method)),
        {"NULL POINTER TO A CODED METHOD"});
}

TEST_F(Loading, RefusesParentsThatFormACycle)
{
    const auto parentInterface = [](const std::string& name) {
        return element("parents", "<interface name='" + name + "'/>");
    };
    files = {{"site/B.class", classNamed("B", parentClass("A"))},
             {"site/I.class", interfaceNamed("I", parentInterface("J"))},
             {"site/J.class", interfaceNamed("J", parentInterface("I"))}};
    constexpr std::string_view cyclic =
        "CYCLIC INHERITANCE DETECTED (PARENT CLASS/INTERFACE IS ALREADY A CHILD CLASS/INTERFACE)";

    expectRefusal(classNamed("A", parentClass("B")), {cyclic, "ERROR ENCOUNTERED SETTING THE PARENT CLASS"});
    expectRefusal(classNamed("C", parentInterface("I")), {cyclic});
    expectRefusal(classNamed("D", parentClass("D")), {"AN INTERFACE/CLASS CANNOT DIRECTLY INHERIT FROM ITSELF"});
}

TEST_F(Loading, AMethodOverridesThatOfAParentWhoseDocumentComesLater)
{
    files = {
        {"site/Base.class", classNamed("Base", element("methods", "<method methodId='0' usage='virtual' name='f'/>"))}};

    const VClass* main =
        load(classNamed("Main", parentClass("Base") + element("methods", "<method methodId='0' name='f'/>")));

    ASSERT_TRUE(main) << output;
    // Main's f is not marked virtual, yet it must take the table entry of Base's f, which becomes
    // known only after Main's document has been opened.
    EXPECT_EQ(main->vTable().back(), main->methods().front().get());
    // Base's f states no access, so an explicit public differs from it.
    expectRefusal(classNamed("Other", parentClass("Base") +
                                          element("methods", "<method methodId='0' access='public' name='f'/>")),
                  {"ACCESS SPECIFIERS MUST BE EQUAL WHEN OVERRIDING INHERITED ABSTRACT OR VIRTUAL METHODS"});
}

TEST_F(Loading, AChainOfDocumentsCostsNoNativeStack)
{
    // Link1 uses Link2 and so on up to Link30000, which uses nothing. A loader that called itself
    // for each document would need 30,000 nested calls here.
    constexpr int length = 30'000;
    const auto name = [](int index) { return "Link" + std::to_string(index); };
    for (int index = 1; index <= length; ++index)
        files["site/" + name(index) + ".class"] =
            classNamed(name(index), index == length ? "" : usesClass(name(index + 1)));

    EXPECT_TRUE(load(classNamed("Main", usesClass(name(1)))));
    // The links and Main make 30,001 classes.
    EXPECT_EQ(VClassRegistry::loadedClasses().size(), length + 1U);
}

TEST_F(Loading, DeepNestingIsRefusedOrCostsNoNativeStack)
{
    // Repeats both tags around the inner text: depth 2 with array tags gives two openings, the
    // type, then two closings.
    const auto nested = [](const std::string& opening, const std::string& inner, const std::string& closing,
                           int depth) {
        std::string before, after;
        for (int level = 0; level < depth; ++level) {
            before += opening;
            after += closing;
        }
        return before + inner + after;
    };
    const auto method = [](const std::string& children) {
        return element("methods", "<method methodId='0' name='f'>" + children + "</method>");
    };
    const auto arrays = [&](int depth) {
        return method(element("returnType", nested("<array>", "<type classId='1'/>", "</array>", depth)));
    };
    const std::string range = " startIndex='0' endIndex='0'";
    // Each level opens two elements, a handler and its try block, so 20,000 levels nest 40,000
    // elements.
    const std::string handlers =
        nested("<exHandler><tryBlock" + range + ">", "", "</tryBlock><finallyBlock" + range + "/></exHandler>", 20'000);

    // Nested references load even at 100,000 levels, so depth of the XML alone is no reason to
    // refuse.
    EXPECT_TRUE(load(classNamed("A", nested("<references>", "", "</references>", 100'000))));
    // At 2,000 arrays the limit on types answers; at 100,000 the one on the document is reported
    // first.
    expectRefusal(classNamed("B", arrays(2'000)), {"TYPE IS NESTED TOO DEEPLY"});
    expectRefusal(classNamed("C", arrays(100'000)), {"CLASS DOCUMENT IS NESTED TOO DEEPLY"});
    expectRefusal(classNamed("D", method(element("exHandlers", handlers))), {"CLASS DOCUMENT IS NESTED TOO DEEPLY"});
}

} // namespace
} // namespace velt::test
