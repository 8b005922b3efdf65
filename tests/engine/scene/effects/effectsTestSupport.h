// Pieces of the scene effect tests: a recording driver that also keeps the primitive lists
// it is asked to draw and, when asked, the materials it is given, a scene fixture on it, and
// a copy of the engine's random generator that predicts the next draws.
#ifndef TARN_TESTS_SCENE_EFFECTS_EFFECTS_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_EFFECTS_EFFECTS_TEST_SUPPORT_H

#include <vector>

#include "engine/core/tarnRandom.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {

struct SPrimitiveList
{
    u32 VertexCount;
    u32 PrimitiveCount;
    core::matrix4 World;
    std::vector<video::S3DVertex> Vertices;
};

class CPrimitiveRecordingDriver : public CRecordingDriver
{
public:
    using CRecordingDriver::CRecordingDriver;

    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 video::E_VERTEX_TYPE vType, video::E_PRIMITIVE_TYPE pType,
                                 video::E_INDEX_TYPE iType) override
    {
        CRecordingDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType,
                                                  iType);
        SPrimitiveList list{vertexCount, primitiveCount, Transforms[video::ETS_WORLD], {}};
        if (KeepVertices && vType == video::EVT_STANDARD) {
            const video::S3DVertex* first = static_cast<const video::S3DVertex*>(vertices);
            list.Vertices.assign(first, first + vertexCount);
        }
        Lists.push_back(list);
    }

    void setMaterial(const video::SMaterial& material) override
    {
        CRecordingDriver::setMaterial(material);
        if (KeepMaterials)
            Materials.push_back(material);
    }

    std::vector<SPrimitiveList> Lists;
    std::vector<video::SMaterial> Materials;
    bool KeepVertices = true;
    bool KeepMaterials = false;
};

// A scene manager on an 800 x 600 primitive-recording driver; the virtual time starts at 1000 ms.
class EffectsFixture : public ::testing::Test
{
protected:
    EffectsFixture()
        : FileSystem(io::createFileSystem()), Driver(new CPrimitiveRecordingDriver(FileSystem, {800, 600})),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
        setVirtualTime(1000);
    }

    ~EffectsFixture() override
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    void drawFrameAt(u32 timeMs)
    {
        setVirtualTime(timeMs);
        Manager->drawAll();
    }

    io::IFileSystem* FileSystem;
    CPrimitiveRecordingDriver* Driver;
    scene::ISceneManager* Manager;
};

// Predicts the engine generator's next values: it takes one draw to learn the seed and then
// runs the same recurrence.
class CRandomReplica
{
public:
    CRandomReplica() : Seed(tarn::nextRandom()) {}

    u32 next()
    {
        Seed = static_cast<s32>((static_cast<s64>(40692) * Seed) % 2147483399);
        return static_cast<u32>(Seed);
    }

private:
    s32 Seed;
};

} // namespace scenetest

#endif // TARN_TESTS_SCENE_EFFECTS_EFFECTS_TEST_SUPPORT_H
