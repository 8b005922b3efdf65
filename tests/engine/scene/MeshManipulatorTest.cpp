#include "engine/scene/meshes/CMeshManipulator.h"
#include "engine/scene/meshes/SAnimatedMesh.h"

#include <cmath>

#include "tests/engine/scene/sceneTestHelpers.h"

namespace {

using namespace tarn;
using namespace tarn::scene;
using namespace scenetest;

class MeshManipulator : public ::testing::Test
{
protected:
    CMeshManipulator Manipulator;
};

bool isFinite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

TEST_F(MeshManipulator, FlipsWindingOfWholeTriangles)
{
    SMesh* mesh = meshOf(bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3, 3}));
    Manipulator.flipTriangleWinding(mesh);
    EXPECT_EQ(indicesOf(mesh->getMeshBuffer(0)), (std::vector<u16>{0, 2, 1, 2, 3, 1, 3}));
    Manipulator.flipTriangleWinding(nullptr);
    mesh->drop();
}

TEST_F(MeshManipulator, VertexAlphaKeepsTheColourAndUsesTheLowByte)
{
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}}, {});
    buffer->Vertices[0].Color = video::SColor(0xFF102030);
    SMesh* mesh = meshOf(buffer);
    Manipulator.setVertexAlpha(mesh, 128);
    EXPECT_EQ(buffer->Vertices[0].Color.color, 0x80102030u);
    Manipulator.setVertexAlpha(mesh, 300);
    EXPECT_EQ(buffer->Vertices[0].Color.color, 0x2C102030u);
    Manipulator.setVertexColors(mesh, video::SColor(0x01020304));
    EXPECT_EQ(buffer->Vertices[0].Color.color, 0x01020304u);
    mesh->drop();
}

TEST_F(MeshManipulator, ScalingSetsBoxesAndAnEmptyBufferGetsTheInitialBox)
{
    SMeshBuffer* empty = new SMeshBuffer;
    empty->setBoundingBox(core::aabbox3df(5, 5, 5, 6, 6, 6));
    Manipulator.transformVertices(empty, core::matrix4());
    EXPECT_EQ(empty->getBoundingBox(), core::aabbox3df(5, 5, 5, 6, 6, 6));
    Manipulator.scalePositions(empty, core::vector3df(2, 2, 2));
    EXPECT_EQ(empty->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));

    SMesh* mesh = meshOf(bufferOf({{1, 2, 3}, {-1, 0, 1}}, {}));
    mesh->addMeshBuffer(empty);
    empty->drop();
    Manipulator.scale(mesh, core::vector3df(2, -1, 0.5f));
    EXPECT_EQ(mesh->getMeshBuffer(0)->getPosition(0), core::vector3df(2, -2, 1.5f));
    EXPECT_EQ(mesh->getMeshBuffer(0)->getBoundingBox(), core::aabbox3df(-2, -2, 0.5f, 2, 0, 1.5f));
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-2, -2, -1, 2, 1, 1.5f));
    mesh->drop();
}

TEST_F(MeshManipulator, TransformMovesPositionsAndRotatesNormals)
{
    SMeshBuffer* buffer = bufferOf({{1, 0, 0}}, {});
    buffer->Vertices[0].Normal.set(0, 0, 2);
    SMesh* mesh = meshOf(buffer);
    core::matrix4 m;
    m.setScale(core::vector3df(3, 3, 3));
    m.setTranslation(core::vector3df(0, 10, 0));
    Manipulator.transform(mesh, m);
    EXPECT_EQ(buffer->Vertices[0].Pos, core::vector3df(3, 10, 0));
    EXPECT_EQ(buffer->Vertices[0].Normal, core::vector3df(0, 0, 1));
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(3, 10, 0, 3, 10, 0));
    mesh->drop();
}

TEST_F(MeshManipulator, TextureScalingLevels)
{
    SMeshBufferLightMap* lightMap = new SMeshBufferLightMap;
    video::S3DVertex2TCoords vertex;
    vertex.Color = video::SColor(0xFFFFFFFF);
    vertex.TCoords = core::vector2df(1, 1);
    vertex.TCoords2 = core::vector2df(1, 1);
    lightMap->Vertices.push_back(vertex);
    SMesh* mesh = meshOf(bufferOf({{0, 0, 0}}, {}));
    mesh->getMeshBuffer(0)->getTCoords(0) = core::vector2df(1, 1);
    mesh->addMeshBuffer(lightMap);
    lightMap->drop();

    Manipulator.scaleTextureCoords(mesh, core::vector2df(2, 3), 2);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getTCoords(0), core::vector2df(1, 1));
    EXPECT_EQ(lightMap->Vertices[0].TCoords, core::vector2df(1, 1));
    EXPECT_EQ(lightMap->Vertices[0].TCoords2, core::vector2df(2, 3));
    Manipulator.scaleTextureCoords(mesh, core::vector2df(2, 3), 1);
    EXPECT_EQ(mesh->getMeshBuffer(0)->getTCoords(0), core::vector2df(2, 3));
    EXPECT_EQ(lightMap->Vertices[0].TCoords, core::vector2df(2, 3));
    mesh->drop();
}

// Two triangles of a quad folded along the edge 1-2: the first lies in z = 0, the second
// rises to (1, 1, 1).
SMeshBuffer* foldedQuad()
{
    return bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}, {0, 1, 2, 2, 1, 3});
}

TEST_F(MeshManipulator, FlatNormalsLetTheLastTriangleWin)
{
    SMeshBuffer* buffer = foldedQuad();
    Manipulator.recalculateNormals(buffer, false, true);
    const core::vector3df second = core::plane3df(core::vector3df(0, 1, 0), core::vector3df(1, 0, 0),
                                                  core::vector3df(1, 1, 1)).Normal;
    EXPECT_EQ(buffer->Vertices[0].Normal, core::vector3df(0, 0, 1));
    for (u32 shared : {1u, 2u, 3u})
        EXPECT_EQ(buffer->Vertices[shared].Normal, second);
    buffer->drop();
}

TEST_F(MeshManipulator, SmoothNormalsAverageSharedIndicesOnly)
{
    SMeshBuffer* buffer = foldedQuad();
    Manipulator.recalculateNormals(buffer, true, false);
    const core::vector3df first(0, 0, 1);
    const core::vector3df second = buffer->Vertices[3].Normal;
    expectVectorNear(buffer->Vertices[1].Normal, (first + second).normalize());
    expectVectorNear(buffer->Vertices[0].Normal, first);
    buffer->drop();

    SMeshBuffer* noTriangles = bufferOf({{0, 0, 0}}, {});
    noTriangles->Vertices[0].Normal.set(0, 1, 0);
    Manipulator.recalculateNormals(noTriangles, true, true);
    EXPECT_EQ(noTriangles->Vertices[0].Normal, core::vector3df(0, 0, 0));
    noTriangles->drop();
}

TEST_F(MeshManipulator, AngleWeightingUsesTheInteriorAngles)
{
    // Vertex 0 is the right-angle corner of the triangle in z = 0 and has a 45 degree
    // corner in the triangle in x = 0.
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {0, 1, 2, 0, 2, 3});
    Manipulator.recalculateNormals(buffer, true, true);
    const core::vector3df first(0, 0, 1);
    const core::vector3df second(1, 0, 0);
    const core::vector3df expected = (first * (core::PI / 2) + second * (core::PI / 4)).normalize();
    expectVectorNear(buffer->Vertices[0].Normal, expected);
    buffer->drop();
}

TEST_F(MeshManipulator, DegenerateTrianglesDoNotPoisonNormals)
{
    struct Case
    {
        const char* name;
        core::vector3df a, b;
    };
    // Each degenerate triangle shares vertex 0 with the good triangle (0, 1, 2).
    const Case cases[] = {
        {"coincident corners", {0, 0, 0}, {0, 0, 0}},
        {"collinear corners", {0.1f, 0.1f, 0}, {0.3f, 0.3f, 0}},
        {"one zero side", {0, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, c.a, c.b}, {0, 1, 2, 0, 3, 4});
        Manipulator.recalculateNormals(buffer, true, true);
        for (u32 i = 0; i < 3; ++i)
            expectVectorNear(buffer->Vertices[i].Normal, core::vector3df(0, 0, 1));
        for (u32 i = 3; i < 5; ++i)
            EXPECT_TRUE(isFinite(buffer->Vertices[i].Normal)) << c.name;
        buffer->drop();
    }
}

TEST_F(MeshManipulator, TrianglesWithIndicesOutsideTheVerticesAreSkipped)
{
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 1, 99});
    Manipulator.recalculateNormals(buffer, true, true);
    expectVectorNear(buffer->Vertices[0].Normal, core::vector3df(0, 0, 1));
    SMesh* mesh = meshOf(buffer);
    SMesh* unshared = Manipulator.copyMeshUnshared(mesh);
    EXPECT_EQ(unshared->getMeshBuffer(0)->getVertexCount(), 3u);
    unshared->drop();
    mesh->drop();
}

// A triangle in z = 0 whose u grows along x and v along y.
SMesh* texturedTriangle()
{
    SMeshBuffer* buffer = new SMeshBuffer;
    buffer->Vertices.push_back(vertexAt({0, 0, 0}, 0, 0));
    buffer->Vertices.push_back(vertexAt({1, 0, 0}, 1, 0));
    buffer->Vertices.push_back(vertexAt({0, 1, 0}, 0, 1));
    for (u16 i : {0, 1, 2})
        buffer->Indices.push_back(i);
    return meshOf(buffer);
}

TEST_F(MeshManipulator, TangentFramesOfEveryCorner)
{
    SMesh* mesh = texturedTriangle();
    for (bool smooth : {false, true}) {
        SMesh* copy = Manipulator.copyMeshWithTangents(mesh, true, smooth, true);
        ASSERT_EQ(copy->getMeshBufferCount(), 1u);
        const SMeshBufferTangents* buffer = static_cast<const SMeshBufferTangents*>(copy->getMeshBuffer(0));
        ASSERT_EQ(buffer->getVertexType(), video::EVT_TANGENTS);
        ASSERT_EQ(buffer->Vertices.size(), 3u);
        for (u32 i = 0; i < 3; ++i) {
            expectVectorNear(buffer->Vertices[i].Normal, core::vector3df(0, 0, 1));
            expectVectorNear(buffer->Vertices[i].Tangent, core::vector3df(1, 0, 0));
            expectVectorNear(buffer->Vertices[i].Binormal, core::vector3df(0, -1, 0));
        }
        copy->drop();
    }
    mesh->drop();
}

TEST_F(MeshManipulator, TangentCopyKeepsNormalsUnlessAskedAndSkipsCoincidentCornersWhenSmooth)
{
    SMesh* mesh = texturedTriangle();
    mesh->getMeshBuffer(0)->getNormal(0).set(0, 1, 0);
    SMesh* copy = Manipulator.copyMeshWithTangents(mesh, false, false, false);
    EXPECT_EQ(copy->getMeshBuffer(0)->getNormal(0), core::vector3df(0, 1, 0));
    copy->drop();
    mesh->drop();

    SMeshBuffer* flat = bufferOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 1, 2});
    flat->Vertices[1].TCoords = core::vector2df(1, 0);
    mesh = meshOf(flat);
    copy = Manipulator.copyMeshWithTangents(mesh, true, true, true);
    const SMeshBufferTangents* buffer = static_cast<const SMeshBufferTangents*>(copy->getMeshBuffer(0));
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(buffer->Vertices[i].Tangent, core::vector3df(0, 0, 0));
        EXPECT_EQ(buffer->Vertices[i].Binormal, core::vector3df(0, 0, 0));
    }
    copy->drop();
    mesh->drop();
}

TEST_F(MeshManipulator, TwoCoordinateCopyDropsNormalsAndDuplicatesCoordinates)
{
    SMesh* mesh = texturedTriangle();
    mesh->getMeshBuffer(0)->getNormal(1).set(0, 0, 1);
    SMesh* copy = Manipulator.copyMeshWithTwoTCoords(mesh);
    const SMeshBufferLightMap* buffer = static_cast<const SMeshBufferLightMap*>(copy->getMeshBuffer(0));
    ASSERT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(buffer->Vertices[i].Normal, core::vector3df(0, 0, 0));
        EXPECT_EQ(buffer->Vertices[i].TCoords2, buffer->Vertices[i].TCoords);
    }
    EXPECT_EQ(buffer->Vertices[1].TCoords, core::vector2df(1, 0));
    EXPECT_EQ(copy->getBoundingBox(), mesh->getBoundingBox());
    copy->drop();
    mesh->drop();
}

TEST_F(MeshManipulator, UnsharedCopySplitsBeyondSixteenBitIndices)
{
    // 21846 triangles need 65538 vertices once unshared: one more triangle than fits.
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
    for (u32 t = 0; t < 21846; ++t)
        for (u16 i : {0, 1, 2})
            buffer->Indices.push_back(i);
    buffer->Material.Wireframe = true;
    SMesh* mesh = meshOf(buffer);
    SMesh* copy = Manipulator.copyMeshUnshared(mesh);
    ASSERT_EQ(copy->getMeshBufferCount(), 2u);
    EXPECT_EQ(copy->getMeshBuffer(0)->getVertexCount(), 65535u);
    EXPECT_EQ(copy->getMeshBuffer(1)->getVertexCount(), 3u);
    EXPECT_EQ(indicesOf(copy->getMeshBuffer(1)), (std::vector<u16>{0, 1, 2}));
    EXPECT_TRUE(copy->getMeshBuffer(1)->getMaterial().Wireframe);
    expectValidIndices(copy);
    copy->drop();
    mesh->drop();
}

TEST_F(MeshManipulator, CopiesKeepContentButNotHints)
{
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 2, 1, 0});
    buffer->setHardwareMappingHint(EHM_STATIC);
    buffer->setDirty();
    buffer->recalculateBoundingBox();
    SMesh* mesh = meshOf(buffer);
    mesh->setBoundingBox(core::aabbox3df(0, 0, 0, 9, 9, 9));

    SMesh* copy = Manipulator.copyMesh(mesh);
    const IMeshBuffer* copied = copy->getMeshBuffer(0);
    EXPECT_NE(copied, buffer);
    EXPECT_EQ(copied->getVertexCount(), 3u);
    EXPECT_EQ(indicesOf(copied), indicesOf(buffer));
    EXPECT_EQ(copied->getBoundingBox(), buffer->getBoundingBox());
    EXPECT_EQ(copied->getHardwareMappingHintVertex(), EHM_NEVER);
    EXPECT_EQ(copied->getChangedIdVertex(), 1u);
    EXPECT_EQ(copy->getBoundingBox(), mesh->getBoundingBox());
    EXPECT_EQ(copied->getReferenceCount(), 1);
    copy->drop();

    SMesh* unshared = Manipulator.copyMeshUnshared(mesh);
    EXPECT_EQ(unshared->getMeshBuffer(0)->getVertexCount(), 6u);
    EXPECT_EQ(indicesOf(unshared->getMeshBuffer(0)), (std::vector<u16>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(unshared->getMeshBuffer(0)->getPosition(3), core::vector3df(0, 1, 0));
    unshared->drop();
    EXPECT_EQ(Manipulator.copyMesh(nullptr), nullptr);
    mesh->drop();
}

// Two triangles over six vertices; 3 repeats 1 and 4 repeats 2.
SMesh* twoTrianglesWithRepeats(const core::vector3df& repeatOf1)
{
    return meshOf(bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, repeatOf1, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3, 4, 5}));
}

TEST_F(MeshManipulator, WeldingMergesMatchingVertices)
{
    SMesh* mesh = twoTrianglesWithRepeats({1, 0, 0});
    SMesh* welded = Manipulator.copyMeshWelded(mesh, 0.f);
    EXPECT_EQ(welded->getMeshBuffer(0)->getVertexCount(), 4u);
    EXPECT_EQ(indicesOf(welded->getMeshBuffer(0)), (std::vector<u16>{0, 1, 2, 1, 2, 3}));
    welded->drop();

    static_cast<SMeshBuffer*>(mesh->getMeshBuffer(0))->Vertices[4].Color = video::SColor(0xFF000000);
    welded = Manipulator.copyMeshWelded(mesh, 0.f);
    EXPECT_EQ(welded->getMeshBuffer(0)->getVertexCount(), 5u);
    EXPECT_EQ(indicesOf(welded->getMeshBuffer(0)), (std::vector<u16>{0, 1, 2, 1, 3, 4}));
    welded->drop();
    mesh->drop();
}

TEST_F(MeshManipulator, WeldingToleranceAppliesToPositionsButNotTextureCoordinates)
{
    struct Case
    {
        const char* name;
        core::vector3df repeatOf1;
        core::vector2df tcoordsOf3;
        u32 vertexCount;
    };
    const Case cases[] = {
        {"difference equal to the tolerance", {1.25f, 0, 0}, {0, 0}, 4},
        {"difference above the tolerance", {1.26f, 0, 0}, {0, 0}, 5},
        {"texture coordinates 0.001 apart", {1, 0, 0}, {0.001f, 0}, 5},
    };
    for (const Case& c : cases) {
        SMesh* mesh = twoTrianglesWithRepeats(c.repeatOf1);
        mesh->getMeshBuffer(0)->getTCoords(3) = c.tcoordsOf3;
        SMesh* welded = Manipulator.copyMeshWelded(mesh, 0.25f);
        EXPECT_EQ(welded->getMeshBuffer(0)->getVertexCount(), c.vertexCount) << c.name;
        welded->drop();
        mesh->drop();
    }
}

TEST_F(MeshManipulator, WeldingComparesTheLayoutsOwnFields)
{
    SMeshBufferTangents* buffer = new SMeshBufferTangents;
    buffer->Vertices.set_used(3);
    for (u32 i = 0; i < 3; ++i)
        buffer->Vertices[i].Color = video::SColor(0xFFFFFFFF);
    buffer->Vertices[2].Tangent.set(0, 0.5f, 0);
    SMesh* mesh = meshOf(buffer);
    SMesh* welded = Manipulator.copyMeshWelded(mesh, 0.1f);
    EXPECT_EQ(welded->getMeshBuffer(0)->getVertexCount(), 2u);
    EXPECT_EQ(welded->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
    welded->drop();
    mesh->drop();
}

TEST_F(MeshManipulator, PlanarProjectionPicksTheDominantAxis)
{
    SMesh* mesh = meshOf(bufferOf({{2, 2, 4}, {6, 2, 8}, {4, 2, -2}, {0, 0, 0}, {0, 2, 0}, {0, 0, 2},
                                   {0, 0, 0}, {1, 1, 0}, {1, 0, 0}},
                                  {0, 1, 2, 3, 4, 5, 6, 7, 8}));
    Manipulator.projectPlanarTextureCoords(mesh, 0.5f);
    const IMeshBuffer* buffer = mesh->getMeshBuffer(0);
    // In y = 2: (x/2, z/2).
    EXPECT_EQ(buffer->getTCoords(0), core::vector2df(1, 2));
    EXPECT_EQ(buffer->getTCoords(1), core::vector2df(3, 4));
    EXPECT_EQ(buffer->getTCoords(2), core::vector2df(2, -1));
    // In x = 0: (y/2, z/2).
    EXPECT_EQ(buffer->getTCoords(4), core::vector2df(1, 0));
    EXPECT_EQ(buffer->getTCoords(5), core::vector2df(0, 1));
    // In z = 0: (x/2, y/2).
    EXPECT_EQ(buffer->getTCoords(7), core::vector2df(0.5f, 0.5f));
    mesh->drop();
}

TEST_F(MeshManipulator, CountsWholeTrianglesPerBuffer)
{
    SMesh* mesh = meshOf(bufferOf({{0, 0, 0}}, {0, 0, 0, 0, 0, 0}));
    mesh->addMeshBuffer(bufferOf({{0, 0, 0}}, {0, 0, 0, 0, 0, 0, 0}));
    mesh->getMeshBuffer(1)->drop();
    EXPECT_EQ(Manipulator.countTriangles(mesh), 4);
    EXPECT_EQ(Manipulator.countTriangles(static_cast<IMesh*>(nullptr)), 0);

    SAnimatedMesh* animated = Manipulator.wrapAsAnimatedMesh(mesh, EAMT_OBJ);
    EXPECT_EQ(animated->getMeshType(), EAMT_OBJ);
    EXPECT_EQ(animated->getMesh(0), mesh);
    EXPECT_EQ(Manipulator.countTriangles(animated), 4);
    animated->drop();
    SAnimatedMesh* empty = new SAnimatedMesh;
    EXPECT_EQ(Manipulator.countTriangles(empty), 0);
    empty->drop();
    mesh->drop();
}

} // namespace
