// The document header, the chunk framing and every primitive value, pinned by hand-made
// bytes, and the limits the reader puts on hostile framing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "player/document/CQueltChunkWalk.h"
#include "player/document/EDocumentChunk.h"
#include "tests/player/document/documentTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

std::string versionText(u32 version)
{
    return std::string(reinterpret_cast<const char*>(&version), 4);
}

} // namespace

TEST(DocumentHeader, MagicIsQeltInEitherSpelling)
{
    struct Case
    {
        const char* magic;
        bool accepted;
    } cases[] = {{"qelt", true}, {"qelT", true}, {"QELT", false}, {"qelx", false}};
    for (const Case& c : cases) {
        CQueltDeserializer* reader = readerOver(ByteBuilder().header(c.magic, "0402").s32le(77).Data);
        u32 version = 0x55555555;
        EXPECT_EQ(reader->readHeader(version), c.accepted) << c.magic;
        if (c.accepted) {
            EXPECT_EQ(versionText(version), "0402");
            EXPECT_EQ(positionOf(reader), 12);
        } else {
            EXPECT_EQ(version, 0x55555555u) << c.magic;
            EXPECT_EQ(positionOf(reader), 4);
        }
        reader->drop();
    }
}

TEST(DocumentHeader, TruncatedHeaderFailsCleanly)
{
    CQueltDeserializer* reader = readerOver(ByteBuilder().text("qe").Data);
    u32 version = 0;
    EXPECT_FALSE(reader->readHeader(version));
    reader->drop();
}

TEST(DocumentHeader, VersionComparesSignedBytesWithThePlayers)
{
    struct Case
    {
        const char* version;
        s32 newer;
    } cases[] = {{"0403", 1}, {"0402", 0}, {"0399", 0}, {"1000", 1}, {"\x80" "999", 0}, {"04\xff" "9", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(checkVersion(c.version), c.newer) << c.version;
}

TEST(DocumentWriter, PrimitivesHaveTheirLittleEndianBytes)
{
    struct Case
    {
        const char* what;
        std::function<void(CQueltSerializer&)> write;
        Bytes expected;
    } cases[] = {
        {"s32", [](CQueltSerializer& w) { w.writeS32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"f32", [](CQueltSerializer& w) { w.writeF32(1.f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"u8 keeps the low byte", [](CQueltSerializer& w) { w.writeU8(0x1FF); }, {0xFF}},
        {"bool", [](CQueltSerializer& w) { w.writeBool(true); w.writeBool(false); }, {1, 0}},
        {"null string", [](CQueltSerializer& w) { w.writeString(nullptr); }, {0, 0, 0, 0}},
        {"string", [](CQueltSerializer& w) { w.writeString("ab"); }, {2, 0, 0, 0, 'a', 'b'}},
        {"engine string", [](CQueltSerializer& w) { w.writeStringc(core::stringc("x")); }, {1, 0, 0, 0, 'x'}},
        {"vector3", [](CQueltSerializer& w) { w.writeVector3df(core::vector3df(1, 2, 3)); },
         ByteBuilder().f32le(1).f32le(2).f32le(3).Data},
        {"vector2", [](CQueltSerializer& w) { w.writeVector2df(core::vector2df(4, 5)); },
         ByteBuilder().f32le(4).f32le(5).Data},
        {"colour r, g, b, a", [](CQueltSerializer& w) { w.writeColorf(video::SColorf(0.1f, 0.2f, 0.3f, 0.4f)); },
         ByteBuilder().f32le(0.1f).f32le(0.2f).f32le(0.3f).f32le(0.4f).Data},
        {"box", [](CQueltSerializer& w) { w.writeBox3df(core::aabbox3df(-1, -2, -3, 4, 5, 6)); },
         ByteBuilder().f32le(-1).f32le(-2).f32le(-3).f32le(4).f32le(5).f32le(6).Data},
        {"raw bytes", [](CQueltSerializer& w) { w.writeBytes("\x01\x02", 2); }, {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenBytes(c.write), c.expected) << c.what;
}

TEST(DocumentReader, PrimitivesReadTheirBytes)
{
    ByteBuilder bytes;
    bytes.s32le(-2).f32le(2.5f).u8s({0xAB, 2}).str("hello").str("");
    bytes.f32le(1).f32le(2).f32le(3).f32le(4).f32le(5);
    bytes.f32le(0.5f).f32le(0.25f).f32le(0.125f).f32le(1);
    bytes.f32le(1).f32le(0).f32le(0).f32le(0);
    bytes.f32le(-1).f32le(-2).f32le(-3).f32le(4).f32le(5).f32le(6);
    for (int i = 0; i < 16; ++i)
        bytes.f32le(static_cast<f32>(i));
    CQueltDeserializer* reader = readerOver(bytes.Data);

    EXPECT_EQ(reader->readS32(), -2);
    EXPECT_EQ(reader->readF32(), 2.5f);
    EXPECT_EQ(reader->readU8(), 0xAB);
    EXPECT_TRUE(reader->readBool()) << "any nonzero byte is true";
    core::stringc text = "old";
    EXPECT_EQ(reader->readString(text), "hello");
    EXPECT_EQ(reader->readString(text), "");
    core::vector3df v3(9, 9, 9);
    EXPECT_EQ(reader->readVector3df(v3), core::vector3df(1, 2, 3));
    core::vector2df v2(9, 9);
    reader->readVector2df(v2);
    EXPECT_EQ(v2.X, 4.f);
    EXPECT_EQ(v2.Y, 5.f);
    video::SColorf colour;
    reader->readColorf(colour);
    EXPECT_EQ(colour.r, 0.5f);
    EXPECT_EQ(colour.b, 0.125f);
    EXPECT_EQ(colour.a, 1.f);
    core::quaternion q(5, 5, 5, 5);
    EXPECT_EQ(reader->readQuaternion(q), core::quaternion(0, 0, 0, 1)) << "stored W, X, Y, Z";
    core::aabbox3df box;
    reader->readBox3df(box);
    EXPECT_EQ(box.MinEdge, core::vector3df(-1, -2, -3));
    EXPECT_EQ(box.MaxEdge, core::vector3df(4, 5, 6));
    core::matrix4 matrix;
    reader->readMatrix(matrix);
    EXPECT_FALSE(matrix.getIdentityFlag());
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], static_cast<f32>(i));
    EXPECT_TRUE(reader->isEndOfFile());
    reader->drop();
}

TEST(DocumentReader, MissingBytesReadAsZeroOrKeepThePresets)
{
    // Colour: r and g present; quaternion, box and scalars: nothing present.
    CQueltDeserializer* reader = readerOver(ByteBuilder().f32le(0.5f).f32le(0.25f).Data);
    video::SColorf colour(9, 9, 9, 9);
    reader->readColorf(colour);
    EXPECT_EQ(colour.r, 0.5f);
    EXPECT_EQ(colour.g, 0.25f);
    EXPECT_EQ(colour.b, 0.f);
    EXPECT_EQ(colour.a, 1.f);
    core::quaternion q(5, 5, 5, 5);
    EXPECT_EQ(reader->readQuaternion(q), core::quaternion(0, 0, 0, 1));
    core::aabbox3df box(7, 7, 7, 8, 8, 8);
    reader->readBox3df(box);
    EXPECT_EQ(box.MinEdge, core::vector3df(-1, -1, -1));
    EXPECT_EQ(box.MaxEdge, core::vector3df(1, 1, 1));
    EXPECT_EQ(reader->readS32(), 0);
    EXPECT_FALSE(reader->readBool());
    core::stringc text = "kept?";
    EXPECT_EQ(reader->readString(text), "");
    EXPECT_EQ(reader->openChunk(), 0);
    EXPECT_EQ(reader->getChunkSize(), 0u);
    reader->drop();
}

TEST(DocumentReader, StringCountsAreCutToTheBytesPresent)
{
    struct Case
    {
        u32 count;
        const char* expected;
        s32 position;
    } cases[] = {
        {104857600, "abc", 7},     // the largest count is read, as far as bytes exist
        {104857601, "unchanged", 4}, // a larger count reads nothing more
        {0xFFFFFFFF, "unchanged", 4},
        {5, "abc", 7},
    };
    for (const Case& c : cases) {
        CQueltDeserializer* reader = readerOver(ByteBuilder().s32le(static_cast<s32>(c.count)).text("abc").Data);
        core::stringc text = "unchanged";
        EXPECT_EQ(reader->readString(text), c.expected) << c.count;
        EXPECT_EQ(positionOf(reader), c.position) << c.count;
        reader->drop();
    }
}

TEST(DocumentWriter, ChunkSizesAreWrittenOnClose)
{
    const Bytes oneEmptyChild = writtenBytes([](CQueltSerializer& w) {
        w.openChunk(EDC_SCENE_NODES);
        w.openChunk(EDC_NODE);
        w.closeChunk(EDC_NODE);
        w.closeChunk(EDC_SCENE_NODES);
    });
    EXPECT_EQ(oneEmptyChild, (Bytes{8, 0, 6, 0, 0, 0, 9, 0, 0, 0, 0, 0}));

    // The tag given to closeChunk is not compared; a close without open chunk does nothing.
    const Bytes mismatched = writtenBytes([](CQueltSerializer& w) {
        w.closeChunk(EDC_NODE);
        w.openChunk(EDC_NODE);
        w.openChunk(EDC_NODE_DATA);
        w.writeS32(7);
        w.closeChunk(EDC_MATERIAL);
        w.writeU8(1);
        w.closeChunk(EDC_MATERIAL);
    });
    EXPECT_EQ(mismatched, (Bytes{9, 0, 11, 0, 0, 0, 10, 0, 4, 0, 0, 0, 7, 0, 0, 0, 1}));
}

TEST(DocumentReader, ChunkOperationsMoveAsFramed)
{
    const Bytes bytes = ByteBuilder()
                            .chunk(EDC_DOCUMENT, ByteBuilder().s32le(1))
                            .chunk(EDC_START_SCENE, ByteBuilder().s32le(3))
                            .Data;
    CQueltDeserializer* reader = readerOver(bytes);
    EXPECT_EQ(reader->openChunk(), EDC_DOCUMENT);
    EXPECT_EQ(reader->getChunkSize(), 4u);
    EXPECT_EQ(reader->getChunkEnd(), 10);
    reader->skipChunk();
    EXPECT_EQ(positionOf(reader), 10);
    EXPECT_EQ(reader->openChunk(), EDC_START_SCENE);
    reader->stepBackOverChunkHeader();
    EXPECT_EQ(positionOf(reader), 10);
    EXPECT_EQ(reader->openChunk(), EDC_START_SCENE);
    EXPECT_EQ(reader->readS32(), 3);
    EXPECT_TRUE(reader->isEndOfFile());
    reader->rewind();
    EXPECT_EQ(positionOf(reader), 0);
    reader->drop();
}

TEST(DocumentReader, ChunksEndAtTheirContainerAndTheFile)
{
    // A container of 10 content bytes holding a child that claims 2^31 bytes, then a
    // sibling of the container that must still be found.
    const Bytes bytes = ByteBuilder()
                            .chunk(EDC_MESH, ByteBuilder().u16le(EDC_INDICES).s32le(INT32_MIN).s32le(0))
                            .chunk(EDC_START_SCENE, ByteBuilder().s32le(5))
                            .Data;
    CQueltDeserializer* reader = readerOver(bytes);
    ASSERT_EQ(reader->openChunk(), EDC_MESH);
    {
        CQueltChunkWalk walk(*reader);
        ASSERT_TRUE(walk.next());
        EXPECT_EQ(walk.getTag(), EDC_INDICES);
        EXPECT_EQ(reader->getChunkSize(), 4u);
        EXPECT_EQ(reader->getChunkEnd(), 16);
        reader->skipChunk();
        EXPECT_FALSE(walk.next());
    }
    EXPECT_EQ(reader->openChunk(), EDC_START_SCENE);
    EXPECT_EQ(reader->readS32(), 5);

    // Outside every walk a chunk ends at the file's end.
    reader->rewind();
    const Bytes claimsTooMuch = ByteBuilder().u16le(EDC_DOCUMENT).s32le(-1).s32le(0).Data;
    reader->drop();
    reader = readerOver(claimsTooMuch);
    reader->openChunk();
    EXPECT_EQ(reader->getChunkEnd(), 10);
    EXPECT_EQ(reader->getChunkSize(), 4u);
    reader->drop();
}

TEST(DocumentReader, WalkReturnsToItsEndWhenAChildReadTooMuch)
{
    // A child whose reader reads 8 bytes from a 2-byte chunk must not take the next
    // container's header with it.
    const Bytes bytes = ByteBuilder()
                            .chunk(EDC_MESH, ByteBuilder().chunk(EDC_MATERIAL, ByteBuilder().u8s({1, 2})))
                            .chunk(EDC_START_SCENE, ByteBuilder().s32le(5))
                            .Data;
    CQueltDeserializer* reader = readerOver(bytes);
    reader->openChunk();
    {
        CQueltChunkWalk walk(*reader);
        ASSERT_TRUE(walk.next());
        reader->readS32();
        reader->readS32();
        EXPECT_FALSE(walk.next());
    }
    EXPECT_EQ(reader->openChunk(), EDC_START_SCENE);
    EXPECT_EQ(reader->readS32(), 5);
    reader->drop();
}

namespace {

// Walks every chunk as a container; returns the depth of the deepest walk that yielded a
// child.
u32 walkNested(CQueltDeserializer& reader, u32 depth)
{
    u32 deepest = 0;
    CQueltChunkWalk walk(reader);
    while (walk.next())
        deepest = std::max({deepest, depth, walkNested(reader, depth + 1)});
    return deepest;
}

} // namespace

TEST(DocumentReader, NestingDeeperThanTheLimitIsSkipped)
{
    ByteBuilder nested;
    for (int i = 0; i < 300; ++i) {
        ByteBuilder outer;
        outer.chunk(EDC_NODE, nested);
        nested = outer;
    }
    nested.chunk(EDC_CLOSING_VALUE, ByteBuilder().s32le(0));
    CQueltDeserializer* reader = readerOver(nested.Data);
    ASSERT_EQ(reader->openChunk(), EDC_NODE);
    EXPECT_EQ(walkNested(*reader, 1), MAX_CHUNK_NESTING);
    EXPECT_EQ(reader->openChunk(), EDC_CLOSING_VALUE) << "the deeper chunks were skipped whole";
    reader->drop();
}
