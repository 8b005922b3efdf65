#include "engine/scene/meshes/CDynamicMeshBuffer.h"
#include "engine/scene/meshes/CIndexBuffer.h"
#include "engine/scene/meshes/CVertexBuffer.h"

#include "tests/engine/scene/sceneTestHelpers.h"

namespace {

using namespace tarn;
using namespace tarn::scene;
using namespace scenetest;

std::vector<u32> valuesOf(const IIndexBuffer& store)
{
    std::vector<u32> values;
    for (u32 i = 0; i < store.size(); ++i)
        values.push_back(store[i]);
    return values;
}

TEST(VertexBuffer, NewStoreAndChangeCounter)
{
    struct Case
    {
        video::E_VERTEX_TYPE type;
        u32 stride;
    };
    for (const Case& c : {Case{video::EVT_STANDARD, 36}, Case{video::EVT_2TCOORDS, 44}, Case{video::EVT_TANGENTS, 60}}) {
        CVertexBuffer* store = new CVertexBuffer(c.type);
        EXPECT_EQ(store->getType(), c.type);
        EXPECT_EQ(store->stride(), c.stride);
        EXPECT_EQ(store->size(), 0u);
        EXPECT_EQ(store->getHardwareMappingHint(), EHM_NEVER);
        EXPECT_EQ(store->getChangedID(), 1u);
        store->setDirty();
        EXPECT_EQ(store->getChangedID(), 2u);
        store->drop();
    }
}

TEST(VertexBuffer, LayoutSwitchKeepsTheStandardPartAndZeroesNewFields)
{
    CVertexBuffer* store = new CVertexBuffer(video::EVT_STANDARD);
    store->push_back(video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(0x11223344), 0.5f, 0.25f));
    store->setHardwareMappingHint(EHM_DYNAMIC);

    store->setType(video::EVT_TANGENTS);
    ASSERT_EQ(store->size(), 1u);
    EXPECT_EQ(store->stride(), 60u);
    const video::S3DVertexTangents& tangents = static_cast<video::S3DVertexTangents*>(store->getData())[0];
    EXPECT_EQ(tangents.Pos, core::vector3df(1, 2, 3));
    EXPECT_EQ(tangents.Normal, core::vector3df(0, 1, 0));
    EXPECT_EQ(tangents.Color.color, 0x11223344u);
    EXPECT_EQ(tangents.TCoords, core::vector2df(0.5f, 0.25f));
    EXPECT_EQ(tangents.Tangent, core::vector3df(0, 0, 0));
    EXPECT_EQ(tangents.Binormal, core::vector3df(0, 0, 0));

    store->setType(video::EVT_2TCOORDS);
    const video::S3DVertex2TCoords& twoCoords = static_cast<video::S3DVertex2TCoords*>(store->getData())[0];
    EXPECT_EQ(twoCoords.Pos, core::vector3df(1, 2, 3));
    EXPECT_EQ(twoCoords.TCoords2, core::vector2df(0, 0));
    EXPECT_EQ(store->getHardwareMappingHint(), EHM_DYNAMIC);
    EXPECT_EQ(store->getChangedID(), 1u);
    store->drop();
}

TEST(VertexBuffer, SwitchToTheSameLayoutKeepsWholeVertices)
{
    CVertexBuffer* store = new CVertexBuffer(video::EVT_2TCOORDS);
    video::S3DVertex2TCoords vertex;
    vertex.TCoords2 = core::vector2df(7, 8);
    store->push_back(vertex);
    store->setType(video::EVT_2TCOORDS);
    EXPECT_EQ(static_cast<video::S3DVertex2TCoords*>(store->getData())[0].TCoords2, core::vector2df(7, 8));
    store->drop();
}

TEST(IndexBuffer, WidthSwitchCarriesValuesOver)
{
    CIndexBuffer* store = new CIndexBuffer(video::EIT_32BIT);
    EXPECT_EQ(store->stride(), 4u);
    store->push_back(70000);
    store->push_back(5);
    store->setType(video::EIT_16BIT);
    EXPECT_EQ(store->stride(), 2u);
    EXPECT_EQ(valuesOf(*store), (std::vector<u32>{4464, 5}));
    store->setType(video::EIT_32BIT);
    EXPECT_EQ(store->getType(), video::EIT_32BIT);
    EXPECT_EQ(valuesOf(*store), (std::vector<u32>{4464, 5}));
    store->drop();
}

TEST(IndexBuffer, SixteenBitStoreKeepsTheLowBits)
{
    CIndexBuffer* store = new CIndexBuffer(video::EIT_16BIT);
    store->push_back(65537);
    EXPECT_EQ((*store)[0], 1u);
    store->setValue(0, 65536 + 9);
    EXPECT_EQ(store->getLast(), 9u);
    store->set_used(10);
    store->set_used(2);
    EXPECT_EQ(store->size(), 2u);
    EXPECT_GE(store->allocated_size(), 10u);
    store->drop();
}

TEST(DynamicMeshBuffer, ForwardsToItsStores)
{
    CDynamicMeshBuffer* buffer = new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_32BIT);
    EXPECT_EQ(buffer->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(buffer->getIndexType(), video::EIT_32BIT);
    EXPECT_EQ(buffer->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    buffer->recalculateBoundingBox();
    EXPECT_EQ(buffer->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));

    video::S3DVertex2TCoords vertex;
    vertex.Pos.set(2, -1, 4);
    buffer->getVertexBuffer().push_back(vertex);
    vertex.Pos.set(-3, 5, 0);
    buffer->getVertexBuffer().push_back(vertex);
    buffer->recalculateBoundingBox();
    EXPECT_EQ(buffer->getBoundingBox(), core::aabbox3df(-3, -1, 0, 2, 5, 4));
    EXPECT_EQ(buffer->getVertexPosition(1), core::vector3df(-3, 5, 0));
    EXPECT_EQ(buffer->getVertexPositionPtr(2), nullptr);

    buffer->setHardwareMappingHint(EHM_STATIC, EBT_INDEX);
    EXPECT_EQ(buffer->getHardwareMappingHintVertex(), EHM_NEVER);
    EXPECT_EQ(buffer->getHardwareMappingHintIndex(), EHM_STATIC);
    buffer->setDirty(EBT_NONE);
    buffer->setDirty(EBT_VERTEX);
    EXPECT_EQ(buffer->getChangedIdVertex(), 2u);
    EXPECT_EQ(buffer->getChangedIdIndex(), 1u);

    // Appending is not supported.
    buffer->append(buffer);
    EXPECT_EQ(buffer->getVertexCount(), 2u);
    buffer->drop();
}

TEST(DynamicMeshBuffer, ReplacingAStoreGrabsBeforeDropping)
{
    CDynamicMeshBuffer* buffer = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_16BIT);
    IVertexBuffer* held = &buffer->getVertexBuffer();
    buffer->setVertexBuffer(held);
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_EQ(&buffer->getVertexBuffer(), held);

    CIndexBuffer* wide = new CIndexBuffer(video::EIT_32BIT);
    buffer->setIndexBuffer(wide);
    EXPECT_EQ(wide->getReferenceCount(), 2);
    EXPECT_EQ(buffer->getIndexType(), video::EIT_32BIT);
    buffer->setIndexBuffer(nullptr);
    EXPECT_EQ(&buffer->getIndexBuffer(), wide);
    buffer->drop();
    EXPECT_EQ(wide->getReferenceCount(), 1);
    wide->drop();
}

} // namespace
