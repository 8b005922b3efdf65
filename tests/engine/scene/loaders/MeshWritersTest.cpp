// What every mesh writer shares: its type code, false for a null file, and false when the
// file stops taking bytes.
#include <gtest/gtest.h>

#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"

using namespace meshfiletest;

namespace {

struct SWriterCase
{
    u32 Type;
    s32 Flags;
};

const SWriterCase WriterCases[] = {
    {scene::EMWT_TARN_MESH, 0},
    {scene::EMWT_COLLADA, 0},
    {scene::EMWT_OBJ, 0},
    {scene::EMWT_STL, 0},
    {scene::EMWT_STL, scene::EMWF_WRITE_BINARY},
};

} // namespace

TEST(MeshWriters, CreatedByTypeCode)
{
    SSceneFixture scene;
    for (const SWriterCase& c : WriterCases) {
        scene::IMeshWriter* writer = scene.Manager->createMeshWriter(c.Type);
        ASSERT_TRUE(writer);
        EXPECT_EQ(writer->getType(), c.Type);
        writer->drop();
    }
    for (u32 unknown : {0u, scene::makeMeshWriterType('x', 'm', 'l'), scene::makeMeshWriterType('s', 't', 'l', 'b')})
        EXPECT_FALSE(scene.Manager->createMeshWriter(unknown));
}

TEST(MeshWriters, NullFileOrShortWriteGivesFalse)
{
    tarn::test::ScratchFolder folder;
    const std::string wholeName = (folder.path() / "whole.out").string();
    const std::string fullName = (folder.path() / "short.out").string();
    SSceneFixture scene;
    scene::SMesh* mesh = sampleQuadMesh();
    for (const SWriterCase& c : WriterCases) {
        SCOPED_TRACE(c.Type);
        scene::IMeshWriter* writer = scene.Manager->createMeshWriter(c.Type);
        EXPECT_FALSE(writer->writeMesh(nullptr, mesh, c.Flags));

        tarn::testing::CMemoryWriteFile whole(wholeName.c_str());
        EXPECT_TRUE(writer->writeMesh(&whole, mesh, c.Flags));
        for (size_t capacity : {size_t(0), whole.Data.size() / 2, whole.Data.size() - 1}) {
            tarn::testing::CMemoryWriteFile full(fullName.c_str(), capacity);
            EXPECT_FALSE(writer->writeMesh(&full, mesh, c.Flags)) << "capacity " << capacity;
        }
        writer->drop();
    }
    mesh->drop();
}

TEST(MeshWriters, NullBuffersArePassedOver)
{
    tarn::test::ScratchFolder folder;
    const std::string name = (folder.path() / "holes.out").string();
    SSceneFixture scene;
    scene::SMesh* mesh = sampleQuadMesh();
    mesh->MeshBuffers.push_back(nullptr);
    mesh->MeshBuffers.push_back(mesh->MeshBuffers[0]);
    mesh->MeshBuffers[0] = nullptr;
    for (const SWriterCase& c : WriterCases) {
        SCOPED_TRACE(c.Type);
        bool ok = false;
        EXPECT_FALSE(scene.write(c.Type, mesh, c.Flags, name.c_str(), &ok).empty());
        EXPECT_TRUE(ok);
    }
    mesh->MeshBuffers[0] = mesh->MeshBuffers[2];
    mesh->MeshBuffers.set_used(1);
    mesh->drop();
}
