// The readers of Quake 3 script values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/IFileSystem.h"
#include "engine/scene/effects/quake3ShaderValues.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/effects/bspFileBuilder.h"

using namespace tarn;
using namespace tarn::scene::quake3;

namespace {

SBlendSetting blendOf(const char* blendfunc, const char* alphafunc = "")
{
    SBlendSetting setting;
    blendFromText(blendfunc, setting);
    blendFromText(alphafunc, setting);
    return setting;
}

TEST(Quake3ShaderValues, BlendKeywords)
{
    struct Case
    {
        const char* Blend;
        const char* Alpha;
        video::E_MATERIAL_TYPE Type;
        f32 Param;
        u8 Transparent;
    };
    const f32 packedFilter = 262656.0f;
    const Case cases[] = {
        {"gl_one gl_one", "", video::EMT_TRANSPARENT_ADD_COLOR, 0.0f, 1},
        {"gl_src_alpha gl_one_minus_src_alpha", "", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 1.0f / 255.0f, 1},
        {"gl_dst_color gl_zero", "", video::EMT_ONETEXTURE_BLEND, packedFilter, 1},
        {"filter", "", video::EMT_ONETEXTURE_BLEND, packedFilter, 0},
        {"gl_src_color gl_zero", "", video::EMT_ONETEXTURE_BLEND, 262144.0f + 4 * 256, 0},
        {"gl_one", "", video::EMT_ONETEXTURE_BLEND, -2.0f, 1},
        {"gl_one gl_zero", "", video::EMT_SOLID, 0.0f, 0},
        {"add", "", video::EMT_TRANSPARENT_ADD_COLOR, 0.0f, 1},
        {"blend", "gt0", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 1.0f / 255.0f, 1},
        {"gl_one gl_one", "ge128", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, 1},
        {"", "", video::EMT_SOLID, 0.0f, 0},
        {"gl_one_minus_src_alpha_x gl_one", "", video::EMT_SOLID, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const SBlendSetting setting = blendOf(c.Blend, c.Alpha);
        EXPECT_EQ(setting.MaterialType, static_cast<u32>(c.Type)) << c.Blend << " / " << c.Alpha;
        EXPECT_FLOAT_EQ(setting.Param, c.Param) << c.Blend << " / " << c.Alpha;
        EXPECT_EQ(setting.Transparent, c.Transparent) << c.Blend << " / " << c.Alpha;
    }
}

TEST(Quake3ShaderValues, CullingAndDepthMatchWholeWordsAtTheStart)
{
    EXPECT_FALSE(cullingFromText("none"));
    EXPECT_FALSE(cullingFromText("disable back"));
    EXPECT_TRUE(cullingFromText("back"));
    EXPECT_TRUE(cullingFromText("front"));
    EXPECT_TRUE(cullingFromText("nonesuch"));
    EXPECT_TRUE(cullingFromText(""));
    EXPECT_EQ(depthTestFromText("lequal"), 1);
    EXPECT_EQ(depthTestFromText("equal"), 2);
    EXPECT_EQ(depthTestFromText(""), 1);
    EXPECT_EQ(depthTestFromText("equals"), 1);
    EXPECT_EQ(findKeyword("autosprite2", 0, OperationKeywords), -1);
    EXPECT_EQ(findKeyword("x autosprite", 2, OperationKeywords), EQO_AUTOSPRITE);
}

TEST(Quake3ShaderValues, NumbersAndWaves)
{
    u32 pos = 0;
    const core::stringc text("1.5 -2 x 4");
    EXPECT_FLOAT_EQ(readNumber(text, pos), 1.5f);
    EXPECT_FLOAT_EQ(readNumber(text, pos), -2.0f);
    EXPECT_FLOAT_EQ(readNumber(text, pos), 0.0f);
    // A word that is no number moves one character on, here onto the blank.
    EXPECT_EQ(pos, 8u);
    EXPECT_FLOAT_EQ(readNumber(text, pos), 0.0f);
    EXPECT_FLOAT_EQ(readNumber(text, pos), 4.0f);
    EXPECT_FLOAT_EQ(readNumber(text, pos), 0.0f);

    SStageFunction wave;
    pos = 0;
    waveFromText(wave, "triangle 0 1 0 1", pos);
    EXPECT_EQ(wave.Wave, EQW_TRIANGLE);
    const std::pair<f32, f32> triangle[] = {{0.0f, -1.0f}, {0.5f, 1.0f}, {0.75f, 0.5f}};
    for (const auto& point : triangle)
        EXPECT_FLOAT_EQ(evaluateWave(wave, point.first), point.second) << point.first;
    EXPECT_LT(evaluateWave(wave, 0.49f), 0.0f);

    pos = 0;
    waveFromText(wave, "2 3 0.25 1", pos);
    EXPECT_EQ(wave.Wave, EQW_SIN);
    EXPECT_FLOAT_EQ(wave.Base, 2.0f);
    EXPECT_NEAR(evaluateWave(wave, 0.0f), 5.0f, 1e-5f);
}

TEST(Quake3ShaderValues, WordsAndExtensions)
{
    core::array<core::stringc> words;
    u32 pos = 0;
    splitWords(words, "a  b", pos);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_STREQ(words[1].c_str(), "");
    EXPECT_STREQ(words[2].c_str(), "b");
    pos = 0;
    splitWords(words, "", pos);
    EXPECT_EQ(words.size(), 1u);
    pos = 2;
    splitWords(words, "a b c", pos, 1);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_STREQ(words[0].c_str(), "b");

    EXPECT_STREQ(stripExtension("textures/base.old/wall").c_str(), "textures/base");
    EXPECT_STREQ(stripExtension("floor.tga").c_str(), "floor");
    EXPECT_STREQ(stripExtension("floor").c_str(), "floor");
}

TEST(Quake3ShaderValues, StageTexturesAreFoundAsJpegOrTargaBesideTheMapsFolder)
{
    test::ScratchFolder folder(true);
    folder.writeFile("textures/second.tga", scenetest::tgaBytes(2, 2, 255, 0, 0));
    folder.writeFile("level/textures/third.tga", scenetest::tgaBytes(2, 2, 0, 255, 0));
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(64, 64));

    core::array<video::ITexture*> textures;
    u32 pos = 0;
    loadStageTextures("", textures, "textures/first.jpg textures/second.jpg", pos, fileSystem, driver);
    ASSERT_EQ(textures.size(), 2u);
    EXPECT_EQ(textures[0], nullptr);
    ASSERT_NE(textures[1], nullptr);
    EXPECT_EQ(textures[1], driver->getTexture("textures/second.tga"));

    for (const char* level : {"level/maps/test.bsp", "level\\maps\\test.bsp"}) {
        pos = 0;
        loadStageTextures(level, textures, "textures/third", pos, fileSystem, driver);
        ASSERT_EQ(textures.size(), 1u);
        EXPECT_NE(textures[0], nullptr) << level;
    }

    driver->drop();
    fileSystem->drop();
}

} // namespace
