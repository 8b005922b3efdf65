// The driver's viewport size and the factors from viewport to screen pixels that the 2D
// nodes scale their rectangles by.
#ifndef PLAYER_NODES_VIEWPORT_SCALE_H
#define PLAYER_NODES_VIEWPORT_SCALE_H

#include "engine/core/tarnMath.h"
#include "engine/video/IVideoDriver.h"

// Without a driver or with an empty viewport the size is 0 x 0 and the factors are 1.
struct SViewportScale
{
    tarn::f32 ViewportWidth = 0;
    tarn::f32 ViewportHeight = 0;
    tarn::f32 X = 1;
    tarn::f32 Y = 1;

    explicit SViewportScale(const tarn::video::IVideoDriver* driver)
    {
        if (!driver)
            return;
        const tarn::core::rect<tarn::s32>& viewport = driver->getViewPort();
        ViewportWidth = static_cast<tarn::f32>(viewport.getWidth());
        ViewportHeight = static_cast<tarn::f32>(viewport.getHeight());
        if (!hasViewport())
            return;
        const tarn::core::dimension2d<tarn::s32>& screen = driver->getScreenSize();
        X = static_cast<tarn::f32>(screen.Width) / ViewportWidth;
        Y = static_cast<tarn::f32>(screen.Height) / ViewportHeight;
    }

    bool hasViewport() const { return ViewportWidth != 0 && ViewportHeight != 0; }
    tarn::s32 scaleX(tarn::s32 value) const { return tarn::core::truncateToS32(static_cast<tarn::f32>(value) * X); }
    tarn::s32 scaleY(tarn::s32 value) const { return tarn::core::truncateToS32(static_cast<tarn::f32>(value) * Y); }
};

#endif // PLAYER_NODES_VIEWPORT_SCALE_H
