/*
 * Builds the source of small Velt programs and the error text expected of them, and runs each
 * program in a process of its own. The environment is copied when a program starts, so libraries
 * and variables must be set before that. The running process is held as a future: result() waits
 * for it and empties it, so it may be called once per start.
 */
#include "opengl/Programs.h"

namespace velt::test {

std::string programOf(std::string_view statements, std::string_view classes)
{
    return R"(using Library.Math; using Library.OpenGL; using Library.VGX;)" + std::string(classes) + R"(
        class Log {
            public static void number(int n) { Stream.writeLine(Integer.toString(n)); }
            public static void truth(bool b) { Stream.writeLine(Boolean.toString(b)); }
        }
        class Program { public static void main(String[] args) {)" +
           std::string(statements) + "} }";
}

std::string nativeFailure(std::string_view message, std::string_view then)
{
    // An error with a consequence prints both messages, others just one. The same two lines follow
    // in either case.
    return (then.empty() ? runtimeErrors({message}) : runtimeErrors({message, then})) +
           runtimeErrors({"ERROR CALLING LIBRARY METHOD", "ERROR ENCOUNTERED"});
}

void PrintTo(const ProcessResult& result, std::ostream* stream)
{
    *stream << "status " << result.status << " after\n" << result.output << result.errorOutput;
}

ProgramTest::~ProgramTest()
{
    // The future is still valid only if the test never called result(), for example after a failed
    // assertion. Waiting here also keeps the process from outliving the directory with its source.
    if (running_.valid())
        ADD_FAILURE() << testing::PrintToString(result());
}

void ProgramTest::startFile(const std::filesystem::path& file)
{
    const std::vector<std::string> command{"timeout", "--signal=KILL", "120", builtProgram("velt"), file};
    // Runs on a thread of its own so that the test can work the screen meanwhile.
    running_ = std::async(std::launch::async, runProcess, command, ProcessOptions{.environment = environment});
}

void ProgramTest::useLibraries(std::initializer_list<const char*> libraries)
{
    const std::filesystem::path build = VELT_BUILD_DIRECTORY;
    std::filesystem::create_directories(directory_ / "home/lib");
    // The links keep only the file name, so a library from a subdirectory of the build tree still
    // lands directly in home/lib.
    for (const char* library : libraries)
        std::filesystem::create_symlink(build / library, directory_ / "home/lib" / (build / library).filename());
    environment.push_back("VELT_HOME=" + (directory_ / "home").string());
}

} // namespace velt::test
