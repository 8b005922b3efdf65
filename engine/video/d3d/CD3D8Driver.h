// The Direct3D 8 video driver: the fallback when Direct3D 9 cannot be created, on the
// device's window, with d3d8.dll loaded at run time. It shares states and drawing with the
// Direct3D 9 driver; colour format, vendor text, line lists and hardware buffers stay the
// null driver's.
#ifndef TARN_VIDEO_D3D_C_D3D8_DRIVER_H
#define TARN_VIDEO_D3D_C_D3D8_DRIVER_H

#include <d3d8.h>

#include "engine/video/d3d/CD3DDriver.h"

namespace tarn {
namespace video {

// What the shared driver needs of Direct3D 8 (see CD3DDriver.h and d3dDeviceSetup.h).
struct SD3D8Api
{
    using Direct3D = IDirect3D8;
    using Device = IDirect3DDevice8;
    using PresentParameters = D3DPRESENT_PARAMETERS;
    using Caps = D3DCAPS8;
    using Surface = IDirect3DSurface8;
    using Material = D3DMATERIAL8;
    using Light = D3DLIGHT8;
    using Viewport = D3DVIEWPORT8;
    static constexpr E_DRIVER_TYPE DriverType = DRIVER_DIRECT3D8;
    static constexpr const c8* SoftwareDeviceFailed = "Was not able to create Direct3D8 software device.";
    static constexpr const c8* DeviceFailed = "Was not able to create Direct3D8 device.";
    static constexpr const c8* NoDevice = "Was not able to create Direct3D8 device.";
    static constexpr const c8* ClearFailed = "Direct3D8 clear failed.";
    static constexpr const c8* BeginSceneFailed = "Direct3D8 begin scene failed.";
    static constexpr const c8* ClearZBufferFailed = "CD3D8Driver clearZBuffer() failed.";
    static constexpr const c8* Resetting = "Resetting D3D8 device.";
    static constexpr bool TextureMatrixMarks3DChange = false;
    static constexpr bool SkipsRepeatedVertexFormat = false;
    static constexpr bool ShininessNormalizesNormals = true;
    static constexpr bool ViewportClippedToScreen = true;
    static constexpr bool Enters2DThroughDefaultMaterial = false;
    static constexpr bool ClipsImagesByScissor = false;
    static constexpr bool Maps2DByHalfSizes = true;

    // Direct3D 8 addresses and filters textures per texture stage.
    static constexpr D3DTEXTURESTAGESTATETYPE SamplerStates[ED3DSS_COUNT] = {
        D3DTSS_ADDRESSU, D3DTSS_ADDRESSV, D3DTSS_MAGFILTER, D3DTSS_MINFILTER, D3DTSS_MIPFILTER, D3DTSS_MAXANISOTROPY};

    static HRESULT setVertexFormat(IDirect3DDevice8* device, DWORD format) { return device->SetVertexShader(format); }
    static void setSamplerState(IDirect3DDevice8* device, DWORD stage, E_D3D_SAMPLER_STATE state, DWORD value)
    {
        device->SetTextureStageState(stage, SamplerStates[state], value);
    }
    static IDirect3DBaseTexture8* textureOf(const ITexture* texture);
    static void drawFromBuffers(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, u32 vertexCount, u32 primitiveCount)
    {
        device->DrawIndexedPrimitive(type, 0, vertexCount, 0, primitiveCount);
    }
    static HRESULT getDisplayMode(IDirect3DDevice8* device, D3DDISPLAYMODE& mode)
    {
        return device->GetDisplayMode(&mode);
    }
    // A surface of the size holding the front buffer, or null.
    static IDirect3DSurface8* readFrontBuffer(IDirect3DDevice8* device, u32 width, u32 height);
    static void logPresentFailure(HRESULT hr);
};

extern template class CD3DDriver<SD3D8Api>;

class CD3D8Driver : public CD3DDriver<SD3D8Api>
{
public:
    // Touches nothing of Direct3D; initDriver creates the device.
    CD3D8Driver(const core::dimension2d<s32>& screenSize, HWND window, bool fullscreen, bool stencilBuffer,
                io::IFileSystem* fileSystem, bool pureSoftware);
    ~CD3D8Driver() override;

    // False, with the reason logged, when no device could be made.
    bool initDriver(const core::dimension2d<s32>& screenSize, HWND window, u32 bits, bool fullscreen,
                    bool pureSoftware, bool highPrecisionFPU, bool vsync, bool antiAlias);

    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    const wchar_t* getName() const override { return L"Direct3D 8.1"; }
    // Direct3D 8 programs are never built here: always -1, with no renderer added.
    s32 addShaderMaterial(const c8* vertexShaderProgram = nullptr, const c8* pixelShaderProgram = nullptr,
                          IShaderConstantSetCallBack* callback = nullptr,
                          E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
    using CNullDriver::addShaderMaterialFromFiles;
    // A render target with each side raised to a power of two, kept in the texture cache.
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
    // Render targets share the back buffer's depth buffer, so none may be larger than the
    // screen.
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    // Line by line.
    void draw2DLineList(const core::line2d<s32>* lines, s32 count,
                        SColor color = SColor(255, 255, 255, 255)) override
    {
        CNullDriver::draw2DLineList(lines, count, color);
    }
    // ---- material renderer services ---------------------------------------------------
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;

private:
    void logAdapter();
    void choosePresentParameters(const D3DDISPLAYMODE& displayMode, const core::dimension2d<s32>& screenSize,
                                 u32 bits, bool fullscreen, bool vsync);
    void chooseAntiAliasing(bool fullscreen, bool& antiAlias);
    // A reset releases the render targets' Direct3D textures and makes them again.
    void releaseDeviceResources() override;
    void restoreDeviceResources() override;
    void logResetFailure(HRESULT hr) override;
    // Draws into surface with the current depth-stencil surface; false, with failure
    // logged, when the device refused.
    bool switchRenderTarget(IDirect3DSurface8* surface, const c8* failure);
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D8_DRIVER_H
