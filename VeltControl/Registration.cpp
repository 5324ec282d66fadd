#include "VeltControl/Registration.h"

#include "VeltControl/TypeLibrary.h"
#include "velt/Text.h"

namespace velt {
namespace {

constexpr std::string_view scripts =
#include "RegistrationScripts.inc"
    ;

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    for (std::size_t at = text.find(placeholder); at != text.npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

Registry scriptKeys(const std::string& modulePath)
{
    std::string text(scripts);
    replaceAll(text, "%APPID%", veltControlAppId.text());
    replaceAll(text, "%CLSID%", veltControlLib.coclass.id.text());
    replaceAll(text, "%LIBID%", veltControlLib.id.text());
    replaceAll(text, "%MODULE%", modulePath);
    return Registry::parse(text);
}

void addTypeLibrary(Registry& keys, const TypeLibraryDescription& library, const std::string& modulePath)
{
    const std::string libraryKey = R"(HKEY_CLASSES_ROOT\TypeLib\)" + library.id.text() + '\\' + toUtf8(library.version);
    keys.set(libraryKey, Registry::defaultValue, toUtf8(library.help));
    keys.set(libraryKey, "Name", toUtf8(library.name));
    keys.set(libraryKey, "Module", modulePath);
    for (const InterfaceDescription& described : {library.coclass.defaultInterface, library.coclass.defaultSource}) {
        const std::string key = R"(HKEY_CLASSES_ROOT\Interface\)" + described.id.text();
        keys.set(key, Registry::defaultValue, toUtf8(described.name));
        keys.set(key + R"(\TypeLib)", Registry::defaultValue, library.id.text());
    }
}

} // namespace

Registry registrationKeys(const std::string& modulePath)
{
    Registry keys = scriptKeys(modulePath);
    addTypeLibrary(keys, veltControlLib, modulePath);
    return keys;
}

} // namespace velt
