// What the level loader tests share: meshes kept until the test ends, and the check that a
// spoilt chunk id refuses the file with its own message.
#ifndef TARN_TESTS_SCENE_LOADERS_LEVEL_LOADER_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_LOADERS_LEVEL_LOADER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/video/S3DVertex.h"
#include "tests/engine/scene/sceneTestHelpers.h"

namespace leveltest {

using namespace tarn;

// The meshes a test loaded, dropped when it ends.
class CKeptMeshes
{
public:
    CKeptMeshes() = default;
    CKeptMeshes(const CKeptMeshes&) = delete;
    CKeptMeshes& operator=(const CKeptMeshes&) = delete;

    ~CKeptMeshes()
    {
        for (scene::IAnimatedMesh* mesh : Meshes)
            mesh->drop();
    }

    scene::IAnimatedMesh* keep(scene::IAnimatedMesh* mesh)
    {
        if (mesh)
            Meshes.push_back(mesh);
        return mesh;
    }

private:
    std::vector<scene::IAnimatedMesh*> Meshes;
};

inline const video::S3DVertex2TCoords& lightmapVertexOf(const scene::IMeshBuffer* buffer, u32 i)
{
    return static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices())[i];
}

struct SSpoiltId
{
    size_t Id;
    const char* Message;
};

// For each case a good file with that chunk id spoilt loads as null after exactly the
// case's error message.
template <class TFile, class TLoad>
void expectSpoiltIdsNamed(const std::vector<SSpoiltId>& cases, TLoad load)
{
    for (const SSpoiltId& c : cases) {
        SCOPED_TRACE(c.Message);
        TFile file;
        file.ids[c.Id] = 0x4242;
        scenetest::CLogCapture log;
        EXPECT_EQ(load(file), nullptr);
        ASSERT_EQ(log.Texts.size(), 1u);
        EXPECT_EQ(log.Texts[0], c.Message);
        EXPECT_EQ(log.Levels[0], LOG_ERROR);
    }
}

} // namespace leveltest

#endif // TARN_TESTS_SCENE_LOADERS_LEVEL_LOADER_TEST_SUPPORT_H
