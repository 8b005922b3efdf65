// What the Direct3D 8 and 9 drivers share, as a template over a traits type of each API:
// frames, render states, transforms, lights, the render modes, drawing from client memory,
// 2D drawing and the screenshot. Include it after the API's header. Each driver instantiates
// it once in its own files (the definitions are in CD3DDriverStates.h and CD3DDriverDraw.h).
//
// The traits name the API's types (Direct3D, Device, PresentParameters, Caps, Surface,
// Material, Light, Viewport), its driver type, its texts (those of d3dDeviceSetup.h,
// ClearZBufferFailed and Resetting), the device calls that differ
// (setVertexFormat, setSamplerState, textureOf, drawFromBuffers, getDisplayMode,
// readFrontBuffer, logPresentFailure, and setScissor where ClipsImagesByScissor) and
// these choices:
//   TextureMatrixMarks3DChange: a texture matrix makes the 3D transforms count as changed;
//   SkipsRepeatedVertexFormat: a vertex format equal to the last one is not sent again;
//   ShininessNormalizesNormals: a shininess change also sets the normalisation of normals;
//   ViewportClippedToScreen: the viewport is clipped to the screen, not the render target;
//   Enters2DThroughDefaultMaterial: entering 2D applies the default material's basic
//     states (otherwise a fixed set of states, also whenever the 3D transforms changed);
//   ClipsImagesByScissor: a stretched image is clipped by the scissor test (otherwise its
//     rectangle and texture coordinates are cut);
//   Maps2DByHalfSizes: 2D positions are divided by the integer half sizes.
#ifndef TARN_VIDEO_D3D_C_D3D_DRIVER_H
#define TARN_VIDEO_D3D_C_D3D_DRIVER_H

#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace video {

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

// The texture addressing and filtering states: sampler states in Direct3D 9, texture stage
// states in Direct3D 8.
enum E_D3D_SAMPLER_STATE
{
    ED3DSS_ADDRESS_U = 0,
    ED3DSS_ADDRESS_V,
    ED3DSS_MAG_FILTER,
    ED3DSS_MIN_FILTER,
    ED3DSS_MIP_FILTER,
    ED3DSS_MAX_ANISOTROPY,
    ED3DSS_COUNT
};

// The Direct3D colour value of a colour: each channel over 255.
inline D3DCOLORVALUE toD3DColorValue(SColor color)
{
    const f32 scale = 1.0f / 255.0f;
    return D3DCOLORVALUE{color.getRed() * scale, color.getGreen() * scale, color.getBlue() * scale,
                         color.getAlpha() * scale};
}

template <class TApi>
class CD3DDriver : public CNullDriver, public IMaterialRendererServices
{
public:
    // ---- frame --------------------------------------------------------------------------
    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) override;
    bool endScene() override;
    bool wasDeviceReset() const override { return WasReset; }
    u32 getMaximalPrimitiveCount() const override { return Caps.MaxPrimitiveCount; }
    u32 getMaximalDynamicLightAmount() const override { return Caps.MaxActiveLights; }
    void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) override;
    IGPUProgrammingServices* getGPUProgrammingServices() override { return this; }
    E_DRIVER_TYPE getDriverType() const override { return TApi::DriverType; }
    // Releases what a reset needs released, resets the device with the present parameters,
    // then makes it again and applies every state; false, with the reason logged, when the
    // reset failed (nothing is made again then).
    bool reset();
    // The back buffer takes the new size.
    void handleResize(const core::dimension2d<s32>& size) override;

    // ---- states, transforms, lights (CD3DDriverStates.h) ------------------------------
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override { return Matrices[state]; }
    void setMaterial(const SMaterial& material) override;
    void setViewPort(const core::rect<s32>& area) override;
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
                f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    void clearZBuffer() override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    void setAmbientLight(const SColorf& color) override;

    // ---- drawing (CD3DDriverDraw.h) ---------------------------------------------------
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

    // ---- material renderer services ---------------------------------------------------
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    IVideoDriver* getVideoDriver() override { return this; }

protected:
    CD3DDriver(const core::dimension2d<s32>& screenSize, bool stencilBuffer, io::IFileSystem* fileSystem);
    // Releases the saved render target, the device and Direct3D.
    ~CD3DDriver() override;

    // Renderers, textures and hardware buffers release Direct3D objects, so a driver lets
    // them go while the device is still there; the materials kept here hold textures too.
    void releaseDeviceObjects();

    // Right after the device was made: reads its caps, sets the standard vertex format,
    // anti-aliasing and fog, and notes the window.
    void setUpDevice(HWND window, bool antiAlias);
    // After the device exists and its caps are read: texture units, clip planes, the 3D
    // states and the anisotropy of the four stages.
    void applyInitialStates();
    void setStandardVertexFormat();
    // What each driver releases before a Reset and makes again after a successful one.
    virtual void releaseDeviceResources() = 0;
    virtual void restoreDeviceResources() = 0;
    // The warning of a failed Reset.
    virtual void logResetFailure(HRESULT hr) = 0;
    // Calls action with every render-target texture in the cache, as TTexture.
    template <class TTexture, class TAction>
    void forEachRenderTarget(TAction action)
    {
        for (u32 i = 0; i < Textures.size(); ++i)
            if (Textures[i]->isRenderTarget())
                action(static_cast<TTexture*>(Textures[i]));
    }
    // False, with the error logged, for a texture that cannot be a render target here.
    bool acceptsRenderTarget(const ITexture* texture) const;
    // The clears a render-target switch asks for.
    void clearAfterTargetSwitch(bool clearBackBuffer, bool clearZBuffer, SColor color);

    // States (CD3DDriverStates.h).
    bool bindTexture(u32 stage, const ITexture* texture);
    void unbindTexture(u32 stage);
    void setVertexFormat(E_VERTEX_TYPE type);
    bool apply3DRenderStates();
    void apply2DRenderStates(bool alpha, bool texture, bool alphaChannel);
    void applyShadowVolumeRenderStates(bool zfail);
    void applyShadowFillRenderStates(bool alpha);

    E_DRIVER_RENDER_MODE RenderMode;
    typename TApi::PresentParameters PresentParams;
    SMaterial Material;
    SMaterial LastMaterial;
    bool ResetAllStates;
    bool Transform3DChanged;
    bool StencilBuffer;
    const ITexture* BoundTexture[4];
    core::matrix4 Matrices[ETS_COUNT];
    typename TApi::Direct3D* D3D;
    typename TApi::Device* Device;
    // The device's window, for the screenshot.
    HWND Window;
    typename TApi::Surface* SavedRenderTarget;
    core::dimension2d<s32> RenderTargetSize;
    // Where endScene presents: the window and source rectangle given to beginScene.
    HWND PresentWindow;
    const core::rect<s32>* PresentSourceRect;
    typename TApi::Caps Caps;
    s32 LastVertexType;
    SColorf AmbientLight;
    u32 MaxTextureUnits;
    u32 MaxUserClipPlanes;
    s32 LastLightIndex;
    bool DeviceLost;
    bool WasReset;

private:
    void set3DTransforms();
    void setIdentityTransforms();
    // After a successful Reset: every state is applied again.
    void restoreStatesAfterReset();
    void setBlendingOn();
    void disableStages(DWORD first);
    void unsetMaterialRenderer(u32 type);
    void setSamplerFilters(u32 stage, const SMaterialLayer& layer);
    void enter2D();
    // The states every 2D draw starts from; addressing wraps on the first wrappedStages.
    void setPlain2DStates(DWORD wrappedStages);
    void apply2DTextureStates(bool alpha, bool texture, bool alphaChannel);

    // Drawing (CD3DDriverDraw.h).
    void drawPrimitives(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                        u32 stride, E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat);
    void drawPoints(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount, u32 stride,
                    E_PRIMITIVE_TYPE pType, D3DFORMAT indexFormat);
    // A 32-bit index list the device can draw: as it is, or narrowed to 16 bits; null with
    // a log line when the device takes no 32-bit indices and one does not fit.
    const void* drawable32BitIndices(const void* indexList, u32 count, u32 vertexCount, D3DFORMAT& format);
    void draw2DQuad(const S3DVertex* vertices);
    // The stretched image's rectangle and texture coordinates cut to clip; false when
    // nothing is left.
    bool clipStretchedImage(core::rect<s32>& dest, core::rect<f32>& coordinates, const core::rect<s32>& clip) const;
    // Pixel to clip space by the API's 2D mapping.
    core::vector3df toClipSpace(s32 x, s32 y) const;
    // Pixel to clip space by the integer half-size rule with the exact scale.
    core::vector3df toClipSpaceExact(s32 x, s32 y) const;

    // The vertices of draw2DLineList and the narrowed indices, kept so that a steady frame
    // allocates nothing.
    core::array<S3DVertex> LineListVertices;
    core::array<u16> NarrowedIndices;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_D3D_C_D3D_DRIVER_H
