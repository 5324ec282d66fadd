// A shared library that is loaded while Velt runs. Its symbols stay its own.
#pragma once

#include <filesystem>
#include <memory>

namespace velt::platform {

class SharedLibrary {
public:
    /// A file that does not load gives a library without any function.
    explicit SharedLibrary(const std::filesystem::path& file);

    bool isLoaded() const { return handle_ != nullptr; }

    /// Null when the library does not export that name.
    template <class Function>
    Function* find(const char* name) const
    {
        return reinterpret_cast<Function*>(addressOf(name));
    }

private:
    struct Unloader {
        void operator()(void* handle) const;
    };

    void* addressOf(const char* name) const;

    std::unique_ptr<void, Unloader> handle_;
};

} // namespace velt::platform
