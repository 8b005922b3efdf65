// The matrices both Direct3D drivers hand to SetTransform: the engine's own, the identity and
// the sphere-map texture matrix. Include it after the API's header.
#ifndef TARN_VIDEO_D3D_D3D_MATRICES_H
#define TARN_VIDEO_D3D_D3D_MATRICES_H

#include "engine/core/CMatrix4.h"

namespace tarn {
namespace video {
namespace d3d {

inline const D3DMATRIX& toD3DMatrix(const core::matrix4& matrix)
{
    static_assert(sizeof(D3DMATRIX) == 16 * sizeof(f32), "D3DMATRIX is 16 floats");
    return *reinterpret_cast<const D3DMATRIX*>(matrix.pointer());
}

inline const D3DMATRIX& identityMatrix()
{
    static const D3DMATRIX identity = {{{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                         0.0f, 0.0f, 0.0f, 1.0f}}};
    return identity;
}

// Camera-space x and y from -1..1 to texture coordinates 0..1, y turned down.
inline const D3DMATRIX& sphereMapMatrix()
{
    static const D3DMATRIX sphereMap = {{{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                          0.5f, 0.5f, 0.0f, 1.0f}}};
    return sphereMap;
}

} // namespace d3d
} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_D3D_MATRICES_H
