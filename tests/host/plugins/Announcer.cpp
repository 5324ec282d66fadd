// A native library that prints each call that it gets. The name of its file, "<label> <version> <refusals>.so", says
// which version it claims and how often it asks for `loadNames` to be called again.
#include "velt/Text.h"
#include "velt/VLibInterface.h"

#include <dlfcn.h>

#include <sstream>

namespace velt {
namespace {

struct Script {
    std::string label;
    std::u16string version;
    int refusals = 0;
};

Script readScript()
{
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&readScript), &self);
    std::istringstream words(std::strrchr(self.dli_fname, '/') + 1);
    Script read;
    std::string version;
    words >> read.label >> version >> read.refusals;
    read.version = fromUtf8Replacing(version);
    return read;
}

Script script = readScript();

void announce(const char* call)
{
    libManager->print(fromUtf8Replacing(script.label + call).c_str());
}

} // namespace

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return script.version == u"null" ? nullptr : script.version.c_str();
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
    announce(".initialize ");
}

VELT_EXPORT int loadNames()
{
    announce(".names ");
    return script.refusals-- > 0;
}

VELT_EXPORT void loadImplementation()
{
    announce(".members ");
}

VELT_EXPORT void initStaticAttributes()
{
    announce(".statics ");
    if (script.label == "thrower")
        throw VRuntimeException(u"THROWN AT START-UP");
}

} // namespace velt
