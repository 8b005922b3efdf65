#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"

#include "tests/engine/scene/sceneTestHelpers.h"

namespace {

using namespace tarn;
using namespace tarn::scene;
using namespace scenetest;

const core::aabbox3df INITIAL_BOX(-1, -1, -1, 1, 1, 1);
const core::aabbox3df POINT_BOX(0, 0, 0, 0, 0, 0);

TEST(MeshBuffer, NewBufferStateAndRecalculatedEmptyBox)
{
    SMeshBufferTangents buffer;
    EXPECT_EQ(buffer.getReferenceCount(), 1);
    EXPECT_EQ(buffer.getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(buffer.getIndexType(), video::EIT_16BIT);
    EXPECT_EQ(buffer.getVertexCount(), 0u);
    EXPECT_EQ(buffer.getIndexCount(), 0u);
    EXPECT_EQ(buffer.getHardwareMappingHintVertex(), EHM_NEVER);
    EXPECT_EQ(buffer.getHardwareMappingHintIndex(), EHM_NEVER);
    EXPECT_EQ(buffer.getChangedIdVertex(), 1u);
    EXPECT_EQ(buffer.getChangedIdIndex(), 1u);
    EXPECT_EQ(buffer.getBoundingBox(), INITIAL_BOX);
    buffer.recalculateBoundingBox();
    EXPECT_EQ(buffer.getBoundingBox(), POINT_BOX);
}

TEST(MeshBuffer, HintsAndChangeIdsFollowTheBufferSelector)
{
    SMeshBuffer buffer;
    buffer.setDirty(EBT_VERTEX_AND_INDEX);
    EXPECT_EQ(buffer.getChangedIdVertex(), 2u);
    EXPECT_EQ(buffer.getChangedIdIndex(), 2u);
    buffer.setDirty(EBT_NONE);
    buffer.setDirty(EBT_INDEX);
    EXPECT_EQ(buffer.getChangedIdVertex(), 2u);
    EXPECT_EQ(buffer.getChangedIdIndex(), 3u);

    buffer.setHardwareMappingHint(EHM_STATIC, EBT_INDEX);
    EXPECT_EQ(buffer.getHardwareMappingHintVertex(), EHM_NEVER);
    EXPECT_EQ(buffer.getHardwareMappingHintIndex(), EHM_STATIC);
    buffer.setHardwareMappingHint(EHM_STREAM, EBT_NONE);
    buffer.setHardwareMappingHint(EHM_DYNAMIC, EBT_VERTEX);
    EXPECT_EQ(buffer.getHardwareMappingHintVertex(), EHM_DYNAMIC);
    EXPECT_EQ(buffer.getHardwareMappingHintIndex(), EHM_STATIC);
}

TEST(MeshBuffer, RecalculatedBoxSpansThePositions)
{
    SMeshBuffer* buffer = bufferOf({{1, 2, 3}, {-1, 5, 0}, {0, 0, 7}}, {});
    buffer->recalculateBoundingBox();
    EXPECT_EQ(buffer->getBoundingBox(), core::aabbox3df(-1, 0, 0, 1, 5, 7));
    buffer->drop();
}

TEST(MeshBuffer, RawAppendMovesIndicesUpAndGrowsTheBox)
{
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    buffer->recalculateBoundingBox();
    const video::S3DVertex more[] = {vertexAt({5, 0, 0}), vertexAt({0, -2, 0}), vertexAt({0, 0, 3})};
    const u16 indices[] = {0, 1, 2};
    buffer->append(more, 3, indices, 3);
    EXPECT_EQ(buffer->getVertexCount(), 7u);
    EXPECT_EQ(indicesOf(buffer), (std::vector<u16>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(buffer->getBoundingBox(), core::aabbox3df(0, -2, 0, 5, 1, 3));

    // Appending the buffer's own storage does nothing.
    buffer->append(buffer->getVertices(), 7, indices, 3);
    EXPECT_EQ(buffer->getVertexCount(), 7u);
    EXPECT_EQ(buffer->getIndexCount(), 6u);
    buffer->drop();
}

// Appends one at a time grow the arrays by half again when they are full, so that the
// vertices and indices move now and then, not at every append.
TEST(MeshBuffer, AppendsOneAtATimeMoveTheArraysOnlyNowAndThen)
{
    SMeshBuffer buffer;
    const video::S3DVertex vertex = vertexAt({1, 2, 3});
    u32 vertexMoves = 0, indexMoves = 0;
    for (u16 i = 0; i < 40000; ++i) {
        const void* vertices = buffer.getVertices();
        const u16* indices = buffer.getIndices();
        buffer.append(&vertex, 1, nullptr, 0);
        buffer.append(nullptr, 0, &i, 1);
        vertexMoves += buffer.getVertices() != vertices;
        indexMoves += buffer.getIndices() != indices;
    }
    EXPECT_EQ(buffer.getVertexCount(), 40000u);
    EXPECT_EQ(buffer.getIndices()[39999], static_cast<u16>(39999 + 40000));
    EXPECT_LE(vertexMoves, 30u);
    EXPECT_LE(indexMoves, 30u);
}

TEST(MeshBuffer, BufferAppendKeepsTheStoredBoxAndIgnoresOtherLayoutsAndItself)
{
    SMeshBuffer* target = bufferOf({{0, 0, 0}}, {0, 0, 0});
    SMeshBuffer* source = bufferOf({{3, 0, 0}, {4, 0, 0}}, {0, 1, 1});
    source->recalculateBoundingBox();
    target->append(source);
    EXPECT_EQ(target->getVertexCount(), 3u);
    EXPECT_EQ(indicesOf(target), (std::vector<u16>{0, 0, 0, 1, 2, 2}));
    // The target's box was never recalculated, so the initial box stays inside.
    EXPECT_EQ(target->getBoundingBox(), core::aabbox3df(-1, -1, -1, 4, 1, 1));

    target->append(target);
    SMeshBufferLightMap lightMap;
    lightMap.Vertices.push_back(video::S3DVertex2TCoords());
    target->append(&lightMap);
    target->append(nullptr);
    EXPECT_EQ(target->getVertexCount(), 3u);
    EXPECT_EQ(target->getIndexCount(), 6u);
    source->drop();
    target->drop();
}

TEST(MeshBuffer, AppendThatWouldWrapIndicesIsRefused)
{
    CLogCapture log;
    SMeshBuffer buffer;
    buffer.Vertices.set_used(65535);
    const video::S3DVertex more[] = {vertexAt({0, 0, 0}), vertexAt({1, 0, 0})};
    const u16 indices[] = {0, 1, 0};
    buffer.append(more, 2, indices, 3);
    EXPECT_EQ(buffer.getVertexCount(), 65535u);
    EXPECT_EQ(buffer.getIndexCount(), 0u);
    EXPECT_EQ(log.Levels, std::vector<E_LOG_LEVEL>{LOG_WARNING});

    // Index 0 lands on vertex 65535, which 16 bits can still name.
    const u16 first[] = {0, 0, 0};
    buffer.append(more, 1, first, 3);
    EXPECT_EQ(indicesOf(&buffer), (std::vector<u16>{65535, 65535, 65535}));
}

TEST(MeshBuffer, IndexOnlyAppendAddsTheVertexCountWrappingAt16Bits)
{
    struct Case
    {
        u32 vertexCount;
        u16 index;
        u16 stored;
    };
    // A caller that wants index i in a buffer of n vertices passes i - n modulo 65536.
    const Case cases[] = {{3, 0, 3}, {3, 65533, 0}, {100, 65441, 5}};
    for (const Case& c : cases) {
        SMeshBuffer buffer;
        buffer.Vertices.set_used(c.vertexCount);
        buffer.append(nullptr, 0, &c.index, 1);
        EXPECT_EQ(indicesOf(&buffer), std::vector<u16>{c.stored}) << c.vertexCount << " " << c.index;
    }
    // A buffer that never held a vertex receives nothing.
    SMeshBuffer empty;
    const u16 index = 0;
    empty.append(nullptr, 0, &index, 1);
    EXPECT_EQ(empty.getIndexCount(), 0u);
}

TEST(MeshBuffer, RemovalLowersLaterIndices)
{
    struct Case
    {
        u32 firstVertex, vertexCount, firstIndex, indexCount;
        u32 vertexCountAfter;
        std::vector<u16> indicesAfter;
    };
    const Case cases[] = {
        {1, 3, 3, 3, 3, {0, 1, 2}},
        {0, 0, 0, 3, 6, {1, 2, 3}},
        // A run outside the arrays is ignored.
        {5, 2, 4, 3, 6, {0, 4, 5, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
                                       {0, 4, 5, 1, 2, 3});
        buffer->removeVerticesAndIndices(c.firstVertex, c.vertexCount, c.firstIndex, c.indexCount);
        EXPECT_EQ(buffer->getVertexCount(), c.vertexCountAfter);
        EXPECT_EQ(indicesOf(buffer), c.indicesAfter);
        buffer->drop();
    }
    SMeshBuffer* buffer = bufferOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}, {});
    buffer->removeVerticesAndIndices(1, 3, 0, 0);
    EXPECT_EQ(buffer->getPosition(1), core::vector3df(4, 0, 0));
    buffer->drop();
}

TEST(MeshBuffer, CheckedVertexAccessRefusesIndicesOutsideTheRange)
{
    SMeshBufferLightMap buffer;
    video::S3DVertex2TCoords vertex;
    vertex.Pos.set(1, 2, 3);
    vertex.Normal.set(0, 1, 0);
    vertex.TCoords = core::vector2df(0.25f, 0.5f);
    buffer.Vertices.push_back(video::S3DVertex2TCoords());
    buffer.Vertices.push_back(vertex);

    IMeshBuffer& any = buffer;
    EXPECT_EQ(any.getVertexPosition(1), core::vector3df(1, 2, 3));
    EXPECT_EQ(*any.getVertexNormalPtr(1), core::vector3df(0, 1, 0));
    EXPECT_EQ(*any.getVertexTCoordsPtr(1), core::vector2df(0.25f, 0.5f));
    EXPECT_EQ(any.getVertexPositionPtr(1), &buffer.Vertices[1].Pos);
    for (s32 outside : {-1, 2}) {
        EXPECT_EQ(any.getVertexPosition(outside), core::vector3df(0, 0, 0));
        EXPECT_EQ(any.getVertexPositionPtr(outside), nullptr);
        EXPECT_EQ(any.getVertexNormalPtr(outside), nullptr);
        EXPECT_EQ(any.getVertexTCoordsPtr(outside), nullptr);
    }
}

TEST(Mesh, FindsTheLastBufferWithAnEqualMaterial)
{
    SMesh* mesh = new SMesh;
    SMeshBuffer* a = bufferOf({{0, 0, 0}}, {});
    SMeshBuffer* b = bufferOf({}, {});
    SMeshBuffer* c = bufferOf({{0, 0, 0}}, {});
    b->Material.Wireframe = true;
    for (SMeshBuffer* buffer : {a, b, c}) {
        mesh->addMeshBuffer(buffer);
        EXPECT_EQ(buffer->getReferenceCount(), 2);
        buffer->drop();
    }
    mesh->addMeshBuffer(nullptr);
    EXPECT_EQ(mesh->getMeshBufferCount(), 3u);
    EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), c);
    EXPECT_EQ(mesh->getMeshBuffer(b->Material), b);
    EXPECT_TRUE(mesh->isSimpleMesh());

    EXPECT_EQ(mesh->findMeshBufferForAppend(video::SMaterial(), video::EVT_STANDARD, 2), c);
    EXPECT_EQ(mesh->findMeshBufferForAppend(video::SMaterial(), video::EVT_STANDARD, 1), nullptr);
    EXPECT_EQ(mesh->findMeshBufferForAppend(video::SMaterial(), video::EVT_2TCOORDS, 100), nullptr);

    mesh->setMaterialFlag(video::EMF_LIGHTING, false);
    mesh->setDirty(EBT_VERTEX);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_FALSE(mesh->getMeshBuffer(i)->getMaterial().Lighting);
        EXPECT_EQ(mesh->getMeshBuffer(i)->getChangedIdVertex(), 2u);
    }
    mesh->drop();
}

TEST(Mesh, FindForAppendSkipsAFullBuffer)
{
    SMeshBuffer* full = new SMeshBuffer;
    full->Vertices.set_used(100);
    SMesh* mesh = meshOf(full);
    EXPECT_EQ(mesh->findMeshBufferForAppend(video::SMaterial(), video::EVT_STANDARD, 100), nullptr);
    EXPECT_EQ(mesh->findMeshBufferForAppend(video::SMaterial(), video::EVT_STANDARD, 101), full);
    mesh->drop();
}

TEST(Mesh, BoxIsTheUnionOfTheStoredBufferBoxes)
{
    SMesh* mesh = new SMesh;
    EXPECT_EQ(mesh->getBoundingBox(), INITIAL_BOX);
    mesh->recalculateBoundingBox();
    EXPECT_EQ(mesh->getBoundingBox(), POINT_BOX);

    SMeshBuffer* a = bufferOf({{2, 2, 2}, {3, 3, 3}}, {});
    a->recalculateBoundingBox();
    SMeshBuffer* b = bufferOf({{-5, 0, 0}}, {});
    b->setBoundingBox(core::aabbox3df(-5, 0, 0, -4, 1, 1));
    mesh->addMeshBuffer(a);
    mesh->addMeshBuffer(b);
    a->drop();
    b->drop();
    // Adding buffers leaves the box alone.
    EXPECT_EQ(mesh->getBoundingBox(), POINT_BOX);
    mesh->recalculateBoundingBox();
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-5, 0, 0, 3, 3, 3));
    mesh->drop();
}

TEST(AnimatedMesh, WithoutFramesAnswersEmpty)
{
    SAnimatedMesh* animated = new SAnimatedMesh;
    EXPECT_EQ(animated->getFrameCount(), 0u);
    EXPECT_EQ(animated->getMesh(0), nullptr);
    EXPECT_EQ(animated->getMeshBufferCount(), 0u);
    EXPECT_EQ(animated->getMeshBuffer(0), nullptr);
    EXPECT_EQ(animated->getMeshBuffer(video::SMaterial()), nullptr);
    EXPECT_EQ(animated->getBoundingBox(), POINT_BOX);
    EXPECT_EQ(animated->getMeshType(), EAMT_UNKNOWN);
    EXPECT_FALSE(animated->isSimpleMesh());
    animated->drop();
}

TEST(AnimatedMesh, FramesAreHeldAndFrameZeroAnswersMeshQueries)
{
    SMesh* first = meshOf(bufferOf({{0, 0, 0}}, {}));
    first->setBoundingBox(core::aabbox3df(0, 0, 0, 1, 1, 1));
    SMesh* second = new SMesh;
    second->setBoundingBox(core::aabbox3df(-2, 0, 0, 0, 3, 0));

    SAnimatedMesh* animated = new SAnimatedMesh(first, EAMT_MD3);
    animated->addMesh(second);
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(animated->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 1));
    animated->recalculateBoundingBox();
    EXPECT_EQ(animated->getBoundingBox(), core::aabbox3df(-2, 0, 0, 1, 3, 1));
    EXPECT_EQ(animated->getFrameCount(), 2u);
    EXPECT_EQ(animated->getMesh(1, 0, 5, 9), second);
    EXPECT_EQ(animated->getMeshType(), EAMT_MD3);
    EXPECT_EQ(animated->getMeshBufferCount(), 1u);
    EXPECT_EQ(animated->getMeshBuffer(0), first->getMeshBuffer(0));

    animated->setMaterialFlag(video::EMF_WIREFRAME, true);
    EXPECT_TRUE(first->getMeshBuffer(0)->getMaterial().Wireframe);
    first->drop();
    second->drop();
    animated->drop();
}

} // namespace
