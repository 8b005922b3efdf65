// Pieces of the light, billboard, sky, octree and camera tests: a recording driver that
// also keeps the geometry it is asked to draw, a cursor that stays where it is put, and
// solid-colour textures.
#ifndef TARN_TESTS_SCENE_ENGINE_NODES_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_ENGINE_NODES_TEST_SUPPORT_H

#include <vector>

#include "engine/device/ICursorControl.h"
#include "engine/video/CImage.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {

struct SDrawnPrimitives
{
    std::vector<video::S3DVertex> Vertices;
    std::vector<u16> Indices;
    u32 PrimitiveCount;
    core::matrix4 World;
    const video::ITexture* Texture;
    s32 MaterialType;
};

class CGeometryRecordingDriver : public CRecordingDriver
{
public:
    CGeometryRecordingDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& size)
        : CRecordingDriver(fileSystem, size)
    {
    }

    void setMaterial(const video::SMaterial& material) override
    {
        CRecordingDriver::setMaterial(material);
        CurrentMaterial = material;
    }

    void drawIndexedTriangleList(const video::S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                 u32 triangleCount) override
    {
        Lists.push_back(record(vertices, vertexCount, indexList, triangleCount * 3, triangleCount));
    }

    void drawIndexedTriangleFan(const video::S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                u32 triangleCount) override
    {
        Fans.push_back(record(vertices, vertexCount, indexList, triangleCount + 2, triangleCount));
    }

    void drawMeshBuffer(const scene::IMeshBuffer* mb) override
    {
        CRecordingDriver::drawMeshBuffer(mb);
        BufferWorlds.push_back(Transforms[video::ETS_WORLD]);
    }

    void draw2DImage(const video::ITexture* texture, const core::rect<s32>& destRect,
                     const core::rect<s32>& sourceRect, const core::rect<s32>*, const video::SColor* const,
                     bool) override
    {
        Images.push_back(texture);
        ImageTargets.push_back(destRect);
        ImageSources.push_back(sourceRect);
    }

    void draw3DBox(const core::aabbox3df& box, video::SColor color) override
    {
        CRecordingDriver::draw3DBox(box, color);
        Boxes.push_back(box);
    }

    void clearRecords()
    {
        Log.clear();
        Lists.clear();
        Fans.clear();
        BufferWorlds.clear();
        Images.clear();
        ImageTargets.clear();
        ImageSources.clear();
        Boxes.clear();
        DrawnBuffers.clear();
    }

    std::vector<SDrawnPrimitives> Lists;
    std::vector<SDrawnPrimitives> Fans;
    std::vector<core::matrix4> BufferWorlds;
    std::vector<const video::ITexture*> Images;
    std::vector<core::rect<s32>> ImageTargets;
    std::vector<core::rect<s32>> ImageSources;
    std::vector<core::aabbox3df> Boxes;
    video::SMaterial CurrentMaterial;

private:
    SDrawnPrimitives record(const video::S3DVertex* vertices, u32 vertexCount, const u16* indexList, u32 indexCount,
                            u32 primitiveCount)
    {
        Log.push_back("draw list");
        return SDrawnPrimitives{std::vector<video::S3DVertex>(vertices, vertices + vertexCount),
                                std::vector<u16>(indexList, indexList + indexCount), primitiveCount,
                                Transforms[video::ETS_WORLD], CurrentMaterial.getTexture(0),
                                static_cast<s32>(CurrentMaterial.MaterialType)};
    }
};

// A cursor that reports what it was last set to and counts the placements.
class CFakeCursor : public gui::ICursorControl
{
public:
    void setVisible(bool visible) override { Visible = visible; }
    bool isVisible() const override { return Visible; }
    void setPosition(s32, s32) override {}
    void setPosition(const core::position2d<s32>&) override {}
    void setRelativePosition(f32 x, f32 y) override
    {
        Relative = core::position2d<f32>(x, y);
        ++Placements;
    }
    void setRelativePosition(const core::vector2d<f32>& position) override
    {
        setRelativePosition(position.X, position.Y);
    }
    core::position2d<s32> getPosition() override { return core::position2d<s32>(0, 0); }
    core::position2d<f32> getRelativePosition() override { return Relative; }
    void setReferenceRect(core::rect<s32>*) override {}

    // Where the user moved the cursor, without counting a placement.
    void moveTo(f32 x, f32 y) { Relative = core::position2d<f32>(x, y); }

    core::position2d<f32> Relative{0.5f, 0.5f};
    int Placements = 0;
    bool Visible = true;
};

// A square texture of one colour, held by the driver's cache.
inline video::ITexture* solidTexture(video::IVideoDriver* driver, const c8* name, video::SColor colour, s32 side = 8)
{
    video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(side, side));
    image->fill(colour);
    video::ITexture* texture = driver->addTexture(name, image);
    image->drop();
    return texture;
}

// A scene manager on a geometry-recording driver and a fake cursor; the virtual time
// starts at 1000 ms.
class EngineNodeFixture : public ::testing::Test
{
protected:
    EngineNodeFixture()
        : FileSystem(io::createFileSystem()), Driver(new CGeometryRecordingDriver(FileSystem, {800, 600})),
          Cursor(new CFakeCursor), Manager(scene::createSceneManager(Driver, FileSystem, Cursor, nullptr))
    {
        setVirtualTime(1000);
    }

    ~EngineNodeFixture() override
    {
        Manager->drop();
        Cursor->drop();
        Driver->drop();
        FileSystem->drop();
    }

    void drawFrameAt(u32 timeMs)
    {
        setVirtualTime(timeMs);
        Manager->drawAll();
    }

    io::IFileSystem* FileSystem;
    CGeometryRecordingDriver* Driver;
    CFakeCursor* Cursor;
    scene::ISceneManager* Manager;
};

} // namespace scenetest

#endif // TARN_TESTS_SCENE_ENGINE_NODES_TEST_SUPPORT_H
