/*
 * Pins down, by literal input and expected output, how text is escaped and decoded and which XML
 * the parser takes. A string goes from UTF-8 through XMLSourceChars to an XMLDocument, where a
 * null pointer means refusal, and the serializer turns the tree back into text. The model tests
 * search and convert the parsed nodes through raw pointers and references, so the document must
 * outlive them.
 */
#include "classdoc/XMLDocument.h"
#include "classdoc/XMLSourceChars.h"
#include "classdoc/XMLText.h"
#include "velt/Text.h"

#include <gtest/gtest.h>

namespace velt {
namespace {

std::unique_ptr<XMLDocument> parse(std::string_view xml)
{
    XMLSourceChars text;
    text.assign(fromUtf8Replacing(xml));
    return text.parse();
}

TEST(XmlText, DropsWhatIsMalformedInAReference)
{
    // A reference ends where it stops making sense, and what follows stays as text. In &#70000;
    // the digits 7000 still fit a code unit, but the next would exceed 65535, so the last 0 and
    // the semicolon remain. A name gets four letters at most: &abcde; leaves "e;" behind.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"&lt;b&gt; &amp;amp; &#65;&#66;&apos;&quot;", u"<b> &amp; AB'\""},
        {u"&#65535;&#65", u"\uFFFF"},
        {u"&#70000;", u"0;"},
        {u"&#;", u";"},
        {u"&#x41;", u"x41;"},
        {u"&abcde;&quote;", u"e;e;"},
        {u"&xyz;&;&amp", u""},
        {u"a&&lt;&", u"a<"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(decodeEntities(text), decoded) << toUtf8(text);
}

TEST(XmlText, EveryCodeUnitSurvivesBeingStored)
{
    EXPECT_EQ(escapeText(u"\t\n\r\"&'<> é😀"), u"&#9;&#10;&#13;&quot;&amp;&apos;&lt;&gt; é😀");

    std::u16string text;
    // The counter is wider than a code unit, since a 16-bit one would wrap from 0xFFFF to 0 and
    // loop for ever.
    for (u32 unit = 0; unit <= 0xFFFF; ++unit)
        text += static_cast<char16_t>(unit);
    text += u'\xD800';
    EXPECT_TRUE(decodeEntities(fromUtf8Replacing(toUtf8(escapeText(text)))) == text);
}

TEST(XmlDialect, WritesBackWhatItReads)
{
    // A repeated attribute is kept, an empty root is written with both its tags because a
    // self-closed one is refused, and blanks count as text where an element holds nothing else.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(<a x="1"y = "<2>" x="&#65;"></a >)", "<a x=\"1\" y=\"&lt;2&gt;\" x=\"A\">\n</a>\n"},
        {"<r><d> </d><e></e><f-1/></r>", "<r>\n\t<d> </d>\n\t<e/>\n\t<f-1/>\n</r>\n"},
        {"\r\n<r> <a><b>&amp;</b></a>\t</r> ", "<r>\n\t<a>\n\t\t<b>&amp;</b>\n\t</a>\n</r>\n"},
        {R"(<?xml version="1.0" ?><!-- a -- b --><r><!--<c>--></r>)",
         "<?xml version=\"1.0\"?>\n<!-- a -- b -->\n<r>\n\t<!--<c>-->\n</r>\n"},
        {"<!---->", "<!---->\n"},
    };
    for (const auto& [text, written] : cases) {
        const std::unique_ptr<XMLDocument> document = parse(text);
        ASSERT_TRUE(document) << text;
        EXPECT_EQ(toUtf8(document->serialize()), written);
    }
}

TEST(XmlDialect, RefusesEverythingElse)
{
    const std::string_view forTheirTags[] = {"<r><a x='1'/></r>", "<r><a x/></r>", "<r><a x=\"1/></r>", "< r></r>",
                                             "<r><a <b/></r>",    "<r></r x>",     "<1></1>",           "</>"};
    const std::string_view forTheirMarkup[] = {"<!DOCTYPE a>", "<?foo?>",  "<r><![CDATA[x]]></r>",
                                               "<!-- a",       "<!-->",    "\n<?xml version=\"1.0\"?>",
                                               "<?xml>",       "<r></r>>", "<?xml?><?xml?>"};
    const std::string_view forTheirStructure[] = {"",        " \n",     "<r/>",     "<r>text</r>",    "<r><e/>text</r>",
                                                  "<r><e/>", "<r></R>", "x<r></r>", "<r></r><r></r>", "<r></r></r>"};
    for (const auto& texts : {std::span<const std::string_view>(forTheirTags), {forTheirMarkup}, {forTheirStructure}})
        for (const std::string_view text : texts)
            EXPECT_FALSE(parse(text)) << text;
}

TEST(XmlDialect, NestingCostsNoNativeStack)
{
    // Half a million levels would overflow the stack if parsing or destroying the tree recursed.
    // The unclosed half makes the parser give up while deep inside.
    std::string opening, closing;
    for (int level = 0; level < 500'000; ++level) {
        opening += "<a>";
        closing += "</a>";
    }
    EXPECT_TRUE(parse(opening + closing));
    EXPECT_FALSE(parse(opening));
}

TEST(XmlModel, LookupsTellTheKindsOfElementApart)
{
    const auto document = parse(R"(<r><p/><p name="a" name="b"><q/></p><name/><name>N</name></r>)");
    const XMLElementRoot& root = *document->root();
    const XMLNode* complex = root.children()[1].get();

    EXPECT_EQ(root.findChild(u"p"), root.children()[0].get());
    EXPECT_EQ(root.findComplexChild(u"p"), complex);
    EXPECT_EQ(root.findNamedChild(u"p", u"a"), complex);
    // Of two attributes called name, the first counts.
    EXPECT_FALSE(root.findNamedChild(u"p", u"b"));
    EXPECT_EQ(root.findNameData()->text(), u"N");

    const std::u16string_view path[] = {u"r", u"p", u"q"};
    EXPECT_EQ(root.findByPath(XMLPath(path).first(2)), root.children()[0].get());
    // The search follows the first p, which is empty, and doesn't turn back to try the second,
    // which has a q.
    EXPECT_FALSE(root.findByPath(path));
}

TEST(XmlModel, ConvertsOnlyElementsWithoutContent)
{
    const auto document = parse(R"(<r><a x="1"></a><b><c/></b><d>  </d><e>x</e></r>)");
    const auto child = [&](std::size_t index) -> XMLElementBase& {
        return static_cast<XMLElementBase&>(*document->root()->children()[index]);
    };

    EXPECT_EQ(child(0).toData()->getKind(), XMLNodeKind::Data);
    EXPECT_FALSE(child(1).toData());
    EXPECT_EQ(child(2).toComplex()->getKind(), XMLNodeKind::Complex);
    EXPECT_FALSE(child(3).toComplex());
    EXPECT_FALSE(document->root()->toComplex());
    // Conversion changes the tree itself: the attribute of a and the blanks in d are gone.
    EXPECT_EQ(document->serialize(), u"<r>\n\t<a/>\n\t<b>\n\t\t<c/>\n\t</b>\n\t<d/>\n\t<e>x</e>\n</r>\n");
}

} // namespace
} // namespace velt
