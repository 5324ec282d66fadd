// veltc: compiles a source file into class documents.
#include "console/ConsoleProgram.h"
#include "velt/Exports.h"
#include "velt/Text.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

namespace velt {
namespace {

constexpr const char* usage = R"(Usage: veltc SOURCE [-o DIRECTORY]

Compiles a Velt source file into one class document for each of its classes and interfaces.
They go into DIRECTORY, which is created if it is missing, or else into the current directory.
Run them with: velt DIRECTORY/Main.class

The exit status is 0 on success, 1 on failure and 2 on wrong usage.
)";

struct Request {
    const char* source = nullptr;
    const char* directory = nullptr;
};

std::optional<Request> parse(CommandLine arguments)
{
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == std::string_view("-o") && i + 1 < arguments.size() && !request.directory)
            request.directory = arguments[++i];
        else if (!isOption(arguments[i]) && !request.source)
            request.source = arguments[i];
        else
            return std::nullopt;
    }
    if (!request.directory)
        request.directory = ".";
    return request.source ? std::optional(request) : std::nullopt;
}

bool reportProblem(std::string_view what, std::string_view path, std::string_view reason)
{
    std::cerr << "veltc: " << what << ' ' << path << ": " << reason << '\n';
    return false;
}

/// `compileFile` fails without a word when it can't read the source.
bool checkSource(const char* source)
{
    if (access(source, R_OK) != 0)
        return reportProblem("can't read", source, std::strerror(errno));
    if (std::error_code ignored; std::filesystem::is_directory(source, ignored))
        return reportProblem("can't read", source, std::strerror(EISDIR));
    return true;
}

/// The compiler takes names as UTF-16, in which a name that is not UTF-8 would hold U+FFFD and so name another file.
std::optional<std::u16string> nameText(std::string_view what, const char* path)
{
    DecodedUtf8 name = decodeUtf8(path);
    if (name.firstUndecodable) {
        reportProblem(what, path, std::strerror(EILSEQ));
        return std::nullopt;
    }
    return std::move(name.text);
}

bool createDirectory(const char* directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return !error || reportProblem("can't create", directory, error.message());
}

/// Ctrl-C, a hang-up or a plain kill fails a write of the documents, which then puts every earlier file back, or else
/// sees its renames through. Held back from the start, in every thread that the runtime starts too, such a signal ends
/// the program only once `compileFile` has returned, after what it printed.
class EndingSignals {
public:
    EndingSignals()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &earlier_);
    }

    ~EndingSignals()
    {
        std::cout.flush();
        std::fflush(stdout);
        pthread_sigmask(SIG_SETMASK, &earlier_, nullptr);
    }

    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

private:
    sigset_t earlier_;
};

bool compile(const Request& request)
{
    const EndingSignals held;
    const std::optional<std::u16string> source = nameText("can't read", request.source);
    const std::optional<std::u16string> directory =
        source ? nameText("can't write to", request.directory) : std::nullopt;
    if (!directory || !checkSource(request.source) || !createDirectory(request.directory) || !initCompiler())
        return false;
    const bool hasSucceeded = compileFile(source->c_str(), directory->c_str());
    shutdownCompiler();
    return hasSucceeded;
}

ExitStatus run(CommandLine arguments)
{
    const std::optional<Request> request = parse(arguments);
    if (!request)
        return ExitStatus::WrongUsage;
    return compile(*request) ? ExitStatus::Success : ExitStatus::Failure;
}

} // namespace
} // namespace velt

int main(int argc, char** argv)
{
    return velt::runConsoleProgram({"veltc", velt::usage, velt::run}, argc, argv);
}
