// Cube, sphere, mesh and water surface nodes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/CAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/CMeshSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

// A flat square of four vertices at height y in the XZ plane, from (0,0) to (size,size).
scene::SMeshBuffer* squareBuffer(f32 size, u32 materialType, f32 y = 0.0f)
{
    scene::SMeshBuffer* buffer = bufferOf({{0, y, 0}, {size, y, 0}, {size, y, size}, {0, y, size}}, {0, 2, 1, 0, 3, 2});
    buffer->Material.MaterialType = materialType;
    buffer->recalculateBoundingBox();
    return buffer;
}

scene::SMesh* meshOfBuffers(std::initializer_list<scene::IMeshBuffer*> buffers)
{
    scene::SMesh* mesh = new scene::SMesh;
    for (scene::IMeshBuffer* buffer : buffers) {
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

class MeshNodesTest : public SceneFixture
{
protected:
    int countOf(const std::string& line) const
    {
        int count = 0;
        for (const std::string& entry : Driver->Log)
            count += entry == line;
        return count;
    }
};

TEST_F(MeshNodesTest, CubeSpansHalfItsSizeAndClampsTheSizeAttribute)
{
    scene::IMeshSceneNode* cube = Manager->addCubeSceneNode(10.0f, nullptr, 1);
    EXPECT_EQ(cube->getBoundingBox(), core::aabbox3df(-5, -5, -5, 5, 5, 5));
    EXPECT_EQ(cube->getMesh()->getMeshBuffer(0u)->getIndexCount(), 36u);

    io::CAttributes attributes;
    cube->serializeAttributes(&attributes);
    attributes.setAttribute("Size", 0.0f);
    cube->deserializeAttributes(&attributes);
    EXPECT_FLOAT_EQ(cube->getBoundingBox().MaxEdge.X, 0.00005f);
}

TEST_F(MeshNodesTest, CubeCloneCopiesSizeTransformationIdAndMaterial)
{
    scene::IMeshSceneNode* cube = Manager->addCubeSceneNode(4.0f, nullptr, 12, core::vector3df(1, 2, 3),
                                                            core::vector3df(0, 30, 0), core::vector3df(2, 2, 2));
    cube->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    scene::ISceneNode* parent = Manager->addEmptySceneNode(nullptr, 2);

    scene::ISceneNode* copy = cube->clone(parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), parent);
    EXPECT_EQ(copy->getType(), scene::ESNT_CUBE);
    EXPECT_EQ(copy->getID(), 12);
    EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
    EXPECT_EQ(copy->getRotation(), core::vector3df(0, 30, 0));
    EXPECT_EQ(copy->getScale(), core::vector3df(2, 2, 2));
    EXPECT_EQ(copy->getBoundingBox(), cube->getBoundingBox());
    EXPECT_EQ(copy->getMaterial(0).MaterialType, static_cast<u32>(video::EMT_TRANSPARENT_ADD_COLOR));
}

TEST_F(MeshNodesTest, SphereRebuildsOnlyForARealChangeAndReadsTheOldSingleCount)
{
    scene::IMeshSceneNode* sphere = Manager->addSphereSceneNode(5.0f, 16, nullptr, 1);
    io::CAttributes attributes;
    sphere->serializeAttributes(&attributes);
    // Held here, so that a rebuilt mesh cannot take its address.
    scene::IMesh* before = sphere->getMesh();
    before->grab();

    attributes.setAttribute("Radius", 5.0000005f);
    sphere->deserializeAttributes(&attributes);
    EXPECT_EQ(sphere->getMesh(), before);

    attributes.setAttribute("Radius", 5.01f);
    sphere->deserializeAttributes(&attributes);
    EXPECT_NE(sphere->getMesh(), before);
    before->drop();

    io::CAttributes old;
    old.addFloat("Radius", 2.0f);
    old.addInt("PolyCount", 8);
    sphere->deserializeAttributes(&old);
    io::CAttributes written;
    sphere->serializeAttributes(&written);
    EXPECT_EQ(written.getAttributeAsInt("PolyCountX"), 8);
    EXPECT_EQ(written.getAttributeAsInt("PolyCountY"), 8);
}

TEST_F(MeshNodesTest, SphereDrawsItsBoxForTheDebugFlagAndTheCubeDoesNot)
{
    Manager->addSphereSceneNode(5.0f, 8)->setDebugDataVisible(scene::EDD_BBOX);
    Manager->addCubeSceneNode(5.0f, nullptr, -1, core::vector3df(50, 0, 0))->setDebugDataVisible(scene::EDD_BBOX);
    Driver->RecordTransforms = false;

    Manager->drawAll();

    EXPECT_EQ(countOf("draw"), 2);
    EXPECT_EQ(countOf("box 4294967295"), 1);
}

TEST_F(MeshNodesTest, MixedMeshDrawsEachBufferInItsOwnPassAndDebugDataOnce)
{
    scene::SMesh* mesh =
        meshOfBuffers({squareBuffer(1, video::EMT_SOLID), squareBuffer(1, video::EMT_TRANSPARENT_VERTEX_ALPHA)});
    scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
    node->setDebugDataVisible(scene::EDD_BBOX);
    Driver->RecordTransforms = false;

    Manager->drawAll();

    EXPECT_EQ(parameter("calls"), 2);
    EXPECT_EQ(Driver->DrawnBuffers,
              std::vector<const scene::IMeshBuffer*>({mesh->getMeshBuffer(0u), mesh->getMeshBuffer(1u)}));
    EXPECT_EQ(countOf("box 4294967295"), 1);
    mesh->drop();
}

TEST_F(MeshNodesTest, ReadOnlyMaterialsHandOutCopies)
{
    scene::SMesh* mesh = meshOfBuffers({squareBuffer(1, video::EMT_SOLID)});
    scene::IMeshSceneNode* own = Manager->addMeshSceneNode(mesh);
    scene::IMeshSceneNode* shared = Manager->addMeshSceneNode(mesh);
    shared->setReadOnlyMaterials(true);

    shared->getMaterial(0).Wireframe = true;
    EXPECT_FALSE(mesh->getMeshBuffer(0u)->getMaterial().Wireframe);
    own->getMaterial(0).Wireframe = true;
    EXPECT_FALSE(mesh->getMeshBuffer(0u)->getMaterial().Wireframe);
    Driver->RecordTransforms = false;

    Manager->drawAll();

    EXPECT_EQ(countOf("material 0 wire"), 1);
    EXPECT_EQ(countOf("material 0"), 1);

    own->setMesh(mesh);
    EXPECT_FALSE(own->getMaterial(0).Wireframe);
    EXPECT_EQ(own->getMesh(), mesh);
    mesh->drop();
}

TEST_F(MeshNodesTest, MeshAttributeNamesTheCachedMeshAndLoadsOnlyANewName)
{
    scene::IAnimatedMesh* ball = Manager->addSphereMesh("ball", 1.0f, 8, 8);
    scene::IAnimatedMesh* arrow = Manager->addArrowMesh("pointer");
    scene::IMeshSceneNode* node = Manager->addMeshSceneNode(ball->getMesh(0));

    io::CAttributes attributes;
    node->serializeAttributes(&attributes);
    EXPECT_EQ(attributes.getAttributeAsString("Mesh"), core::stringc("ball"));

    attributes.setAttribute("Mesh", "pointer");
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getMesh(), arrow->getMesh(0));

    attributes.setAttribute("Mesh", "");
    node->deserializeAttributes(&attributes);
    EXPECT_EQ(node->getMesh(), arrow->getMesh(0));
}

TEST_F(MeshNodesTest, WaterSurfaceMovesTheCopyAlongTheWaves)
{
    scene::SMesh* flat = meshOfBuffers({squareBuffer(10, video::EMT_SOLID)});
    setVirtualTime(0);
    scene::ISceneNode* water = Manager->addWaterSurfaceSceneNode(flat, 2.0f, 1000.0f, 10.0f);
    scene::IMesh* drawn = static_cast<scene::IMeshSceneNode*>(water)->getMesh();
    ASSERT_NE(drawn, flat);

    Manager->drawAll();
    EXPECT_FLOAT_EQ(drawn->getMeshBuffer(0u)->getPosition(0).Y, 2.0f);
    EXPECT_FLOAT_EQ(drawn->getMeshBuffer(0u)->getPosition(1).Y, 2.0f * std::sin(1.0f) + 2.0f);
    EXPECT_EQ(flat->getMeshBuffer(0u)->getPosition(0).Y, 0.0f);

    setVirtualTime(500);
    Manager->drawAll();
    EXPECT_FLOAT_EQ(drawn->getMeshBuffer(0u)->getPosition(0).Y, 2.0f * std::sin(0.5f) + 2.0f * std::cos(0.5f));
    flat->drop();
}

TEST_F(MeshNodesTest, WaterSurfaceIsFiledAndDrawnOncePerFrame)
{
    scene::SMesh* flat = meshOfBuffers({squareBuffer(10, video::EMT_SOLID)});
    Manager->addWaterSurfaceSceneNode(flat);

    Manager->drawAll();

    EXPECT_EQ(parameter("calls"), 1);
    EXPECT_EQ(Driver->DrawnBuffers.size(), 1u);
    flat->drop();
}

TEST_F(MeshNodesTest, WaterWithoutSpeedOrLengthAndAReplacedMeshAreDrawnAsTheyAre)
{
    scene::SMesh* flat = meshOfBuffers({squareBuffer(10, video::EMT_SOLID)});
    scene::IMeshSceneNode* still =
        static_cast<scene::IMeshSceneNode*>(Manager->addWaterSurfaceSceneNode(flat, 2.0f, 0.0f, 10.0f));
    scene::IMeshSceneNode* noLength =
        static_cast<scene::IMeshSceneNode*>(Manager->addWaterSurfaceSceneNode(flat, 2.0f, 300.0f, 0.0f));
    scene::IMeshSceneNode* replaced =
        static_cast<scene::IMeshSceneNode*>(Manager->addWaterSurfaceSceneNode(flat, 2.0f, 300.0f, 10.0f));
    scene::SMesh* larger = meshOfBuffers({squareBuffer(10, video::EMT_SOLID), squareBuffer(5, video::EMT_SOLID)});
    replaced->setMesh(larger);

    Manager->drawAll();

    EXPECT_EQ(still->getMesh()->getMeshBuffer(0u)->getPosition(2).Y, 0.0f);
    EXPECT_EQ(noLength->getMesh()->getMeshBuffer(0u)->getPosition(2).Y, 0.0f);
    EXPECT_EQ(larger->getMeshBuffer(1u)->getPosition(2).Y, 0.0f);
    flat->drop();
    larger->drop();
}

TEST_F(MeshNodesTest, WaterSurfaceWritesTheSourceNameAndClonesAsAMeshNode)
{
    scene::IAnimatedMesh* plane = Manager->addHillPlaneMesh("sea", core::dimension2d<f32>(1, 1),
                                                            core::dimension2d<u32>(4, 4));
    scene::ISceneNode* water = Manager->addWaterSurfaceSceneNode(plane->getMesh(0));
    io::CAttributes attributes;
    water->serializeAttributes(&attributes);
    EXPECT_EQ(attributes.getAttributeAsString("Mesh"), core::stringc("sea"));
    EXPECT_FLOAT_EQ(attributes.getAttributeAsFloat("WaveSpeed"), 300.0f);

    scene::ISceneNode* copy = water->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getType(), scene::ESNT_MESH);
}

} // namespace
