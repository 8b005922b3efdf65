// Small builders and checks shared by the scene tests.
#ifndef TARN_TESTS_SCENE_SCENE_TEST_HELPERS_H
#define TARN_TESTS_SCENE_SCENE_TEST_HELPERS_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/CLogger.h"
#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"

namespace scenetest {

using namespace tarn;

// A standard vertex at p with the given texture coordinates, normal (0,0,0) and white.
inline video::S3DVertex vertexAt(const core::vector3df& p, f32 u = 0.f, f32 v = 0.f)
{
    return video::S3DVertex(p.X, p.Y, p.Z, 0, 0, 0, video::SColor(0xFFFFFFFF), u, v);
}

inline scene::SMeshBuffer* bufferOf(std::initializer_list<core::vector3df> positions,
                                    std::initializer_list<u16> indices)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    for (const core::vector3df& p : positions)
        buffer->Vertices.push_back(vertexAt(p));
    for (u16 index : indices)
        buffer->Indices.push_back(index);
    return buffer;
}

// A new mesh that holds the buffer (the caller's reference passes to the mesh).
inline scene::SMesh* meshOf(scene::IMeshBuffer* buffer)
{
    scene::SMesh* mesh = new scene::SMesh;
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    return mesh;
}

inline std::vector<u16> indicesOf(const scene::IMeshBuffer* buffer)
{
    return std::vector<u16>(buffer->getIndices(), buffer->getIndices() + buffer->getIndexCount());
}

inline void expectVectorNear(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// Every index of every buffer names an existing vertex, and no buffer has more vertices
// than 16-bit indices can name.
inline void expectValidIndices(const scene::IMesh* mesh)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        EXPECT_LE(buffer->getVertexCount(), 65536u);
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            ASSERT_LT(buffer->getIndices()[i], buffer->getVertexCount()) << "buffer " << b << " index " << i;
    }
}

// Installs a process-wide logger that records every line while it lives.
class CLogCapture : public IEventReceiver
{
public:
    CLogCapture() : Logger(new CLogger(this)) { setLogger(Logger); }

    ~CLogCapture() override
    {
        setLogger(nullptr);
        Logger->drop();
    }

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EVENT_LOG_TEXT) {
            Texts.push_back(event.LogEvent.Text);
            Levels.push_back(event.LogEvent.Level);
        }
        return true;
    }

    std::vector<std::string> Texts;
    std::vector<E_LOG_LEVEL> Levels;

private:
    CLogger* Logger;
};

} // namespace scenetest

#endif // TARN_TESTS_SCENE_SCENE_TEST_HELPERS_H
