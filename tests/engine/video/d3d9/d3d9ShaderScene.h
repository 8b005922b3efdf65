// A Direct3D 9 device on a small window for the shader material tests: single-colour and
// striped textures, whole-window quads of each vertex type, the centre pixel, and a
// constant callback that notes its calls and sets named colours.
#ifndef TARN_TESTS_VIDEO_D3D9_D3D9_SHADER_SCENE_H
#define TARN_TESTS_VIDEO_D3D9_D3D9_SHADER_SCENE_H

#include "d3d9TestSupport.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/video/IGPUProgrammingServices.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/IShaderConstantSetCallBack.h"
#include "engine/video/SMaterial.h"
#include "tests/engine/video/logRecorder.h"

namespace tarn {
namespace test {

class CD3D9ShaderScene
{
public:
    // Wider than the smallest window wine makes, so the client area has exactly this size.
    static const s32 Side = 128;

    CD3D9ShaderScene() : Device(createD3D9Device(Side, Side, &Log)), Driver(Device ? Device->getVideoDriver() : nullptr)
    {
    }
    ~CD3D9ShaderScene()
    {
        if (Device)
            Device->drop();
    }

    // A 4x4 texture: left half left, right half right.
    video::ITexture* texture(const char* name, video::SColor left, video::SColor right)
    {
        video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
        u32* pixels = static_cast<u32*>(image->lock());
        for (s32 i = 0; i < 16; ++i)
            pixels[i] = (i % 4) < 2 ? left.color : right.color;
        image->unlock();
        video::ITexture* made = Driver->addTexture(name, image);
        image->drop();
        return made;
    }
    video::ITexture* texture(const char* name, video::SColor colour) { return texture(name, colour, colour); }

    // A quad over the window at depth 0.5 facing the viewer (normal -z, tangent x, binormal
    // y), with world corners at +-extent, clockwise as seen.
    void drawQuad(const video::SMaterial& material, video::SColor colour,
                  video::E_VERTEX_TYPE type = video::EVT_STANDARD, f32 extent = 1.0f)
    {
        Driver->setMaterial(material);
        video::S3DVertexTangents vertices[4];
        const f32 corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 4; ++i) {
            vertices[i].Pos = core::vector3df(corners[i][0] * extent, corners[i][1] * extent, 0.5f);
            vertices[i].Normal = core::vector3df(0, 0, -1);
            vertices[i].Color = colour;
            vertices[i].TCoords = core::vector2df((corners[i][0] + 1) / 2, (1 - corners[i][1]) / 2);
            vertices[i].Tangent = core::vector3df(1, 0, 0);
            vertices[i].Binormal = core::vector3df(0, 1, 0);
        }
        const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        if (type == video::EVT_TANGENTS) {
            Driver->drawVertexPrimitiveList(vertices, 4, indices, 2, type, video::EPT_TRIANGLES);
            return;
        }
        video::S3DVertex standard[4];
        for (int i = 0; i < 4; ++i)
            standard[i] = vertices[i];
        Driver->drawVertexPrimitiveList(standard, 4, indices, 2, video::EVT_STANDARD, video::EPT_TRIANGLES);
    }

    // Ends the frame and reads the pixel at (x, y) of the window.
    video::SColor pixel(s32 x = Side / 2, s32 y = Side / 2)
    {
        EXPECT_TRUE(Driver->endScene());
        return readWindow(Driver).at(x, y);
    }

    IDirect3DDevice9* device() { return static_cast<IDirect3DDevice9*>(Driver->getExposedVideoData().D3D9.D3DDev9); }

    tarn::testing::CLogRecorder Log;
    TarnwickDevice* Device;
    video::IVideoDriver* Driver;
};

// Notes its calls; sets Colour by name (in the vertex or pixel program) and pixel register
// 0 on every draw.
class CColourCallBack : public video::IShaderConstantSetCallBack
{
public:
    void OnSetMaterial(const video::SMaterial&) override { ++MaterialCalls; }
    void OnSetConstants(video::IMaterialRendererServices* services, s32 userData) override
    {
        ++ConstantCalls;
        UserData = userData;
        if (!Name.empty())
            NameFound = VertexVariable ? services->setVertexShaderConstant(Name.c_str(), Colour, 4)
                                       : services->setPixelShaderConstant(Name.c_str(), Colour, 4);
        services->setPixelShaderConstant(Colour, 0, 1);
    }

    f32 Colour[4] = {0.5f, 1.0f, 0.25f, 1.0f};
    std::string Name;
    bool VertexVariable = false;
    bool NameFound = false;
    int MaterialCalls = 0;
    int ConstantCalls = 0;
    s32 UserData = 0;
};

inline video::SMaterial unlitMaterial(s32 type)
{
    video::SMaterial material;
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(type);
    material.Lighting = false;
    material.BackfaceCulling = false;
    return material;
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D9_D3D9_SHADER_SCENE_H
