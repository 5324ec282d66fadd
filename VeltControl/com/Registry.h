// The registry, which says where controls and programs are. It is the file that VELT_REGISTRY names, else
// velt/registry in the user's folder of settings. The file and registration scripts have one form:
//
//     # A comment.
//     [HKEY_CLASSES_ROOT\Key\Subkey]
//     @=the key's default value
//     Name=a named value
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velt {

inline constexpr char registryVariable[] = "VELT_REGISTRY";

class Registry {
public:
    static constexpr char defaultValue[] = "@";

    /// Lines that fit no form are skipped.
    static Registry parse(std::string_view text);
    /// What the file holds now. It is empty when there is no file, or when it is no regular file or too large for one.
    static Registry load();
    /// Changes the file, while other processes keep their hands off it, and replaces it in one step. Each line that is
    /// not a changed key or value stays as it was, comments and lines of no form too. False, with the file unchanged,
    /// when it is no regular file and can't be made one.
    static bool update(const std::function<void(Registry&)>& change);

    std::optional<std::string> find(const std::string& key, const std::string& name = defaultValue) const;
    void set(const std::string& key, const std::string& name, std::string value);

    void add(const Registry& other);
    /// Removes every key that `other` has, with all that lies below it.
    void remove(const Registry& other);

private:
    /// The file's text with the keys and values of this registry. Each value is written where the file has it, a new
    /// value after the last of its key, and a new key at the end. None when a value holds a line break, which would let
    /// it pass for further entries.
    std::optional<std::string> textOver(std::string_view file) const;

    std::map<std::string, std::map<std::string, std::string>> keys_;
};

} // namespace velt
