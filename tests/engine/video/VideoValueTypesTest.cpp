#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/video/EMaterialTypes.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"
#include "engine/video/memset32.h"

using namespace tarn;
using namespace tarn::video;

namespace {

// A texture that only counts references.
class CountedTexture : public ITexture
{
public:
    CountedTexture() : ITexture("Tex") {}
    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_NULL; }
    E_COLOR_FORMAT getColorFormat() const override { return ECF_A8R8G8B8; }
    u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels() override {}

private:
    core::dimension2d<s32> Size;
};

} // namespace

TEST(SColorTest, ConstructionKeepsLowBytes)
{
    EXPECT_EQ(SColor(300, 256, 1, 2).color, 0x2C000102u);
    EXPECT_EQ(SColor(255, 1, 2, 3).getRed(), 1u);
}

TEST(SColorTest, FloatConversionTruncatesAndWraps)
{
    EXPECT_EQ(SColorf(0.5f, 0.5f, 0.5f, 1.f).toSColor().color, 0xFF7F7F7Fu);
    EXPECT_EQ(SColorf(1.2f, 0.f, 0.f, 1.f).toSColor().color, 0xFF320000u);
    const SColorf white(SColor(0xFFFFFFFF));
    EXPECT_NEAR(white.r, 1.f, 1e-6f);
    EXPECT_NEAR(white.a, 1.f, 1e-6f);
}

TEST(SColorTest, InterpolationClampsFactor)
{
    const SColor black(0xFF000000), white(0xFFFFFFFF);
    EXPECT_EQ(white.getInterpolated(black, 2.f).color, white.color);
    EXPECT_EQ(white.getInterpolated(black, -1.f).color, black.color);
    EXPECT_EQ(black.getInterpolated(white, 0.5f).color, 0xFF7F7F7Fu);
    const SColorf f = SColorf(1.f, 0.f, 0.f, 1.f).getInterpolated(SColorf(0.f, 1.f, 0.f, 1.f), 0.25f);
    EXPECT_FLOAT_EQ(f.r, 0.25f);
    EXPECT_FLOAT_EQ(f.g, 0.75f);
}

TEST(SColorTest, SixteenBitConversionTable)
{
    struct Case
    {
        u16 in;
        u32 expanded;
    };
    const Case cases[] = {{0xFFFF, 0xFFFFFFFF}, {0x7FFF, 0x00FFFFFF}, {0x8000, 0xFF000000}, {0x8421, 0xFF080808}};
    for (const Case& c : cases)
        EXPECT_EQ(A1R5G5B5toA8R8G8B8(c.in), c.expanded) << std::hex << c.in;
    EXPECT_EQ(A8R8G8B8toA1R5G5B5(0x7FFFFFFF), 0x7FFF);
    EXPECT_EQ(A8R8G8B8toA1R5G5B5(0x80FF0000), 0xFC00);
    EXPECT_EQ(SColor(0xFF00FF00).toA1R5G5B5(), 0x83E0);
    EXPECT_EQ(R5G6B5toA8R8G8B8(0xFFFF), 0xFFF8FCF8u);
    EXPECT_EQ(A8R8G8B8toR5G6B5(0x12FF8040), 0xFC08);
}

TEST(SMaterialTest, DefaultsAndFlags)
{
    SMaterial m;
    EXPECT_EQ(m.AmbientColor.color, 0xFFFFFFFFu);
    EXPECT_EQ(m.EmissiveColor.color, 0u);
    EXPECT_TRUE(m.Lighting);
    EXPECT_EQ(m.ZBuffer, 1);
    EXPECT_TRUE(m.TextureLayer[3].BilinearFilter);

    m.ZBuffer = 2;
    m.setFlag(EMF_ZBUFFER, true);
    EXPECT_EQ(m.ZBuffer, 1);
    m.setFlag(EMF_TEXTURE_WRAP, true);
    for (const SMaterialLayer& layer : m.TextureLayer)
        EXPECT_EQ(layer.TextureWrap, (u32)ETC_CLAMP);
    m.setFlag(EMF_TRILINEAR_FILTER, true);
    EXPECT_TRUE(m.TextureLayer[2].TrilinearFilter);
    m.setFlag((E_MATERIAL_FLAG)99, true);
    EXPECT_NE(m, SMaterial());
}

TEST(SMaterialTest, ComparisonOfTextureMatrices)
{
    SMaterial a, b;
    EXPECT_EQ(a, b);
    a.TextureLayer[1].getTextureMatrix()[12] = 5.f;
    EXPECT_EQ(a, b) << "a matrix against none counts as equal";
    b.TextureLayer[1].getTextureMatrix()[12] = 6.f;
    EXPECT_NE(a, b);
    b.TextureLayer[1].getTextureMatrix()[12] = 5.f;
    EXPECT_EQ(a, b);

    SMaterial nan;
    nan.Shininess = std::nanf("");
    EXPECT_NE(nan, nan);
}

TEST(SMaterialTest, CopyHoldsTextureReferencesAndOwnMatrices)
{
    CountedTexture* texture = new CountedTexture();
    EXPECT_STREQ(texture->getName().c_str(), "tex");
    {
        SMaterial a;
        a.setTexture(0, texture);
        a.TextureLayer[0].getTextureMatrix()[0] = 2.f;
        EXPECT_EQ(texture->getReferenceCount(), 2);
        {
            SMaterial b(a);
            EXPECT_EQ(texture->getReferenceCount(), 3);
            b = b;
            EXPECT_EQ(texture->getReferenceCount(), 3);
            b.TextureLayer[0].getTextureMatrix()[0] = 3.f;
            EXPECT_EQ(a.TextureLayer[0].getTextureMatrix()[0], 2.f);
            b = SMaterial();
            EXPECT_FALSE(b.TextureLayer[0].hasTextureMatrix());
            EXPECT_EQ(texture->getReferenceCount(), 2);
            b = a;
        }
        EXPECT_EQ(texture->getReferenceCount(), 2);
        assignTexture(a.TextureLayer[0], nullptr);
        EXPECT_EQ(texture->getReferenceCount(), 1);
    }
    texture->drop();
}

TEST(VertexTest, LayoutsAndDefaults)
{
    const S3DVertex v(1, 2, 3, 4, 5, 6, SColor(0x11223344), 7, 8);
    EXPECT_EQ(v.Pos.Z, 3.f);
    EXPECT_EQ(v.Normal.X, 4.f);
    EXPECT_EQ(v.Color.color, 0x11223344u);
    EXPECT_EQ(v.TCoords.Y, 8.f);
    const S3DVertexTangents t;
    EXPECT_EQ(t.Binormal.Z, 0.f);
    EXPECT_EQ(t.TCoords.X, 0.f);
}

TEST(VertexTest, Memset32FillsWholeWords)
{
    u32 words[3] = {0, 0, 7};
    memset32(words, 0xAABBCCDD, 9);
    EXPECT_EQ(words[0], 0xAABBCCDDu);
    EXPECT_EQ(words[1], 0xAABBCCDDu);
    EXPECT_EQ(words[2], 7u);
}

// The one-texture blend parameter is read from files: whatever it holds unpacks to defined
// fields, a packed value to its own.
TEST(OneTextureBlendTest, UnpacksPackedValuesAndAnythingElseToDefinedFields)
{
    struct SCase
    {
        f32 param;
        u32 source;
        u32 destination;
        u32 modulation;
    };
    const f32 infinity = std::numeric_limits<f32>::infinity();
    const SCase cases[] = {
        {static_cast<f32>((EMFN_MODULATE_2X << 16) | (EBF_SRC_ALPHA << 8) | EBF_ONE_MINUS_SRC_ALPHA), EBF_SRC_ALPHA,
         EBF_ONE_MINUS_SRC_ALPHA, EMFN_MODULATE_2X},
        {1.9f, 0, 1, 0},
        {-1.0f, 255, 255, 255},
        {-0.5f, 0, 0, 0},
        {std::numeric_limits<f32>::quiet_NaN(), 0, 0, 0},
        {infinity, 0, 0, 0},
        {-infinity, 0, 0, 0},
        {1e30f, 0, 0, 0},
        {-1e30f, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        const SOneTextureBlend blend = unpackOneTextureBlend(c.param);
        EXPECT_EQ(blend.Source, c.source) << c.param;
        EXPECT_EQ(blend.Destination, c.destination) << c.param;
        EXPECT_EQ(blend.Modulation, c.modulation) << c.param;
    }
    EXPECT_TRUE(isAlphaFactor(EBF_SRC_ALPHA));
    EXPECT_TRUE(isAlphaFactor(EBF_SRC_ALPHA_SATURATE));
    EXPECT_FALSE(isAlphaFactor(EBF_ONE_MINUS_SRC_COLOR));
    EXPECT_FALSE(isAlphaFactor(255));
}
