// The metadata container and the room-mesh entry: stored bytes, round trips, sharing and
// hostile sizes.
#include <gtest/gtest.h>

#include "player/document/CQueltMetaDataContainer.h"
#include "player/document/CQueltMetaDataEntryRoomMesh.h"
#include "player/document/EDocumentChunk.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

// Room-mesh data without grid and textures, with the given mode.
ByteBuilder emptyRoomMesh(s32 mode = 0, s32 width = 0, s32 height = 0)
{
    ByteBuilder data;
    data.s32le(0).s32le(width).s32le(height);
    for (u32 i = 0; i < CQueltMetaDataEntryRoomMesh::TEXTURE_SLOTS; ++i)
        data.str("");
    data.s32le(mode).str("").f32le(1.5f).f32le(0).f32le(0).f32le(0);
    return data;
}

// Reads the metadata chunk at the start of bytes into container.
void readMetaData(CQueltMetaDataContainer& container, const Bytes& bytes, TarnwickDevice* device = nullptr)
{
    CQueltDeserializer* reader = readerOver(bytes, "c:\\data\\scene.dat", device);
    ASSERT_EQ(reader->openChunk(), EDC_METADATA);
    container.deserialize(*reader);
    EXPECT_TRUE(reader->isEndOfFile());
    reader->drop();
}

CQueltMetaDataEntryRoomMesh* roomMeshOf(const CQueltMetaDataContainer& container, s32 index)
{
    return static_cast<CQueltMetaDataEntryRoomMesh*>(container.getEntry(index));
}

} // namespace

TEST(DocumentMetaData, AnEmptyRoomMeshHasItsStoredBytes)
{
    CQueltMetaDataContainer container;
    IQueltMetaDataEntry* entry = container.createEntry(EQMDE_ROOM_MESH);
    container.addEntry(entry);
    entry->drop();
    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) { container.serialize(w); });
    const ByteBuilder entryContent = ByteBuilder().s32le(0).bytes(emptyRoomMesh().Data);
    const ByteBuilder entryChunk = ByteBuilder().chunk(EDC_METADATA_ENTRY, entryContent);
    EXPECT_EQ(bytes, ByteBuilder().chunk(EDC_METADATA, entryChunk).Data);
}

TEST(DocumentMetaData, UnknownEntryTypesAndChunksAreSkipped)
{
    ByteBuilder content;
    content.chunk(EDC_METADATA_ENTRY, ByteBuilder().s32le(1).s32le(99).s32le(98));
    content.chunk(EDC_MATERIAL, ByteBuilder().s32le(0));
    content.chunk(EDC_METADATA_ENTRY, ByteBuilder().s32le(0).bytes(emptyRoomMesh(7).Data));
    content.chunk(EDC_METADATA_ENTRY, ByteBuilder().s32le(0).bytes(emptyRoomMesh(2).Data));
    CQueltMetaDataContainer container;
    readMetaData(container, ByteBuilder().chunk(EDC_METADATA, content).Data);
    ASSERT_EQ(container.getEntryCount(), 2);
    EXPECT_EQ(roomMeshOf(container, 0)->getMode(), 0) << "mode 7 is not taken";
    EXPECT_EQ(roomMeshOf(container, 1)->getMode(), 2);
    EXPECT_EQ(container.getEntry(2), nullptr);
    EXPECT_EQ(container.getEntry(-1), nullptr);
}

class DocumentRoomMesh : public NullDeviceTest
{
};

TEST_F(DocumentRoomMesh, RoundTripKeepsCellsTexturesAndValues)
{
    video::ITexture* stone = addTexture("c:/data/stone.png");
    video::ITexture* wood = addTexture("c:/data/wood.png");
    CQueltMetaDataContainer written;
    CQueltMetaDataEntryRoomMesh* entry = new CQueltMetaDataEntryRoomMesh;
    entry->setGridSize(3, 2);
    for (u8 i = 0; i < 6; ++i)
        entry->getGrid()[i] = static_cast<u8>(10 + i);
    entry->setTexture(0, stone);
    entry->setTexture(1, stone);
    entry->setTexture(20, wood);
    entry->setExtraTexture(wood);
    entry->setMode(1);
    entry->setValue(2.5f);
    entry->setVector(core::vector3df(1, 2, 3));
    written.addEntry(entry);
    entry->drop();

    const Bytes bytes = writtenBytes([&](CQueltSerializer& w) { written.serialize(w); });
    CQueltMetaDataContainer read;
    readMetaData(read, bytes, Device);
    ASSERT_EQ(read.getEntryCount(), 1);
    const CQueltMetaDataEntryRoomMesh* copy = roomMeshOf(read, 0);
    ASSERT_EQ(copy->getGridWidth(), 3);
    ASSERT_EQ(copy->getGridHeight(), 2);
    EXPECT_EQ(Bytes(copy->getGrid(), copy->getGrid() + 6), (Bytes{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(copy->getTexture(0), nullptr) << "slot 0 is never filled";
    EXPECT_EQ(copy->getTexture(1), stone);
    EXPECT_EQ(copy->getTexture(2), nullptr);
    EXPECT_EQ(copy->getTexture(20), wood);
    EXPECT_EQ(copy->getExtraTexture(), wood);
    EXPECT_EQ(copy->getMode(), 1);
    EXPECT_EQ(copy->getValue(), 2.5f);
    EXPECT_EQ(copy->getVector(), core::vector3df(1, 2, 3));
}

TEST_F(DocumentRoomMesh, ClonesShareTexturesAndCopyCells)
{
    video::ITexture* stone = addTexture("stone.png");
    const s32 references = stone->getReferenceCount();
    CQueltMetaDataEntryRoomMesh entry;
    entry.setGridSize(2, 2);
    entry.getGrid()[3] = 9;
    entry.setTexture(5, stone);
    entry.setMode(2);
    IQueltMetaDataEntry* clone = entry.clone();
    CQueltMetaDataEntryRoomMesh* copy = static_cast<CQueltMetaDataEntryRoomMesh*>(clone);
    EXPECT_EQ(copy->getTexture(5), stone);
    EXPECT_EQ(stone->getReferenceCount(), references + 2);
    copy->getGrid()[3] = 1;
    EXPECT_EQ(entry.getGrid()[3], 9);
    EXPECT_EQ(copy->getMode(), 2);
    EXPECT_EQ(copy->getValue(), 1.5f);
    clone->drop();
    EXPECT_EQ(stone->getReferenceCount(), references + 1);
}

TEST(DocumentMetaData, CopyingEntriesSharesThemAndDropsTheOldOnes)
{
    CQueltMetaDataContainer source;
    CQueltMetaDataContainer target;
    IQueltMetaDataEntry* shared = source.createEntry(EQMDE_ROOM_MESH);
    source.addEntry(shared);
    IQueltMetaDataEntry* old = target.createEntry(EQMDE_ROOM_MESH);
    target.addEntry(old);
    target.addEntry(old);
    target.addEntry(nullptr);

    target.copyEntriesFrom(&source);
    ASSERT_EQ(target.getEntryCount(), 1);
    EXPECT_EQ(target.getEntry(0), shared);
    EXPECT_EQ(shared->getReferenceCount(), 3);
    EXPECT_EQ(old->getReferenceCount(), 1);
    target.copyEntriesFrom(nullptr);
    target.copyEntriesFrom(&target);
    EXPECT_EQ(target.getEntryCount(), 1);

    target.removeEntry(old);
    target.removeEntry(shared);
    EXPECT_EQ(target.getEntryCount(), 0);
    EXPECT_EQ(shared->getReferenceCount(), 2);
    EXPECT_EQ(target.createEntry(1), nullptr);
    shared->drop();
    old->drop();
}

TEST(DocumentMetaData, GridSizesBeyondTheBytesPresentMakeNoGrid)
{
    struct Case
    {
        s32 width;
        s32 height;
    } cases[] = {{65536, 65536}, {INT32_MAX, 2}, {-1, 4}, {1000, 1000}};
    for (const Case& c : cases) {
        ByteBuilder content;
        content.chunk(EDC_METADATA_ENTRY, ByteBuilder().s32le(0).bytes(emptyRoomMesh(0, c.width, c.height).Data));
        CQueltMetaDataContainer container;
        readMetaData(container, ByteBuilder().chunk(EDC_METADATA, content).Data);
        ASSERT_EQ(container.getEntryCount(), 1);
        EXPECT_EQ(roomMeshOf(container, 0)->getGrid(), nullptr) << c.width << " x " << c.height;
    }

    CQueltMetaDataEntryRoomMesh entry;
    entry.setGridSize(65536, 65536);
    EXPECT_EQ(entry.getGridWidth(), 0) << "the cell count would pass 2^31 - 1";
}
