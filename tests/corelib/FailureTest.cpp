// The calls of `Velt.Lang` that stop a program, which no catch block can prevent.
#include "support/RuntimeTest.h"

namespace velt::test {
namespace {

// Splices the statements into the `try` block of a generated `Main`, after locals that hold a
// number and two nulls. The output must match exactly, so a run of the `catch` block or of the
// line after it would show as an extra "caught" or "not reached".
void expectFailure(const std::string& statements, const std::string& output)
{
    const Outcome outcome = runSource(R"(
        class Holder { public child Exception held; }
        class Main { public static void main(String[] args) {
            Integer one = new Integer(1);
            Integer noNumber = null;
            String noText = null;
            try {)" + statements + R"(} catch (Exception e) { Stream.write("caught"); }
            Stream.write("not reached"); } })");
    EXPECT_EQ(outcome.output, output) << statements;
    EXPECT_FALSE(outcome.hasSucceeded) << statements;
}

// The cause comes first, then the two general messages that follow when a library call fails.
std::string failedCall(std::string_view cause)
{
    return runtimeErrors({cause, "ERROR CALLING LIBRARY METHOD", "ERROR ENCOUNTERED"});
}

TEST(CoreFailure, ANullReceiverOrArgument)
{
    // Each entry runs as a program of its own, since the first failure ends the run.
    for (const char* statements : {
             "bool same = one == noNumber;",
             "one = noNumber + 1;",
             "one = new Integer(noText);",
             "noText = \"a\" + noText;",
             "bool same = noText == \"a\";",
             "bool same = \"a\" != noText;",
             "noText = noText + 'c';",
             "noText = new String(noText);",
             "noNumber.copy();",
             "Stream.writeLine(noText);",
             "Exception made = new Exception(noText);",
             "IRun nobody = null; Thread t = new Thread(nobody, one);",
         })
        expectFailure(statements, failedCall("NULL ARGUMENT"));
}

TEST(CoreFailure, AWrappersIntegerDivisionByZero)
{
    expectFailure("one = one / 0;", failedCall("DIVIDE BY ZERO ERROR"));
    expectFailure("ULong zero = new ULong(); zero = zero % zero;", failedCall("DIVIDE BY ZERO ERROR"));
}

TEST(CoreFailure, CopyingWhatRefusesToBeCopied)
{
    // The copy of `holder` reaches the exception through its `child` attribute. No "ERROR CALLING
    // LIBRARY METHOD" is expected here, so `failedCall` does not fit.
    expectFailure("Holder holder = new Holder(); holder.held = new Exception(\"\"); holder.copy();",
                  runtimeErrors({"INVALID CALL TO EXCEPTION COPY CONSTRUCTOR", "ERROR ENCOUNTERED"}));
}

} // namespace
} // namespace velt::test
