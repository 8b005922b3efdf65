// The built-in normal-map and parallax-map materials on the Direct3D 9 driver: per-pixel
// light from a tangent-space normal map, and texture coordinates moved by the height.
#include "d3d9ShaderScene.h"

#include <gtest/gtest.h>

#include "engine/video/IMaterialRenderer.h"
#include "engine/video/SLight.h"

namespace tarn {
namespace {

using test::CD3D9Script;
using test::CD3D9ShaderScene;
using test::unlitMaterial;

const video::SColor NormalMapBackground(255, 0, 64, 128);
const video::SColor ColourMap(255, 200, 100, 60);
// A normal straight out of the surface; alpha is the parallax height (128: none).
const video::SColor FlatNormal(128, 128, 128, 255);

// Caps that only reach pixel shader 1.4: the normal map falls back to its ps.1.1 program.
void withoutPixelShader2(D3DCAPS9& caps)
{
    caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
}

video::SLight pointLight(const core::vector3df& position, f32 radius, video::SColorf colour)
{
    video::SLight light;
    light.Position = position;
    light.Radius = radius;
    light.DiffuseColor = colour;
    return light;
}

video::SMaterial mapMaterial(CD3D9ShaderScene& scene, u32 type, video::SColor normal = FlatNormal)
{
    video::SMaterial material = unlitMaterial(type);
    material.setTexture(0, scene.texture("colour map", ColourMap));
    material.setTexture(1, scene.texture("normal map", normal));
    return material;
}

TEST(D3D9NormalMap, OnePointLightGivesColourTimesLightTimesRadiusOverDistance)
{
    struct SCase
    {
        const char* name;
        bool pixelShader2;
        f32 radius;
        video::SColor expected;
    };
    // Light colour (1, 0.5, 1) at distance 2: radius 1 halves it, radius 4 doubles it and
    // the light colour saturates at 1.
    const SCase cases[] = {
        {"ps_2_0, r/d = 1/2", true, 1.0f, video::SColor(255, 100, 25, 30)},
        {"ps_2_0, r/d = 2", true, 4.0f, video::SColor(255, 200, 100, 60)},
        {"ps.1.1, r/d = 1/2", false, 1.0f, video::SColor(255, 100, 25, 30)},
        {"ps.1.1, r/d = 2", false, 4.0f, video::SColor(255, 200, 100, 60)},
    };
    for (const SCase& c : cases) {
        CD3D9Script script;
        if (!c.pixelShader2)
            script.AlterCaps = withoutPixelShader2;
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        EXPECT_EQ(scene.Driver->queryFeature(video::EVDF_PIXEL_SHADER_2_0), c.pixelShader2);
        EXPECT_EQ(scene.Driver->getMaterialRenderer(video::EMT_NORMALMAP_SOLID)->getRenderCapability(), 0);
        // A small quad magnified to the window: every corner is about as far from the light.
        core::matrix4 magnify;
        magnify.setScale(core::vector3df(10, 10, 1));
        scene.Driver->setTransform(video::ETS_PROJECTION, magnify);
        scene.Driver->addDynamicLight(pointLight(core::vector3df(0, 0, -1.5f), c.radius, video::SColorf(1, 0.5f, 1)));
        ASSERT_TRUE(scene.Driver->beginScene(true, true, NormalMapBackground));
        scene.drawQuad(mapMaterial(scene, video::EMT_NORMALMAP_SOLID), video::SColor(255, 255, 255, 255),
                       video::EVT_TANGENTS, 0.1f);
        const video::SColor pixel = scene.pixel();
        EXPECT_TRUE(test::closeTo(pixel, c.expected, 4)) << c.name << ": " << test::describe(pixel);
    }
}

TEST(D3D9NormalMap, NoLightsGiveBlackWithTheVertexAlpha)
{
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, NormalMapBackground));
    // Vertex alpha 64 over the background: black source, 191/255 of the background stays.
    scene.drawQuad(mapMaterial(scene, video::EMT_NORMALMAP_TRANSPARENT_VERTEX_ALPHA), video::SColor(64, 255, 255, 255),
                   video::EVT_TANGENTS);
    const video::SColor pixel = scene.pixel();
    EXPECT_TRUE(test::closeTo(pixel, video::SColor(255, 0, 48, 96), 3)) << test::describe(pixel);
}

TEST(D3D9NormalMap, TheKindsCompileOnceAndShareTheirShaders)
{
    CD3D9Script script;
    script.Recording = true;
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    // One normal-map and one parallax pair for six types.
    EXPECT_EQ(script.count("CreateVertexShader"), 2u);
    EXPECT_EQ(script.count("CreatePixelShader"), 2u);
    EXPECT_EQ(scene.Driver->getMaterialRendererCount(), 25u);

    // The additive normal map (the third instance's shaders) lights like the solid one.
    scene.Driver->addDynamicLight(pointLight(core::vector3df(0, 0, -10), 1000, video::SColorf(1, 1, 1)));
    ASSERT_TRUE(scene.Driver->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    scene.drawQuad(mapMaterial(scene, video::EMT_NORMALMAP_TRANSPARENT_ADD_COLOR), video::SColor(255, 255, 255, 255),
                   video::EVT_TANGENTS);
    const video::SColor pixel = scene.pixel();
    EXPECT_TRUE(test::closeTo(pixel, ColourMap, 4)) << test::describe(pixel);
}

TEST(D3D9NormalMap, OtherVertexTypesDrawNothing)
{
    const struct
    {
        u32 type;
        const char* line;
    } cases[] = {
        {video::EMT_NORMALMAP_SOLID, "Error: Normal map renderer only supports vertices of type EVT_TANGENTS"},
        {video::EMT_PARALLAX_MAP_SOLID, "Error: Parallax map renderer only supports vertices of type EVT_TANGENTS"},
    };
    for (const auto& c : cases) {
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        ASSERT_TRUE(scene.Driver->beginScene(true, true, NormalMapBackground));
        scene.drawQuad(mapMaterial(scene, c.type), video::SColor(255, 255, 255, 255), video::EVT_STANDARD);
        EXPECT_TRUE(scene.Log.has(c.line)) << c.type;
        EXPECT_EQ(scene.pixel().color, NormalMapBackground.color) << c.type;
    }
}

TEST(D3D9NormalMap, WithoutShaderVersionsTheTypesDrawAsTheirBases)
{
    CD3D9Script script;
    script.AlterCaps = [](D3DCAPS9& caps) {
        caps.PixelShaderVersion = D3DPS_VERSION(1, 0);
        caps.VertexShaderVersion = D3DVS_VERSION(1, 0);
    };
    script.Recording = true;
    CD3D9ShaderScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    EXPECT_EQ(script.count("CreateVertexShader"), 0u);
    EXPECT_EQ(scene.Driver->getMaterialRendererCount(), 25u);
    for (u32 type = video::EMT_NORMALMAP_SOLID; type <= video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type)
        EXPECT_EQ(scene.Driver->getMaterialRenderer(type)->getRenderCapability(), 1) << type;
    ASSERT_TRUE(scene.Driver->beginScene(true, true, NormalMapBackground));
    scene.drawQuad(mapMaterial(scene, video::EMT_NORMALMAP_SOLID), video::SColor(255, 255, 255, 255),
                   video::EVT_TANGENTS);
    const video::SColor pixel = scene.pixel();
    EXPECT_TRUE(test::closeTo(pixel, ColourMap, 3)) << test::describe(pixel);
}

// ---- parallax ----------------------------------------------------------------------------

TEST(D3D9ParallaxMap, TheTypeParameterIsTheHeightScale)
{
    const struct
    {
        f32 param;
        f32 scale;
    } cases[] = {{0.0f, 0.02f}, {0.05f, 0.05f}};
    for (const auto& c : cases) {
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        ASSERT_TRUE(scene.Driver->beginScene(true, true, NormalMapBackground));
        video::SMaterial material = mapMaterial(scene, video::EMT_PARALLAX_MAP_SOLID);
        material.MaterialTypeParam = c.param;
        scene.drawQuad(material, video::SColor(255, 255, 255, 255), video::EVT_TANGENTS);
        f32 registerSix[4] = {};
        ASSERT_EQ(scene.device()->GetPixelShaderConstantF(6, registerSix, 1), D3D_OK);
        EXPECT_FLOAT_EQ(registerSix[0], c.scale);
        EXPECT_FLOAT_EQ(registerSix[2], c.scale);
        EXPECT_FLOAT_EQ(registerSix[3], 0.0f);
        EXPECT_TRUE(scene.Driver->endScene());
    }
}

TEST(D3D9ParallaxMap, HeightShiftsTheSampledTexel)
{
    // Red left, green right. At three quarters across, the eye looks at the surface from the
    // left; a full height with scale 1 moves the sample into the red half.
    const video::SColor red(255, 255, 0, 0);
    const video::SColor green(255, 0, 255, 0);
    const struct
    {
        u32 height;
        bool shifted;
    } cases[] = {{128, false}, {255, true}};
    for (const auto& c : cases) {
        CD3D9ShaderScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        scene.Driver->addDynamicLight(pointLight(core::vector3df(0.5f, 0, -0.5f), 1000, video::SColorf(1, 1, 1)));
        ASSERT_TRUE(scene.Driver->beginScene(true, true, NormalMapBackground));
        video::SMaterial material = unlitMaterial(video::EMT_PARALLAX_MAP_SOLID);
        material.MaterialTypeParam = 1.0f;
        material.setTexture(0, scene.texture("stripes", red, green));
        video::SColor normal = FlatNormal;
        normal.setAlpha(c.height);
        material.setTexture(1, scene.texture("height", normal));
        scene.drawQuad(material, video::SColor(255, 255, 255, 255), video::EVT_TANGENTS);
        const video::SColor pixel = scene.pixel(CD3D9ShaderScene::Side * 3 / 4, CD3D9ShaderScene::Side / 2);
        // Lit, though not fully: the light vectors are interpolated unnormalised.
        const bool redder = pixel.getRed() > 2 * pixel.getGreen() && pixel.getRed() > 64;
        const bool greener = pixel.getGreen() > 2 * pixel.getRed() && pixel.getGreen() > 64;
        EXPECT_TRUE(c.shifted ? redder : greener) << c.height << ": " << test::describe(pixel);
    }
}

} // namespace
} // namespace tarn
