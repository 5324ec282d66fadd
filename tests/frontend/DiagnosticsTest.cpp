// What the compiler says of a faulty text, and where. In each case an "@" marks the place that the report must name.
#include "support/RuntimeTest.h"
#include "velt/Text.h"

#include <gmock/gmock.h>

#include <span>

namespace velt::test {
namespace {

using testing::HasSubstr;

// Gives one message as the compiler prints it, with prefix and line end. Expected outputs are
// these lines joined, so two messages match only if nothing stands between them.
std::string errorLine(std::string_view message)
{
    return "VELT COMPILATION ERROR: " + std::string(message) + '\n';
}

// One faulty line and the start of the report that it must cause. The text needs an "@", and
// `messages` needs at least one entry, because `expectReports` takes the first without looking
// whether it is there.
struct Case {
    std::string text;
    /// The first message, and then any that must follow it at once.
    std::vector<std::string_view> messages;
};

// Wraps short faulty texts into whole sources, compiles them and compares what is printed. The
// `expectFor...` methods differ only in the code that they put around a case, and both go through
// `expectReports` and `outputFor`.
class Diagnostics : public RuntimeTest {
protected:
    Diagnostics() : RuntimeTest(Use::Compiling) {}

    /// Classes stay in the table, so "#" stands for a number that makes their names unique.
    std::string outputFor(std::string source)
    {
        // The search starts again from the front after each replacement. It ends because the
        // digits put in contain no "#". With number 3, "class C# { C# c;" becomes "class C3 { C3
        // c;".
        for (std::size_t place = 0; (place = source.find('#')) != source.npos;)
            source.replace(place, 1, std::to_string(caseNumber_));
        // Raised only after the whole source is done, so that all its "#" get the same number.
        // Until the next call, `caseNumber()` tells the number which that call will use.
        ++caseNumber_;
        return outputOf([&] { compile(source); });
    }

    void expectReports(std::string_view before, std::initializer_list<Case> cases, std::string_view after)
    {
        // Taken by value, because the elements of an initializer list are const and the mark has
        // to be cut out of the line.
        for (auto [line, messages] : cases) {
            // Columns count from 1: in "using @;" the mark has index 6, so column 7 is expected,
            // and the compiler is given "using ;". Bytes are counted, which is right only while
            // the text before the mark is ASCII. Without a mark, `find` gives `npos`, the column
            // wraps to 0 and `erase` throws.
            const std::size_t column = line.find('@') + 1;
            line.erase(column - 1, 1);
            // The line is expected just as the case has it. A "#" in it would be replaced in the
            // source but not here, so the two would differ.
            std::string report = errorLine(messages.front()) +
                                 "LINE NUMBER: 2\r\nCHARACTER NUMBER: " + std::to_string(column) + "\r\n" + line +
                                 "\n\n";
            // Further messages come straight after the blank line that closes the first report,
            // without a place of their own.
            for (const std::string_view message : std::span(messages).subspan(1))
                report += errorLine(message);
            // Only a part of the output has to match, so a case may list just the first messages
            // of a longer chain. Those that it lists must still be in order and without gaps.
            EXPECT_THAT(outputFor(std::string(before) + '\n' + line + '\n' + std::string(after)), HasSubstr(report));
        }
    }

    // The case stands where a member is expected, directly inside the class.
    void expectForMembers(std::initializer_list<Case> cases) { expectReports("class C# {", cases, "}"); }

    // The case stands in the body of an instance method that returns `int`, so `this` and a bare
    // `return` can be tried. The names `i`, `b`, `a`, `s`, `r`, `g`, `f` and `n` are at hand, and
    // an unknown name such as `x` must stay undeclared here. The closing `return 0;` gives the
    // method its result.
    void expectForStatements(std::initializer_list<Case> cases)
    {
        expectReports("class C# { int i; bool b; int[] a; String s; int(static)(int) r; void g() {} int f(int n) {",
                      cases, "return 0; } }");
    }

    int caseNumber() const { return caseNumber_; }

private:
    int caseNumber_ = 0;
};

// The messages that several tests share. `Case` keeps views, not copies, and these refer to
// literals, which last as long as the program.
constexpr std::string_view noOperand = "UNABLE TO CREATE EXPRESSION SYNTAX FROM SOURCE ELEMENTS";
constexpr std::string_view noSemicolon = "MISSING SEMICOLON AT THE END OF A STATEMENT";
constexpr std::string_view unknownName = "UNABLE TO CREATE EXPRESSION FROM SYNTAX";
constexpr std::string_view inBlock = "ERROR ENCOUNTERED WHILE CREATING BLOCK'S INNER EXPRESSIONS";

// Compares the entire output, unlike the tests built on `expectReports`. The "\r\n" ends one line,
// not two, and the tab counts as one character, which puts `x` at 15. The message about inner
// expressions comes twice: `x;` fails in the inner block, and that block in turn fails in the
// outer one.
TEST_F(Diagnostics, OnlyTheFirstMessageHasAPlace)
{
    EXPECT_EQ(outputFor("class C {\r\n\tvoid f() { { x; } } }"),
              "VELT COMPILATION ERROR: UNABLE TO CREATE EXPRESSION FROM SYNTAX\n"
              "LINE NUMBER: 2\r\nCHARACTER NUMBER: 15\r\n"
              "\tvoid f() { { x; } } }\n"
              "VELT COMPILATION ERROR: ERROR ENCOUNTERED WHILE CREATING BLOCK'S INNER EXPRESSIONS\n"
              "VELT COMPILATION ERROR: ERROR ENCOUNTERED WHILE CREATING BLOCK'S INNER EXPRESSIONS\n"
              "VELT COMPILATION ERROR: ERROR ENCOUNTERED WHILE CREATING BLOCK EXPRESSION\n"
              "VELT COMPILATION ERROR: ERROR ENCOUNTERED WHILE PARSING METHOD CODE FROM SYNTAX ELEMENTS\n");
}

// Some texts can be read in more than one way: `(a) * a` begins like a cast, and `String` is both
// a class and a local variable here. A reading that is dropped must not leave its messages behind.
TEST_F(Diagnostics, ReadingsThatWereGivenUpLeaveNoTrace)
{
    const std::string members = "class C# { int(static)(int) h(int n) { return null; } void g() {} void f(int a) {";
    const std::string attempts = "a = (a) * a; h(a)(1); Object String = new Object(); String.toString();";
    // With no fault in the text, nothing at all may be printed.
    EXPECT_EQ(outputFor(members + attempts + "} }"), "");
    // The same statements, now followed by a real fault. Its message must be the very first
    // output, so a leftover from the statements before it would be noticed.
    for (const auto& [fault, message] : {std::pair{"a = 1 2;", noSemicolon}, std::pair{"x;", unknownName}})
        EXPECT_THAT(outputFor(members + attempts + fault + "} }"), testing::StartsWith(errorLine(message)));
}

// The cases are whole declarations, so nothing is put around them. Faults of form are marked at
// the element where reading stops, while a wrong parent is marked at the start of the class. In
// the last case the text's own `Thread` stands beside the library's, so the parent of `Heir` could
// be either.
TEST_F(Diagnostics, OfDeclarations)
{
    expectReports(
        "",
        {
            {"using @;", {"MISSING FIRST NAMESPACE NAME IDENTIFIER", "ERROR ENCOUNTERED WHILE PARSING SOURCE ELEMENT"}},
            {"using Velt.@;", {"MISSING NAMESPACE NAME IDENTIFIER"}},
            {"using Velt @class", {"MISSING SEMICOLON PUNCTUATOR AT THE END OF A 'USING NAMESPACE' DECLARATION"}},
            {"class @int {}", {"MISSING CLASS NAME IDENTIFIER"}},
            {"class A : B, @{}", {"MISSING PARENT CLASS IDENTIFIER"}},
            {"class A : B @C {}", {"MISSING OPENING BRACE FOR DEFINITION"}},
            {"class A @{", {"ERROR ENCOUNTERED WHILE PARSING CLASS MEMBERS"}},
            {"interface A { @public int x; }", {"ERROR ENCOUNTERED WHILE PARSING INTERFACE MEMBERS"}},
            {"interface A { public static void f@(); }", {"ONLY ABSTRACT METHODS ARE VALID WITHIN AN INTERFACE"}},
            {"class Twice {} @interface Twice {}", {"CLASS NAME ALREADY EXISTS IN THE GLOBAL NAMESPACE"}},
            {"@class Late : IRun, Exception {}", {"INVALID PARENT INTERFACE/CLASS"}},
            {"class Thread {} @class Heir : Thread {}", {"PARENT INTERFACE/CLASS IS AMBIGUOUS"}},
        },
        "");
}

// Modifiers that clash are reported at the type that follows them, not at the modifier in
// question: "static static @int x;" expects column 15. A name used twice, as in `x, y, x`, is
// reported at the start of the whole declaration.
TEST_F(Diagnostics, OfAttributes)
{
    expectForMembers({
        {"static static @int x;",
         {"DUPLICATE KEYWORDS DETECTED: \"static\"", "ERROR ENCOUNTERED WHILE TRYING TO PARSE A CLASS ATTRIBUTE"}},
        {"public private @int x;", {"INVALID EXTRA MEMBER ACCESS SPECIFIER DETECTED: \"private\""}},
        {"child parent @Object x;", {"'CHILD' AND 'PARENT' KEYWORDS USED SIMULTANEOUSLY"}},
        {"ref child @Object x;", {"'REF' KEYWORD USED SIMULTANEOUSLY WITH A 'CHILD'/'PARENT' KEYWORD"}},
        {"static ref @Object x;", {"'STATIC' KEYWORD USED SIMULTANEOUSLY WITH A 'CHILD'/'PARENT'/'REF' KEYWORD"}},
        {"ref @int(static)() x;", {"ATTRIBUTE VALUE TYPE NOT COMPATIBLE WITH 'CHILD'/'PARENT'/'REF' MODIFIERS"}},
        {"public @Nobody[] x;", {"FAILED TO CREATE TYPE FOR ATTRIBUTE"}},
        {"@int x, y, x;", {"FAILED TO ADD A NEW ATTRIBUTE TO OWNER CLASS"}},
        {"@const int x;", {"ERROR ENCOUNTERED WHILE PARSING CLASS MEMBERS"}},
    });
}

// Messages run from the innermost fault outwards: a missing parameter type is reported first for
// the type, then for the parameter, then for the list. `void f() @: Object() {}` fails at the
// colon, as only a constructor can call one of a parent.
TEST_F(Diagnostics, OfMethods)
{
    expectForMembers({
        {"virtual static @void f() {}",
         {"INVALID MULTIPLE USE OF METHOD QUALIFIER KEYWORDS", "ERROR ENCOUNTERED WHILE TRYING TO PARSE A METHOD"}},
        {"public abstract void f() @{}", {"MISSING SEMICOLON FOR ABSTRACT METHOD DECLARATION"}},
        {"void f(int a,@) {}",
         {"ERROR ENCOUNTERED WHILE PARSING A PARAMETER'S TYPE", "ERROR ENCOUNTERED WHILE PARSING A METHOD PARAMETER",
          "INVALID PARAMETER LIST ENCOUNTERED"}},
        {"void f(int@) {}", {"MISSING PARAMETER NAME ENCOUNTERED"}},
        {"void f(int a @bool b) {}", {"INVALID SYNTAX FOR PARAMETER LIST"}},
        {"void f() @: Object() {}", {"ERROR ENCOUNTERED WHILE PARSING A METHOD'S CODE BLOCK"}},
        {"public @Nobody f() {}", {"ERROR ENCOUNTERED WHILE TRYING TO CREATE METHOD'S RETURN TYPE"}},
        {"void f(@void x) {}",
         {"ERROR ENCOUNTERED WHILE TRYING TO CREATE PARAMETER TYPE",
          "ERROR ENCOUNTERED WHILE TRYING TO CREATE PARAMETER"}},
        {"static void f() { @this; }", {"\"THIS\" KEYWORD PRESENT IN A STATIC METHOD"}},
    });
    // A constructor carries the name of its class, so these cases need the class in the marked
    // line. That name has to be a fixed one, since a "#" in the line would not match the expected
    // report.
    expectReports(
        "",
        {
            {"class A { void @A() {} }", {"RETURN TYPE SPECIFIED FOR CONSTRUCTOR"}},
            {"class A { A() : @() {} }", {"MISSING PARENT CLASS CONSTRUCTOR NAME", "INVALID PARENT CONSTRUCTOR CALL"}},
            {"class A { A() : Object @{} }", {"INVALID ARGUMENTS FOR PARENT CLASS CONSTRUCTOR CALL"}},
            {"class A { @A() : String() {} }", {"INVALID NAME DETECTED FOR EXPLICIT PARENT CLASS CONSTRUCTOR CALL"}},
        },
        "");
}

// These fail while the text is read, before names or types matter. A missing element is marked
// where it was expected: in `if (b) i = 1 @else` that is the `else`, where the semicolon should
// have been. If an operand is missing, `noOperand` comes first and the message of the statement
// around it second.
TEST_F(Diagnostics, OfTheFormOfStatements)
{
    expectForStatements({
        {"@else;", {"UNIDENTIFIED KEYWORD ENCOUNTERED", noOperand, "ERROR ENCOUNTERED WHILE PARSING STATEMENT"}},
        {"@case 1:", {"'CASE' STATEMENT ENCOUNTERED OUTSIDE OF 'SWITCH' STATEMENT"}},
        {"i = (@break);", {"BREAK STATEMENT DOES NOT HAVE A TYPE"}},
        {"i = if @(b) 1;", {"'IF' STATEMENT DOES NOT HAVE A TYPE"}},
        {"throw @;", {noOperand, "INVALID EXPRESSION ENCOUNTERED FOR 'THROW' STATEMENT"}},
        {"int x, x@;", {"DUPLICATE NAMES DETECTED WITHIN A SINGLE DECLARATION"}},
        {"int x = @;", {noOperand, "ENCOUNTERED AN INVALID INITIALIZER FOR A DECLARATION"}},
        {"if (b) i = 1 @else i = 2;", {"MISSING SEMICOLON WITHIN 'IF' STATEMENT 'TRUE' EXPRESSION ENCOUNTERED"}},
        {"while (b) @;", {noOperand, "NO ITERATIVE EXPRESSION FOR \"WHILE\" LOOP"}},
        {"do {} @(b);", {"MISSING 'WHILE' KEYWORD ENCOUNTERED FOR 'DO-WHILE' LOOP"}},
        {"for (i = 0; b; {}@) {}", {"INVALID LOOP INCREMENT EXPRESSION WITHIN 'FOR' LOOP"}},
        {"switch (i) { @i = 1; }",
         {"UNABLE TO CREATE 'CASE' OR 'DEFAULT' STATEMENT",
          "INVALID 'CASE' / 'DEFAULT' EXPRESSION WITHIN 'SWITCH' STATEMENT"}},
        {"switch (i) { case 'a'@: }", {"CASE STATEMENT'S CONSTANT EXPRESSION HAS UNRECOGNIZED TYPE"}},
        {"switch (i) { default: default: @}",
         {"MORE THAN ONE 'DEFAULT' EXPRESSION ENCOUNTERED WITHIN 'SWITCH' STATEMENT"}},
        {"try {} @i = 1;", {"NO 'CATCH' OR 'FINALLY' BLOCKS DEFINED FOR EXCEPTION HANDLER"}},
        {"try {} catch (Exception e, x@) {}", {"MORE THAN ONE MEMBER DETECTED FOR CATCH BLOCK DECLARATION"}},
        {"try {} catch (Exception e = null@) {}", {"ILLEGAL MEMBER INITIALIZER DETECTED FOR CATCH BLOCK DECLARATION"}},
    });
}

// Several faults surface as a missing semicolon. `(i + 1)` cannot be assigned to, so the
// expression ends at the bracket and the `=` after it is already out of place. The same happens to
// the dot after `f(1)(2)`.
TEST_F(Diagnostics, OfTheFormOfExpressions)
{
    expectForStatements({
        {"(i + 1) @= 2;", {noSemicolon}},
        {"5 = @;", {noOperand, noSemicolon}},
        {"i += @;", {noOperand, "INVALID EXPRESSION ENCOUNTERED FOR ASSIGNMENT", noSemicolon}},
        {"@f(1)++;", {"UNARY POST-FIX OPERAND IS NOT AN L-VALUE", "INVALID UNARY POST-FIX OPERATOR EXPRESSION"}},
        {"i = -@5u;", {"INVALID NEGATIVE INTEGER LITERAL"}},
        {"f(1 @2);",
         {"MISSING CLOSING BRACKET FOR ARGUMENTS", "ERROR ENCOUNTERED WHILE PARSING SOURCE EXPRESSION SYNTAX"}},
        {"s.@5;", {"INVALID DOT OPERATOR EXPRESSION"}},
        {"f(1)(2)@.x;", {noSemicolon}},
        {"new @int(5);", {"MISSING CLASS NAME IDENTIFIER FOR NEW OBJECT EXPRESSION"}},
        {"new String[@];", {noOperand, "ERROR ENCOUNTERED WHILE PARSING ARGUMENTS FOR NEW OBJECT"}},
        {"a = {1, @};", {noOperand, "ERROR ENCOUNTERED WHILE TRYING TO CREATE ARRAY INITIALIZER INNER EXPRESSION"}},
        {"a = {1 @2};", {"MANDATORY CLOSING BRACE PUNCTUATOR '}' MISSING FROM ARRAY INITIALIZER"}},
        {"typeof(int@[]);", {"MISSING CLOSING BRACKET ')' FOR 'TYPEOF' EXPRESSION ENCOUNTERED"}},
    });
}

// These are well formed but make no sense. The sections of a `switch` share one scope, so `int x`
// in `case 2` clashes with that of `case 1`. The label 300 does not fit the `byte` that is
// switched on. `continue` needs a loop even inside a `switch`, and a `break` in the head of a
// `for` is not yet within its loop.
TEST_F(Diagnostics, OfTheMeaningOfStatements)
{
    expectForStatements({
        {"int x; @int x;", {inBlock}},
        {"int x = @x + 1;",
         {unknownName, "ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION", "INVALID INITIALIZER ENCOUNTERED",
          inBlock}},
        {"@return;", {"MISSING RETURN EXPRESION FOR RETURN STATEMENT"}},
        {"return @b;", {"INVALID EXPRESSION FOR 'RETURN' STATEMENT"}},
        {"switch (i) { case 1: @continue; }", {"\"continue\" KEYWORD USED OUTSIDE LOOP"}},
        {"for (@break; b; i++) {}", {"'break' KEYWORD CAN ONLY BE USED WITHIN A LOOP OR A SWITCH STATEMENT"}},
        {"switch ((byte) i) { @case 300: }", {"INVALID CASE / DEFAULT EXPRESSION WITHIN 'SWITCH' STATEMENT"}},
        {"switch (i) { case @this.i: }", {"CASE STATEMENT'S CONSTANT EXPRESSION HAS AN INVALID TYPE"}},
        {"switch (i) { case 1: int x; case 2: @int x; }",
         {"ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSION FOR 'CASE / DEFAULT' STATEMENT",
          "ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSIONS FOR 'CASE' STATEMENT"}},
        {"try {} catch (@Exception[] e) {}", {"CATCH BLOCK DECLARATION'S TYPE MUST BE AN 'Exception' TYPE"}},
        {"try {} catch (Exception e) {} catch (@Exception e) {}", {"DUPLICATE CATCH BLOCK DECLARATION TYPE DETECTED"}},
        {"throw @5;", {"INVALID EXPRESSION FOR 'THROW' STATEMENT ENCOUNTERED"}},
    });
}

// A statement of a section is reported where it stands, with its own messages first, as it would be in a block; then
// come the section's and the switch's. A short attribute reached through a dot is never widened, which shows only
// when the statement is resolved.
TEST_F(Diagnostics, OfStatementsInSwitchSections)
{
    // Comes first of the messages that a section adds, directly after any that the statement has
    // of its own.
    constexpr std::string_view inSection =
        "ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSION FOR 'CASE / DEFAULT' STATEMENT";
    // Follows `inSection` once for the whole section, even where two labels share it as in `case
    // 1: case 2:`.
    constexpr std::string_view inCase = "ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSIONS FOR 'CASE' STATEMENT";
    // Takes the place of `inCase` when the label of the failing section is `default`.
    constexpr std::string_view inDefault =
        "ERROR ENCOUNTERED WHILE CREATING CONTAINED EXPRESSIONS FOR 'DEFAULT' STATEMENT";
    // Differs in its quotes from the message that `OfTheFormOfStatements` expects for a `switch`
    // that cannot be read. The two are not interchangeable.
    constexpr std::string_view inSwitch = "INVALID CASE / DEFAULT EXPRESSION WITHIN 'SWITCH' STATEMENT";
    constexpr std::string_view noMatch = "ASSIGNMENT TYPES DO NOT MATCH";
    // Has its own opening instead of that of `expectForStatements`, as the cases need the short
    // attribute `h` and an object `c` to reach it through. In a nested `switch` the three messages
    // of the inner one come before the three of the outer, and a block inside a section puts
    // `inBlock` ahead of `inSection`.
    expectReports(
        "class C# { short h; C# c; int i; bool b; int[] a; String s; int f(int n) {",
        {
            {"switch (i) { case 1: @i ^= c.h; }", {inSection, inCase, inSwitch, inBlock}},
            {"switch (i) { default: @i += c.h; }", {inSection, inDefault, inSwitch}},
            {"switch (i) { case 1: case 2: @i <<= c.h; }", {inSection, inCase, inSwitch}},
            {"switch (i) { default: int k = 0; @k -= c.h; }", {inSection, inDefault, inSwitch}},
            {"switch (i) { case 1: @f(c.h); }", {inSection, inCase, inSwitch}},
            {"switch (i) { case 1: @f(c.h) + 1; }", {inSection, inCase, inSwitch}},
            {"switch (i) { case 1: break; default: @Integer.toString(c.h); }", {inSection, inDefault, inSwitch}},
            {"switch (i) { case 1: i = 2; break; case 2: i = 3; @i ^= c.h; break; }", {inSection, inCase, inSwitch}},
            {"switch (i) { default: @c.f(c.h); }", {"INVALID ARGUMENTS", inSection, inDefault, inSwitch}},
            {"switch (i) { case 3: { @f(c.h); } }", {inBlock, inSection, inCase, inSwitch}},
            {"switch (i) { case 1: while (b) { @i ^= c.h; } }",
             {inBlock, "ERROR ENCOUNTERED WHILE CREATING ITERATIVE EXPRESSION", inSection, inCase}},
            {"switch (i) { case 1: switch (i) { default: @f(c.h); } }",
             {inSection, inDefault, inSwitch, inSection, inCase, inSwitch}},
            // Those that fail as they are made kept their messages before.
            {"switch (i) { case 1: @i ^= a.length; }", {noMatch, inSection, inCase, inSwitch}},
            {"switch (i) { case 1: break; default: i = @a.length; }",
             {"ERROR ENCOUNTERED WHILE CREATING RIGHT OPERAND EXPRESSION", inSection, inDefault}},
            {"switch (i) { case 1: return @b; }",
             {"INVALID EXPRESSION FOR 'RETURN' STATEMENT", inSection, inCase, inSwitch}},
            {"switch (i) { case 1: int x = @x + 1; }",
             {unknownName, "ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION",
              "INVALID INITIALIZER ENCOUNTERED", inSection, inCase, inSwitch}},
        },
        "return 0; } }");
}

// The mark is at the smallest expression that fails, and the messages lead outwards from it: for
// `f(@x)` first the name, then the argument list, then the call. An index must not be a `long`,
// which `a[@1l]` shows. `Stream.write` has several overloads, so naming it without arguments does
// not say which one is meant.
TEST_F(Diagnostics, OfTheMeaningOfExpressions)
{
    expectForStatements({
        {"@g = 1;", {unknownName, inBlock}},
        {"@s.length;", {"UNABLE TO CREATE DOT OPERATOR EXPRESSION"}},
        {"@i[0];", {"INVALID ARRAY TYPE"}},
        {"void[] v; @v[0] = g();", {"INVALID ARRAY TYPE"}},
        {"a[@1l];",
         {"ERROR ENCOUNTERED WHILE CREATING THE SUBSCRIPT EXPRESSION",
          "ERROR ENCOUNTERED WHILE CREATING THE SUBSCRIPT EXPRESSION"}},
        {"++@Integer.MAX_VALUE;", {"UNABLE TO INCREMENT OR DECREMENT A CONSTANT TYPE"}},
        {"b = @!i;", {"OVERLOADED OPERATOR METHOD NOT FOUND"}},
        {"@(bool) i;", {"PRIMITIVE CAST OPERATOR METHOD NOT FOUND"}},
        {"i = (@g());", {"ENCLOSED EXPRESSION HAS AN ILLEGAL VOID TYPE"}},
        {"a = {1, @\"a\"};", {"UNMATCHING TYPE FOR INITIALIZER EXPRESSION ENCOUNTERED"}},
        {"f(@x);",
         {unknownName, "ERROR ENCOUNTERED WHILE CREATING EXPRESSION FOR EXPRESSION LIST",
          "ERROR ENCOUNTERED WHILE TRYING TO CREATE METHOD CALL EXPRESSION"}},
        {"@r(1l);", {"ERROR ENCOUNTERED WHILE TRYING TO CREATE METHOD CALL EXPRESSION"}},
        {"@Stream.writeLine(i);",
         {"\"writeLine\" METHOD NOT FOUND", unknownName, "ERROR ENCOUNTERED WHILE CREATING LEFT OPERAND EXPRESSION",
          unknownName}},
        {"@s.size();", {"NO SUITABLE INSTANCE METHODS FOUND FOR METHOD CALL"}},
        {"i = @s.toString();", {"INVALID METHOD RETURN TYPES"}},
        {"@new Exception();", {"METHOD NOT FOUND"}},
        {"method m = @Stream.write;", {"AMBIGUOUS CASE"}},
    });
}

// The first sequence that is not UTF-8 is reported before any other fault, and names its place as every report does,
// in UTF-16 units. The line is shown with one U+FFFD for each such sequence. An "@" marks the place.
TEST_F(Diagnostics, OfBytesThatAreNotUtf8)
{
    // Pairs of the line to compile and the line as the report shows it. A sequence cut short,
    // "\xE2\x82", counts as one, whereas bytes that can never form a character count singly: two
    // for the overlong "\xC0\xAF", three for the surrogate "\xED\xA0\x80", four for
    // "\xF4\x90\x80\x80", which lies above U+10FFFF. The first literal is split after "\xFF"
    // because the "c" of "class" would be read as another hex digit.
    const std::pair<std::string, std::string> cases[] = {
        {"@\xFF"
         "class D# {}",
         "\uFFFDclass D# {}"},
        {"class Hel@\xFFper# {} \xFF", "class Hel\uFFFDper# {} \uFFFD"},
        {"class E# { String s = \"caf@\xE9\"; }", "class E# { String s = \"caf\uFFFD\"; }"},
        {"class F# {} // cut short at the end: @\xE2\x82", "class F# {} // cut short at the end: \uFFFD"},
        {"class G# { String s = \"@\xC0\xAF\"; }", "class G# { String s = \"\uFFFD\uFFFD\"; }"},
        {"class H# { String s = \"\xF0\x9D\x84\x9E@\xED\xA0\x80\"; }",
         "class H# { String s = \"\xF0\x9D\x84\x9E\uFFFD\uFFFD\uFFFD\"; }"},
        {"class I# { String s = \"\xC3\xA9@\xF4\x90\x80\x80\"; }",
         "class I# { String s = \"\xC3\xA9\uFFFD\uFFFD\uFFFD\uFFFD\"; }"},
    };
    // Copies again, as the mark and the "#" are replaced in them.
    for (auto [line, shown] : cases) {
        const std::size_t place = line.find('@');
        line.erase(place, 1);
        // Counts the decoded text before the mark, not its bytes. In the case of `H#`, 23
        // characters and a surrogate pair make 25 units, hence column 26, where bytes would give
        // 28. The "#" counts as one unit, which holds only while the case number has a single
        // digit, here 0 to 6.
        const std::size_t column = fromUtf8Replacing(line.substr(0, place)).size() + 1;
        // Both lines are given numbers alike.
        shown.replace(shown.find('#'), 1, std::to_string(caseNumber()));
        EXPECT_EQ(outputFor("class C# { ` }\n" + line + "\n"),
                  errorLine("INVALID UTF-8 SEQUENCE ENCOUNTERED") +
                      "LINE NUMBER: 2\r\nCHARACTER NUMBER: " + std::to_string(column) + "\r\n" + shown + "\n\n" +
                      errorLine("ERROR ENCOUNTERED GENERATING ELEMENTS"))
            << line;
    }
    EXPECT_THAT(outputFor("\xEF\xBB\xBF\xFF class J# {}"),
                testing::StartsWith(errorLine("INVALID UTF-8 SEQUENCE ENCOUNTERED") +
                                    "LINE NUMBER: 1\r\nCHARACTER NUMBER: 1\r\n\uFFFD class J"));
}

} // namespace
} // namespace velt::test
