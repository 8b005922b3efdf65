// The fixed-function material types on the Direct3D 9 driver, by the pixels they give over
// a known background, and the states a material change writes; and where the Direct3D 8
// driver's material types look different.
#include "d3d9TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/tarnMath.h"
#include "engine/video/EMaterialTypes.h"
#include "engine/video/SLight.h"

namespace tarn {
namespace {

using test::CD3D9Script;

// Wider than the smallest window wine makes, so the client area has exactly this size.
const s32 Side = 128;
const video::SColor MaterialBackground(255, 0, 64, 128);
const video::SColor TextureColour(128, 200, 100, 60);
const video::SColor LightMapColour(255, 192, 128, 64);
const video::SColor MaterialVertexColour(128, 255, 128, 255);

class CMaterialScene
{
public:
    explicit CMaterialScene(video::E_DRIVER_TYPE type = video::DRIVER_DIRECT3D9, IEventReceiver* receiver = nullptr)
        : Device(test::createD3DDevice(type, Side, Side, receiver)), Driver(Device ? Device->getVideoDriver() : nullptr)
    {
    }
    ~CMaterialScene()
    {
        if (Device)
            Device->drop();
    }

    // A 4x4 texture of one colour, or of centre inside a border of border.
    video::ITexture* texture(const char* name, video::SColor centre, video::SColor border)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        u32* pixels = static_cast<u32*>(image->lock());
        for (s32 y = 0; y < 4; ++y)
            for (s32 x = 0; x < 4; ++x)
                pixels[y * 4 + x] = (x == 1 || x == 2) && (y == 1 || y == 2) ? centre.color : border.color;
        image->unlock();
        video::ITexture* made = Driver->addTexture(name, image);
        image->drop();
        return made;
    }

    // A quad over the whole window at depth z (identity transforms), clockwise as seen.
    void drawQuad(const video::SMaterial& material, video::SColor colour, f32 z = 0.5f)
    {
        video::S3DVertex2TCoords vertices[4];
        placeQuad(vertices, colour, z);
        for (video::S3DVertex2TCoords& vertex : vertices)
            vertex.TCoords2 = vertex.TCoords;
        draw(material, vertices, video::EVT_2TCOORDS);
    }

    // The same quad of tangent vertices.
    void drawTangentQuad(const video::SMaterial& material, video::SColor colour)
    {
        video::S3DVertexTangents vertices[4];
        placeQuad(vertices, colour, 0.5f);
        for (video::S3DVertexTangents& vertex : vertices) {
            vertex.Tangent = core::vector3df(1, 0, 0);
            vertex.Binormal = core::vector3df(0, 1, 0);
        }
        draw(material, vertices, video::EVT_TANGENTS);
    }

    video::SColor centre() { return shownAt(Side / 2, Side / 2); }

    video::SColor shownAt(s32 x, s32 y)
    {
        EXPECT_TRUE(Driver->endScene());
        const test::CWindowPixels pixels = test::readWindow(Driver);
        EXPECT_EQ(pixels.Width, Side);
        EXPECT_EQ(pixels.Height, Side);
        return pixels.at(x, y);
    }

    TarnwickDevice* Device;
    video::IVideoDriver* Driver;

private:
    template <class TVertex>
    static void placeQuad(TVertex (&vertices)[4], video::SColor colour, f32 z)
    {
        const f32 corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 4; ++i) {
            vertices[i].Pos = core::vector3df(corners[i][0], corners[i][1], z);
            vertices[i].Normal = core::vector3df(0, 0, -1);
            vertices[i].Color = colour;
            vertices[i].TCoords = core::vector2df((corners[i][0] + 1) / 2, (1 - corners[i][1]) / 2);
        }
    }

    void draw(const video::SMaterial& material, const void* vertices, video::E_VERTEX_TYPE type)
    {
        Driver->setMaterial(material);
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        Driver->drawVertexPrimitiveList(vertices, 4, indices, 2, type, video::EPT_TRIANGLES);
    }
};

video::SMaterial unlitMaterial(u32 type, f32 param = 0.0f)
{
    video::SMaterial material;
    material.MaterialType = type;
    material.MaterialTypeParam = param;
    material.Lighting = false;
    material.BackfaceCulling = false;
    return material;
}

f32 packBlend(video::E_BLEND_FACTOR source, video::E_BLEND_FACTOR destination)
{
    return static_cast<f32>((source << 8) | destination);
}

TEST(D3D9Material, FixedFunctionTypesGiveTheirPixels)
{
    struct SCase
    {
        const char* name;
        u32 type;
        f32 param;
        u32 textureAlpha;
        video::SColor expected;
    };
    const video::SColor textured(255, 200, 50, 60); // texture times vertex colour
    const SCase cases[] = {
        {"solid", video::EMT_SOLID, 0, 128, textured},
        {"solid 2 layer", video::EMT_SOLID_2_LAYER, 0, 128, video::SColor(255, 196, 114, 62)},
        {"lightmap", video::EMT_LIGHTMAP, 0, 128, video::SColor(255, 151, 50, 15)},
        {"lightmap add", video::EMT_LIGHTMAP_ADD, 0, 128, video::SColor(255, 255, 228, 124)},
        {"lightmap m2", video::EMT_LIGHTMAP_M2, 0, 128, video::SColor(255, 255, 100, 30)},
        {"lightmap m4", video::EMT_LIGHTMAP_M4, 0, 128, video::SColor(255, 255, 201, 60)},
        {"lightmap light", video::EMT_LIGHTMAP_LIGHT, 0, 128, video::SColor(255, 151, 25, 15)},
        {"lightmap light m2", video::EMT_LIGHTMAP_LIGHT_M2, 0, 128, video::SColor(255, 151, 25, 15)},
        {"lightmap light m4", video::EMT_LIGHTMAP_LIGHT_M4, 0, 128, video::SColor(255, 151, 25, 15)},
        {"detail map", video::EMT_DETAIL_MAP, 0, 128, video::SColor(255, 255, 50, 0)},
        {"sphere map", video::EMT_SPHERE_MAP, 0, 128, textured},
        {"reflection 2 layer", video::EMT_REFLECTION_2_LAYER, 0, 128, video::SColor(255, 151, 25, 15)},
        {"add colour", video::EMT_TRANSPARENT_ADD_COLOR, 0, 128, video::SColor(255, 200, 101, 158)},
        {"alpha channel", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0.5f, 128, video::SColor(255, 100, 57, 94)},
        {"alpha channel at reference 127", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0.5f, 127,
         video::SColor(255, 100, 57, 94)},
        {"alpha channel below reference", video::EMT_TRANSPARENT_ALPHA_CHANNEL, 0.5f, 126, MaterialBackground},
        {"alpha channel ref", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, 128, textured},
        {"alpha channel ref below", video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, 126, MaterialBackground},
        {"vertex alpha, source one", video::EMT_TRANSPARENT_VERTEX_ALPHA, 0, 128, video::SColor(255, 200, 82, 124)},
        {"transparent reflection", video::EMT_TRANSPARENT_REFLECTION_2_LAYER, 0, 128, video::SColor(255, 76, 44, 71)},
        {"one texture blend one zero", video::EMT_ONETEXTURE_BLEND, packBlend(video::EBF_ONE, video::EBF_ZERO), 128,
         textured},
        {"one texture blend source colour zero: off", video::EMT_ONETEXTURE_BLEND,
         packBlend(video::EBF_SRC_COLOR, video::EBF_ZERO), 128, textured},
        {"one texture blend destination colour zero", video::EMT_ONETEXTURE_BLEND,
         packBlend(video::EBF_DST_COLOR, video::EBF_ZERO), 128, video::SColor(255, 0, 13, 30)},
        {"one texture blend one one", video::EMT_ONETEXTURE_BLEND, packBlend(video::EBF_ONE, video::EBF_ONE), 128,
         video::SColor(255, 200, 114, 188)},
        {"vertex and texture alpha", 24, 0, 128, video::SColor(255, 50, 60, 111)},
    };
    for (const SCase& c : cases) {
        CMaterialScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        video::SColor textureColour = TextureColour;
        textureColour.setAlpha(c.textureAlpha);
        video::SMaterial material = unlitMaterial(c.type, c.param);
        // Sphere mapping reads the texture's centre; the border shows a wrong reading.
        material.setTexture(0, scene.texture("layer0", textureColour, video::SColor(c.textureAlpha, 0, 255, 0)));
        material.setTexture(1, scene.texture("layer1", LightMapColour, LightMapColour));
        ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
        scene.drawQuad(material, MaterialVertexColour);
        const video::SColor pixel = scene.centre();
        EXPECT_TRUE(test::closeTo(pixel, c.expected, 3))
            << c.name << ": " << test::describe(pixel) << " instead of " << test::describe(c.expected);
    }
}

TEST(D3D9Material, TransparentTypesWriteDepthOnlyWhereAllowed)
{
    struct SCase
    {
        u32 type;
        bool allowed;
        bool writesDepth;
    };
    const SCase cases[] = {
        {video::EMT_TRANSPARENT_ALPHA_CHANNEL, false, false},
        {video::EMT_TRANSPARENT_ALPHA_CHANNEL, true, true},
        {video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, false, true},
    };
    const video::SColor behind(255, 255, 255, 0);
    for (const SCase& c : cases) {
        CMaterialScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        scene.Driver->setAllowZWriteOnTransparent(c.allowed);
        video::SMaterial front = unlitMaterial(c.type, 0.5f);
        front.setTexture(0, scene.texture("front", video::SColor(255, 255, 0, 0), video::SColor(255, 255, 0, 0)));
        ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
        scene.drawQuad(front, video::SColor(255, 255, 255, 255), 0.3f);
        scene.drawQuad(unlitMaterial(video::EMT_SOLID), behind, 0.6f);
        const video::SColor pixel = scene.centre();
        EXPECT_EQ(pixel.color, c.writesDepth ? 0xFFFF0000 : behind.color) << c.type << " " << c.allowed;
    }
}

TEST(D3D9Material, RepeatedMaterialAppliesNothingAndAColourChangeLittle)
{
    CD3D9Script script;
    CMaterialScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    video::SMaterial material = unlitMaterial(video::EMT_SOLID);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
    scene.drawQuad(material, MaterialVertexColour);

    // setMaterial sets the texture matrices every time; the material states are what counts.
    auto materialStates = [&script]() {
        std::vector<test::SD3D9Call> states;
        for (const test::SD3D9Call& call : script.Calls)
            if ((call.Name == "SetTextureStageState" && call.Args[1] != D3DTSS_TEXTURETRANSFORMFLAGS)
                || call.Name == "SetRenderState" || call.Name == "SetMaterial" || call.Name == "SetSamplerState")
                states.push_back(call);
        return states;
    };
    script.Recording = true;
    scene.drawQuad(material, MaterialVertexColour);
    EXPECT_EQ(materialStates(), std::vector<test::SD3D9Call>());

    script.clear();
    material.DiffuseColor = video::SColor(255, 1, 2, 3);
    scene.drawQuad(material, MaterialVertexColour);
    const std::vector<test::SD3D9Call> expected = {
        {"SetTextureStageState", {1, D3DTSS_COLOROP, D3DTOP_DISABLE}},
        {"SetRenderState", {D3DRS_ALPHABLENDENABLE, FALSE}},
        {"SetMaterial", {}},
        {"SetRenderState", {D3DRS_ZWRITEENABLE, TRUE}},
    };
    const std::vector<test::SD3D9Call> states = materialStates();
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(scene.Driver->endScene());
}

TEST(D3D9Material, LightsBeyondTheDeviceMaximumAreDropped)
{
    CD3D9Script script;
    CMaterialScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    const u32 maximum = scene.Driver->getMaximalDynamicLightAmount();
    ASSERT_EQ(maximum, 8u);
    script.Recording = true;
    for (u32 i = 0; i <= maximum; ++i)
        scene.Driver->addDynamicLight(video::SLight());
    EXPECT_EQ(scene.Driver->getDynamicLightCount(), maximum);
    EXPECT_EQ(script.count("SetLight"), maximum);
    EXPECT_EQ(script.count("LightEnable"), maximum);

    script.clear();
    scene.Driver->deleteAllDynamicLights();
    EXPECT_EQ(script.count("LightEnable"), maximum);
    EXPECT_EQ(scene.Driver->getDynamicLightCount(), 0u);

    // A spot light's cones are whole angles; the falloff is always 1.
    video::SLight spot;
    spot.Type = video::ELT_SPOT;
    spot.OuterCone = 30.0f;
    spot.Falloff = 5.0f;
    scene.Driver->addDynamicLight(spot);
    EXPECT_EQ(script.LastLight.Type, D3DLIGHT_SPOT);
    EXPECT_FLOAT_EQ(script.LastLight.Phi, 60.0f * core::DEGTORAD);
    EXPECT_FLOAT_EQ(script.LastLight.Falloff, 1.0f);
}

TEST(D3D9Material, DisabledTexturesDrawEveryMaterialAsWireframe)
{
    CD3D9Script script;
    CMaterialScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    scene.Driver->setTexturesDisabled(true);
    video::SMaterial material = unlitMaterial(video::EMT_SOLID);
    material.setTexture(0, scene.texture("layer0", TextureColour, TextureColour));
    ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
    script.Recording = true;
    scene.drawQuad(material, MaterialVertexColour);
    EXPECT_EQ(script.renderStates(D3DRS_FILLMODE), std::vector<DWORD>{D3DFILL_WIREFRAME});
    EXPECT_EQ(script.count("SetTexture"), 0u);
    EXPECT_TRUE(scene.Driver->endScene());
}

TEST(D3D9Material, LeavingSphereMappingRestoresTheTextureCoordinates)
{
    CD3D9Script script;
    CMaterialScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
    scene.drawQuad(unlitMaterial(video::EMT_SPHERE_MAP), MaterialVertexColour);
    script.Recording = true;
    scene.drawQuad(unlitMaterial(video::EMT_SOLID), MaterialVertexColour);
    const test::SD3D9Call restored = {"SetTextureStageState", {0, D3DTSS_TEXCOORDINDEX, 0}};
    EXPECT_NE(std::find(script.Calls.begin(), script.Calls.end(), restored), script.Calls.end());
    EXPECT_TRUE(scene.Driver->endScene());
}

// A new parameter alone leaves type 24's states as they are (Direct3D 8 sets them again).
TEST(D3D9Material, VertexAndTextureAlphaIgnoresAParameterChange)
{
    CD3D9Script script;
    CMaterialScene scene;
    ASSERT_NE(scene.Driver, nullptr);
    const u32 type = video::EMT_ONETEXTURE_BLEND + 1;
    ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
    scene.drawQuad(unlitMaterial(type, 0.5f), MaterialVertexColour);
    script.Recording = true;
    scene.drawQuad(unlitMaterial(type, 0.25f), MaterialVertexColour);
    EXPECT_EQ(script.renderStates(D3DRS_ALPHAREF), std::vector<DWORD>());
    EXPECT_TRUE(scene.Driver->endScene());
}

// The type parameter is read from files. One that is NaN, infinite, huge or negative gives an
// alpha reference within 0..255, and one that packs no blend value the zero factors (1.5 packs
// source zero, destination one).
TEST(D3D9Material, AParameterOutOfRangeGivesDefinedStates)
{
    struct SCase
    {
        f32 param;
        DWORD alphaReference;
        DWORD destinationBlend;
    };
    const f32 infinity = std::numeric_limits<f32>::infinity();
    const SCase cases[] = {
        {std::numeric_limits<f32>::quiet_NaN(), 0, D3DBLEND_ZERO},
        {infinity, 255, D3DBLEND_ZERO},
        {-infinity, 0, D3DBLEND_ZERO},
        {1e30f, 255, D3DBLEND_ZERO},
        {-1e30f, 0, D3DBLEND_ZERO},
        {-0.5f, 0, D3DBLEND_ZERO},
        {1.5f, 255, D3DBLEND_ONE},
    };
    for (const SCase& c : cases) {
        CD3D9Script script;
        CMaterialScene scene;
        ASSERT_NE(scene.Driver, nullptr);
        ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
        scene.drawQuad(unlitMaterial(video::EMT_SOLID), MaterialVertexColour);
        script.Recording = true;
        scene.drawQuad(unlitMaterial(video::EMT_TRANSPARENT_ALPHA_CHANNEL, c.param), MaterialVertexColour);
        EXPECT_EQ(script.renderStates(D3DRS_ALPHAREF), std::vector<DWORD>{c.alphaReference}) << c.param;

        script.clear();
        scene.drawQuad(unlitMaterial(video::EMT_ONETEXTURE_BLEND, c.param), MaterialVertexColour);
        EXPECT_EQ(script.renderStates(D3DRS_SRCBLEND), std::vector<DWORD>{D3DBLEND_ZERO}) << c.param;
        EXPECT_EQ(script.renderStates(D3DRS_DESTBLEND), std::vector<DWORD>{c.destinationBlend}) << c.param;
        EXPECT_TRUE(scene.Driver->endScene());
    }
}

// A quad facing the camera: its camera-space normal is the same everywhere, so on Direct3D 8
// sphere mapping reads the texture's centre all over it; Direct3D 9's reflection vector
// turns with the view towards the window's corners and reads the border there.
TEST(D3DMaterial, SphereMappingReadsTheNormalOnDirect3D8AndTheReflectionOnDirect3D9)
{
    const video::SColor white(255, 255, 255, 255);
    const video::SColor centreColour(255, 200, 100, 60);
    const video::SColor border(255, 0, 255, 0);
    auto cornerOfSphereMappedQuad = [&](video::E_DRIVER_TYPE type) {
        CMaterialScene scene(type);
        EXPECT_NE(scene.Driver, nullptr);
        if (!scene.Driver)
            return video::SColor(0);
        video::SMaterial material = unlitMaterial(video::EMT_SPHERE_MAP);
        material.setTexture(0, scene.texture("sphere", centreColour, border));
        EXPECT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
        scene.drawQuad(material, white);
        return scene.shownAt(Side / 8, Side / 8);
    };
    const video::SColor direct3D8 = cornerOfSphereMappedQuad(video::DRIVER_DIRECT3D8);
    const video::SColor direct3D9 = cornerOfSphereMappedQuad(video::DRIVER_DIRECT3D9);
    EXPECT_TRUE(test::closeTo(direct3D8, centreColour, 3)) << test::describe(direct3D8);
    EXPECT_GT(direct3D9.getGreen(), 200u) << test::describe(direct3D9);
}

// Without programs the normal-map and parallax types on Direct3D 8 give their base types'
// pixels (solid, additive, vertex alpha) from tangent vertices; other vertices draw nothing,
// each draw with the kind's line.
TEST(D3DMaterial, Direct3D8NormalMapAndParallaxTypesLookLikeTheirBaseTypes)
{
    const u32 bases[] = {video::EMT_SOLID, video::EMT_TRANSPARENT_ADD_COLOR, video::EMT_TRANSPARENT_VERTEX_ALPHA};
    for (u32 i = 0; i < 6; ++i) {
        const u32 type = video::EMT_NORMALMAP_SOLID + i;
        video::SColor shown[2];
        for (u32 drawn : {bases[i % 3], type}) {
            CMaterialScene scene(video::DRIVER_DIRECT3D8);
            ASSERT_NE(scene.Driver, nullptr);
            video::SMaterial material = unlitMaterial(drawn);
            material.setTexture(0, scene.texture("colour", TextureColour, TextureColour));
            material.setTexture(1, scene.texture("normals", LightMapColour, LightMapColour));
            ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
            scene.drawTangentQuad(material, MaterialVertexColour);
            shown[drawn == type] = scene.centre();
        }
        EXPECT_EQ(shown[1].color, shown[0].color) << type << ": " << test::describe(shown[1]);
        EXPECT_NE(shown[1].color, MaterialBackground.color) << type;
    }

    test::CRecordingReceiver receiver;
    CMaterialScene scene(video::DRIVER_DIRECT3D8, &receiver);
    ASSERT_NE(scene.Driver, nullptr);
    ASSERT_TRUE(scene.Driver->beginScene(true, true, MaterialBackground));
    scene.drawQuad(unlitMaterial(video::EMT_PARALLAX_MAP_SOLID), MaterialVertexColour);
    scene.drawQuad(unlitMaterial(video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA), MaterialVertexColour);
    scene.drawQuad(unlitMaterial(video::EMT_NORMALMAP_SOLID), MaterialVertexColour);
    EXPECT_EQ(scene.centre().color, MaterialBackground.color);
    EXPECT_EQ(std::count(receiver.LogLines.begin(), receiver.LogLines.end(),
                         "Error: Parallax map renderer only supports vertices of type EVT_TANGENTS"),
              2);
    EXPECT_EQ(std::count(receiver.LogLines.begin(), receiver.LogLines.end(),
                         "Error: Normal map renderer only supports vertices of type EVT_TANGENTS"),
              1);
}

} // namespace
} // namespace tarn
