// Brings a program into the class table of a runtime that has started: from source text or from class documents,
// as the extension of its file name says. Every failure is printed.
#pragma once

#include "velt/Exports.h"

#include <span>
#include <string_view>

namespace velt {

/// Leaves the program ready to run.
bool loadApplicationFile(std::u16string_view fileName);
/// The same for a main file that is in memory. Gives the id of the first loaded class that is an applet, or 0.
u32 loadAppletClass(VFileReader reader, std::u16string_view fileName, std::span<const u8> content);

/// Writes the documents of the file's classes, and of all that were compiled before. A file with an error adds none.
bool compileToClassFiles(std::u16string_view sourceFile, std::u16string_view outputDirectory);

} // namespace velt
