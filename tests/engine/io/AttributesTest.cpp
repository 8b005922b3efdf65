#include "engine/io/CAttributeImpl.h"
#include "engine/io/CAttributes.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/support/allocationCounting.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::io;
using tarn::test::narrow;

namespace {

std::wstring wide(const core::stringw& s)
{
    return s.c_str();
}

class CTestTexture : public video::ITexture
{
public:
    explicit CTestTexture(const c8* name) : video::ITexture(name) {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::E_DRIVER_TYPE(0); }
    video::E_COLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    core::dimension2d<s32> Size;
};

class Attributes : public testing::Test
{
protected:
    Attributes() : Set(new CAttributes()) {}
    ~Attributes() override { Set->drop(); }

    CAttributes* Set;
};

const c8* const cullingLiterals[] = {"box", "frustum_box", nullptr};

// ---- the set ----------------------------------------------------------------------------

TEST_F(Attributes, NamesAreNotUniqueAndTheFirstMatchWins)
{
    Set->addInt("n", 1);
    Set->addInt("n", 2);
    EXPECT_EQ(Set->getAttributeCount(), 2u);
    EXPECT_EQ(Set->getAttributeAsInt("n"), 1);
    EXPECT_EQ(Set->getAttributeAsInt(1), 2);

    Set->setAttribute("n", (const c8*)nullptr); // removes the first only
    EXPECT_EQ(Set->getAttributeCount(), 1u);
    EXPECT_EQ(Set->findAttribute("n"), 0);
    EXPECT_EQ(Set->getAttributeAsInt("n"), 2);
}

TEST_F(Attributes, LookupIsExactAndCaseSensitive)
{
    Set->addBool("Name", true);
    Set->addFloat("", 2.f);
    EXPECT_FALSE(Set->existsAttribute("name"));
    EXPECT_FALSE(Set->existsAttribute(nullptr));
    EXPECT_FALSE(Set->existsAttribute("Nam"));
    EXPECT_EQ(Set->findAttribute(""), 1); // the empty text is an ordinary name
    EXPECT_EQ(Set->getAttributeType("missing"), EAT_UNKNOWN);
    EXPECT_STREQ(Set->getAttributeTypeString("missing"), L"unknown");
    EXPECT_STREQ(Set->getAttributeTypeString(0), L"bool");
    EXPECT_EQ(Set->getAttributeName(-1), nullptr);
    EXPECT_EQ(Set->getAttributeName(2), nullptr);
    EXPECT_STREQ(Set->getAttributeName(0), "Name");
}

TEST_F(Attributes, SetAttributeConvertsIntoTheExistingTypeOrAppends)
{
    Set->addString("s", "text");
    Set->addInt("i", 5);
    Set->setAttribute("s", 7);
    Set->setAttribute("i", "x");
    Set->setAttribute("f", 2.5f);
    Set->setAttribute("w", (const wchar_t*)nullptr);
    Set->setAttribute(5, 3); // out of range: nothing
    Set->setAttribute(1, (const c8*)nullptr); // null by index is the empty text
    EXPECT_EQ(narrow(Set->getAttributeAsString("s")), "7");
    EXPECT_EQ(Set->getAttributeAsInt("i"), 0);
    EXPECT_EQ(Set->getAttributeType("f"), EAT_FLOAT);
    EXPECT_FALSE(Set->existsAttribute("w"));
    EXPECT_EQ(Set->getAttributeCount(), 3u);

    Set->setAttribute("new", L"\u00e9"); // a missing name gets a wide-mode string
    EXPECT_EQ(wide(Set->getAttributeAsStringW("new")), L"\u00e9");
    EXPECT_EQ(Set->getAttributeType("new"), EAT_STRING);
}

TEST_F(Attributes, MissingAttributesGiveFixedDefaults)
{
    EXPECT_EQ(Set->getAttributeAsInt("m"), 0);
    EXPECT_EQ(Set->getAttributeAsFloat("m"), 0.f);
    EXPECT_FALSE(Set->getAttributeAsBool("m"));
    EXPECT_EQ(narrow(Set->getAttributeAsString("m")), "");
    EXPECT_EQ(Set->getAttributeAsColor("m").color, 0u);
    const video::SColorf cf = Set->getAttributeAsColorf("m");
    EXPECT_EQ(cf.r + cf.g + cf.b, 0.f);
    EXPECT_EQ(cf.a, 1.f);
    EXPECT_EQ(Set->getAttributeAsQuaternion("m"), core::quaternion(0.f, 1.f, 0.f, 0.f));
    const core::aabbox3df box = Set->getAttributeAsBox3d("m");
    EXPECT_EQ(box.MinEdge, core::vector3df());
    EXPECT_EQ(box.MaxEdge, core::vector3df());
    EXPECT_TRUE(Set->getAttributeAsMatrix(-1).getIdentityFlag());
    const core::plane3df plane = Set->getAttributeAsPlane("m");
    EXPECT_EQ(plane.Normal, core::vector3df(0.f, 1.f, 0.f));
    EXPECT_TRUE(std::signbit(plane.D));
    EXPECT_EQ(Set->getAttributeAsLine2d("m").end, core::vector2df());
    EXPECT_EQ(Set->getAttributeAsRect("m").LowerRightCorner, core::position2di());
    EXPECT_EQ(Set->getAttributeAsTexture("m"), nullptr);
    EXPECT_EQ(Set->getAttributeAsUserPointer("m"), nullptr);
    EXPECT_EQ(Set->getAttributeAsEnumeration("m"), nullptr);
    EXPECT_EQ(Set->getAttributeAsEnumeration("m", cullingLiterals), -1);
    EXPECT_EQ(Set->getAttributeAsArray("m").size(), 0u);

    c8 text[4] = "abc";
    Set->getAttributeAsString("m", text);
    EXPECT_STREQ(text, "");
    u8 bytes[2] = {7, 7};
    Set->getAttributeAsBinaryData("m", bytes, 2);
    EXPECT_EQ(bytes[0], 7);
}

TEST_F(Attributes, TargetBufferVariantsCopyTheTextAndTerminator)
{
    Set->addString("s", L"wide \u20ac");
    c8 narrowText[16];
    wchar_t wideText[16];
    Set->getAttributeAsString("s", narrowText);
    Set->getAttributeAsStringW("s", wideText);
    EXPECT_STREQ(narrowText, "wide \xe2\x82\xac");
    EXPECT_STREQ(wideText, L"wide \u20ac");
}

TEST_F(Attributes, EnumerationsByPositionAndLiteral)
{
    Set->addEnum("second", 1, cullingLiterals);
    Set->addEnum("outside", 5, cullingLiterals);
    Set->addEnum("caps", "FRUSTUM_BOX", cullingLiterals);
    Set->addBool("flag", true);
    EXPECT_STREQ(Set->getAttributeAsEnumeration("second"), "frustum_box");
    EXPECT_STREQ(Set->getAttributeAsEnumeration(1), "");
    EXPECT_EQ(Set->getAttributeAsEnumeration("outside", cullingLiterals), -1);
    EXPECT_EQ(Set->getAttributeAsInt("outside"), -1);
    // The caller's list compares exactly, the attribute's own list ignoring case.
    EXPECT_EQ(Set->getAttributeAsEnumeration("caps", cullingLiterals), -1);
    EXPECT_EQ(Set->getAttributeAsInt("caps"), 1);
    EXPECT_EQ(Set->getAttributeAsEnumeration("second", nullptr), -1);
    EXPECT_EQ(Set->getAttributeAsEnumeration("flag"), nullptr);

    core::array<core::stringc> literals;
    literals.push_back("kept");
    Set->getAttributeEnumerationLiterals("flag", literals);
    ASSERT_EQ(literals.size(), 1u);
    Set->getAttributeEnumerationLiterals("second", literals);
    ASSERT_EQ(literals.size(), 2u);
    EXPECT_EQ(narrow(literals[1]), "frustum_box");

    // setAttribute with a list replaces the literals; on another type it does nothing.
    const c8* const three[] = {"a", "b", "c", nullptr};
    Set->setAttribute("second", "c", three);
    Set->setAttribute("flag", "c", three);
    EXPECT_EQ(Set->getAttributeAsInt("second"), 2);
    EXPECT_TRUE(Set->getAttributeAsBool("flag"));
    Set->setAttribute("added", "b", three);
    EXPECT_EQ(Set->getAttributeAsEnumeration("added", three), 1);
}

TEST_F(Attributes, ReferenceCountedPointersAndTexturesAreHeldAndReleased)
{
    IReferenceCounted* object = new IReferenceCounted();
    Set->addRefCountedUserPointer("p", object);
    EXPECT_EQ(object->getReferenceCount(), 2);
    Set->setRefCountedUserPointer("p", object); // the same object again stays alive
    EXPECT_EQ(object->getReferenceCount(), 2);
    EXPECT_EQ(Set->getAttributeAsRefCountedUserPointer("p"), object);
    const s32 index = Set->findAttribute("p");
    EXPECT_EQ(Set->getAttributeType(index), EAT_USER_POINTER_REFCOUNTED);

    video::ITexture* texture = new CTestTexture("Wall.JPG");
    Set->addTexture("t", texture);
    texture->drop(); // the attribute holds the only reference now
    EXPECT_EQ(Set->getAttributeAsTexture("t"), texture);
    EXPECT_EQ(narrow(Set->getAttributeAsString("t")), "wall.jpg");
    EXPECT_TRUE(Set->getAttributeAsBool("t"));
    Set->setAttribute("t", "other.png"); // no driver: the text is ignored
    EXPECT_EQ(Set->getAttributeAsTexture("t"), texture);

    Set->clear();
    EXPECT_EQ(object->getReferenceCount(), 1);
    EXPECT_EQ(Set->getAttributeCount(), 0u);
    object->drop();
}

TEST_F(Attributes, UserPointersAreNotReferencedAndParseHexText)
{
    int target = 0;
    Set->addUserPointer("p", &target);
    EXPECT_EQ(Set->getAttributeAsUserPointer("p"), &target);
    Set->setAttribute("p", "0x1f");
    EXPECT_EQ(Set->getAttributeAsUserPointer("p"), reinterpret_cast<void*>(0x1f));
    EXPECT_EQ(Set->getAttributeAsInt("p"), 0x1f);
    Set->setAttribute("p", "abc");
    EXPECT_EQ(Set->getAttributeAsUserPointer("p"), reinterpret_cast<void*>(0x1f));
    EXPECT_EQ(narrow(Set->getAttributeAsString("p")), ""); // no text form
}

TEST_F(Attributes, BinaryDataIsKeptAsLowerCaseHex)
{
    const u8 bytes[] = {0x00, 0xAB, 0x10};
    Set->addBinary("b", bytes, 3);
    EXPECT_EQ(narrow(Set->getAttributeAsString("b")), "00ab10");
    EXPECT_EQ(Set->getAttributeType("b"), EAT_BINARY);

    u8 five[5] = {9, 9, 9, 9, 9};
    Set->getAttributeAsBinaryData("b", five, 5);
    EXPECT_EQ(std::vector<u8>(five, five + 5), (std::vector<u8>{0x00, 0xAB, 0x10, 0, 0}));
    u8 two[3] = {9, 9, 9};
    Set->getAttributeAsBinaryData("b", two, 2);
    EXPECT_EQ(std::vector<u8>(two, two + 3), (std::vector<u8>{0x00, 0xAB, 9}));

    // Upper-case digits count 0; a lone last digit is the high half.
    Set->addString("s", "0FA");
    u8 decoded[2] = {9, 9};
    Set->getAttributeAsBinaryData("s", decoded, 2);
    EXPECT_EQ(std::vector<u8>(decoded, decoded + 2), (std::vector<u8>{0x00, 0x00}));
    Set->setAttribute("s", "0fa");
    Set->getAttributeAsBinaryData("s", decoded, 2);
    EXPECT_EQ(std::vector<u8>(decoded, decoded + 2), (std::vector<u8>{0x0F, 0xA0}));
}

TEST_F(Attributes, LongBinaryDataTakesAFewAllocations)
{
    const std::vector<u8> bytes(100000, 0x5A);
    test::Allocations = 0;
    test::CountAllocations = true;
    Set->addBinary("b", bytes.data(), static_cast<s32>(bytes.size()));
    test::CountAllocations = false;
    // Two digits appended at a time to an exactly sized text would allocate twice per byte.
    EXPECT_LT(test::Allocations, 20);
    std::string digits;
    for (size_t i = 0; i < bytes.size(); ++i)
        digits += "5a";
    EXPECT_EQ(narrow(Set->getAttributeAsString("b")), digits);
}

TEST_F(Attributes, StringArraysAreCopied)
{
    core::array<core::stringw> strings;
    strings.push_back(L"one");
    strings.push_back(L"");
    Set->addArray("a", strings);
    strings.push_back(L"three");
    EXPECT_EQ(Set->getAttributeAsArray("a").size(), 2u);
    Set->setAttribute("a", strings);
    EXPECT_EQ(wide(Set->getAttributeAsArray(0)[2]), L"three");
    EXPECT_EQ(wide(Set->getAttributeAsStringW("a")), L""); // no text form
    Set->addInt("i", 1);
    EXPECT_EQ(Set->getAttributeAsArray("i").size(), 0u);
}

// ---- value conversions --------------------------------------------------------------------

TEST(AttributeValues, ScalarTextForms)
{
    CIntAttribute i("i", 0);
    i.setString("12abc");
    EXPECT_EQ(i.getInt(), 12);
    i.setString("99999999999"); // saturates
    EXPECT_EQ(i.getInt(), INT_MAX);
    i.setInt(INT_MIN);
    EXPECT_EQ(narrow(i.getString()), "-2147483648");
    i.setFloat(-3.9f);
    EXPECT_EQ(i.getInt(), -3);

    CFloatAttribute f("f", 1.f);
    EXPECT_EQ(wide(f.getStringW()), L"1.000000");
    EXPECT_EQ(f.getType(), EAT_FLOAT);
    f.setString("-1.5e2");
    EXPECT_EQ(f.getFloat(), -150.f);
    EXPECT_EQ(f.getInt(), -150);
    f.setFloat(NAN);
    EXPECT_TRUE(f.getBool());

    CBoolAttribute b("b", true);
    EXPECT_EQ(wide(b.getStringW()), L"true");
    b.setString("True");
    EXPECT_FALSE(b.getBool());
    EXPECT_EQ(narrow(b.getString()), "false");
    b.setString("true ");
    EXPECT_FALSE(b.getBool());
    b.setString("true");
    EXPECT_EQ(b.getFloat(), 1.f);
}

TEST(AttributeValues, StringModes)
{
    CStringAttribute narrowMode("n", "");
    narrowMode.setStringW(L"\u00e9");
    EXPECT_EQ(narrow(narrowMode.Value), "\xc3\xa9");
    EXPECT_EQ(wide(narrowMode.getStringW()), L"\u00e9");

    CStringAttribute wideMode("w", L"");
    wideMode.setStringW(L"\u00e9");
    EXPECT_EQ(wideMode.ValueW.size(), 1u);
    EXPECT_EQ(narrow(wideMode.getString()), "\xc3\xa9");

    for (CStringAttribute* s : {&narrowMode, &wideMode}) {
        s->setString("TRUE");
        EXPECT_TRUE(s->getBool());
        s->setString("3.5");
        EXPECT_EQ(s->getInt(), 3);
        EXPECT_EQ(s->getFloat(), 3.5f);
        s->setFloat(2.f);
        EXPECT_EQ(narrow(s->getString()), "2.000000");
    }
}

TEST(AttributeValues, EnumerationLiteralList)
{
    CEnumAttribute e("e", "none", cullingLiterals);
    EXPECT_EQ(e.getInt(), -1);
    EXPECT_TRUE(e.getBool());
    const c8* const three[] = {"a", "b", "c", nullptr};
    e.setEnum("c", three);
    e.setEnum("b", nullptr); // keeps the list
    EXPECT_EQ(e.EnumLiterals.size(), 3u);
    EXPECT_EQ(e.getInt(), 1);
    e.setFloat(2.7f);
    EXPECT_STREQ(e.getEnum(), "c");
    e.setInt(3);
    EXPECT_STREQ(e.getEnum(), "");
}

TEST(AttributeValues, ListTextFormatsFloatsShortAndIntsDecimal)
{
    const struct
    {
        f32 Value;
        const c8* Text;
    } floats[] = {{1.f, "1.0"}, {2.25f, "2.25"}, {-0.5f, "-0.5"}, {100.f, "100.0"}, {0.f, "0.0"}, {1e-7f, "0.0"}};
    for (const auto& c : floats) {
        CVector3DAttribute v("v", core::vector3df(c.Value, 0.f, 0.f));
        EXPECT_EQ(narrow(v.getString()), std::string(c.Text) + ", 0.0, 0.0");
    }
    CVector3DAttribute huge("v", core::vector3df(FLT_MAX, -FLT_MAX, 0.f));
    EXPECT_EQ(narrow(huge.getString()),
              "340282346638528859811704183484516925440.0, -340282346638528859811704183484516925440.0, 0.0");
    CRectAttribute r("r", core::recti(-1, 2, 30, 400));
    EXPECT_EQ(narrow(r.getString()), "-1, 2, 30, 400");
}

// The digits of a list are printf's "%.06f" for every float: ties, small negatives that print as
// "-0.0", the largest and non-finite values, and floats spread over every exponent.
TEST(AttributeValues, FloatTextIsPrintfsSixDecimals)
{
    std::vector<f32> values = {0.0078125f, -0.0078125f, 2.5e-6f, 3.5e-6f, 0.0234375f, -1e-7f, -0.f, 0.4999995f,
                               999999.9375f, 1e9f, -1e9f, 4294967296.f, 1e15f, FLT_MIN, FLT_MAX, INFINITY, -INFINITY,
                               NAN};
    u32 bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        f32 value;
        std::memcpy(&value, &bits, sizeof(value));
        values.push_back(value);
        values.push_back(static_cast<f32>(i) / 128.f + static_cast<f32>(i % 7) * 1e-6f);
    }
    for (const f32 value : values) {
        char printed[64];
        std::snprintf(printed, sizeof(printed), "%.06f", value);
        std::string expected = printed;
        if (expected.find('.') != std::string::npos)
            while (expected.size() > 2 && expected.back() == '0' && expected[expected.size() - 2] != '.')
                expected.pop_back();
        CVector3DAttribute attribute("v", core::vector3df(value, 0.f, 0.f));
        ASSERT_EQ(narrow(attribute.getString()), expected + ", 0.0, 0.0") << printed;
    }
}

TEST(AttributeValues, ListParserSkipsEverythingButSignsAndDigits)
{
    const struct
    {
        const c8* Text;
        core::vector3df Expected;
    } cases[] = {
        {"1, 2, 3", {1, 2, 3}},          {"1 2 3", {1, 2, 3}},    {"[1;2;3]", {1, 2, 3}},
        {".5", {5, 0, 0}},                {"+4 x -2.5", {4, -2.5f, 0}}, {"1,2,3,4,5", {1, 2, 3}},
        {"", {0, 0, 0}},                  {"abc", {0, 0, 0}},     {"1e2, -1", {100, -1, 0}},
    };
    for (const auto& c : cases) {
        CVector3DAttribute v("v", core::vector3df(9, 9, 9));
        v.setString(c.Text);
        EXPECT_EQ(v.getVector(), c.Expected) << c.Text;
    }
    CRectAttribute r("r", core::recti(1, 1, 1, 1));
    r.setString("10, 20");
    EXPECT_EQ(r.getRect(), core::recti(10, 20, 0, 0));
    r.setString("1.9, -1.9");
    EXPECT_EQ(r.getPosition(), core::position2di(1, -1));
}

TEST(AttributeValues, NumbersConvertBetweenShapes)
{
    CVector3DAttribute v("v", core::vector3df(1.5f, 2.f, -3.f));
    EXPECT_EQ(narrow(v.getString()), "1.5, 2.0, -3.0");
    EXPECT_EQ(v.getPosition(), core::position2di(1, 2));
    EXPECT_EQ(v.getColorf().a, 0.f);
    EXPECT_EQ(v.getRect(), core::recti(1, 2, -3, 2)); // a missing value 3 takes the upper-left Y
    EXPECT_EQ(v.getInt(), 1);
    EXPECT_TRUE(v.getBool());
    const core::matrix4 m = v.getMatrix();
    EXPECT_FALSE(m.getIdentityFlag());
    EXPECT_EQ(m.getTranslation(), core::vector3df(1.5f, 2.f, -3.f));
    EXPECT_EQ(m[0], 1.f);

    CPosition2DAttribute p("p", core::position2di(4, -5));
    EXPECT_EQ(p.getRect(), core::recti(4, -5, 4, -5));
    EXPECT_EQ(p.getVector(), core::vector3df(4.f, -5.f, 0.f));

    // A vector given to a rectangle: upper-left X, Y and lower-right X, truncated.
    CRectAttribute r("r", core::recti(1, 2, 3, 4));
    r.setVector(core::vector3df(1.9f, -2.9f, 3.5f));
    EXPECT_EQ(r.getRect(), core::recti(1, -2, 3, 0));
    r.setFloat(7.9f);
    EXPECT_EQ(r.getRect(), core::recti(7, 7, 7, 7));
    r.setColor(video::SColor(0x80102030u));
    EXPECT_EQ(narrow(r.getString()), "16, 32, 48, 128");
    EXPECT_EQ(r.getColor().color, 0x80102030u);
    r.setBool(false);
    EXPECT_FALSE(r.getBool());

    CQuaternionAttribute q("q", core::quaternion(0.f, 0.f, 0.f, 1.f));
    EXPECT_TRUE(q.getMatrix().isIdentity());
    CMatrixAttribute identity("m", core::matrix4());
    EXPECT_EQ(identity.getQuaternion(), core::quaternion(0.f, 0.f, 0.f, 1.f));
    EXPECT_FALSE(identity.getMatrix().getIdentityFlag());
    EXPECT_EQ(identity.Count, 16u);
}

TEST(AttributeValues, ComponentSettersStoreEveryValue)
{
    CTriangleAttribute t("t", core::triangle3df());
    t.setTriangle(core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 0, 1)));
    EXPECT_EQ(narrow(t.getString()), "0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0");
    const core::plane3df plane = t.getPlane();
    EXPECT_FLOAT_EQ(std::fabs(plane.Normal.Y), 1.f);

    CLine3dAttribute l("l", core::line3df());
    l.setLine3d(core::line3df(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(narrow(l.getString()), "1.0, 2.0, 3.0, 4.0, 5.0, 6.0");
    l.setLine3d(core::line3d<s32>(-1, -2, -3, 4, 5, 6));
    EXPECT_EQ(l.getLine3d().start, core::vector3df(-1, -2, -3));

    CBBoxAttribute b("b", core::aabbox3df());
    EXPECT_EQ(narrow(b.getString()), "-1.0, -1.0, -1.0, 1.0, 1.0, 1.0");
    b.setBBox(core::aabbox3df(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(b.getBBox().MaxEdge, core::vector3df(4, 5, 6));

    CLine2dAttribute l2("l2", core::line2df(1, 2, 3, 4));
    EXPECT_EQ(l2.getLine2d().end, core::vector2df(3, 4));
    l2.setPair(5, 6); // stores values 0 and 1, clears the others
    EXPECT_EQ(narrow(l2.getString()), "5.0, 6.0, 0.0, 0.0");

    CPlaneAttribute p("p", core::plane3df(core::vector3df(0, 0, 1), 2.f));
    EXPECT_EQ(p.getPlane().D, 2.f);
    EXPECT_EQ(p.getType(), EAT_PLANE);
}

TEST(AttributeValues, ColoursHaveAHexWideTextAndAFloatListNarrowText)
{
    CColorAttribute c("c", video::SColor(0xff0000ffu));
    EXPECT_EQ(wide(c.getStringW()), L"ff0000ff");
    EXPECT_EQ(narrow(c.getString()), "0.0, 0.0, 1.0, 1.0");
    EXPECT_EQ(c.getInt(), (s32)0xff0000ffu);
    EXPECT_EQ(c.getFloat(), (f32)0xff0000ffu);
    c.setString("80402010");
    EXPECT_EQ(c.getColor().color, 0x80402010u);
    c.setString("not hex");
    EXPECT_EQ(c.getColor().color, 0u);
    c.setInt((s32)0x01020304);
    EXPECT_EQ(c.getColor().color, 0x01020304u);

    // Every channel value survives the text round trip.
    for (u32 v = 0; v < 256; ++v) {
        const video::SColor colour(v, 255 - v, v, (v * 7) & 255);
        CColorAttribute a("a", colour);
        EXPECT_EQ(a.getColor().color, colour.color) << v;
        a.setStringW(a.getStringW().c_str());
        EXPECT_EQ(a.getColor().color, colour.color) << v;
    }

    CColorfAttribute cf("cf", video::SColorf(0.25f, 0.5f, 1.f, 0.f));
    EXPECT_EQ(narrow(cf.getString()), "0.25, 0.5, 1.0, 0.0");
    EXPECT_EQ(wide(cf.getStringW()), L"0.25, 0.5, 1.0, 0.0");
    EXPECT_EQ(cf.getType(), EAT_COLORF);
}

TEST(AttributeValues, BareNumberListsNameTheirKind)
{
    CNumbersAttribute floats("f", 2, true);
    CNumbersAttribute ints("i", 0, false);
    EXPECT_EQ(floats.getType(), EAT_FLOATARRAY);
    EXPECT_STREQ(floats.getTypeString(), L"floatlist");
    EXPECT_EQ(ints.getType(), EAT_INTARRAY);
    EXPECT_STREQ(ints.getTypeString(), L"intlist");
    EXPECT_EQ(narrow(ints.getString()), "");
    EXPECT_EQ(ints.getInt(), 0);
    ints.setString("1 2");
    EXPECT_FALSE(ints.getBool());
}

} // namespace
