// The volume light node: the merged fin geometry, its material, the subdivision limits and
// its attributes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/CAttributes.h"
#include "engine/scene/effects/CVolumeLightSceneNode.h"
#include "tests/engine/scene/effects/effectsTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

class VolumeLight : public EffectsFixture
{
protected:
    scene::CVolumeLightSceneNode* add(u32 subdivU, u32 subdivV)
    {
        return static_cast<scene::CVolumeLightSceneNode*>(Manager->addVolumeLightSceneNode(nullptr, -1, subdivU,
                                                                                           subdivV));
    }

    // Every index names a vertex and the vertices fit 16-bit indices.
    static void expectUsableIndices(const scene::IMeshBuffer* buffer)
    {
        EXPECT_LE(buffer->getVertexCount(), 65535u);
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            ASSERT_LT(buffer->getIndices()[i], buffer->getVertexCount());
    }
};

TEST_F(VolumeLight, FinsShareTheirVertices)
{
    const struct
    {
        u32 u, v, vertices, indices;
    } cases[] = {{1, 1, 16, 54}, {32, 32, 512, 798}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        scene::CVolumeLightSceneNode* light = add(c.u, c.v);
        const scene::IMeshBuffer* buffer = light->getMeshBuffer();
        EXPECT_EQ(buffer->getVertexCount(), c.vertices);
        EXPECT_EQ(buffer->getIndexCount(), c.indices);
        expectUsableIndices(buffer);
    }
}

TEST_F(VolumeLight, FinsLeanAwayFromTheLightPoint)
{
    scene::CVolumeLightSceneNode* light = add(1, 1);
    const scene::IMeshBuffer* buffer = light->getMeshBuffer();
    // The tail of foot point (-0.5, 0, -0.5): along (-0.5, 9.6, -0.5), 1.2 long.
    bool found = false;
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        found = found || buffer->getPosition(i).equals(core::vector3df(-0.5623f, 1.1968f, -0.5623f), 1e-4f);
    EXPECT_TRUE(found);
    const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        EXPECT_EQ(vertices[i].Color.color, vertices[i].Pos.Y == 0.f ? light->getFootColour().color
                                                                     : light->getTailColour().color);
    expectVectorNear(buffer->getBoundingBox().MinEdge, core::vector3df(-0.5623f, 0, -0.5623f), 1e-4f);
}

TEST_F(VolumeLight, MaterialTypeAndTransparentPass)
{
    scene::CVolumeLightSceneNode* light = add(2, 2);
    EXPECT_EQ(light->getType(), scene::ESNT_CUBE);
    EXPECT_EQ(light->getMaterialCount(), 1u);
    EXPECT_EQ(&light->getMaterial(5), &light->getMaterial(0));
    const video::SMaterial& material = light->getMaterial(0);
    EXPECT_EQ(material.MaterialType, video::EMT_ONETEXTURE_BLEND);
    EXPECT_EQ(material.MaterialTypeParam, 66566.0f);
    EXPECT_FALSE(material.Lighting);
    EXPECT_FALSE(material.ZWriteEnable);
    EXPECT_EQ(light->getMeshBuffer()->getHardwareMappingHintVertex(), scene::EHM_STATIC);

    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 5, -5), core::vector3df(0, 0, 0));
    new CProbeNode(light, Manager, &Driver->Log, "child");
    drawFrameAt(1016);
    EXPECT_EQ(Driver->DrawnBuffers.size(), 1u);
    EXPECT_NE(std::find(Driver->Log.begin(), Driver->Log.end(), "render child in 4"), Driver->Log.end());
}

TEST_F(VolumeLight, SubdivisionsStayWithinOneAndTheIndexLimit)
{
    scene::CVolumeLightSceneNode* light = add(4, 4);
    light->setSubDivideU(0);
    EXPECT_EQ(light->getSubDivideU(), 1u);
    light->setSubDivideV(100000);
    EXPECT_EQ(light->getSubDivideV(), scene::CVolumeLightSceneNode::MaxSubdivisions);
    light->setSubDivideU(100000);
    EXPECT_EQ(light->getMeshBuffer()->getIndexCount(), 6u + 12u * 2 * (scene::CVolumeLightSceneNode::MaxSubdivisions + 1));
    expectUsableIndices(light->getMeshBuffer());
}

TEST_F(VolumeLight, AttributesClampDistanceAndDivisions)
{
    scene::CVolumeLightSceneNode* light = add(4, 4);
    io::CAttributes out;
    light->serializeAttributes(&out);
    EXPECT_EQ(out.getAttributeAsFloat("lpDistance"), 8.0f);
    EXPECT_EQ(out.getAttributeAsInt("subDivideV"), 4);
    expectVectorNear(out.getAttributeAsVector3d("lightDimension"), core::vector3df(1.0f, 1.2f, 1.0f));

    const struct
    {
        f32 distance;
        s32 divisions;
        f32 expectDistance;
        u32 expectDivisions;
    } cases[] = {{2.0f, 0, 8.0f, 1}, {12.0f, -3, 12.0f, 1}, {9.0f, 7, 9.0f, 7}};
    for (const auto& c : cases) {
        io::CAttributes in;
        in.addFloat("lpDistance", c.distance);
        in.addInt("subDivideU", c.divisions);
        in.addInt("subDivideV", c.divisions);
        in.addColor("footColour", video::SColor(0xFF112233));
        in.addVector3d("lightDimension", core::vector3df(2, 3, 2));
        light->deserializeAttributes(&in);
        io::CAttributes again;
        light->serializeAttributes(&again);
        EXPECT_EQ(again.getAttributeAsFloat("lpDistance"), c.expectDistance);
        EXPECT_EQ(light->getSubDivideU(), c.expectDivisions);
        EXPECT_EQ(light->getSubDivideV(), c.expectDivisions);
        EXPECT_EQ(light->getFootColour().color, 0xFF112233u);
        EXPECT_EQ(light->getMeshBuffer()->getIndexCount(), 6u + 24u * (c.expectDivisions + 1));
    }

    // A copy keeps divisions and colours but not the size.
    scene::ISceneNode* copy = light->clone();
    io::CAttributes copied;
    copy->serializeAttributes(&copied);
    EXPECT_EQ(copied.getAttributeAsInt("subDivideU"), 7);
    expectVectorNear(copied.getAttributeAsVector3d("lightDimension"), core::vector3df(1.0f, 1.2f, 1.0f));
}

} // namespace
