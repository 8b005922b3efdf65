#include "engine/io/CAttributes.h"
#include "engine/io/CXMLReader.h"
#include "engine/io/CXMLWriter.h"
#include "XMLTestFiles.h"
#include "tests/engine/io/testFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarn;
using namespace tarn::io;
using tarn::test::narrow;
using tarn::io::test::CCollectingWriteFile;
using tarn::io::test::createMemoryFile;
using tarn::io::test::encodeText;

namespace {

// Writes the set and returns the bytes.
std::vector<u8> writeSet(IAttributes* set, bool header = true, const wchar_t* element = nullptr)
{
    CCollectingWriteFile* file = new CCollectingWriteFile();
    IXMLWriter* writer = new CXMLWriter(file);
    EXPECT_TRUE(set->write(writer, header, element));
    writer->drop();
    std::vector<u8> bytes = file->Bytes;
    file->drop();
    return bytes;
}

IXMLReader* createWideReader(const std::vector<u8>& bytes)
{
    IReadFile* file = createMemoryFile(bytes);
    IXMLReader* reader = createWideXMLReader(file);
    file->drop();
    return reader;
}

// Reads a set from bytes with the reader at the start of the stream.
bool readSet(IAttributes* set, const std::vector<u8>& bytes, const wchar_t* element = nullptr)
{
    IXMLReader* reader = createWideReader(bytes);
    const bool result = set->read(reader, false, element);
    reader->drop();
    return result;
}

class AttributesXML : public testing::Test
{
protected:
    AttributesXML() : Out(new CAttributes()), In(new CAttributes()) {}
    ~AttributesXML() override
    {
        Out->drop();
        In->drop();
    }

    // Same names, types and order, and the same text for every attribute.
    void expectSameSets() const
    {
        ASSERT_EQ(In->getAttributeCount(), Out->getAttributeCount());
        for (s32 i = 0; i < (s32)Out->getAttributeCount(); ++i) {
            SCOPED_TRACE(Out->getAttributeName(i));
            EXPECT_STREQ(In->getAttributeName(i), Out->getAttributeName(i));
            EXPECT_EQ(In->getAttributeType(i), Out->getAttributeType(i));
            EXPECT_STREQ(In->getAttributeAsStringW(i).c_str(), Out->getAttributeAsStringW(i).c_str());
        }
    }

    CAttributes* Out;
    CAttributes* In;
};

const c8* const literals[] = {"off", "box", nullptr};

TEST_F(AttributesXML, WritesTheExactBytes)
{
    Out->addInt("count", -3);
    Out->addString("title", "a<b & \"c\"");
    core::array<core::stringw> strings;
    strings.push_back(L"x");
    strings.push_back(L"y");
    Out->addArray("list", strings);

    const std::vector<u8> bytes = writeSet(Out);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    CCollectingWriteFile collected;
    collected.Bytes = bytes;
    EXPECT_EQ(collected.getUnits(2), u"<?xml version=\"1.0\"?>\r\n"
                                     u"<attributes>\r\n"
                                     u"\t<int name=\"count\" value=\"-3\" />\r\n"
                                     u"\t<string name=\"title\" value=\"a&lt;b &amp; &quot;c&quot;\" />\r\n"
                                     u"\t<stringwarray name=\"list\" count=\"2\" value0=\"x\" value1=\"y\" />\r\n"
                                     u"</attributes>\r\n");
}

TEST_F(AttributesXML, EveryTypeComesBackWithNameTypeOrderAndValue)
{
    const u8 bytes[] = {0x00, 0xAB, 0x10};
    core::array<core::stringw> strings;
    strings.push_back(L"first");
    strings.push_back(L"");
    strings.push_back(L"th\u00efrd");
    core::matrix4 matrix;
    matrix.setTranslation(core::vector3df(1.5f, -2.f, 3.25f));

    Out->addInt("int", -42);
    Out->addFloat("float", 0.125f);
    Out->addString("string", "caf\xc3\xa9 \xe2\x82\xac");
    Out->addString("wide", L"wide \u00e9");
    Out->addBool("bool", true);
    Out->addEnum("enum", "box", literals);
    Out->addColor("color", video::SColor(0x80ff1000u));
    Out->addColorf("colorf", video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
    Out->addVector3d("vector", core::vector3df(1.5f, -2.f, 1e-3f));
    Out->addPosition2d("position", core::position2di(-7, 8));
    Out->addRect("rect", core::recti(1, 2, 3, 4));
    Out->addMatrix("matrix", matrix);
    Out->addQuaternion("quaternion", core::quaternion(0.f, 0.7071068f, 0.f, 0.7071068f));
    Out->addBox3d("box", core::aabbox3df(-1, -2, -3, 4, 5, 6));
    Out->addPlane("plane", core::plane3df(core::vector3df(0, 1, 0), -5.f));
    Out->addTriangle("triangle", core::triangle3df(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6),
                                                   core::vector3df(7, 8, 9)));
    Out->addLine2d("line2d", core::line2df(1, 2, 3, 4));
    Out->addLine3d("line3d", core::line3df(1, 2, 3, 4, 5, 6));
    Out->addArray("stringwarray", strings);
    Out->addBinary("binary", bytes, 3);
    Out->addInt("int", 2); // a repeated name stays a second attribute

    ASSERT_TRUE(readSet(In, writeSet(Out)));
    expectSameSets();

    EXPECT_EQ(In->getAttributeAsInt("int"), -42);
    EXPECT_EQ(In->getAttributeAsInt(20), 2);
    EXPECT_EQ(In->getAttributeAsFloat("float"), 0.125f);
    EXPECT_EQ(narrow(In->getAttributeAsString("string")), "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(narrow(In->getAttributeAsString("wide")), "wide \xc3\xa9"); // back in narrow mode
    EXPECT_TRUE(In->getAttributeAsBool("bool"));
    EXPECT_EQ(In->getAttributeAsColor("color").color, 0x80ff1000u);
    EXPECT_EQ(In->getAttributeAsVector3d("vector"), core::vector3df(1.5f, -2.f, 1e-3f));
    EXPECT_EQ(In->getAttributeAsPosition2d("position"), core::position2di(-7, 8));
    EXPECT_EQ(In->getAttributeAsRect("rect"), core::recti(1, 2, 3, 4));
    EXPECT_EQ(In->getAttributeAsMatrix("matrix").getTranslation(), core::vector3df(1.5f, -2.f, 3.25f));
    EXPECT_EQ(In->getAttributeAsBox3d("box").MinEdge, core::vector3df(-1, -2, -3));
    EXPECT_EQ(In->getAttributeAsPlane("plane").D, -5.f);
    EXPECT_EQ(In->getAttributeAsTriangle("triangle").pointC, core::vector3df(7, 8, 9));
    EXPECT_EQ(In->getAttributeAsLine3d("line3d").end, core::vector3df(4, 5, 6));
    const core::array<core::stringw> readStrings = In->getAttributeAsArray("stringwarray");
    ASSERT_EQ(readStrings.size(), 3u);
    EXPECT_STREQ(readStrings[2].c_str(), L"th\u00efrd");
    u8 decoded[3] = {};
    In->getAttributeAsBinaryData("binary", decoded, 3);
    EXPECT_EQ(std::vector<u8>(decoded, decoded + 3), std::vector<u8>(bytes, bytes + 3));
    EXPECT_EQ(In->getAttributeType("binary"), EAT_BINARY);
}

TEST_F(AttributesXML, FloatsKeepSixDecimals)
{
    Out->addFloat("f", 1.23456789f);
    ASSERT_TRUE(readSet(In, writeSet(Out)));
    EXPECT_FLOAT_EQ(In->getAttributeAsFloat("f"), 1.234568f);
}

TEST_F(AttributesXML, EnumerationsComeBackWithoutTheirLiteralList)
{
    Out->addEnum("culling", 1, literals);
    ASSERT_TRUE(readSet(In, writeSet(Out)));
    EXPECT_STREQ(In->getAttributeAsEnumeration("culling"), "box");
    EXPECT_EQ(In->getAttributeAsEnumeration("culling", literals), 1);
    EXPECT_EQ(In->getAttributeAsInt("culling"), -1);
}

TEST_F(AttributesXML, PointersAndTexturesComeBackEmptyOrNotAtAll)
{
    int target = 0;
    Out->addTexture("texture", nullptr);
    Out->addUserPointer("pointer", &target);
    Out->addRefCountedUserPointer("object", nullptr);
    ASSERT_TRUE(readSet(In, writeSet(Out)));
    ASSERT_EQ(In->getAttributeCount(), 1u); // pointer elements are not restored
    EXPECT_EQ(In->getAttributeType(0), EAT_TEXTURE);
    EXPECT_EQ(In->getAttributeAsTexture(0), nullptr);
}

TEST_F(AttributesXML, StringArrayCountsFromTheFile)
{
    const std::u32string text = U"<attributes>"
                                U"<stringwarray name='two' count='2' value0='a'/>"
                                U"<stringwarray name='negative' count='-5' value0='a'/>"
                                U"<stringwarray name='absurd' count='2000000000'/>"
                                U"<stringwarray name='none'/>"
                                U"</attributes>";
    ASSERT_TRUE(readSet(In, encodeText(text, TEXT_UTF16_LE)));
    ASSERT_EQ(In->getAttributeCount(), 3u);
    const core::array<core::stringw> two = In->getAttributeAsArray("two");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_STREQ(two[1].c_str(), L"");
    EXPECT_EQ(In->getAttributeAsArray("negative").size(), 0u);
    EXPECT_FALSE(In->existsAttribute("absurd"));
    EXPECT_EQ(In->getAttributeAsArray("none").size(), 0u);
}

// Absent values cost the file nothing, so a count far beyond the element's XML attributes
// would turn a few bytes into megabytes of empty strings.
TEST_F(AttributesXML, StringArrayCountsAreBoundByTheElementsAttributes)
{
    const std::u32string text = U"<attributes>"
                                U"<stringwarray name='bomb' count='65536'/>"
                                U"<stringwarray name='edge' count='67' value66='z'/>"
                                U"<stringwarray name='over' count='68' value66='z'/>"
                                U"<stringwarray name='names' count='3' value1='b' value01='x' value1='y' value0='a'"
                                U" value+2='x' value='x' value3='x'/>"
                                U"</attributes>";
    ASSERT_TRUE(readSet(In, encodeText(text, TEXT_UTF16_LE)));
    EXPECT_FALSE(In->existsAttribute("bomb"));
    EXPECT_FALSE(In->existsAttribute("over"));
    const core::array<core::stringw> edge = In->getAttributeAsArray("edge");
    ASSERT_EQ(edge.size(), 67u);
    EXPECT_STREQ(edge[65].c_str(), L"");
    EXPECT_STREQ(edge[66].c_str(), L"z");
    // Only "value" and the index in plain decimal count; the first of a name wins.
    const core::array<core::stringw> names = In->getAttributeAsArray("names");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].c_str(), L"a");
    EXPECT_STREQ(names[1].c_str(), L"b");
    EXPECT_STREQ(names[2].c_str(), L"");
}

TEST_F(AttributesXML, ReadingStopsAtTheFirstEndTagOfTheElementName)
{
    const std::u32string text = U"<?xml version='1.0'?><scene><attributes>"
                                U"<int name='a' value='1'/><other><float name='nested' value='2'/></other>"
                                U"<unknown name='u' value='3'/><int value='4'/>"
                                U"</attributes><int name='after' value='5'/></scene>";
    IXMLReader* reader = createWideReader(encodeText(text, TEXT_UTF8));
    ASSERT_TRUE(In->read(reader));
    ASSERT_EQ(In->getAttributeCount(), 3u);
    EXPECT_STREQ(In->getAttributeName(1), "nested");
    EXPECT_STREQ(In->getAttributeName(2), ""); // no "name": the empty name
    EXPECT_EQ(In->getAttributeAsInt(2), 4);
    ASSERT_TRUE(reader->read()); // the reader stands right after </attributes>
    EXPECT_STREQ(reader->getAttributeValue(L"name"), L"after");
    reader->drop();
}

TEST_F(AttributesXML, ReadingTheCurrentElementOnly)
{
    Out->addInt("a", 1);
    IXMLReader* reader = createWideReader(writeSet(Out, true, L"props"));
    ASSERT_TRUE(reader->read()); // the header
    ASSERT_TRUE(reader->read());

    In->addInt("stale", 1);
    EXPECT_FALSE(In->read(reader, true)); // the reader is on "props", not "attributes"
    EXPECT_EQ(In->getAttributeCount(), 0u);
    EXPECT_TRUE(In->read(reader, true, L"props"));
    EXPECT_EQ(In->getAttributeAsInt("a"), 1);
    reader->drop();
}

TEST_F(AttributesXML, AStreamWithoutClosingTagStillReads)
{
    ASSERT_TRUE(readSet(In, encodeText(U"<attributes><bool name='b' value='true'/><int name='i' value='3'",
                                       TEXT_ASCII)));
    EXPECT_EQ(In->getAttributeCount(), 2u);
    EXPECT_TRUE(In->getAttributeAsBool("b"));
}

TEST_F(AttributesXML, NullReaderOrWriterFails)
{
    Out->addInt("a", 1);
    EXPECT_FALSE(Out->write(nullptr));
    EXPECT_FALSE(Out->read(nullptr));
    EXPECT_EQ(Out->getAttributeCount(), 1u);
}

} // namespace
