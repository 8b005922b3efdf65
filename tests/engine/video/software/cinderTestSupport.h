// Shared pieces of the Cinder tests: images of one colour, projected vertices and a small
// target with its depth buffer for driving rasterizers directly.
#ifndef TARN_TESTS_VIDEO_SOFTWARE_CINDER_TEST_SUPPORT_H
#define TARN_TESTS_VIDEO_SOFTWARE_CINDER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "engine/video/CImage.h"
#include "engine/video/software/ICinderShader.h"

namespace tarn {
namespace video {
namespace test {

// An A8R8G8B8 image of one colour; the caller drops it.
inline CImage* solidImage(s32 width, s32 height, u32 argb)
{
    CImage* image = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(width, height));
    image->fill(SColor(argb));
    return image;
}

// A texture of one colour, without mip maps; the caller drops it.
inline CSoftwareTexture2* solidTexture(u32 argb, s32 side = 8)
{
    CImage* image = solidImage(side, side, argb);
    CSoftwareTexture2* texture = new CSoftwareTexture2(image, "solid", false);
    image->drop();
    return texture;
}

// A projected vertex at screen x, y with 1/w = q: colour a r g b (white without one) and
// both stages' coordinates in texels, each multiplied by q as the pipeline does.
inline SCinderVertex projected(f32 x, f32 y, f32 q = 1.f, const f32* colour = nullptr, f32 u = 0.f, f32 v = 0.f,
                               f32 u1 = 0.f, f32 v1 = 0.f)
{
    SCinderVertex vertex = {};
    vertex.Pos[0] = x;
    vertex.Pos[1] = y;
    vertex.Pos[3] = q;
    for (u32 i = 0; i < 4; ++i)
        vertex.Color[i] = (colour ? colour[i] : 1.f) * q;
    vertex.Tex[0][0] = u * q;
    vertex.Tex[0][1] = v * q;
    vertex.Tex[1][0] = u1 * q;
    vertex.Tex[1][1] = v1 * q;
    return vertex;
}

// A target of Side x Side pixels of one colour and its cleared depth buffer.
class CinderTarget
{
public:
    static const s32 Side = 16;

    explicit CinderTarget(u32 argb = 0) : Image(solidImage(Side, Side, argb)), Depth(createDepthBuffer({Side, Side}))
    {
        Depth->clear();
    }

    ~CinderTarget()
    {
        Image->drop();
        Depth->drop();
    }

    u32 pixel(s32 x, s32 y) { return static_cast<u32*>(Image->lock())[y * Side + x]; }
    f32 depth(s32 x, s32 y) { return Depth->lock()[y * Side + x]; }

    // Binds the rasterizer to this target.
    void bind(ICinderShader* shader) { shader->setRenderTarget(Image, core::rect<s32>(0, 0, Side, Side)); }

    // Two triangles over the rectangle x0..x1, y0..y1 with the given vertex template.
    void fill(ICinderShader* shader, f32 x0, f32 y0, f32 x1, f32 y1, const SCinderVertex& look)
    {
        SCinderVertex corner[4] = {look, look, look, look};
        const f32 xs[4] = {x0, x1, x1, x0};
        const f32 ys[4] = {y0, y0, y1, y1};
        for (u32 i = 0; i < 4; ++i) {
            corner[i].Pos[0] = xs[i];
            corner[i].Pos[1] = ys[i];
        }
        shader->drawTriangle(&corner[0], &corner[1], &corner[2]);
        shader->drawTriangle(&corner[0], &corner[2], &corner[3]);
    }

    CImage* Image;
    IDepthBuffer* Depth;
};

} // namespace test
} // namespace video
} // namespace tarn

#endif // TARN_TESTS_VIDEO_SOFTWARE_CINDER_TEST_SUPPORT_H
