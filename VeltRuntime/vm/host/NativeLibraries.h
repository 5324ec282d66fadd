// The native libraries of the install directory, and the protocol through which start-up drives them.
#pragma once

#include "platform/SharedLibrary.h"
#include "velt/VLibInterface.h"

namespace velt {

/// Every step takes the libraries in the order of their file names.
class NativeLibraries {
public:
    /// Loads and initializes them. A file that is no library for this runtime is left out without a word.
    bool loadLibraries(VLibInterface& manager);
    /// Asks for their names in passes, since a class can't be declared before its parent from another library.
    bool loadLibraryNames() const;
    void loadImplementations() const { callEach("loadImplementation"); }
    void initStaticAttributes() const { callEach("initStaticAttributes"); }
    /// No object, method or exception of theirs may be left.
    void unloadLibraryModules();

private:
    void callEach(const char* exportName) const;

    std::vector<platform::SharedLibrary> libraryModules_;
};

} // namespace velt
