// Adds material types drawn by user shader programs. Each operation returns the new
// material type (the renderer's index) or -1; either program may be null.
#ifndef TARN_VIDEO_I_GPU_PROGRAMMING_SERVICES_H
#define TARN_VIDEO_I_GPU_PROGRAMMING_SERVICES_H

#include "engine/video/EMaterialTypes.h"
#include "engine/video/IShaderConstantSetCallBack.h"

namespace tarn {

namespace io {
class IReadFile;
} // namespace io

namespace video {

class IGPUProgrammingServices
{
public:
    virtual ~IGPUProgrammingServices() {}

    virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                           u32 vsCompileTarget, const c8* pixelShaderProgram,
                                           const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                           IShaderConstantSetCallBack* callback = nullptr,
                                           E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
    virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                    const c8* vertexShaderEntryPointName, u32 vsCompileTarget,
                                                    io::IReadFile* pixelShaderProgram,
                                                    const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                                    IShaderConstantSetCallBack* callback = nullptr,
                                                    E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
    virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                    const c8* vertexShaderEntryPointName, u32 vsCompileTarget,
                                                    const c8* pixelShaderProgramFileName,
                                                    const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                                    IShaderConstantSetCallBack* callback = nullptr,
                                                    E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
    virtual s32 addShaderMaterial(const c8* vertexShaderProgram = nullptr, const c8* pixelShaderProgram = nullptr,
                                  IShaderConstantSetCallBack* callback = nullptr,
                                  E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
    virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                           const c8* pixelShaderProgramFileName,
                                           IShaderConstantSetCallBack* callback = nullptr,
                                           E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
    virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                           IShaderConstantSetCallBack* callback = nullptr,
                                           E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_GPU_PROGRAMMING_SERVICES_H
