// 3D drawing of the OpenGL driver: every built-in material type, a lit mesh from buffer
// objects (made only with their owner's room), stencil shadows and the index check, checked by
// reading the frames back.
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include <vector>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/video/opengl/COpenGLDriver.h"
#include "engine/video/opengl/COpenGLMaterialRenderer.h"
#include "tests/support/testAllocationOwner.h"

namespace tarn {
namespace video {
namespace test {
namespace {

const SColor Clear(255, 0, 0, 255);

// Layer 0: red at alpha 100; layer 1: mid grey. The quad is white and unlit.
const struct
{
    u32 type;
    SColor expected;
} MaterialCases[] = {
    {EMT_SOLID, SColor(255, 200, 0, 0)},
    {EMT_SOLID_2_LAYER, SColor(255, 200, 0, 0)},
    {EMT_LIGHTMAP, SColor(255, 100, 0, 0)},
    {EMT_LIGHTMAP_ADD, SColor(255, 200, 0, 0)},
    {EMT_LIGHTMAP_M2, SColor(255, 200, 0, 0)},
    {EMT_LIGHTMAP_M4, SColor(255, 255, 0, 0)},
    {EMT_LIGHTMAP_LIGHT, SColor(255, 100, 0, 0)},
    {EMT_LIGHTMAP_LIGHT_M2, SColor(255, 200, 0, 0)},
    {EMT_LIGHTMAP_LIGHT_M4, SColor(255, 255, 0, 0)},
    {EMT_DETAIL_MAP, SColor(255, 200, 0, 0)},
    {EMT_SPHERE_MAP, SColor(255, 200, 0, 0)},
    {EMT_REFLECTION_2_LAYER, SColor(255, 100, 0, 0)},
    {EMT_TRANSPARENT_ADD_COLOR, SColor(255, 200, 0, 255)},
    {EMT_TRANSPARENT_ALPHA_CHANNEL, SColor(255, 78, 0, 155)},
    // Alpha 100 is below the reference 0.5: discarded.
    {EMT_TRANSPARENT_ALPHA_CHANNEL_REF, Clear},
    {EMT_TRANSPARENT_VERTEX_ALPHA, SColor(255, 200, 0, 0)},
    // Unit 1 still combines its alpha as the lightmap types left it (previous x previous):
    // each renderer undoes only its own states.
    {EMT_TRANSPARENT_REFLECTION_2_LAYER, SColor(255, 15, 0, 216)},
    // Without dynamic lights the normal-map and parallax programs shade black; their base
    // types blend that black.
    {EMT_NORMALMAP_SOLID, SColor(255, 0, 0, 0)},
    {EMT_NORMALMAP_TRANSPARENT_ADD_COLOR, Clear},
    {EMT_NORMALMAP_TRANSPARENT_VERTEX_ALPHA, SColor(255, 0, 0, 0)},
    {EMT_PARALLAX_MAP_SOLID, SColor(255, 0, 0, 0)},
    {EMT_PARALLAX_MAP_TRANSPARENT_ADD_COLOR, Clear},
    {EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA, SColor(255, 0, 0, 0)},
    {EMT_ONETEXTURE_BLEND, SColor(255, 78, 0, 155)},
    {24, SColor(255, 78, 0, 155)},
};

// Source alpha, destination one minus source alpha, colour multiplier 1.
const f32 AlphaBlendParam = (f32)((EMFN_MODULATE_1X << 16) | (EBF_SRC_ALPHA << 8) | EBF_ONE_MINUS_SRC_ALPHA);

TEST_F(OpenGLDriverTest, DrawsTexturedTrianglesWithEveryMaterialType)
{
    ITexture* layer0 = solidTexture("layer0", SColor(100, 200, 0, 0));
    ITexture* layer1 = solidTexture("layer1", SColor(255, 128, 128, 128));
    ASSERT_TRUE(layer0 && layer1);
    for (const auto& c : MaterialCases) {
        Driver->beginScene(true, true, Clear);
        set3DView();
        SMaterial material;
        material.MaterialType = c.type;
        material.Lighting = false;
        material.BackfaceCulling = false;
        material.MaterialTypeParam = c.type == EMT_ONETEXTURE_BLEND ? AlphaBlendParam : 0.0f;
        material.setTexture(0, layer0);
        material.setTexture(1, layer1);
        Driver->setMaterial(material);
        drawQuad(20.0f, 10.0f);
        // Drawing 2D afterwards leaves the next type's states intact.
        Driver->draw2DRectangle(SColor(255, 0, 255, 0), core::rect<s32>(0, 0, 4, 4));
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_TRUE(colorNear(c.expected, framePixel(shot, 32, 32))) << "material type " << c.type;
        EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 1, 1))) << "material type " << c.type;
        shot->drop();
    }
}

TEST_F(OpenGLDriverTest, SwitchingMaterialTypesUndoesTheirStates)
{
    ITexture* layer0 = solidTexture("layer0", SColor(100, 200, 0, 0));
    Driver->beginScene(true, true, Clear);
    set3DView();
    SMaterial material;
    material.Lighting = false;
    material.BackfaceCulling = false;
    material.setTexture(0, layer0);
    material.MaterialType = EMT_TRANSPARENT_ALPHA_CHANNEL;
    Driver->setMaterial(material);
    drawQuad(20.0f, 10.0f);
    material.MaterialType = EMT_SOLID;
    Driver->setMaterial(material);
    drawQuad(20.0f, 10.0f);
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 200, 0, 0), framePixel(shot, 32, 32)));
    shot->drop();
}

// A texture matrix holds for every draw of its material, also after 2D drawing reset GL's
// texture matrix, and a material without one draws with the identity again. The texture's
// left texel is red, its right one green; the shift by half a texture swaps them.
TEST_F(OpenGLDriverTest, TextureMatricesHoldAcrossDrawsAnd2DDrawing)
{
    const SColor red(255, 255, 0, 0);
    const SColor green(255, 0, 255, 0);
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 1));
    image->setPixel(0, 0, red);
    image->setPixel(1, 0, green);
    ITexture* halves = Driver->addTexture("halves", image);
    image->drop();
    ASSERT_NE(nullptr, halves);

    SMaterial plain;
    plain.Lighting = false;
    plain.BackfaceCulling = false;
    plain.setTexture(0, halves);
    plain.TextureLayer[0].BilinearFilter = false;
    SMaterial shifted = plain;
    core::matrix4 shift;
    shift[8] = 0.5f;
    shifted.TextureLayer[0].setTextureMatrix(shift);

    const struct
    {
        const SMaterial* material;
        SColor left;
    } frames[] = {{&shifted, green}, {&shifted, green}, {&plain, red}, {&plain, red}, {&shifted, green}};
    for (const auto& frame : frames) {
        Driver->beginScene(true, true, Clear);
        set3DView();
        Driver->setMaterial(*frame.material);
        drawQuad(20.0f, 10.0f);
        Driver->draw2DRectangle(SColor(255, 0, 0, 0), core::rect<s32>(0, 0, 4, 4));
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_TRUE(colorNear(frame.left, framePixel(shot, 16, 32)));
        shot->drop();
    }
}

// The alpha-tested types take a new reference from MaterialTypeParam alone: the texels
// (alpha 100) fail the reference 0.5 and pass 0 in the same frame.
TEST_F(OpenGLDriverTest, AChangedMaterialTypeParamAloneMovesTheAlphaReference)
{
    ITexture* layer0 = solidTexture("layer0", SColor(100, 200, 0, 0));
    ITexture* layer1 = solidTexture("layer1", SColor(255, 128, 128, 128));
    for (u32 type : {(u32)EMT_TRANSPARENT_ALPHA_CHANNEL, (u32)EMT_TRANSPARENT_REFLECTION_2_LAYER,
                     EMT_TRANSPARENT_VERTEX_COLORS_AND_ALPHA_CHANNEL}) {
        Driver->beginScene(true, true, Clear);
        set3DView();
        SMaterial material;
        material.MaterialType = type;
        material.Lighting = false;
        material.BackfaceCulling = false;
        material.setTexture(0, layer0);
        material.setTexture(1, layer1);
        material.MaterialTypeParam = 0.5f;
        Driver->setMaterial(material);
        drawQuad(20.0f, 10.0f);
        material.MaterialTypeParam = 0.0f;
        Driver->setMaterial(material);
        drawQuad(20.0f, 10.0f);
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_FALSE(colorNear(Clear, framePixel(shot, 32, 32))) << "material type " << type;
        shot->drop();
    }
}

TEST_F(OpenGLDriverTest, LightsAMeshFromBufferObjects)
{
    scene::CMeshBuffer<S3DVertex>* grid = createGrid(24);
    const u32 triangles = grid->getIndexCount() / 3;

    SLight light;
    light.Type = ELT_DIRECTIONAL;
    light.Direction = core::vector3df(0.0f, 0.0f, 1.0f);
    light.DiffuseColor = SColorf(1.0f, 0.0f, 0.0f);
    light.SpecularColor = SColorf(0.0f, 0.0f, 0.0f);
    for (bool lit : {false, true}) {
        Driver->beginScene(true, true, Clear);
        set3DView();
        Driver->deleteAllDynamicLights();
        if (lit)
            Driver->addDynamicLight(light);
        EXPECT_EQ(lit ? 1u : 0u, Driver->getDynamicLightCount());
        Driver->setMaterial(grid->Material);
        Driver->drawMeshBuffer(grid);
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_EQ(triangles, Driver->getPrimitiveCountDrawn());
        EXPECT_TRUE(colorNear(lit ? SColor(255, 255, 0, 0) : SColor(255, 0, 0, 0), framePixel(shot, 32, 32)))
            << (lit ? "lit" : "unlit");
        shot->drop();
    }

    // A changed buffer reaches GL again.
    for (u32 i = 0; i < grid->Vertices.size(); ++i)
        grid->Vertices[i].Color = SColor(255, 0, 255, 0);
    grid->setDirty();
    Driver->beginScene(true, true, Clear);
    set3DView();
    SMaterial unlit = grid->Material;
    unlit.Lighting = false;
    Driver->setMaterial(unlit);
    Driver->drawMeshBuffer(grid);
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_TRUE(colorNear(SColor(255, 0, 255, 0), framePixel(shot, 32, 32)));
    shot->drop();

    const COpenGLDriver::SHWBufferLink_opengl* link =
        static_cast<COpenGLDriver::SHWBufferLink_opengl*>(static_cast<COpenGLDriver*>(Driver)->getBufferLink(grid));
    ASSERT_NE(nullptr, link);
    EXPECT_NE(0u, link->VertexBufferName);
    EXPECT_NE(0u, link->IndexBufferName);
    Driver->removeHardwareBuffer(grid);
    grid->drop();
}

// A buffer object that the owner of the drawing's allocations has no room for is not made: the
// mesh is drawn from memory, and gets its buffer object when drawn with room.
TEST_F(OpenGLDriverTest, ABufferObjectWaitsForItsOwnersRoom)
{
    scene::CMeshBuffer<S3DVertex>* grid = createGrid(24);
    SMaterial unlit = grid->Material;
    unlit.Lighting = false;
    core::CAllocationOwner::install({tarn::test::switchTestOwner, tarn::test::hasFewKilobytes});
    for (u32 owner : {7u, 0u}) {
        const core::CAllocationOwner drawing(owner);
        Driver->beginScene(true, true, Clear);
        set3DView();
        Driver->setMaterial(unlit);
        Driver->drawMeshBuffer(grid);
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_EQ(grid->getIndexCount() / 3, Driver->getPrimitiveCountDrawn()) << "owner " << owner;
        EXPECT_TRUE(colorNear(SColor(255, 255, 255, 255), framePixel(shot, 32, 32))) << "owner " << owner;
        shot->drop();
        const bool made = static_cast<COpenGLDriver*>(Driver)->getBufferLink(grid) != nullptr;
        EXPECT_EQ(owner == 0, made) << "owner " << owner;
    }
    core::CAllocationOwner::install({nullptr, nullptr});
    Driver->removeHardwareBuffer(grid);
    grid->drop();
}

TEST_F(OpenGLDriverTest, AcceptsLightsUpToTheLimit)
{
    const u32 limit = Driver->getMaximalDynamicLightAmount();
    ASSERT_GE(limit, 8u);
    for (u32 i = 0; i <= limit; ++i)
        Driver->addDynamicLight(SLight());
    EXPECT_EQ(limit, Driver->getDynamicLightCount());
    Driver->deleteAllDynamicLights();
    EXPECT_EQ(0u, Driver->getDynamicLightCount());
}

TEST_F(OpenGLDriverTest, DropsDrawsWithIndicesBeyondTheVertices)
{
    Driver->beginScene(true, true, Clear);
    set3DView();
    SMaterial material;
    material.Lighting = false;
    material.BackfaceCulling = false;
    Driver->setMaterial(material);
    const S3DVertex vertices[3] = {S3DVertex(-20, -20, 10, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0),
                                   S3DVertex(20, -20, 10, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0),
                                   S3DVertex(0, 20, 10, 0, 0, -1, SColor(255, 255, 255, 255), 0, 0)};
    const u16 indices[3] = {0, 1, 3};
    Driver->drawIndexedTriangleList(vertices, 3, indices, 1);
    IImage* shot = finishFrame();
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(0u, Driver->getPrimitiveCountDrawn());
    EXPECT_TRUE(colorNear(Clear, framePixel(shot, 32, 40)));
    shot->drop();
}

// Two triangles of the quad p0..p3, wound so that the outward side is their front.
void addFace(std::vector<core::vector3df>& triangles, const core::vector3df (&p)[4], const core::vector3df& outward)
{
    const bool frontAsGiven = (p[1] - p[0]).crossProduct(p[2] - p[0]).dotProduct(outward) > 0.0f;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
        triangles.push_back(p[frontAsGiven ? order[k] : order[5 - k]]);
}

// The closed box |x| <= h, |y| <= h, zNear <= z <= zFar.
std::vector<core::vector3df> boxVolume(f32 h, f32 zNear, f32 zFar)
{
    std::vector<core::vector3df> triangles;
    const core::vector3df a(-h, -h, zNear), b(h, -h, zNear), c(h, h, zNear), d(-h, h, zNear);
    const core::vector3df e(-h, -h, zFar), f(h, -h, zFar), g(h, h, zFar), k(-h, h, zFar);
    addFace(triangles, {a, b, c, d}, core::vector3df(0, 0, -1));
    addFace(triangles, {e, f, g, k}, core::vector3df(0, 0, 1));
    addFace(triangles, {a, b, f, e}, core::vector3df(0, -1, 0));
    addFace(triangles, {d, c, g, k}, core::vector3df(0, 1, 0));
    addFace(triangles, {a, d, k, e}, core::vector3df(-1, 0, 0));
    addFace(triangles, {b, c, g, f}, core::vector3df(1, 0, 0));
    return triangles;
}

TEST_F(OpenGLDriverTest, DrawsStencilShadowsWhereTheVolumeMeetsTheScene)
{
    // The box crosses the floor at depth 10, where the screen spans -10 .. 10: the shadow
    // covers the middle half of the screen.
    const std::vector<core::vector3df> volume = boxVolume(5.0f, 5.0f, 15.0f);
    for (bool zfail : {true, false}) {
        Driver->beginScene(true, true, Clear);
        set3DView();
        SMaterial floor;
        floor.Lighting = false;
        floor.BackfaceCulling = false;
        Driver->setMaterial(floor);
        drawQuad(20.0f, 10.0f);
        Driver->drawStencilShadowVolume(volume.data(), (s32)volume.size(), zfail);
        Driver->drawStencilShadow(true, SColor(128, 0, 0, 0), SColor(128, 0, 0, 0), SColor(128, 0, 0, 0),
                                  SColor(128, 0, 0, 0));
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_TRUE(colorNear(SColor(255, 127, 127, 127), framePixel(shot, 32, 32), 2)) << zfail;
        EXPECT_TRUE(colorNear(SColor(255, 127, 127, 127), framePixel(shot, 20, 44), 2)) << zfail;
        EXPECT_TRUE(colorNear(SColor(255, 255, 255, 255), framePixel(shot, 8, 32))) << zfail;
        EXPECT_TRUE(colorNear(SColor(255, 255, 255, 255), framePixel(shot, 32, 56))) << zfail;
        shot->drop();
    }
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
