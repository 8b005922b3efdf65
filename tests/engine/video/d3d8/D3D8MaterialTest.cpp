// The Direct3D 8 driver's material renderers, through the recording layer: the table it
// registers, the states a renderer writes (where they differ from Direct3D 9's), and the
// normal-map and parallax-map types drawing as their base types without programs.
#include "d3d8TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/video/EMaterialTypes.h"
#include "engine/video/IGPUProgrammingServices.h"

namespace tarn {
namespace {

using test::CD3D8Scene;
using test::CD3D8Script;
using test::SD3DCall;

const u32 BuiltInRenderers = 25;
const char ParallaxLine[] = "Error: Parallax map renderer only supports vertices of type EVT_TANGENTS";
const char NormalMapLine[] = "Error: Normal map renderer only supports vertices of type EVT_TANGENTS";

video::SMaterial material(u32 type, f32 param = 0.0f)
{
    video::SMaterial made;
    made.MaterialType = type;
    made.MaterialTypeParam = param;
    return made;
}

SD3DCall stageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    return {"SetTextureStageState", {stage, static_cast<DWORD>(type), value}};
}

SD3DCall renderState(D3DRENDERSTATETYPE type, DWORD value)
{
    return {"SetRenderState", {static_cast<DWORD>(type), value}};
}

// The calls a material renderer makes itself: texture stages, blending, alpha test,
// transforms and shaders (the basic material states are the driver's).
std::vector<SD3DCall> rendererCalls(const CD3D8Script& script)
{
    const DWORD rendererStates[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,  D3DRS_DESTBLEND,
                                    D3DRS_ALPHAREF,         D3DRS_ALPHAFUNC, D3DRS_ALPHATESTENABLE};
    // Addressing and filters are the driver's basic states, written per texture stage.
    const DWORD basicStageStates[] = {D3DTSS_ADDRESSU, D3DTSS_ADDRESSV, D3DTSS_MAGFILTER, D3DTSS_MINFILTER,
                                      D3DTSS_MIPFILTER};
    auto listed = [](const auto& states, DWORD state) {
        return std::find(std::begin(states), std::end(states), state) != std::end(states);
    };
    std::vector<SD3DCall> calls;
    for (const SD3DCall& call : script.Calls) {
        const bool blendOrAlpha = call.Name == "SetRenderState" && listed(rendererStates, call.Args[0]);
        const bool stage = call.Name == "SetTextureStageState" && !listed(basicStageStates, call.Args[1]);
        if (blendOrAlpha || stage || call.Name == "SetTransform" || call.Name.find("Shader") != std::string::npos)
            calls.push_back(call);
    }
    return calls;
}

// Shader versions the device reports: the normal-map types need vertex and pixel shaders
// 1.1, the parallax types pixel shaders 1.4. Every renderer is registered in any case.
TEST(D3D8Material, TheTableHoldsEveryBuiltInTypeWhateverTheShaderVersions)
{
    struct SCase
    {
        DWORD vertexShaders;
        DWORD pixelShaders;
        s32 normalMapCapability;
        s32 parallaxCapability;
    };
    const SCase cases[] = {
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), 0, 0},
        {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), 0, 1},
        {0, 0, 1, 1},
    };
    for (const SCase& c : cases) {
        CD3D8Script script;
        script.AlterCaps = [&c](D3DCAPS8& caps) {
            caps.VertexShaderVersion = c.vertexShaders;
            caps.PixelShaderVersion = c.pixelShaders;
        };
        CD3D8Scene scene(32);
        ASSERT_NE(scene.Driver, nullptr);
        ASSERT_EQ(scene.Driver->getMaterialRendererCount(), BuiltInRenderers) << c.pixelShaders;
        for (u32 type = video::EMT_LIGHTMAP_ADD; type <= video::EMT_LIGHTMAP_LIGHT_M4; ++type)
            EXPECT_EQ(scene.renderer(type), scene.renderer(video::EMT_LIGHTMAP)) << type;

        // Each normal-map and parallax type is transparent as its base type is.
        const u32 bases[] = {video::EMT_SOLID, video::EMT_TRANSPARENT_ADD_COLOR, video::EMT_TRANSPARENT_VERTEX_ALPHA};
        for (u32 i = 0; i < 3; ++i) {
            for (u32 type : {video::EMT_NORMALMAP_SOLID + i, video::EMT_PARALLAX_MAP_SOLID + i}) {
                EXPECT_EQ(scene.renderer(type)->isTransparent(), scene.renderer(bases[i])->isTransparent()) << type;
                EXPECT_EQ(scene.renderer(type)->getRenderCapability(),
                          type < video::EMT_PARALLAX_MAP_SOLID ? c.normalMapCapability : c.parallaxCapability)
                    << type << " " << c.pixelShaders;
            }
        }
        EXPECT_EQ(scene.Driver->getGPUProgrammingServices()->addShaderMaterial("vs.1.1", "ps.1.1"), -1);
        EXPECT_EQ(scene.Driver->getMaterialRendererCount(), BuiltInRenderers);
    }
}

// The normal-map and parallax types write exactly their base type's states, set no shader
// and no constants: no program exists to feed.
TEST(D3D8Material, NormalMapAndParallaxTypesDrawAsTheirBaseTypes)
{
    CD3D8Script script;
    CD3D8Scene scene(32);
    ASSERT_NE(scene.Driver, nullptr);
    const u32 bases[] = {video::EMT_SOLID, video::EMT_TRANSPARENT_ADD_COLOR, video::EMT_TRANSPARENT_VERTEX_ALPHA};
    for (u32 i = 0; i < 6; ++i) {
        const u32 type = video::EMT_NORMALMAP_SOLID + i;
        const u32 base = bases[i % 3];
        script.Recording = true;
        script.clear();
        scene.setMaterial(material(base), material(video::EMT_ONETEXTURE_BLEND));
        const std::vector<SD3DCall> baseCalls = rendererCalls(script);
        scene.renderer(base)->OnUnsetMaterial();

        script.clear();
        scene.setMaterial(material(type, 0.05f), material(video::EMT_ONETEXTURE_BLEND));
        EXPECT_TRUE(scene.renderer(type)->OnRender(scene.Services, video::EVT_TANGENTS)) << type;
        EXPECT_EQ(rendererCalls(script), baseCalls) << type;
        EXPECT_EQ(script.count("SetVertexShaderConstant"), 0u) << type;
        EXPECT_EQ(script.count("SetPixelShaderConstant"), 0u) << type;
        scene.renderer(type)->OnUnsetMaterial();
    }
    EXPECT_EQ(scene.logCount(ParallaxLine), 0);
    EXPECT_EQ(scene.logCount(NormalMapLine), 0);
}

// Every draw of other vertices logs the kind's line and draws nothing.
TEST(D3D8Material, NonTangentVerticesAreRefusedOnEveryDraw)
{
    CD3D8Scene scene(32);
    ASSERT_NE(scene.Driver, nullptr);
    for (u32 type = video::EMT_NORMALMAP_SOLID; type <= video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type) {
        scene.setMaterial(material(type), material(video::EMT_SOLID));
        EXPECT_FALSE(scene.renderer(type)->OnRender(scene.Services, video::EVT_STANDARD)) << type;
        EXPECT_FALSE(scene.renderer(type)->OnRender(scene.Services, video::EVT_2TCOORDS)) << type;
        EXPECT_TRUE(scene.renderer(type)->OnRender(scene.Services, video::EVT_TANGENTS)) << type;
        scene.renderer(type)->OnUnsetMaterial();
    }
    EXPECT_EQ(scene.logCount(NormalMapLine), 6);
    EXPECT_EQ(scene.logCount(ParallaxLine), 6);
}

// Type 24 multiplies texture alpha with vertex alpha over the current colour, and a new
// parameter alone (a new alpha reference) sets its states again.
TEST(D3D8Material, VertexAndTextureAlphaReappliesOnAParameterChange)
{
    CD3D8Script script;
    CD3D8Scene scene(32);
    ASSERT_NE(scene.Driver, nullptr);
    // The type past EMT_ONETEXTURE_BLEND has no name.
    const u32 type = video::EMT_ONETEXTURE_BLEND + 1;
    script.Recording = true;
    scene.setMaterial(material(type, 0.5f), material(video::EMT_SOLID));
    const std::vector<SD3DCall> expected = {
        stageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE),
        stageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE),
        stageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT),
        stageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE),
        stageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
        stageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
        stageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE),
        stageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
        renderState(D3DRS_ALPHABLENDENABLE, TRUE),
        renderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
        renderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
        renderState(D3DRS_ALPHAREF, 127),
        renderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL),
        renderState(D3DRS_ALPHATESTENABLE, TRUE),
    };
    EXPECT_EQ(rendererCalls(script), expected);

    script.clear();
    scene.setMaterial(material(type, 0.5f), material(type, 0.5f));
    EXPECT_EQ(rendererCalls(script), std::vector<SD3DCall>());

    script.clear();
    scene.setMaterial(material(type, 0.25f), material(type, 0.5f));
    std::vector<SD3DCall> reapplied = expected;
    reapplied[11] = renderState(D3DRS_ALPHAREF, 63);
    EXPECT_EQ(rendererCalls(script), reapplied);

    script.clear();
    scene.renderer(type)->OnUnsetMaterial();
    EXPECT_EQ(rendererCalls(script), std::vector<SD3DCall>{renderState(D3DRS_ALPHATESTENABLE, FALSE)});
}

// Sphere mapping reads the camera-space normal through the sphere-map matrix; the two
// reflection types keep the reflection vector on stage 1. Leaving restores the stage.
TEST(D3D8Material, SphereMappingUsesTheCameraSpaceNormal)
{
    CD3D8Script script;
    CD3D8Scene scene(32);
    ASSERT_NE(scene.Driver, nullptr);
    struct SCase
    {
        u32 type;
        DWORD stage;
        DWORD coordinates;
    };
    const SCase cases[] = {
        {video::EMT_SPHERE_MAP, 0, D3DTSS_TCI_CAMERASPACENORMAL},
        {video::EMT_REFLECTION_2_LAYER, 1, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR},
        {video::EMT_TRANSPARENT_REFLECTION_2_LAYER, 1, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR},
    };
    const D3DMATRIX sphereMap = {{{0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1}}};
    const D3DMATRIX identity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    script.Recording = true;
    for (const SCase& c : cases) {
        const D3DTRANSFORMSTATETYPE transform = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + c.stage);
        script.clear();
        scene.setMaterial(material(c.type), material(video::EMT_SOLID));
        std::vector<SD3DCall> calls = rendererCalls(script);
        const std::vector<SD3DCall> sphereMapping = {
            {"SetTransform", {static_cast<DWORD>(transform)}},
            stageState(c.stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
            stageState(c.stage, D3DTSS_TEXCOORDINDEX, c.coordinates),
        };
        EXPECT_NE(std::search(calls.begin(), calls.end(), sphereMapping.begin(), sphereMapping.end()), calls.end())
            << c.type;
        EXPECT_EQ(std::memcmp(&script.TextureTransforms[c.stage], &sphereMap, sizeof(D3DMATRIX)), 0) << c.type;

        script.clear();
        scene.renderer(c.type)->OnUnsetMaterial();
        calls = rendererCalls(script);
        const std::vector<SD3DCall> restored = {
            stageState(c.stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE),
            stageState(c.stage, D3DTSS_TEXCOORDINDEX, c.stage),
            {"SetTransform", {static_cast<DWORD>(transform)}},
        };
        ASSERT_GE(calls.size(), restored.size()) << c.type;
        EXPECT_EQ(std::vector<SD3DCall>(calls.begin(), calls.begin() + restored.size()), restored) << c.type;
        EXPECT_EQ(std::memcmp(&script.TextureTransforms[c.stage], &identity, sizeof(D3DMATRIX)), 0) << c.type;
    }
}

} // namespace
} // namespace tarn
