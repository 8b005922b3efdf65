// Supplied by the user of a shader material: sets the shader constants whenever the
// material is set.
#ifndef TARN_VIDEO_I_SHADER_CONSTANT_SET_CALL_BACK_H
#define TARN_VIDEO_I_SHADER_CONSTANT_SET_CALL_BACK_H

#include "engine/core/IReferenceCounted.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace video {

class IShaderConstantSetCallBack : public virtual IReferenceCounted
{
public:
    virtual void OnSetMaterial(const SMaterial& /*material*/) {}
    virtual void OnSetConstants(IMaterialRendererServices* services, s32 userData) = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_SHADER_CONSTANT_SET_CALL_BACK_H
