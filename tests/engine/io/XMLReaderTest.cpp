#include "engine/io/CXMLReader.h"
#include "engine/io/CXMLReaderImpl.h"
#include "XMLTestFiles.h"
#include "fuzz/fuzzXMLReader.h"
#include "tests/engine/io/testFiles.h"
#include "tests/seedCorpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::io;
using tarn::io::test::createMemoryFile;
using tarn::io::test::encodeText;

namespace {

// A reader's texts as code values: narrow characters as bytes, wide ones as 16-bit values.
template <class T>
std::u32string toU32(const T* text)
{
    std::u32string out;
    for (; text && *text; ++text)
        out.push_back(sizeof(T) == 1 ? (char32_t)(u8)*text : (char32_t)*text);
    return out;
}

struct SNode
{
    E_XML_NODE_TYPE Type;
    std::u32string Name;
    std::vector<std::pair<std::u32string, std::u32string>> Attributes;
    bool Empty;

    bool operator==(const SNode& o) const
    {
        return Type == o.Type && Name == o.Name && Attributes == o.Attributes && Empty == o.Empty;
    }
};

std::ostream& operator<<(std::ostream& os, const SNode& n)
{
    os << "{type " << n.Type << ", name \"";
    for (char32_t c : n.Name)
        os << (c < 0x80 ? (char)c : '?');
    return os << "\", " << n.Attributes.size() << " attributes, empty " << n.Empty << "}";
}

// Reads every node; at most limit of them, so a reader that never ends fails the test.
template <class T>
std::vector<SNode> readAll(ITarnXMLReader<T, IReferenceCounted>* reader, size_t limit = 1000)
{
    std::vector<SNode> nodes;
    while (nodes.size() < limit && reader->read()) {
        SNode node{reader->getNodeType(), toU32(reader->getNodeName()), {}, false};
        // Other nodes keep the attributes and flag of the last element; only elements own them.
        if (node.Type == XML_NODE_ELEMENT) {
            node.Empty = reader->isEmptyElement();
            for (s32 i = 0; i < reader->getAttributeCount(); ++i)
                node.Attributes.emplace_back(toU32(reader->getAttributeName(i)), toU32(reader->getAttributeValue(i)));
        }
        nodes.push_back(node);
    }
    return nodes;
}

template <class T>
ITarnXMLReader<T, IReferenceCounted>* createReader(const std::vector<u8>& bytes)
{
    IReadFile* file = createMemoryFile(bytes);
    ITarnXMLReader<T, IReferenceCounted>* reader;
    if constexpr (sizeof(T) == 1)
        reader = createNarrowXMLReader(file);
    else
        reader = createWideXMLReader(file);
    file->drop();
    return reader;
}

template <class T>
std::vector<SNode> readText(const std::u32string& text, E_TEXT_FORMAT format = TEXT_ASCII)
{
    ITarnXMLReader<T, IReferenceCounted>* reader = createReader<T>(encodeText(text, format));
    std::vector<SNode> nodes = readAll(reader);
    EXPECT_FALSE(reader->read()) << "read after the end";
    reader->drop();
    return nodes;
}

const std::u32string document = U"<?xml version=\"1.0\"?>\r\n"
                                U"<root a=\"1\" b='x&amp;y'>\r\n"
                                U"\t<child/>text &lt;here&gt;<!-- note --><![CDATA[raw <b>]]></root>";

const std::vector<SNode> documentNodes = {
    {XML_NODE_UNKNOWN, U"", {}, false},
    {XML_NODE_ELEMENT, U"root", {{U"a", U"1"}, {U"b", U"x&y"}}, false},
    {XML_NODE_TEXT, U"\r\n\t", {}, false}, // three whitespace characters are text
    {XML_NODE_ELEMENT, U"child", {}, true},
    {XML_NODE_TEXT, U"text <here>", {}, false},
    {XML_NODE_COMMENT, U" note ", {}, false},
    {XML_NODE_CDATA, U"raw <b>", {}, false},
    {XML_NODE_ELEMENT_END, U"root", {}, false},
};

const E_TEXT_FORMAT allFormats[] = {TEXT_ASCII, TEXT_UTF8, TEXT_UTF16_LE, TEXT_UTF16_BE, TEXT_UTF32_LE, TEXT_UTF32_BE};

} // namespace

TEST(XMLReader, NodeStreamIsTheSameInEveryEncodingForBothReaders)
{
    for (E_TEXT_FORMAT format : allFormats) {
        SCOPED_TRACE(format);
        EXPECT_EQ(readText<wchar_t>(document, format), documentNodes);
        EXPECT_EQ(readText<c8>(document, format), documentNodes);
    }
}

TEST(XMLReader, ReportsSourceAndParserFormats)
{
    for (E_TEXT_FORMAT format : allFormats) {
        IXMLReader* wide = createReader<wchar_t>(encodeText(U"<a/>", format));
        IXMLReaderUTF8* narrow = createReader<c8>(encodeText(U"<a/>", format));
        EXPECT_EQ(wide->getSourceFormat(), format);
        EXPECT_EQ(narrow->getSourceFormat(), format);
        EXPECT_EQ(wide->getParserFormat(), TEXT_UTF16_LE);
        EXPECT_EQ(narrow->getParserFormat(), TEXT_UTF8);
        wide->drop();
        narrow->drop();
    }
}

TEST(XMLReader, ConvertsCharactersWithoutDecodingOrEncoding)
{
    // UTF-16 U+00E9 and U+20AC: the narrow reader keeps the low byte.
    EXPECT_EQ(readText<c8>(U"<a v=\"\u00e9\u20ac\"/>", TEXT_UTF16_LE)[0].Attributes[0].second, U"\u00e9\u00ac");
    EXPECT_EQ(readText<wchar_t>(U"<a v=\"\u00e9\u20ac\"/>", TEXT_UTF16_BE)[0].Attributes[0].second,
              U"\u00e9\u20ac");
    // An 8-bit byte 0xE9 reaches the wide reader sign-extended to 16 bits.
    EXPECT_EQ(readText<wchar_t>(U"<a v=\"\u00e9\"/>", TEXT_UTF8)[0].Attributes[0].second, U"\uffe9");
    EXPECT_EQ(readText<c8>(U"<a v=\"\u00e9\"/>", TEXT_ASCII)[0].Attributes[0].second, U"\u00e9");
    // A 32-bit unit keeps its low 16 bits.
    EXPECT_EQ(readText<wchar_t>(U"<a v=\"\U0001F600\"/>", TEXT_UTF32_LE)[0].Attributes[0].second, U"\uf600");
}

TEST(XMLReader, ReplacesOnlyThePredefinedEntities)
{
    const struct
    {
        std::u32string Value;
        std::u32string Expected;
    } cases[] = {
        {U"a&amp;b", U"a&b"},       {U"x&lt;y&gt;", U"x<y>"},  {U"&quot;&apos;", U"\"'"},
        {U"AT&T", U"AT&T"},         {U"end&", U"end&"},        {U"&#65;&unknown;", U"&#65;&unknown;"},
        {U"&amp;amp;", U"&amp;"},   {U"&lt", U"&lt"},          {U"&&lt;", U"&<"},
        {U"ab&g", U"ab&g"},         {U"&gt;&gt;", U">>"},
    };
    for (const auto& c : cases) {
        const std::u32string text = U"<e v='" + c.Value + U"'>" + c.Value + U"__</e>";
        for (E_TEXT_FORMAT format : {TEXT_ASCII, TEXT_UTF16_BE, TEXT_UTF32_LE}) {
            const std::vector<SNode> wide = readText<wchar_t>(text, format);
            const std::vector<SNode> narrow = readText<c8>(text, format);
            ASSERT_EQ(wide.size(), 3u);
            EXPECT_EQ(wide[0].Attributes[0].second, c.Expected);
            EXPECT_EQ(wide[1].Name, c.Expected + U"__");
            EXPECT_EQ(narrow, wide);
        }
    }
}

TEST(XMLReader, ElementAndWhitespaceEdgeCases)
{
    const std::vector<SNode> nodes = readText<c8>(U"<a/>\r\n<b x=\"1\" />\r\n\t</c >trailing");
    const std::vector<SNode> expected = {
        {XML_NODE_ELEMENT, U"a", {}, true},
        {XML_NODE_ELEMENT, U"b", {{U"x", U"1"}}, true},
        {XML_NODE_TEXT, U"\r\n\t", {}, false},
        {XML_NODE_ELEMENT_END, U"c ", {}, false}, // trailing text is never reported
    };
    EXPECT_EQ(nodes, expected);
}

TEST(XMLReader, NodesThatSetNoNameKeepTheTextBeforeThem)
{
    // A processing instruction never sets the name, nor does an element cut off in a value.
    const std::u32string text = U"<r>some text<?pi?><?pi?><a b='1";
    const std::vector<SNode> expected = {
        {XML_NODE_ELEMENT, U"r", {}, false},
        {XML_NODE_TEXT, U"some text", {}, false},
        {XML_NODE_UNKNOWN, U"some text", {}, false},
        {XML_NODE_UNKNOWN, U"some text", {}, false},
        {XML_NODE_ELEMENT, U"some text", {}, false},
    };
    EXPECT_EQ(readText<c8>(text), expected);
    EXPECT_EQ(readText<wchar_t>(text), expected);
}

TEST(XMLReader, CommentsCountNestedBracketsAndOtherBangConstructs)
{
    const std::vector<SNode> nodes = readText<c8>(U"<!DOCTYPE d [<!ENTITY e 'x'>]><r/><!---->");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].Type, XML_NODE_COMMENT);
    EXPECT_EQ(nodes[1].Name, U"r");
    EXPECT_EQ(nodes[2], (SNode{XML_NODE_COMMENT, U"", {}, false}));
}

TEST(XMLReader, AttributeGetters)
{
    IXMLReaderUTF8* reader =
        createReader<c8>(encodeText(U"<e i='3.9' n='-3.9' big='16777217' d='1' d='2' Case='x'/>", TEXT_ASCII));
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getAttributeValueAsInt("i"), 3);
    EXPECT_EQ(reader->getAttributeValueAsInt(1), -3);
    EXPECT_EQ(reader->getAttributeValueAsInt("big"), 16777216); // through a float
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat("n"), -3.9f);
    EXPECT_STREQ(reader->getAttributeValue("d"), "1"); // the first of a name wins
    EXPECT_EQ(reader->getAttributeValue("case"), nullptr);
    EXPECT_EQ(reader->getAttributeValue("missing"), nullptr);
    EXPECT_EQ(reader->getAttributeValue((const c8*)nullptr), nullptr);
    EXPECT_STREQ(reader->getAttributeValueSafe("missing"), "");
    EXPECT_EQ(reader->getAttributeValueAsInt("missing"), 0);
    EXPECT_EQ(reader->getAttributeName(-1), nullptr);
    EXPECT_EQ(reader->getAttributeName(6), nullptr);
    EXPECT_EQ(reader->getAttributeValue(6), nullptr);
    EXPECT_STREQ(reader->getNodeData(), "e");
    reader->drop();

    IXMLReader* wide = createReader<wchar_t>(encodeText(U"<e f='2.5e1'/>", TEXT_UTF16_LE));
    ASSERT_TRUE(wide->read());
    EXPECT_FLOAT_EQ(wide->getAttributeValueAsFloat(L"f"), 25.f);
    EXPECT_EQ(wide->getAttributeValueAsInt(0), 25);
    wide->drop();
}

TEST(XMLReader, EmptyUnreadableAndMissingSourcesReadNoNode)
{
    EXPECT_EQ(createWideXMLReader(nullptr), nullptr);
    EXPECT_EQ(createNarrowXMLReader(nullptr), nullptr);
    EXPECT_TRUE(readText<wchar_t>(U"").empty());
    EXPECT_TRUE(readText<c8>(U"", TEXT_UTF16_LE).empty()); // signature only
    EXPECT_TRUE(readText<c8>(U"just text").empty());

    CXMLReaderImpl<c8, IReferenceCounted> noSource(nullptr);
    EXPECT_FALSE(noSource.read());
    EXPECT_EQ(noSource.getNodeType(), XML_NODE_NONE);
    EXPECT_STREQ(noSource.getNodeName(), "");
}

TEST(XMLReader, DropsItsFileAfterLoading)
{
    IReadFile* file = createMemoryFile(encodeText(U"<a/>", TEXT_ASCII));
    IXMLReader* reader = createWideXMLReader(file);
    EXPECT_EQ(file->getReferenceCount(), 1);
    file->drop();
    EXPECT_TRUE(reader->read());
    reader->drop();
}

namespace {

// A source that claims more bytes than it delivers.
class CShortCallBack : public IFileReadCallBack
{
public:
    explicit CShortCallBack(std::string text) : Text(std::move(text)) {}
    s32 read(void* buffer, s32 sizeToRead) override
    {
        const s32 n = std::min<s32>(sizeToRead, (s32)Text.size());
        std::copy(Text.begin(), Text.begin() + n, static_cast<c8*>(buffer));
        return n;
    }
    s32 getSize() override { return (s32)Text.size() + 100; }

private:
    std::string Text;
};

} // namespace

TEST(XMLReader, UsesOnlyTheBytesTheSourceDelivered)
{
    CXMLReaderImpl<c8, IReferenceCounted> reader(new CShortCallBack("<a/><b/>"));
    const std::vector<SNode> nodes = readAll(&reader);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].Name, U"b");
}

TEST(XMLReader, MalformedTextNeverReadsPastTheEnd)
{
    const std::u32string cases[] = {
        U"<",          U"<a",           U"<a ",         U"<a x",       U"<a x=",      U"<a x=\"",
        U"<a x=\"1",   U"<a x=\"1\"",   U"<a x=\"1\" /", U"</",        U"</a",        U"<?",
        U"<?xml",      U"<!",           U"<!-",         U"<!--",       U"<!-- x -",   U"<!x<y>",
        U"<![",        U"<![CDATA",     U"<![CDATA[",   U"<![CDATA[x]", U"<![CDATA[x]]", U"<![xxxx]]>",
        U"<a/><",      U"x<a x='1' y",  U"<a =''>",     U"<a x=1>",    U"<>",         U"<!>",
    };
    for (const std::u32string& text : cases) {
        for (E_TEXT_FORMAT format : allFormats) {
            SCOPED_TRACE(testing::Message() << "case " << (&text - cases) << " format " << format);
            // readText also checks that read stays false after the end.
            EXPECT_LE(readText<wchar_t>(text, format).size(), 3u);
            EXPECT_LE(readText<c8>(text, format).size(), 3u);
        }
    }
}

TEST(XMLReader, EveryTruncationOfADocumentEndsCleanly)
{
    for (E_TEXT_FORMAT format : allFormats) {
        const std::vector<u8> bytes = encodeText(document, format);
        for (size_t length = 0; length < bytes.size(); ++length) {
            const std::vector<u8> cut(bytes.begin(), bytes.begin() + (std::ptrdiff_t)length);
            IXMLReader* wide = createReader<wchar_t>(cut);
            IXMLReaderUTF8* narrow = createReader<c8>(cut);
            EXPECT_LE(readAll(wide).size(), documentNodes.size());
            EXPECT_LE(readAll(narrow).size(), documentNodes.size());
            EXPECT_FALSE(wide->read());
            EXPECT_FALSE(narrow->read());
            wide->drop();
            narrow->drop();
        }
    }
}

// The fuzz target's seed corpus: every seed reads to its end without fault.
TEST(XMLReader, ReplaysTheFuzzSeedCorpus)
{
    const std::vector<tarn::test::Bytes> seeds = tarn::test::readSeedCorpus("xml");
    EXPECT_FALSE(seeds.empty());
    for (const tarn::test::Bytes& seed : seeds)
        fuzz::fuzzXMLReader(seed.data(), seed.size());
}
