// Sets up the driver for one material type. The defaults form the plain renderer that
// the null driver registers for every built-in type.
#ifndef TARN_VIDEO_I_MATERIAL_RENDERER_H
#define TARN_VIDEO_I_MATERIAL_RENDERER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace video {

class IMaterialRenderer : public virtual IReferenceCounted
{
public:
    virtual void OnSetMaterial(const SMaterial& /*material*/, const SMaterial& /*lastMaterial*/,
                               bool /*resetAllRenderstates*/, IMaterialRendererServices* /*services*/)
    {
    }

    // False when the renderer cannot draw now.
    virtual bool OnRender(IMaterialRendererServices* /*services*/, E_VERTEX_TYPE /*vertexType*/) { return true; }

    virtual void OnUnsetMaterial() {}

    virtual bool isTransparent() const { return false; }

    // 0 when the renderer works on this hardware.
    virtual s32 getRenderCapability() const { return 0; }
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_MATERIAL_RENDERER_H
