// The octree scene node (building, culling, passes, attributes) and the sky dome.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/COctTreeSceneNode.h"
#include "engine/scene/nodes/CSkyDomeSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "tests/engine/scene/engineNodesTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Appends count small triangles with their first corners at p, p + (0.1, 0, 0), ... so that
// all of them fit in a unit cube at p.
void addTriangles(scene::SMeshBuffer* buffer, const core::vector3df& p, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        const core::vector3df corner = p + core::vector3df(0.1f * i, 0, 0);
        const u16 first = static_cast<u16>(buffer->Vertices.size());
        buffer->Vertices.push_back(vertexAt(corner));
        buffer->Vertices.push_back(vertexAt(corner + core::vector3df(0.05f, 0.5f, 0)));
        buffer->Vertices.push_back(vertexAt(corner + core::vector3df(0.05f, 0, 0.5f)));
        for (u16 k = 0; k < 3; ++k)
            buffer->Indices.push_back(static_cast<u16>(first + k));
    }
}

scene::SMesh* meshOfBoundedBuffers(std::initializer_list<scene::SMeshBuffer*> buffers)
{
    scene::SMesh* mesh = new scene::SMesh;
    for (scene::SMeshBuffer* buffer : buffers) {
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

class OctTreeNodeTest : public EngineNodeFixture
{
protected:
    scene::COctTreeSceneNode* addOctTree(scene::IMesh* mesh, s32 minimal)
    {
        return static_cast<scene::COctTreeSceneNode*>(Manager->addOctTreeSceneNode(mesh, nullptr, -1, minimal));
    }
};

TEST_F(OctTreeNodeTest, SplitsWhenTheIndexCountExceedsTheMinimum)
{
    // 50 triangles: 150 indices split at the factory's minimum of 128, not at 150.
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    for (u32 i = 0; i < 50; ++i)
        addTriangles(buffer, core::vector3df((i % 2) * 50.0f, ((i / 2) % 2) * 50.0f, ((i / 4) % 2) * 50.0f), 1);
    scene::SMesh* mesh = meshOfBoundedBuffers({buffer});

    EXPECT_GT(addOctTree(mesh, 128)->getBranchCount(), 1);
    EXPECT_EQ(addOctTree(mesh, 150)->getBranchCount(), 1);
    mesh->drop();
}

TEST_F(OctTreeNodeTest, DrawsStraddlingTrianglesAndCullsBranchesOutOfView)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    addTriangles(buffer, core::vector3df(100, 100, 100), 5);
    addTriangles(buffer, core::vector3df(-100, -100, -100), 5);
    // One large triangle across the middle stays in the root.
    const u16 first = static_cast<u16>(buffer->Vertices.size());
    buffer->Vertices.push_back(vertexAt(core::vector3df(-60, -60, -60)));
    buffer->Vertices.push_back(vertexAt(core::vector3df(60, 60, 60)));
    buffer->Vertices.push_back(vertexAt(core::vector3df(60, -60, 60)));
    for (u16 k = 0; k < 3; ++k)
        buffer->Indices.push_back(static_cast<u16>(first + k));
    scene::SMesh* mesh = meshOfBoundedBuffers({buffer});
    scene::COctTreeSceneNode* node = addOctTree(mesh, 6);
    mesh->drop();
    EXPECT_GT(node->getBranchCount(), 2);

    // From far away everything is in view.
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -1000), core::vector3df(0, 0, 0));
    drawFrameAt(1016);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 11u);

    // Close to the upper corner, looking away from the lower one: the middle triangle
    // still shows with its branch.
    camera->setPosition(core::vector3df(100, 100, 90));
    camera->setTarget(core::vector3df(100, 100, 200));
    drawFrameAt(1032);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 6u);
    ASSERT_FALSE(Driver->Lists.empty());
    EXPECT_EQ(Driver->Lists.back().World, node->getAbsoluteTransformation());
}

TEST_F(OctTreeNodeTest, RotatedNodeCullsWithTheTrueFrustum)
{
    // The node is turned 45 degrees about Y; its two clusters lie, in the world, straight
    // ahead of the camera and just above the top of its view.
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    core::matrix4 turn;
    turn.setEulerRotationDegrees(core::vector3df(0, 45, 0));
    core::vector3df ahead(0, 0, 100), above(30, 100, 120);
    ASSERT_GT(above.Y / above.Z, std::tan(camera->getFOV() / 2));
    turn.inverseRotateVector(ahead);
    turn.inverseRotateVector(above);

    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    addTriangles(buffer, ahead, 4);
    addTriangles(buffer, above, 4);
    scene::SMesh* mesh = meshOfBoundedBuffers({buffer});
    scene::COctTreeSceneNode* node = addOctTree(mesh, 12);
    mesh->drop();
    node->setRotation(core::vector3df(0, 45, 0));

    drawFrameAt(1016);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 4u);
}

TEST_F(OctTreeNodeTest, MaterialsAreDrawnInTheirPassesAndDebugBoxesOnce)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -1000), core::vector3df(0, 0, 0));
    scene::SMeshBuffer* solid = new scene::SMeshBuffer;
    addTriangles(solid, core::vector3df(-50, -50, -50), 3);
    scene::SMeshBuffer* glass = new scene::SMeshBuffer;
    addTriangles(glass, core::vector3df(50, 50, 50), 3);
    glass->Material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    scene::SMesh* mesh = meshOfBoundedBuffers({glass, solid});
    scene::COctTreeSceneNode* node = addOctTree(mesh, 3);
    node->setDebugDataVisible(scene::EDD_BUFFER_BBOXES | scene::EDD_BBOX);

    drawFrameAt(1016);
    ASSERT_EQ(Driver->Lists.size(), 2u);
    EXPECT_EQ(Driver->Lists[0].MaterialType, video::EMT_SOLID);
    EXPECT_EQ(Driver->Lists[1].MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(static_cast<s32>(Driver->Boxes.size()), node->getBranchCount() + 1);

    // Only transparent materials: the solid pass is skipped altogether.
    mesh->getMeshBuffer(1)->getMaterial().MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    node->buildTree(mesh);
    mesh->drop();
    Driver->clearRecords();
    drawFrameAt(1032);
    ASSERT_EQ(Driver->Lists.size(), 2u);
    EXPECT_EQ(Driver->Lists[0].MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
}

TEST_F(OctTreeNodeTest, BuffersWithoutTrianglesOrWithBadIndicesAreSafe)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    scene::SMeshBuffer* noIndices = new scene::SMeshBuffer;
    noIndices->Vertices.push_back(vertexAt(core::vector3df(0, 0, 0)));
    scene::SMeshBuffer* badIndex = bufferOf({core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)},
                                           {0, 1, 2, 0, 1, 99, 2, 1});
    scene::SMesh* mesh = meshOfBoundedBuffers({noIndices, badIndex});
    scene::COctTreeSceneNode* node = addOctTree(mesh, 128);
    mesh->drop();
    EXPECT_EQ(node->getMaterialCount(), 1u);

    drawFrameAt(1016);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 1u);

    scene::SMesh* empty = meshOfBoundedBuffers({new scene::SMeshBuffer});
    EXPECT_TRUE(node->buildTree(empty));
    empty->drop();
    EXPECT_EQ(node->getMaterialCount(), 0u);
    EXPECT_FALSE(node->buildTree(nullptr));
    Driver->clearRecords();
    drawFrameAt(1032);
    EXPECT_TRUE(Driver->Lists.empty());
}

TEST_F(OctTreeNodeTest, TwoTextureCoordinateMeshesGetTheirOwnTree)
{
    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    scene::SMeshBufferLightMap* buffer = new scene::SMeshBufferLightMap;
    for (int i = 0; i < 3; ++i) {
        video::S3DVertex2TCoords v;
        v.Pos.set(static_cast<f32>(i == 1), static_cast<f32>(i == 2), 0);
        buffer->Vertices.push_back(v);
        buffer->Indices.push_back(static_cast<u16>(i));
    }
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = meshOf(buffer);
    mesh->recalculateBoundingBox();
    scene::COctTreeSceneNode* node = addOctTree(mesh, 128);
    mesh->drop();
    drawFrameAt(1016);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 1u);
    EXPECT_EQ(node->getBranchCount(), 1);
}

TEST_F(OctTreeNodeTest, ReadingTheSameMeshAndMinimumKeepsTheTree)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    addTriangles(buffer, core::vector3df(0, 0, 0), 4);
    scene::SAnimatedMesh* room = new scene::SAnimatedMesh;
    room->addMesh(meshOfBoundedBuffers({buffer}));
    room->getMesh(0)->drop();
    room->recalculateBoundingBox();
    Manager->getMeshCache()->addMesh("room", room);
    room->drop();

    Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    scene::COctTreeSceneNode* node =
        static_cast<scene::COctTreeSceneNode*>(Manager->addOctTreeSceneNode(static_cast<scene::IAnimatedMesh*>(room), nullptr, -1, 128));
    io::CAttributes attributes(nullptr);
    node->serializeAttributes(&attributes);
    EXPECT_STREQ(attributes.getAttributeAsString("Mesh").c_str(), "room");
    EXPECT_EQ(attributes.getAttributeAsInt("MinimalPolysPerNode"), 128);

    // The cached mesh loses a triangle; only a rebuild would notice.
    static_cast<scene::SMeshBuffer*>(room->getMesh(0)->getMeshBuffer(0))->Indices.set_used(9);
    node->deserializeAttributes(&attributes);
    drawFrameAt(1016);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 4u);

    attributes.setAttribute("MinimalPolysPerNode", 64);
    node->deserializeAttributes(&attributes);
    drawFrameAt(1032);
    EXPECT_EQ(node->getLastDrawnTriangleCount(), 3u);
}

// ---- sky dome ---------------------------------------------------------------------------------

std::vector<core::vector3df> positionsOf(const scene::IMeshBuffer* buffer)
{
    std::vector<core::vector3df> positions;
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        positions.push_back(buffer->getPosition(i));
    return positions;
}

TEST_F(EngineNodeFixture, SkyDomeSpherePercentageIsTakenAbsoluteAndAtMostTwo)
{
    scene::CSkyDomeSceneNode half(nullptr, 8, 4, 1, 1, nullptr, Manager, -1);
    scene::CSkyDomeSceneNode negative(nullptr, 8, 4, 1, -1, nullptr, Manager, -1);
    scene::CSkyDomeSceneNode whole(nullptr, 8, 4, 1, 2, nullptr, Manager, -1);
    scene::CSkyDomeSceneNode over(nullptr, 8, 4, 1, 3, nullptr, Manager, -1);
    EXPECT_EQ(positionsOf(half.getMeshBuffer()), positionsOf(negative.getMeshBuffer()));
    EXPECT_EQ(positionsOf(whole.getMeshBuffer()), positionsOf(over.getMeshBuffer()));

    const scene::IMeshBuffer* dome = half.getMeshBuffer();
    ASSERT_EQ(dome->getVertexCount(), 9u * 5u);
    EXPECT_EQ(dome->getIndexCount(), 3u * (2 * 4 - 1) * 8);
    for (u32 i = 0; i < dome->getIndexCount(); ++i)
        ASSERT_LT(dome->getIndices()[i], dome->getVertexCount());
    // The top is 1050 up; a half sphere's last ring lies on the horizon 50 up.
    EXPECT_NEAR(dome->getPosition(0).Y, 1050.0f, 1e-3f);
    EXPECT_NEAR(dome->getPosition(4).Y, 50.0f, 1e-3f);
    EXPECT_NEAR(whole.getMeshBuffer()->getPosition(4).Y, -950.0f, 1e-3f);
}

TEST_F(EngineNodeFixture, SkyDomeTexturePercentageStretchesTheRings)
{
    scene::CSkyDomeSceneNode dome(nullptr, 4, 4, 0.5, 1, nullptr, Manager, -1);
    const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(dome.getMeshBuffer()->getVertices());
    EXPECT_FLOAT_EQ(vertices[4].TCoords.Y, 0.5f);
    EXPECT_FLOAT_EQ(vertices[2].TCoords.Y, 0.25f);
    EXPECT_FLOAT_EQ(vertices[4 * 5].TCoords.X, 1.0f);
}

TEST_F(EngineNodeFixture, SkyDomeTooFineForSixteenBitIndicesStaysEmpty)
{
    CLogCapture log;
    scene::CSkyDomeSceneNode fine(nullptr, 300, 300, 1, 1, nullptr, Manager, -1);
    EXPECT_EQ(fine.getMeshBuffer()->getVertexCount(), 0u);
    EXPECT_EQ(fine.getMeshBuffer()->getIndexCount(), 0u);
    scene::CSkyDomeSceneNode flat(nullptr, 16, 0, 1, 1, nullptr, Manager, -1);
    EXPECT_EQ(flat.getMeshBuffer()->getIndexCount(), 0u);
    EXPECT_EQ(log.Texts.size(), 2u);

    scene::CSkyDomeSceneNode limit(nullptr, 255, 255, 1, 1, nullptr, Manager, -1);
    EXPECT_EQ(limit.getMeshBuffer()->getVertexCount(), 65536u);
}

TEST_F(EngineNodeFixture, SkyDomeFollowsThePerspectiveCameraOnly)
{
    scene::ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(5, 6, 7), core::vector3df(5, 6, 100));
    scene::ISceneNode* dome = Manager->addSkyDomeSceneNode(nullptr, 8, 4, 1, 1);
    EXPECT_EQ(dome->getType(), scene::ESNT_SKY_BOX);
    dome->setPosition(core::vector3df(100, 100, 100));
    dome->setScale(core::vector3df(2, 2, 2));

    drawFrameAt(1016);
    ASSERT_EQ(Driver->BufferWorlds.size(), 1u);
    expectVectorNear(Driver->BufferWorlds[0].getTranslation(), core::vector3df(5, 6, 7));
    EXPECT_FLOAT_EQ(Driver->BufferWorlds[0][0], 2.0f);
    EXPECT_EQ(Driver->CurrentMaterial.ZBuffer, 0u);

    camera->setProjectionMatrix(camera->getProjectionMatrix(), true);
    Driver->clearRecords();
    drawFrameAt(1032);
    EXPECT_TRUE(Driver->BufferWorlds.empty());
}

} // namespace
