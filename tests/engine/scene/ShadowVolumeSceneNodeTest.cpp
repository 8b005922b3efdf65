// Shadow volumes: gathering the shadow mesh, the lights' reach, facing, extrusion with and
// without caps, and drawing in the shadow pass.
#include <gtest/gtest.h>

#include "engine/scene/nodes/CShadowVolumeSceneNode.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class ShadowVolumeTest : public StencilSceneFixture
{
protected:
    ShadowVolumeTest() : Parent(new CProbeNode(Manager->getRootSceneNode(), Manager, &Driver->Log, "caster")) {}

    scene::CShadowVolumeSceneNode* shadowOf(scene::IMesh* mesh, bool zfail)
    {
        scene::CShadowVolumeSceneNode* shadow =
            new scene::CShadowVolumeSceneNode(mesh, Parent, Manager, -1, zfail, 10000.0f);
        shadow->drop();
        mesh->drop();
        return shadow;
    }

    void addLight(const core::vector3df& position, f32 radius = 100.0f, bool castShadows = true)
    {
        video::SLight light;
        light.Position = position;
        light.Radius = radius;
        light.CastShadows = castShadows;
        Driver->addDynamicLight(light);
    }

    CProbeNode* Parent;
};

// Normal (0,0,1): turned away from lights below z = 0.
scene::SMesh* upTriangle()
{
    return meshOf(bufferOf({core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)}, {0, 1, 2}));
}

TEST_F(ShadowVolumeTest, BuffersAreJoinedWithOffsetIndices)
{
    scene::SMesh* mesh = meshOf(bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 1, 3, 2}));
    scene::IMeshBuffer* second = bufferOf({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2});
    mesh->addMeshBuffer(second);
    second->drop();
    scene::CShadowVolumeSceneNode* shadow = shadowOf(mesh, true);
    shadow->updateShadowVolumes();
    const core::array<u32>& indices = shadow->getIndices();
    const u32 expected[] = {0, 1, 2, 1, 3, 2, 4, 5, 6};
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(indices[i], expected[i]);
}

TEST_F(ShadowVolumeTest, LightsReachTwiceTheirRadius)
{
    scene::CShadowVolumeSceneNode* shadow = shadowOf(upTriangle(), false);
    addLight(core::vector3df(0, 0, -20), 10.0f);
    addLight(core::vector3df(0, 0, -20.01f), 10.0f);
    addLight(core::vector3df(0, 0, -5), 10.0f, false);
    shadow->updateShadowVolumes();
    EXPECT_EQ(shadow->getShadowVolumeCount(), 1u);
}

TEST_F(ShadowVolumeTest, OneTriangleKeepsEveryEdge)
{
    struct Case
    {
        bool zfail;
        u32 vertices;
    };
    for (const Case& c : {Case{false, 18}, Case{true, 24}}) {
        SCOPED_TRACE(c.zfail ? "z-fail" : "z-pass");
        Driver->deleteAllDynamicLights();
        scene::CShadowVolumeSceneNode* shadow = shadowOf(upTriangle(), c.zfail);
        addLight(core::vector3df(0, 0, -10));
        shadow->updateShadowVolumes();
        ASSERT_EQ(shadow->getShadowVolumeCount(), 1u);
        const scene::CShadowVolumeSceneNode::SShadowVolume& volume = shadow->getShadowVolume(0);
        EXPECT_EQ(volume.count, c.vertices);
        // The last quad belongs to the third edge, (0,1,0) -> (0,0,0), swept away from the light.
        EXPECT_EQ(volume.vertices[c.vertices - 6], core::vector3df(0, 1, 0));
        EXPECT_EQ(volume.vertices[c.vertices - 4], core::vector3df(0, 1, 100000));
        shadow->remove();
    }
}

TEST_F(ShadowVolumeTest, FacesTurnedToTheLightCastNothing)
{
    scene::CShadowVolumeSceneNode* shadow = shadowOf(upTriangle(), true);
    addLight(core::vector3df(0, 0, 10));
    shadow->updateShadowVolumes();
    ASSERT_EQ(shadow->getShadowVolumeCount(), 1u);
    EXPECT_EQ(shadow->getShadowVolume(0).count, 0u);
}

TEST_F(ShadowVolumeTest, ALightAtTheOriginUsesATinyDirectionForFacingAndCaps)
{
    scene::SMesh* down = meshOf(bufferOf({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}));
    scene::CShadowVolumeSceneNode* shadow = shadowOf(down, true);
    addLight(core::vector3df(0, 0, 0));
    shadow->updateShadowVolumes();
    const scene::CShadowVolumeSceneNode::SShadowVolume& volume = shadow->getShadowVolume(0);
    ASSERT_EQ(volume.count, 24u);
    expectVectorNear(volume.vertices[3], core::vector3df(-0.0001f, -0.0001f, -0.0001f), 1e-9f);
    // Edge quads are swept by the zero vector.
    EXPECT_EQ(volume.vertices[8], core::vector3df(0, 0, 0));
}

TEST_F(ShadowVolumeTest, DrawsInTheShadowPassOnlyWhatWasBuilt)
{
    scene::CShadowVolumeSceneNode* shadow = shadowOf(upTriangle(), true);
    shadow->updateShadowVolumes();
    shadow->render();
    EXPECT_TRUE(Driver->Volumes.empty());

    addLight(core::vector3df(0, 0, -10));
    Parent->setPosition(core::vector3df(5, 0, 0));
    Parent->updateAbsolutePosition();
    shadow->updateShadowVolumes();
    shadow->render();
    ASSERT_EQ(Driver->Volumes.size(), 1u);
    EXPECT_EQ(Driver->Volumes[0].size(), 24u);
    EXPECT_EQ(Driver->Transforms[video::ETS_WORLD].getTranslation(), core::vector3df(5, 0, 0));
    // The light (-5,0,-10) in the parent's space sweeps the far cap away from it.
    EXPECT_EQ(Driver->Volumes[0][3], core::vector3df(50000, 0, 100000));
}

} // namespace
