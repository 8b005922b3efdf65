#include "engine/io/CXMLWriter.h"
#include "XMLTestFiles.h"

#include <gtest/gtest.h>

using namespace tarn;
using namespace tarn::io;
using tarn::io::test::CCollectingWriteFile;

namespace {

class XMLWriter : public testing::Test
{
protected:
    XMLWriter() : File(new CCollectingWriteFile()), Writer(new CXMLWriter(File)) {}

    ~XMLWriter() override
    {
        Writer->drop();
        File->drop();
    }

    std::u16string written() const { return File->getUnits(); }

    CCollectingWriteFile* File;
    CXMLWriter* Writer;
};

TEST_F(XMLWriter, HeaderIsSignatureDeclarationAndLineBreakInUTF16LE)
{
    Writer->writeXMLHeader();
    std::vector<u8> expected = {0xFF, 0xFE};
    for (char c : std::string("<?xml version=\"1.0\"?>\r\n")) {
        expected.push_back((u8)c);
        expected.push_back(0);
    }
    EXPECT_EQ(File->Bytes, expected);
}

TEST_F(XMLWriter, EscapesOnlyTheFourCharacters)
{
    Writer->writeElement(L"e", true, L"v", L"a&<>\"'\x01\x20AC");
    EXPECT_EQ(written(), u"<e v=\"a&amp;&lt;&gt;&quot;'\x01\x20AC\" />");
}

TEST_F(XMLWriter, CharactersAreTwoBytesEachLowByteFirst)
{
    Writer->writeText(L"\x20AC" L"A");
    EXPECT_EQ(File->Bytes, (std::vector<u8>{0xAC, 0x20, 0x41, 0x00}));
}

TEST_F(XMLWriter, AttributePairsNeedBothNameAndValue)
{
    Writer->writeElement(L"e", true, L"a", L"1", L"skipped", nullptr, nullptr, L"x", L"empty", L"", L"b", L"2");
    EXPECT_EQ(written(), u"<e a=\"1\" empty=\"\" b=\"2\" />");
}

TEST_F(XMLWriter, ArrayFormTakesPairsUpToTheShorterArray)
{
    core::array<core::stringw> names;
    core::array<core::stringw> values;
    names.push_back(L"a");
    names.push_back(L"b");
    names.push_back(L"c");
    values.push_back(L"1");
    values.push_back(L"");
    Writer->writeElement(L"e", false, names, values);
    EXPECT_EQ(written(), u"<e a=\"1\" b=\"\">");
}

TEST_F(XMLWriter, IndentsWithTabsAndClosesTextOnItsLine)
{
    Writer->writeElement(L"root");
    Writer->writeLineBreak();
    Writer->writeElement(L"item", true, L"name", L"n");
    Writer->writeLineBreak();
    Writer->writeElement(L"text");
    Writer->writeText(L"t");
    Writer->writeClosingTag(L"text");
    Writer->writeLineBreak();
    Writer->writeElement(L"inner");
    Writer->writeLineBreak();
    Writer->writeComment(L"c&");
    Writer->writeClosingTag(L"inner");
    Writer->writeLineBreak();
    Writer->writeClosingTag(L"root");
    Writer->writeLineBreak();
    EXPECT_EQ(written(), u"<root>\r\n"
                         u"\t<item name=\"n\" />\r\n"
                         u"\t<text>t</text>\r\n"
                         u"\t<inner>\r\n"
                         u"<!--c&amp;--></inner>\r\n"
                         u"</root>\r\n");
}

TEST_F(XMLWriter, NegativeDepthWritesNoTabs)
{
    Writer->writeClosingTag(L"a");
    Writer->writeClosingTag(L"b");
    Writer->writeElement(L"c", true);
    Writer->writeElement(L"d");
    Writer->writeElement(L"e");
    Writer->writeElement(L"f", true);
    EXPECT_EQ(written(), u"</a></b><c /><d><e><f />");
}

TEST_F(XMLWriter, NullTextsWriteNothing)
{
    Writer->writeElement(nullptr, true, L"a", L"1");
    Writer->writeClosingTag(nullptr);
    Writer->writeText(nullptr);
    Writer->writeComment(nullptr);
    EXPECT_TRUE(File->Bytes.empty());
}

TEST(XMLWriterWithoutFile, AcceptsEveryCall)
{
    CXMLWriter writer(nullptr);
    core::array<core::stringw> names;
    writer.writeXMLHeader();
    writer.writeElement(L"a", false, L"x", L"1");
    writer.writeElement(L"b", true, names, names);
    writer.writeText(L"t");
    writer.writeComment(L"c");
    writer.writeClosingTag(L"a");
    writer.writeLineBreak();
}

} // namespace
