// Small operations on files, paths and texts that several parts of the runtime share.
#pragma once

#include "velt/Basics.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velt {

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

/// A block from malloc, as those are that cross the border to a host or a native library.
using MallocBuffer = std::unique_ptr<u8, FreeDeleter>;

/// Empty when it can't be told.
std::u16string runtimeInstallDirectory();
/// The paths of the entries that are no directories, sorted.
std::optional<std::vector<std::u16string>> scanDirectory(std::u16string_view directory);
/// The whole file, or null.
MallocBuffer readFile(std::u16string_view path, u32& size);
/// The runtime's own VFileReader.
u8* readDiskFile(const char16_t* fileName, u32* size);

bool appendDirectoryPart(std::u16string_view path, std::u16string& out);
std::optional<std::u16string> absoluteDirectoryOf(std::u16string_view path);
std::u16string getFileExtension(std::u16string_view path);

std::vector<std::u16string> splitOnDots(std::u16string_view text);
void toLowerInPlace(std::u16string& text);
void toUpperInPlace(std::u16string& text);
bool endsWith(std::u16string_view text, std::u16string_view suffix);
bool isHexString(std::u16string_view text);

using Version = std::array<u32, 4>;
std::optional<Version> parseVersion(std::u16string_view text);

} // namespace velt
