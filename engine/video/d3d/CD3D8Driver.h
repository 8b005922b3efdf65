// The Direct3D 8 video driver: the fallback when Direct3D 9 cannot be created, on the
// device's window, with d3d8.dll loaded at run time. Colour format, vendor text, line lists
// and hardware buffers stay the null driver's.
#ifndef TARN_VIDEO_D3D_C_D3D8_DRIVER_H
#define TARN_VIDEO_D3D_C_D3D8_DRIVER_H

#include <d3d8.h>

#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRendererServices.h"

namespace tarn {
namespace video {

class CD3D8Driver : public CNullDriver, public IMaterialRendererServices
{
public:
    // Touches nothing of Direct3D; initDriver creates the device.
    CD3D8Driver(const core::dimension2d<s32>& screenSize, HWND window, bool fullscreen, bool stencilBuffer,
                io::IFileSystem* fileSystem, bool pureSoftware);
    ~CD3D8Driver() override;

    // False, with the reason logged, when no device could be made.
    bool initDriver(const core::dimension2d<s32>& screenSize, HWND window, u32 bits, bool fullscreen,
                    bool pureSoftware, bool highPrecisionFPU, bool vsync, bool antiAlias);

    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) override;
    bool endScene() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    bool wasDeviceReset() const override { return WasReset; }
    const wchar_t* getName() const override { return L"Direct3D 8.1"; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_DIRECT3D8; }
    u32 getMaximalPrimitiveCount() const override { return Caps.MaxPrimitiveCount; }
    u32 getMaximalDynamicLightAmount() const override { return Caps.MaxActiveLights; }
    void handleResize(const core::dimension2d<s32>& size) override;
    IGPUProgrammingServices* getGPUProgrammingServices() override { return this; }
    // Direct3D 8 programs are never built here: always -1, with no renderer added.
    s32 addShaderMaterial(const c8* vertexShaderProgram = nullptr, const c8* pixelShaderProgram = nullptr,
                          IShaderConstantSetCallBack* callback = nullptr,
                          E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
    using CNullDriver::addShaderMaterialFromFiles;
    void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) override;
    // A render target with each side raised to a power of two, kept in the texture cache.
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
    // Releases the render targets' Direct3D textures, resets the device with the present
    // parameters and makes them again; false when the reset failed.
    bool reset();

    // ---- material renderer services ---------------------------------------------------
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;
    IVideoDriver* getVideoDriver() override { return this; }

private:
    void logAdapter();
    void choosePresentParameters(const D3DDISPLAYMODE& displayMode, const core::dimension2d<s32>& screenSize,
                                 u32 bits, bool fullscreen, bool vsync);
    void chooseAntiAliasing(bool fullscreen, bool& antiAlias);
    void setStandardVertexFormat();
    void logResetFailure(HRESULT hr);
    // Calls action with every render-target texture in the cache.
    template <class TAction>
    void forEachRenderTarget(TAction action);

    D3DPRESENT_PARAMETERS PresentParams;
    bool StencilBuffer;
    IDirect3D8* D3D;
    IDirect3DDevice8* Device;
    HWND PresentWindow;
    const core::rect<s32>* PresentSourceRect;
    D3DCAPS8 Caps;
    s32 LastVertexType;
    bool DeviceLost;
    bool WasReset;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_DRIVER_H
