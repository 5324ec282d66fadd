// A native library that hands the runtime what it should not, as the answer of a misspelt lookup, while the runtime
// starts. It prints the answers that it gets, and the start goes on.
#include "velt/VLibInterface.h"

namespace velt {
namespace {

const char16_t* answer(bool isMissing)
{
    return isMissing ? u"missing " : u"given ";
}

} // namespace

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0";
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
}

VELT_EXPORT int loadNames()
{
    VNamespace* misspelt = libManager->findGlobalNamespace(u"Libary");
    u32 id = 0;
    std::u16string trace = u"unchanged";
    libManager->print(answer(!libManager->createChildNamespace(misspelt, u"Careless")));
    libManager->print(answer(!libManager->findChildNamespace(misspelt, u"Careless")));
    libManager->print(answer(!libManager->findClassId(nullptr, &id)));
    libManager->print(answer(!libManager->stackTraceText(&trace, nullptr)));
    libManager->print(answer(!libManager->createClass(misspelt, u"Careless", 0xFFFF, nullptr)));
    libManager->print(answer(!libManager->createClass(misspelt, u"Careless", libManager->classId_int(), nullptr)));
    libManager->print(answer(!libManager->createClass(misspelt, u"Careless", libManager->classId_Object(), nullptr)));
    return 0;
}

VELT_EXPORT void loadImplementation() {}

VELT_EXPORT void initStaticAttributes() {}

} // namespace velt
