// Programs as files: one class document for each class and interface, named after it, all in one directory.
#pragma once

#include "classdoc/XMLSourceChars.h"
#include "model/VClass.h"
#include "velt/Exports.h"

namespace velt {

/// Loads and finishes a program from the disk, given the document of its main class. Null after printing why not.
VClass* loadXmlApplicationFile(std::u16string_view fileName);

/// The same for a main document that is already in memory. Every other document comes from `fileReader`, which is
/// asked for "<directory>/<name>.class" and, once all have been read, for the empty name.
VClass* loadXmlApplication(const XMLSourceChars& text, std::u16string_view directory, VFileReader fileReader);

/// Writes every class and interface that belongs to no library. When one can't be written, none is put in place.
bool writeClassFiles(std::u16string_view directory);

} // namespace velt
