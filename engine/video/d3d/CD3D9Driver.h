// The Direct3D 9 video driver: fixed-function Direct3D 9 on the device's window, with the
// library loaded at run time. States and drawing are shared with the Direct3D 8 driver;
// hardware buffers, depth surfaces for render targets and shader materials are its own.
#ifndef TARN_VIDEO_D3D_C_D3D9_DRIVER_H
#define TARN_VIDEO_D3D_C_D3D9_DRIVER_H

#include <d3d9.h>

#include "engine/video/d3d/CD3DDriver.h"
#include "engine/video/d3d/SDepthSurface.h"

namespace tarn {
namespace video {

class CD3D9Texture;

// What the shared driver needs of Direct3D 9 (see CD3DDriver.h and d3dDeviceSetup.h).
struct SD3D9Api
{
    using Direct3D = IDirect3D9;
    using Device = IDirect3DDevice9;
    using PresentParameters = D3DPRESENT_PARAMETERS;
    using Caps = D3DCAPS9;
    using Surface = IDirect3DSurface9;
    using Material = D3DMATERIAL9;
    using Light = D3DLIGHT9;
    using Viewport = D3DVIEWPORT9;
    static constexpr E_DRIVER_TYPE DriverType = DRIVER_DIRECT3D9;
    static constexpr const c8* SoftwareDeviceFailed = "Was not able to create Direct3D9 software device.";
    static constexpr const c8* DeviceFailed = "Was not able to create Direct3D9 device.";
    static constexpr const c8* NoDevice = "Was not able to create DIRECT3D9 device.";
    static constexpr const c8* ClearFailed = "DIRECT3D9 clear failed.";
    static constexpr const c8* BeginSceneFailed = "DIRECT3D9 begin scene failed.";
    static constexpr const c8* ClearZBufferFailed = "CD3D9Driver clearZBuffer() failed.";
    static constexpr const c8* Resetting = "Resetting D3D9 device.";
    static constexpr bool TextureMatrixMarks3DChange = true;
    static constexpr bool SkipsRepeatedVertexFormat = true;
    static constexpr bool ShininessNormalizesNormals = false;
    static constexpr bool ViewportClippedToScreen = false;
    static constexpr bool Enters2DThroughDefaultMaterial = true;
    static constexpr bool ClipsImagesByScissor = true;
    static constexpr bool Maps2DByHalfSizes = false;

    static constexpr D3DSAMPLERSTATETYPE SamplerStates[ED3DSS_COUNT] = {D3DSAMP_ADDRESSU,  D3DSAMP_ADDRESSV,
                                                                        D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER,
                                                                        D3DSAMP_MIPFILTER, D3DSAMP_MAXANISOTROPY};

    static HRESULT setVertexFormat(IDirect3DDevice9* device, DWORD format) { return device->SetFVF(format); }
    static void setSamplerState(IDirect3DDevice9* device, DWORD stage, E_D3D_SAMPLER_STATE state, DWORD value)
    {
        device->SetSamplerState(stage, SamplerStates[state], value);
    }
    static IDirect3DBaseTexture9* textureOf(const ITexture* texture);
    static void drawFromBuffers(IDirect3DDevice9* device, D3DPRIMITIVETYPE type, u32 vertexCount, u32 primitiveCount)
    {
        device->DrawIndexedPrimitive(type, 0, 0, vertexCount, 0, primitiveCount);
    }
    // Null switches the scissor test off.
    static void setScissor(IDirect3DDevice9* device, const core::rect<s32>* clip);
    static HRESULT getDisplayMode(IDirect3DDevice9* device, D3DDISPLAYMODE& mode)
    {
        return device->GetDisplayMode(0, &mode);
    }
    // A surface of the size holding the front buffer, or null.
    static IDirect3DSurface9* readFrontBuffer(IDirect3DDevice9* device, u32 width, u32 height);
    static void logPresentFailure(HRESULT hr);
};

extern template class CD3DDriver<SD3D9Api>;

class CD3D9Driver : public CD3DDriver<SD3D9Api>
{
public:
    // Touches nothing of Direct3D; initDriver creates the device.
    CD3D9Driver(const core::dimension2d<s32>& screenSize, HWND window, bool fullscreen, bool stencilBuffer,
                io::IFileSystem* fileSystem, bool pureSoftware);
    ~CD3D9Driver() override;

    // False, with the reason logged, when no device could be made.
    bool initDriver(const core::dimension2d<s32>& screenSize, HWND window, u32 bits, bool fullscreen,
                    bool pureSoftware, bool highPrecisionFPU, bool vsync, bool antiAlias);

    // ---- frame and device -------------------------------------------------------------
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    E_COLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    const wchar_t* getName() const override { return L"Direct3D 9.0"; }
    core::stringc getVendorInfo() override { return VendorName; }
    // The back buffer's format, for render-target textures.
    D3DFORMAT getD3DColorFormat() const { return BackBufferFormat; }

    // ---- render targets (CD3D9DriverTargets.cpp) --------------------------------------
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;

    // ---- hardware buffers (CD3D9DriverDraw.cpp) ---------------------------------------
    struct SHWBufferLink_d3d9 : public SHWBufferLink
    {
        explicit SHWBufferLink_d3d9(const scene::IMeshBuffer* meshBuffer)
            : SHWBufferLink(meshBuffer), VertexBuffer(nullptr), IndexBuffer(nullptr), VertexBufferSize(0),
              IndexBufferSize(0), IndicesInRange(false)
        {
        }

        IDirect3DVertexBuffer9* VertexBuffer;
        IDirect3DIndexBuffer9* IndexBuffer;
        u32 VertexBufferSize;
        u32 IndexBufferSize;
        // Every index names a vertex of the buffer; checked whenever either part changes.
        bool IndicesInRange;
    };

    bool updateHardwareBuffer(SHWBufferLink* link) override;
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
    void drawHardwareBuffer(SHWBufferLink* link) override;
    void deleteHardwareBuffer(SHWBufferLink* link) override;

    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;

    // ---- material renderer services ---------------------------------------------------
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;

    // ---- shader materials (CD3D9DriverStates.cpp) -------------------------------------
    s32 addShaderMaterial(const c8* vertexShaderProgram = nullptr, const c8* pixelShaderProgram = nullptr,
                          IShaderConstantSetCallBack* callback = nullptr, E_MATERIAL_TYPE baseMaterial = EMT_SOLID,
                          s32 userData = 0) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   u32 vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                   IShaderConstantSetCallBack* callback = nullptr,
                                   E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;

    // ---- for textures -----------------------------------------------------------------
    // Gives a render-target texture the smallest listed depth surface it fits into, or a
    // new one.
    void assignDepthSurface(CD3D9Texture* texture);
    // Forgets a depth surface record whose last user let it go.
    void removeDepthSurface(SDepthSurface* surface);

private:
    void createMaterialRenderers();
    void chooseAntiAliasing(bool fullscreen, bool& antiAlias);
    void readBackBufferFormat();
    // A reset releases the render targets' and depth surfaces' Direct3D objects (and the
    // hardware buffers) and makes the surfaces again.
    void releaseDeviceResources() override;
    void restoreDeviceResources() override;
    void logResetFailure(HRESULT hr) override;

    bool uploadVertexData(SHWBufferLink_d3d9* link);
    bool uploadIndexData(SHWBufferLink_d3d9* link);
    void releaseHardwareBuffers();

    core::stringc VendorName;
    core::array<SDepthSurface*> DepthSurfaces;
    E_COLOR_FORMAT ColorFormat;
    D3DFORMAT BackBufferFormat;
};

// The engine format of a Direct3D surface format.
E_COLOR_FORMAT getColorFormatFromD3DFormat(D3DFORMAT format);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_DRIVER_H
