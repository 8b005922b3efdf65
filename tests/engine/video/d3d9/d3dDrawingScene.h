// What the drawing tests of both Direct3D drivers draw with: a device on a square window,
// gradient textures, a hardware-mapped screen quad and an unlit material.
#ifndef TARN_TESTS_VIDEO_D3D9_D3D_DRAWING_SCENE_H
#define TARN_TESTS_VIDEO_D3D9_D3D_DRAWING_SCENE_H

#include <gtest/gtest.h>

#include "d3d9TestSupport.h"
#include "engine/scene/meshes/CMeshBuffer.h"

namespace tarn {
namespace test {

const s32 Side = 128;
const video::SColor Background(255, 0, 64, 128);

class CScene
{
public:
    explicit CScene(IEventReceiver* receiver = nullptr, video::E_DRIVER_TYPE type = video::DRIVER_DIRECT3D9)
        : Device(createD3DDevice(type, Side, Side, receiver)), Driver(Device ? Device->getVideoDriver() : nullptr)
    {
    }
    ~CScene()
    {
        if (Device)
            Device->drop();
    }

    // A texture whose pixel (x, y) has red 4 * x and blue 4 * y.
    video::ITexture* gradient(const char* name, s32 width, s32 height)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(width, height));
        u32* pixels = static_cast<u32*>(image->lock());
        for (s32 y = 0; y < height; ++y)
            for (s32 x = 0; x < width; ++x)
                pixels[y * width + x] = video::SColor(255, (4 * x) & 0xFF, 0, (4 * y) & 0xFF).color;
        image->unlock();
        video::ITexture* texture = Driver->addTexture(name, image);
        image->drop();
        return texture;
    }

    CWindowPixels shown()
    {
        EXPECT_TRUE(Driver->endScene());
        return readWindow(Driver);
    }

    TarnwickDevice* Device;
    video::IVideoDriver* Driver;
};

// A clockwise quad over the whole target from hardware-mapped vertices; the buffer is
// big enough to be worth video memory.
inline scene::SMeshBuffer* screenQuadBuffer(video::SColor colour)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    buffer->Vertices.set_used(600);
    const f32 corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (u32 i = 0; i < buffer->Vertices.size(); ++i) {
        const f32* corner = corners[i % 4];
        buffer->Vertices[i] = video::S3DVertex(corner[0], corner[1], 0.5f, 0, 0, -1, colour, 0, 0);
    }
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    for (u16 index : indices)
        buffer->Indices.push_back(index);
    buffer->setHardwareMappingHint(scene::EHM_STATIC);
    return buffer;
}

inline video::SMaterial unlit()
{
    video::SMaterial material;
    material.Lighting = false;
    return material;
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D9_D3D_DRAWING_SCENE_H
