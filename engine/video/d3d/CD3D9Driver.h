// The Direct3D 9 video driver: fixed-function Direct3D 9 on the device's window, with the
// library loaded at run time. Everything device-independent stays in the null driver.
#ifndef TARN_VIDEO_D3D_C_D3D9_DRIVER_H
#define TARN_VIDEO_D3D_C_D3D9_DRIVER_H

#include <d3d9.h>

#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/d3d/SDepthSurface.h"

namespace tarn {
namespace video {

class CD3D9Texture;

// The device state a draw needs: which kind of drawing the device is set up for.
enum E_DRIVER_RENDER_MODE
{
    EDRM_NONE = 0,
    EDRM_2D,
    EDRM_3D,
    EDRM_SHADOW_FILL,
    EDRM_SHADOW_ZFAIL,
    EDRM_SHADOW_ZPASS
};

class CD3D9Driver : public CNullDriver, public IMaterialRendererServices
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
    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) override;
    bool endScene() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    bool wasDeviceReset() const override { return WasReset; }
    E_COLOR_FORMAT getColorFormat() const override { return ColorFormat; }
    const wchar_t* getName() const override { return L"Direct3D 9.0"; }
    u32 getMaximalPrimitiveCount() const override { return Caps.MaxPrimitiveCount; }
    void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) override;
    void handleResize(const core::dimension2d<s32>& size) override;
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_DIRECT3D9; }
    IGPUProgrammingServices* getGPUProgrammingServices() override { return this; }
    core::stringc getVendorInfo() override { return VendorName; }
    // The back buffer's format, for render-target textures.
    D3DFORMAT getD3DColorFormat() const { return BackBufferFormat; }
    // Releases the render targets' and depth surfaces' Direct3D objects, resets the device
    // and makes them again; false when the reset failed.
    bool reset();

    // ---- states, transforms, lights (CD3D9DriverStates.cpp) ----------------------------
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override;
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    void setViewPort(const core::rect<s32>& area) override;
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
                f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    u32 getMaximalDynamicLightAmount() const override { return Caps.MaxActiveLights; }
    void clearZBuffer() override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    void setAmbientLight(const SColorf& color) override;

    // ---- drawing (CD3D9DriverDraw.cpp) ------------------------------------------------
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 E_VERTEX_TYPE vType = EVT_STANDARD, E_PRIMITIVE_TYPE pType = EPT_TRIANGLES,
                                 E_INDEX_TYPE iType = EIT_16BIT) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, const SColor* const colors = nullptr,
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    using CNullDriver::draw2DImage;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp, SColor colorLeftDown,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override;
    using CNullDriver::draw2DRectangle;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DLineList(const core::line2d<s32>* lines, s32 count,
                        SColor color = SColor(255, 255, 255, 255)) override;
    void drawPixel(u32 x, u32 y, const SColor& color) override;
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
                           SColor rightUpEdge = SColor(255, 0, 0, 0), SColor leftDownEdge = SColor(255, 0, 0, 0),
                           SColor rightDownEdge = SColor(255, 0, 0, 0)) override;
    IImage* createScreenShot() override;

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
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;
    IVideoDriver* getVideoDriver() override { return this; }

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
    void setStandardVertexFormat();
    void releaseDeviceResources();
    void restoreDeviceResources();
    void logResetFailure(HRESULT hr);

    // States (CD3D9DriverStates.cpp).
    bool bindTexture(u32 stage, const ITexture* texture);
    void unbindTexture(u32 stage);
    void setVertexFormat(E_VERTEX_TYPE type);
    bool apply3DRenderStates();
    void apply2DRenderStates(bool alpha, bool texture, bool alphaChannel);
    void applyShadowVolumeRenderStates(bool zfail);
    void applyShadowFillRenderStates(bool alpha);
    void set3DTransforms();
    void setIdentityTransforms();
    void setBlendingOn();
    void unsetMaterialRenderer(u32 type);
    void setSamplerFilters(u32 stage, const SMaterialLayer& layer);

    // Drawing (CD3D9DriverDraw.cpp).
    void drawPrimitives(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                        u32 stride, E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat);
    void drawPoints(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount, u32 stride,
                    E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat);
    void draw2DQuad(const S3DVertex* vertices);
    bool uploadVertexData(SHWBufferLink_d3d9* link);
    bool uploadIndexData(SHWBufferLink_d3d9* link);
    void releaseHardwareBuffers();
    // Pixel to clip space by the integer half-size rule.
    core::vector3df toClipSpace(s32 x, s32 y) const;
    IDirect3DSurface9* findOrCreateDepthSurface(const core::dimension2d<s32>& size, SDepthSurface*& record);

    E_DRIVER_RENDER_MODE RenderMode;
    D3DPRESENT_PARAMETERS PresentParams;
    SMaterial Material;
    SMaterial LastMaterial;
    bool ResetAllStates;
    bool Transform3DChanged;
    bool StencilBuffer;
    const ITexture* BoundTexture[4];
    core::matrix4 Matrices[ETS_COUNT];
    IDirect3D9* D3D;
    IDirect3DDevice9* Device;
    IDirect3DSurface9* SavedRenderTarget;
    core::dimension2d<s32> RenderTargetSize;
    HWND PresentWindow;
    const core::rect<s32>* PresentSourceRect;
    D3DCAPS9 Caps;
    s32 LastVertexType;
    SColorf AmbientLight;
    core::stringc VendorName;
    core::array<SDepthSurface*> DepthSurfaces;
    u32 MaxTextureUnits;
    u32 MaxUserClipPlanes;
    s32 LastLightIndex;
    E_COLOR_FORMAT ColorFormat;
    D3DFORMAT BackBufferFormat;
    bool DeviceLost;
    bool WasReset;
    // The vertices of draw2DLineList, kept so that a steady frame allocates nothing.
    core::array<S3DVertex> LineListVertices;
};

// The engine format of a Direct3D surface format.
E_COLOR_FORMAT getColorFormatFromD3DFormat(D3DFORMAT format);

// The Direct3D colour value of a colour: each channel over 255.
D3DCOLORVALUE toD3DColorValue(SColor color);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D9_DRIVER_H
