// The Quake 3 shader node: its stage frames, texture matrices, deformations and colours, and
// how it registers and draws.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/effects/CQ3LevelMesh.h"
#include "engine/scene/effects/CQuake3ShaderSceneNode.h"
#include "engine/video/ITexture.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/effects/bspFileBuilder.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"

using namespace tarn;
using namespace tarn::scene;
using namespace scenetest;

namespace {

class Quake3ShaderNode : public EffectsFixture
{
protected:
    Quake3ShaderNode()
    {
        for (int i = 0; i < 4; ++i)
            Folder.writeFile("f" + std::to_string(i) + ".tga", tgaBytes(1, 1, static_cast<u8>(i * 60), 0, 0));
        Surface = new SMeshBufferLightMap;
        const f32 corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (const auto& corner : corners) {
            video::S3DVertex2TCoords v;
            v.Pos.set(corner[0], corner[1], 0);
            v.Normal.set(0, 0, 1);
            v.Color = video::SColor(255, 10, 20, 30);
            v.TCoords = core::vector2df(corner[0] / 10, corner[1] / 10);
            v.TCoords2 = core::vector2df(0.5f, corner[1] / 20);
            Surface->Vertices.push_back(v);
        }
        for (u16 index : {0, 1, 2, 0, 2, 3})
            Surface->Indices.push_back(index);
    }

    ~Quake3ShaderNode() override
    {
        Surface->drop();
        if (Shaders)
            Shaders->drop();
    }

    // A node for the shader "textures/test/<name>" with one stage of the given lines.
    CQuake3ShaderSceneNode* nodeWithStage(const std::string& stage, const std::string& ownBlock = "")
    {
        Folder.writeFile("scripts/test.shader",
                         test::bytesOf("textures/test/s\n{\n" + ownBlock + "{\n" + stage + "}\n{\nmap f3.tga\n}\n}\n"));
        Shaders = new CQ3LevelMesh(FileSystem, Manager);
        const quake3::SShader* shader = Shaders->getShader("textures/test/s", false);
        EXPECT_NE(shader, nullptr);
        return static_cast<CQuake3ShaderSceneNode*>(Manager->addQuake3SceneNode(Surface, shader));
    }

    const video::S3DVertex& workVertex(CQuake3ShaderSceneNode* node, u32 i) const
    {
        return static_cast<const video::S3DVertex*>(node->getWorkBuffer()->getVertices())[i];
    }

    void updateAt(CQuake3ShaderSceneNode* node, u32 timeMs, core::matrix4& texture, u32 stage = 2)
    {
        node->onAnimate(timeMs);
        node->updateStage(stage, texture);
    }

    test::ScratchFolder Folder{true};
    SMeshBufferLightMap* Surface;
    CQ3LevelMesh* Shaders = nullptr;
};

TEST_F(Quake3ShaderNode, SitsAtTheSurfaceCentreWithOneMaterialPerGroup)
{
    CQuake3ShaderSceneNode* node = nodeWithStage("map f0.tga\n");
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getName(), "textures/test/s");
    EXPECT_EQ(node->getPosition(), core::vector3df(5, 5, 0));
    EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(-5, -5, 0));
    EXPECT_EQ(node->getMaterialCount(), 4u);
    EXPECT_EQ(node->getMaterial(2).getTexture(0), Driver->getTexture("f0.tga"));
    EXPECT_EQ(node->getMaterial(1).getTexture(0), nullptr);
    EXPECT_EQ(workVertex(node, 0).Color, video::SColor(0xFFFFFFFF));
    EXPECT_EQ(node->clone(), nullptr);
    EXPECT_EQ(Manager->addQuake3SceneNode(Surface, nullptr), nullptr);
}

TEST_F(Quake3ShaderNode, AnimatedMapsStepThroughTheirFrames)
{
    CQuake3ShaderSceneNode* node = nodeWithStage("animmap 2 f0.tga f1.tga f2.tga f3.tga\n");
    core::matrix4 texture;
    const std::pair<u32, int> shown[] = {{400, 0}, {500, 1}, {2000, 0}, {1700, 3}};
    for (const auto& step : shown) {
        updateAt(node, step.first, texture);
        EXPECT_EQ(node->getMaterial(2).getTexture(0), Driver->getTexture(("f" + std::to_string(step.second) + ".tga").c_str()))
            << step.first;
    }
}

TEST_F(Quake3ShaderNode, SlowAndFramelessAnimatedMaps)
{
    CQuake3ShaderSceneNode* slow = nodeWithStage("animmap 0 f0.tga f1.tga\n");
    core::matrix4 texture;
    updateAt(slow, 10000000, texture);
    EXPECT_EQ(slow->getMaterial(2).getTexture(0), Driver->getTexture("f1.tga"));

    Shaders->drop();
    CQuake3ShaderSceneNode* frameless = nodeWithStage("animmap 2\n");
    updateAt(frameless, 1500, texture);
    EXPECT_EQ(frameless->getMaterial(2).getTexture(0), nullptr);
    EXPECT_EQ(frameless->getMaterial(3).getTexture(0), Driver->getTexture("f3.tga"));
}

TEST_F(Quake3ShaderNode, TextureModifiersComposeInLineOrderWithinTheirStage)
{
    CQuake3ShaderSceneNode* node = nodeWithStage("map f0.tga\ntcmod scale 2 2\ntcmod scroll 0.5 0\n");
    core::matrix4 texture;
    updateAt(node, 1000, texture);
    core::matrix4 scale;
    scale[0] = 2;
    scale[5] = 2;
    core::matrix4 scroll;
    scroll[8] = 0.5f;
    EXPECT_EQ(texture, scale * scroll);

    core::matrix4 next;
    node->updateStage(3, next);
    EXPECT_TRUE(next.isIdentity());
}

TEST_F(Quake3ShaderNode, WaveDeformationMovesVerticesAlongTheirNormalsOverTime)
{
    CQuake3ShaderSceneNode* node = nodeWithStage("map f0.tga\ndeformvertexes wave 100 sin 0 2 0 1\n");
    quake3::SStageFunction wave;
    wave.Amplitude = 2.0f;
    core::matrix4 texture;
    for (u32 timeMs : {1100u, 1250u}) {
        updateAt(node, timeMs, texture);
        for (u32 i = 0; i < 4; ++i) {
            const core::vector3df& pos = workVertex(node, i).Pos;
            wave.Phase = (pos.X + pos.Y) / 100.0f;
            EXPECT_NEAR(pos.Z, quake3::evaluateWave(wave, timeMs * 0.001f), 1e-4f) << timeMs << " " << i;
        }
    }
    EXPECT_GT(workVertex(node, 0).Pos.Z, 1.0f);
}

TEST_F(Quake3ShaderNode, ZeroSpreadOrBulgeWidthLeavesVerticesInPlace)
{
    for (const char* stage : {"deformvertexes wave 0 sin 0 2 0 1\n", "deformvertexes bulge 0 3 1\n"}) {
        CQuake3ShaderSceneNode* node = nodeWithStage(std::string("map f0.tga\n") + stage);
        core::matrix4 texture;
        updateAt(node, 1250, texture);
        EXPECT_EQ(workVertex(node, 0).Pos, core::vector3df(-5, -5, 0)) << stage;
        Shaders->drop();
        Shaders = nullptr;
    }
}

TEST_F(Quake3ShaderNode, ColourWaveSetsAlphaToo)
{
    CQuake3ShaderSceneNode* node = nodeWithStage("map f0.tga\nrgbgen wave sin 0.5 0 0 1\n");
    core::matrix4 texture;
    updateAt(node, 1000, texture);
    EXPECT_EQ(workVertex(node, 2).Color, video::SColor(127, 127, 127, 127));
    node->updateStage(3, texture);
    EXPECT_EQ(workVertex(node, 2).Color, video::SColor(127, 127, 127, 127));
}

TEST_F(Quake3ShaderNode, LightmapStageUsesTheLightmapAndItsCoordinates)
{
    video::ITexture* lightmap = Driver->getTexture("f2.tga");
    Surface->Material.setTexture(1, lightmap);
    CQuake3ShaderSceneNode* node = nodeWithStage("map $lightmap\n");
    core::matrix4 texture;
    updateAt(node, 1000, texture);
    EXPECT_EQ(node->getMaterial(2).getTexture(0), lightmap);
    EXPECT_EQ(workVertex(node, 2).TCoords, core::vector2df(0.5f, 0.5f));
    node->updateStage(3, texture);
    EXPECT_EQ(workVertex(node, 2).TCoords, core::vector2df(1.0f, 1.0f));
}

TEST_F(Quake3ShaderNode, RegistersForItsPassAndDrawsStagesWithFrames)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(5, 5, -50), core::vector3df(5, 5, 0));
    CQuake3ShaderSceneNode* opaque = nodeWithStage("map f0.tga\n");
    drawFrameAt(1016);
    EXPECT_FALSE(opaque->isTransparent());
    // Groups 0 and 1 have no frames: two stages are drawn.
    EXPECT_EQ(Driver->DrawnBuffers.size(), 2u);

    opaque->remove();
    Shaders->drop();
    CQuake3ShaderSceneNode* clear = nodeWithStage("map f0.tga\nblendfunc add\n");
    EXPECT_TRUE(clear->isTransparent());
    Shaders->drop();
    Shaders = nullptr;
    EXPECT_TRUE(nodeWithStage("map f0.tga\n", "surfaceparm trans\n")->isTransparent());
}

TEST_F(Quake3ShaderNode, OnlyTheFirstStageOfTheSolidPassWritesDepthUnlessAsked)
{
    Driver->KeepMaterials = true;
    Manager->addCameraSceneNode(nullptr, core::vector3df(5, 5, -50), core::vector3df(5, 5, 0));
    struct Case
    {
        const char* OwnBlock;
        const char* Stage;
        bool FirstWrites;
        bool SecondWrites;
    };
    const Case cases[] = {
        {"", "map f0.tga\n", true, false},
        {"surfaceparm trans\n", "map f0.tga\n", false, false},
        {"surfaceparm trans\n", "map f0.tga\ndepthwrite\n", true, false},
    };
    for (const Case& c : cases) {
        CQuake3ShaderSceneNode* node = nodeWithStage(c.Stage, c.OwnBlock);
        Driver->Materials.clear();
        drawFrameAt(1016);
        ASSERT_GE(Driver->Materials.size(), 2u) << c.OwnBlock << c.Stage;
        const video::SMaterial& first = Driver->Materials[Driver->Materials.size() - 2];
        const video::SMaterial& second = Driver->Materials.back();
        EXPECT_EQ(first.getTexture(0), Driver->getTexture("f0.tga"));
        EXPECT_EQ(first.ZWriteEnable, c.FirstWrites) << c.OwnBlock << c.Stage;
        EXPECT_EQ(second.ZWriteEnable, c.SecondWrites) << c.OwnBlock << c.Stage;
        node->remove();
        Shaders->drop();
        Shaders = nullptr;
    }
}

TEST_F(Quake3ShaderNode, AutospriteTurnsEachQuadToTheCamera)
{
    const f32 sideways[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (u32 i = 0; i < 4; ++i)
        Surface->Vertices[i].Pos.set(0, sideways[i][0], sideways[i][1]);
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 5, -50), core::vector3df(0, 5, 0));
    CQuake3ShaderSceneNode* node = nodeWithStage("map f0.tga\n", "deformvertexes autosprite\n");
    drawFrameAt(1016);
    const core::vector3df corners[] = {{5, 5, 0}, {-5, -5, 0}, {5, -5, 0}, {-5, 5, 0}};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_TRUE(workVertex(node, i).Pos.equals(corners[i])) << i;
        EXPECT_TRUE(workVertex(node, i).Normal.equals(core::vector3df(0, 0, -1))) << i;
    }
}

} // namespace
