// Plays VeltApplet for the tests of the control. In the folder that VELT_TEST_FOLDER names, it does what the words of
// the file `script` say, appends what it saw to `log`, and appends its process id to `hosts`. It shares no code of the
// protocol with the control, so that both can't be wrong in the same way.
#include "platform/LocalSocket.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace velt::platform;
namespace fs = std::filesystem;

class Host {
public:
    /// The script is read before the first line is logged, after which the test may write the next host's.
    void play(const std::string& firstLine)
    {
        std::ofstream(folder_ / "hosts", std::ios::app) << process_ << '\n';
        std::stringstream script;
        script << std::ifstream(folder_ / "script").rdbuf();
        log(firstLine);
        for (std::string word; script >> word;)
            perform(word);
    }

private:
    void log(const std::string& line) const { std::ofstream(folder_ / "log", std::ios::app) << line + '\n'; }

    void perform(const std::string& word)
    {
        if (word == "connect")
            connect();
        else if (word == "read")
            log(readFile().value_or("closed"));
        else if (word.starts_with("ask:"))
            send(word.substr(4) + '\0');
        else if (word == "flood")
            send(std::string(5000, 'x'));
        else if (word == "close")
            pipe_.reset();
        else if (word == "handOver" && fork() != 0)
            _exit(wait(nullptr) < 0);
        else if (word == "stay")
            while (testGoesOn()) {
            }
    }

    bool testGoesOn() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return fs::exists(folder_ / "script");
    }

    void connect()
    {
        char name[64];
        std::snprintf(name, sizeof name, "\\\\.\\pipe\\VeltAppletPid%08X", process_);
        while (!(pipe_ = LocalSocket::connect(name)))
            if (!testGoesOn())
                _exit(0);
        log("connected");
    }

    std::optional<std::string> readFile() const
    {
        unsigned char count[4];
        if (!pipe_->read(std::as_writable_bytes(std::span(count)), never_))
            return std::nullopt;
        std::string content(count[0] | count[1] << 8 | count[2] << 16 | count[3] << 24, '\0');
        if (!pipe_->read(std::as_writable_bytes(std::span(content)), never_))
            return std::nullopt;
        return '<' + content + '>';
    }

    void send(const std::string& ascii) const
    {
        std::string units;
        for (const char c : ascii)
            units += {c, '\0'};
        pipe_->write(std::as_bytes(std::span(units)), never_);
    }

    const fs::path folder_ = std::getenv("VELT_TEST_FOLDER");
    const pid_t process_ = getpid();
    std::optional<LocalSocket> pipe_;
    Event never_;
};

} // namespace

int main(int argc, char** argv)
{
    // Beyond the standard streams, the one descriptor in the listing is the listing's own.
    const bool hasInherited = std::distance(fs::directory_iterator("/proc/self/fd"), {}) > 4;
    std::string line = hasInherited ? "inherited descriptors" : "started";
    for (int index = 1; index < argc; ++index)
        line += std::string(" [") + argv[index] + ']';
    Host().play(line);
}
