// Hands a target the files of the folders that are named, in a build that has no libFuzzer.
#include "Target.h"
#include "support/TemporaryDirectory.h"

#include <cstdio>
#include <span>

int main(int argc, char** argv)
{
    int count = 0;
    for (const char* folder : std::span(argv + 1, argv + argc)) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            std::fprintf(stderr, "%s\n", file.path().c_str());
            velt::fuzz::tryInput(velt::test::contentOf(file));
            ++count;
        }
    }
    return count > 0 ? 0 : 1;
}
