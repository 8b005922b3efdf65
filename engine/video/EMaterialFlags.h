// The material flags that SMaterial::setFlag sets, on one material or on every material of a mesh.
#ifndef TARN_VIDEO_E_MATERIAL_FLAGS_H
#define TARN_VIDEO_E_MATERIAL_FLAGS_H

namespace tarn {
namespace video {

enum E_MATERIAL_FLAG
{
    EMF_WIREFRAME = 0,
    EMF_POINT_CLOUD,
    EMF_GOURAUD_SHADING,
    EMF_LIGHTING,
    EMF_ZBUFFER,
    EMF_ZWRITE_ENABLE,
    EMF_BACKFACE_CULLING,
    EMF_FRONTFACE_CULLING,
    EMF_BILINEAR_FILTER,
    EMF_TRILINEAR_FILTER,
    EMF_ANISOTROPIC_FILTER,
    EMF_FOG_ENABLE,
    EMF_NORMALIZE_NORMALS,
    EMF_TEXTURE_WRAP
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_E_MATERIAL_FLAGS_H
