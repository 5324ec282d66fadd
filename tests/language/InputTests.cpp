// Input that can't be kept as a small program: files that are no source text, and sources of great size or depth.

#include "support/CapturedOutput.h"
#include "support/Process.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Feeds `velt` sources that are built in memory and checks that it answers with the right result
// or an orderly refusal. The helpers build text by repetition, by numbering or by nesting, and
// `printingX` wraps statements into a whole program. `expectOutput` and `refusalOf` then run it in
// a process of its own, so a crash shows up as a wrong exit status and doesn't end the tests. The
// folder of a source has to outlive its run and is therefore a local variable here.
ProcessResult run(const std::string& source)
{
    const TemporaryDirectory directory;
    return runProcess({builtProgram("velt"), directory.write("program.velt", source)});
}

std::string repeated(const std::string& text, int count)
{
    // A count of zero or less gives an empty text.
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

/// The pattern for each number from 1 to `count`, with # standing for the number and @ for the one before it.
std::string numbered(const std::string& pattern, int count)
{
    // "class C@ : C# {}" with a count of 2 gives "class C0 : C1 {}" and "class C1 : C2 {}".
    // Neither sign can stand for itself in a pattern.
    std::string all;
    for (int number = 1; number <= count; ++number)
        for (const char c : pattern)
            all += c == '#' ? std::to_string(number) : c == '@' ? std::to_string(number - 1) : std::string(1, c);
    return all;
}

/// A program that runs the statements and prints what they leave in `x`.
std::string printingX(const std::string& statements, const std::string& members = "")
{
    // `f` adds one and `x` starts at 0, so the number printed tells how many nested calls really
    // ran.
    return "class Main { static int f(int n) { return n + 1; }\n" + members +
           "public static void main(String[] args) { int x = 0;\n" + statements +
           "\nStream.writeLine(Integer.toString(x)); } }\n";
}

// With "f(", "0", ")" and a depth of 2 this is "f(f(0))".
std::string nested(const std::string& open, const std::string& core, const std::string& close, int depth)
{
    return repeated(open, depth) + core + repeated(close, depth);
}

void expectOutput(const std::string& source, const std::string& output)
{
    const ProcessResult result = run(source);
    EXPECT_EQ(result.status, 0) << source.substr(0, 200);
    // Joining both streams makes stray text on standard error fail the comparison too. The message
    // above shows only 200 characters, since some sources are huge.
    EXPECT_EQ(result.output + result.errorOutput, output);
}

std::string refusalOf(const std::string& source)
{
    const ProcessResult result = run(source);
    // Diagnostics belong on standard output, so standard error has to stay empty. These checks
    // don't end the function, and the output is returned even when one fails.
    EXPECT_EQ(result.status, 1) << source.substr(0, 200);
    EXPECT_EQ(result.errorOutput, "");
    return result.output;
}

TEST(BadInput, FilesThatHoldNoProgramAreRefused)
{
    // The two binary cases give their length, because a plain literal would end at its first zero
    // byte. Their literals are split after "\x7F", since the E of "ELF" would otherwise be read as
    // another hexadecimal digit. The last case compiles and is stopped only by the lack of a
    // `main`.
    const std::pair<std::string, std::string> cases[] = {
        {"", "VELT COMPILATION ERROR: EMPTY SOURCE CODE FILE\n"},
        {"\xEF\xBB\xBF", "VELT COMPILATION ERROR: EMPTY SOURCE CODE FILE\n"},
        {"\xFF\xFEx", "Unsupported UTF-16 (LE) BOM encountered - aborting.\n"},
        {std::string("\x7F"
                     "ELF\0\0\xC3\xFF",
                     8),
         "VELT COMPILATION ERROR: INVALID UTF-8 SEQUENCE ENCOUNTERED\n"},
        {std::string("\x7F"
                     "ELF\0\0",
                     6),
         "VELT COMPILATION ERROR: ILLEGAL ELEMENT ENCOUNTERED\n"},
        {"}", "VELT COMPILATION ERROR: ERROR ENCOUNTERED GENERATING ELEMENTS\n"},
        {"// Nothing.\n", runtimeErrors({"MAIN METHOD ENTRY POINT NOT FOUND"})},
    };
    for (const auto& [source, diagnostic] : cases)
        EXPECT_THAT(refusalOf(source), StartsWith(diagnostic));
}

TEST(BadInput, WhatIsNoFileIsRefused)
{
    const TemporaryDirectory directory;
    // A folder with the name of a source exists but can't be read as one, and has to get the same
    // message as a missing file.
    std::filesystem::create_directory(directory / "folder.velt");
    for (const char* name : {"missing.velt", "folder.velt"}) {
        const ProcessResult result = runProcess({builtProgram("velt"), directory / name});
        EXPECT_EQ(result.status, 1);
        EXPECT_THAT(result.output, HasSubstr("ERROR ENCOUNTERED WHILE LOADING VELT SOURCE FROM SPECIFIED FILENAME"));
    }
}

TEST(BadInput, AProgramCutOffAfterAnyWordIsRefused)
{
    // Single spaces stand between all the words, even around brackets, so that cutting at a space
    // never splits a word.
    const std::string source = "class A : IRun { int a, b; A( int n ) : Object( ) { try { switch ( n ) { case 1 : "
                               "a = ( int ) new int[ 2 ] . length ; } } catch ( Exception e ) { } } }";
    // The first piece is "class" and the last lacks only the final brace. The whole text isn't
    // tried, as no space follows that brace.
    for (std::size_t end = source.find(' '); end != source.npos; end = source.find(' ', end + 1))
        EXPECT_THAT(refusalOf(source.substr(0, end)), StartsWith("VELT COMPILATION ERROR: "));
}

TEST(DeepInput, NestedCallsAreCompiledOrRefusedPromptly)
{
    // A compiler that looked at the inside of a call twice per level would need 2 to the power of
    // 200 steps here and never finish. The refused sources below put the mistake at the innermost
    // level, where such repeated attempts would cost the most.
    expectOutput(printingX("x = " + nested("f(", "0", ")", 200) + ";"), "200\n");
    expectOutput(printingX("x = " + nested("Main.f((", "x", "))", 100) + ";"), "100\n");
    EXPECT_THAT(refusalOf(printingX("x = " + nested("f(", "unknown", ")", 200) + ";")),
                StartsWith("VELT COMPILATION ERROR: UNABLE TO CREATE EXPRESSION FROM SYNTAX\n"));
    EXPECT_THAT(refusalOf(printingX("x = " + nested("f(", "1 2", ")", 200) + ";")),
                StartsWith("VELT COMPILATION ERROR: MISSING CLOSING BRACKET FOR ARGUMENTS\n"));
    EXPECT_THAT(refusalOf(printingX(repeated("x = 5 = ", 200) + "1;")),
                StartsWith("VELT COMPILATION ERROR: MISSING SEMICOLON AT THE END OF A STATEMENT\n"));
}

TEST(DeepInput, NestingWithoutEndIsAnErrorAndNoCrash)
{
    // Deep enough to exhaust the stack of a parser that recursed without a limit. The statements
    // nest brackets, unary operators, assignments, conditions, blocks, array types and method
    // types, which may each be parsed by a different path.
    constexpr int depth = 200'000;
    const std::string statements[] = {
        "x = " + nested("(", "x", ")", depth) + ";",
        "x = " + repeated("~", depth) + "x;",
        repeated("x = ", depth) + "1;",
        repeated("if (true) ", depth) + "x = 1;",
        nested("{", "", "}", depth),
        "int" + repeated("[]", depth) + " a;",
        "int" + repeated("(static)()", depth) + " a;",
    };
    for (const std::string& statement : statements)
        EXPECT_THAT(refusalOf(printingX(statement)), HasSubstr(" ERROR: "));
}

TEST(DeepInput, CodeThatIsTooLongForTheVerifierIsRefusedByTheCompiler)
{
    // Each level doubles the code.
    const std::string statement = nested("a[", "x", "] += 1", 20) + ";";
    // Twenty levels come to about a million copies of the innermost part. The array is never
    // created, which doesn't matter, since the program must not get as far as running.
    EXPECT_THAT(refusalOf(printingX("int[] a;" + statement)),
                StartsWith("VELT COMPILATION ERROR: THE METHOD'S CODE IS TOO LARGE\n"));
}

TEST(LargeInput, ManyClassesMembersAndStringsCompileAndRun)
{
    constexpr int count = 10'000;
    expectOutput(numbered("class C# { public int get() { return #; } }\n", count) +
                     printingX("x = new C10000().get();"),
                 "10000\n");
    // The field is set to 1 and `get9999` adds 9999, so the member has to be found by its right
    // name among 10,000 fields and as many methods.
    expectOutput(printingX("Main m = new Main(); m.a9999 = 1; x = m.get9999();",
                           numbered("int a#; public virtual int get#() { return a# + #; }\n", count)),
                 "10000\n");
    expectOutput(printingX("String s;" + numbered("s = \"#\"; x++;\n", count)), "10000\n");
    // Each class derives from the one declared after it: C0 from C1, up to C9999 from C10000. The
    // call on C0 thus has to find a method 10,000 levels up, in the class declared last.
    expectOutput(numbered("class C@ : C# {}\n", count) + "class C10000 { public int get() { return 7; } }" +
                     printingX("x = new C0().get();"),
                 "7\n");
}

// Far down a line of classes, members and interfaces are found by shortcuts, and the nearest must still win.
TEST(LargeInput, ADeepHierarchyMeansWhatAShallowOneDoes)
{
    // `Last` lies below B300 to B0 and A300 to A0. `Sibling` branches off at A300 with members of
    // the same names, so it must affect neither the lookups nor the casts; a wrong cast makes
    // `sum` return 0.
    const std::string classes =
        "interface I { public int i(); } interface J { public int j(); }"
        "class A0 : I { public int a, b; public static int s; public int i() { return 1; }"
        "               public int g(int n) { return 0; } public int g(String t) { return 20; } }" +
        numbered("class A# : A@ { int own#; }\n", 300) +
        "class Sibling : A300 { public int b; public static int s; public int g(String t) { return 0; } }"
        "class B0 : A300, J { public long a; public int j() { return 300; } public int g(int n) { return 4000; } }" +
        numbered("class B# : B@ {}\n", 300) +
        "class Last : B300 { public int sum() { I i = this; J j = this; Object o = this; a = 50000l; b = 600000;"
        "    if ((Sibling) o != null || (A7) o == null) return 0;"
        "    return i.i() + g(\"\") + j.j() + g(0) + (int) a + ((A0) o).b + s; } }";
    // Each part of the sum fills one digit, so a wrong digit names the lookup that failed: 1 from
    // `i`, 20 from the text version of `g` in A0, 300 from `j`, 4000 from the `g` in B0 that
    // overrides A0's, 50000 from the `a` in B0 that hides A0's, 600000 from the inherited `b` and
    // 7000000 from the static `s`.
    expectOutput(classes + printingX("A0.s = 7000000; x = new Last().sum();"), "7654321\n");
}

} // namespace
} // namespace velt::test
