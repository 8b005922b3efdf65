// Version and extension parsing of the extension handler, without a GL context.
#include <gtest/gtest.h>

#include "engine/video/opengl/COpenGLExtensionHandler.h"

namespace tarn {
namespace video {
namespace {

TEST(OpenGLVersionTest, ParsesMajorAndTenthsWithIntegers)
{
    const struct
    {
        const c8* text;
        u32 expected;
    } cases[] = {
        {"1.2", 102},
        {"1.1", 101},
        {"2.0", 200},
        {"2.1", 201},
        {"1.15", 102},
        {"1.10", 101},
        {"4.4", 404},
        {"2.1.2 vendor build", 201},
        {"4.6 (Compatibility Profile) Mesa 23.0", 406},
        {"4.50", 405},
        {"3", 300},
        {"3.", 300},
        {"", 0},
        {"version 2.0", 0},
        {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, parseOpenGLVersion(c.text)) << (c.text ? c.text : "(null)");
}

// Exposes the flags that the driver reads.
class CTestExtensionHandler : public COpenGLExtensionHandler
{
public:
    u32 version() const { return GLVersion; }
};

TEST(OpenGLExtensionTest, MatchesWholeNamesOnly)
{
    const struct
    {
        const c8* list;
        E_OPENGL_EXTENSION extension;
        bool expected;
    } cases[] = {
        {"GL_ARB_multitexture GL_EXT_fog_coord", TARN_ARB_multitexture, true},
        {"GL_ARB_multitexture GL_EXT_fog_coord", TARN_EXT_fog_coord, true},
        {"GL_EXT_fog_coord  GL_MESA_pack_invert ", TARN_MESA_pack_invert, true},
        {"GL_ARB_multitexture_extra", TARN_ARB_multitexture, false},
        {"GL_ARB_multitextur", TARN_ARB_multitexture, false},
        {"gl_arb_multitexture", TARN_ARB_multitexture, false},
        {"GL_ARB_texture_mirrored_repeat", TARN_ARB_texture_mirrored_repeat, true},
        {"", TARN_ARB_multitexture, false},
    };
    for (const auto& c : cases) {
        CTestExtensionHandler handler;
        handler.readVersionAndExtensions("1.5", c.list);
        EXPECT_EQ(c.expected, handler.isExtensionPresent(c.extension)) << c.list;
    }
}

TEST(OpenGLExtensionTest, TableIndicesMatchTheirNames)
{
    EXPECT_STREQ("GL_3DFX_multisample", OpenGLExtensionNames[0]);
    EXPECT_STREQ("GL_ARB_multitexture", OpenGLExtensionNames[TARN_ARB_multitexture]);
    EXPECT_STREQ("GL_EXT_framebuffer_object", OpenGLExtensionNames[TARN_EXT_framebuffer_object]);
    EXPECT_STREQ("GL_MESA_pack_invert", OpenGLExtensionNames[TARN_MESA_pack_invert]);
    EXPECT_STREQ("GL_SGIS_texture_edge_clamp", OpenGLExtensionNames[TARN_SGIS_texture_edge_clamp]);
    EXPECT_STREQ("GL_WIN_specular_fog", OpenGLExtensionNames[TARN_OPENGL_EXTENSION_COUNT - 1]);
}

TEST(OpenGLExtensionTest, FeaturesFollowVersionAndExtensions)
{
    CTestExtensionHandler glsl20;
    glsl20.readVersionAndExtensions("2.0", "GL_EXT_framebuffer_object");
    EXPECT_EQ(200u, glsl20.version());
    EXPECT_TRUE(glsl20.queryExtensionFeature(EVDF_ARB_GLSL));
    EXPECT_TRUE(glsl20.queryExtensionFeature(EVDF_FRAMEBUFFER_OBJECT));
    EXPECT_FALSE(glsl20.queryExtensionFeature(EVDF_VERTEX_BUFFER_OBJECT));
    EXPECT_FALSE(glsl20.queryExtensionFeature(EVDF_HLSL));
    EXPECT_TRUE(glsl20.queryExtensionFeature(EVDF_RENDER_TO_TARGET));

    CTestExtensionHandler old;
    old.readVersionAndExtensions("1.5", "GL_ARB_shading_language_100 GL_ARB_texture_non_power_of_two");
    EXPECT_TRUE(old.queryExtensionFeature(EVDF_ARB_GLSL));
    EXPECT_TRUE(old.queryExtensionFeature(EVDF_TEXTURE_NPOT));
    EXPECT_FALSE(old.queryExtensionFeature(EVDF_STENCIL_BUFFER));
    EXPECT_FALSE(old.queryExtensionFeature((E_VIDEO_DRIVER_FEATURE)99));
}

} // namespace
} // namespace video
} // namespace tarn
