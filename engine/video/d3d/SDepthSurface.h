// A depth-stencil surface of the Direct3D 9 driver, shared by the back buffer or by the
// render targets that fit into it.
#ifndef TARN_VIDEO_D3D_S_DEPTH_SURFACE_H
#define TARN_VIDEO_D3D_S_DEPTH_SURFACE_H

#include <d3d9.h>

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"

namespace tarn {
namespace video {

struct SDepthSurface : public IReferenceCounted
{
    SDepthSurface() : Surface(nullptr), Size(0, 0) {}
    ~SDepthSurface() override
    {
        if (Surface)
            Surface->Release();
    }

    // May be null, for example while the device is being reset.
    IDirect3DSurface9* Surface;
    core::dimension2d<s32> Size;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_S_DEPTH_SURFACE_H
