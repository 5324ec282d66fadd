// Loads documents from memory, through a file reader such as the host of an applet has.
#pragma once

#include "classdoc/ClassFiles.h"
#include "support/RuntimeTest.h"
#include "velt/Text.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace velt::test {

/// Documents are given with single quotes in place of double ones.
class LoaderTest : public RuntimeTest {
protected:
    LoaderTest() : RuntimeTest(Use::Compiling)
    {
        files.clear();
        requests.clear();
    }

    static std::string classNamed(const std::string& name, const std::string& sections = "")
    {
        return "<veltClass><name>" + name + "</name>" + sections + "</veltClass>";
    }

    static std::string interfaceNamed(const std::string& name, const std::string& sections = "")
    {
        return "<veltInterface><name>" + name + "</name>" + sections + "</veltInterface>";
    }

    /// Its output is in `output` afterwards.
    VClass* load(const std::string& mainDocument)
    {
        XMLSourceChars text;
        const std::string bytes = withDoubleQuotes(mainDocument);
        text.loadUtf8({reinterpret_cast<const u8*>(bytes.data()), bytes.size()});
        VClass* loaded = nullptr;
        output = outputOf([&] { loaded = loadXmlApplication(text, u"site", readFile); });
        return loaded;
    }

    /// Expects the load to fail, and these to be its first messages.
    void expectRefusal(const std::string& mainDocument, std::initializer_list<std::string_view> messages)
    {
        SCOPED_TRACE(mainDocument.substr(0, 500));
        EXPECT_FALSE(load(mainDocument));
        EXPECT_THAT(output, testing::StartsWith(runtimeErrors(messages)));
    }

    static inline std::map<std::string, std::string> files;
    static inline std::vector<std::string> requests;
    std::string output;

private:
    static std::string withDoubleQuotes(std::string text)
    {
        std::ranges::replace(text, '\'', '"');
        return text;
    }

    static u8* readFile(const char16_t* fileName, u32* size)
    {
        const auto file = files.find(requests.emplace_back(toUtf8(fileName)));
        if (file == files.end())
            return nullptr;
        *size = static_cast<u32>(file->second.size());
        return reinterpret_cast<u8*>(strdup(withDoubleQuotes(file->second).c_str()));
    }
};

inline std::string inVeltLang(const std::string& paths)
{
    return "<namespace name='Velt'><namespace name='Lang'>" + paths + "</namespace></namespace>";
}

inline std::string element(const std::string& name, const std::string& content)
{
    return "<" + name + ">" + content + "</" + name + ">";
}

} // namespace velt::test
