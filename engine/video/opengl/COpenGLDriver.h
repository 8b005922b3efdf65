// The OpenGL video driver: fixed-function OpenGL 1.x through a GL context on the device's
// window, with the newer entry points fetched at run time. Everything device-independent
// stays in the null driver.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_DRIVER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_DRIVER_H

#include "engine/core/CAllocationOwner.h"
#include "engine/device/SDeviceCreationParameters.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRendererServices.h"
#include "engine/video/opengl/COpenGLContext.h"
#include "engine/video/opengl/COpenGLExtensionHandler.h"

namespace tarn {
namespace video {

class COpenGLFBODepthTexture;

class COpenGLDriver : public CNullDriver, public IMaterialRendererServices, public COpenGLExtensionHandler
{
public:
    // Touches nothing of OpenGL; initDriver creates the context.
    COpenGLDriver(const SDeviceCreationParameters& params, io::IFileSystem* fileSystem);
    ~COpenGLDriver() override;

    // Context, then the common initialisation. False, with the reason logged, on failure.
    bool initDriver(SDeviceCreationParameters params);

    // ---- frame and state --------------------------------------------------------------
    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) override;
    bool endScene() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override;
    void handleResize(const core::dimension2d<s32>& size) override;

    // ---- textures and render targets --------------------------------------------------
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;
    // Removes a depth texture that its last render target let go.
    void forgetSharedDepthTexture(ITexture* depthTexture);

    // ---- 3D drawing -------------------------------------------------------------------
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 E_VERTEX_TYPE vType = EVT_STANDARD, E_PRIMITIVE_TYPE pType = EPT_TRIANGLES,
                                 E_INDEX_TYPE iType = EIT_16BIT) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;

    // ---- 2D drawing -------------------------------------------------------------------
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, const SColor* const colors = nullptr,
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    using CNullDriver::draw2DImage;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp, SColor colorLeftDown,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override;
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void drawPixel(u32 x, u32 y, const SColor& color) override;
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
                           SColor rightUpEdge = SColor(255, 0, 0, 0), SColor leftDownEdge = SColor(255, 0, 0, 0),
                           SColor rightDownEdge = SColor(255, 0, 0, 0)) override;
    // Draws the source rectangles named by indices side by side from pos, each as wide as
    // its rectangle; an inverted rectangle ends the batch.
    virtual void draw2DImageBatchFast(const ITexture* texture, const core::position2d<s32>& pos,
                                      const core::array<core::rect<s32>>& sourceRects,
                                      const core::array<s32>& indices, const core::rect<s32>* clipRect = nullptr,
                                      SColor color = SColor(255, 255, 255, 255),
                                      bool useAlphaChannelOfTexture = false);

    // ---- state, lights and clip planes ------------------------------------------------
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
                f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
    void setViewPort(const core::rect<s32>& area) override;
    E_COLOR_FORMAT getColorFormat() const override { return BackBufferFormat; }
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    u32 getMaximalDynamicLightAmount() const override { return LightLimit; }
    const wchar_t* getName() const override { return DriverName.c_str(); }
    u32 getMaximalPrimitiveCount() const override { return 0x7FFFFFFF; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_OPENGL; }
    IGPUProgrammingServices* getGPUProgrammingServices() override { return this; }
    void clearZBuffer() override;
    IImage* createScreenShot() override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    core::stringc getVendorInfo() override { return VendorText; }
    void setAmbientLight(const SColorf& color) override;

    // ---- hardware buffers -------------------------------------------------------------
    struct SHWBufferLink_opengl : public SHWBufferLink
    {
        explicit SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer)
            : SHWBufferLink(meshBuffer), VertexBufferName(0), IndexBufferName(0), VertexBufferSize(0),
              IndexBufferSize(0), IndicesInRange(false)
        {
        }

        u32 VertexBufferName;
        u32 IndexBufferName;
        u32 VertexBufferSize;
        u32 IndexBufferSize;
        // Every index names a vertex of the buffer; checked whenever either part changes.
        bool IndicesInRange;
    };

    bool updateHardwareBuffer(SHWBufferLink* link) override;
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
    void drawHardwareBuffer(SHWBufferLink* link) override;
    void deleteHardwareBuffer(SHWBufferLink* link) override;

    // ---- material renderer services ---------------------------------------------------
    void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) override;
    void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setVertexShaderConstant(const c8* name, const f32* floats, s32 count) override;
    void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
    bool setPixelShaderConstant(const c8* name, const f32* floats, s32 count) override;
    IVideoDriver* getVideoDriver() override { return this; }

    // ---- GPU programming services -----------------------------------------------------
    s32 addShaderMaterial(const c8* vertexShaderProgram = nullptr, const c8* pixelShaderProgram = nullptr,
                          IShaderConstantSetCallBack* callback = nullptr, E_MATERIAL_TYPE baseMaterial = EMT_SOLID,
                          s32 userData = 0) override;
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   u32 vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                   IShaderConstantSetCallBack* callback = nullptr,
                                   E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;

    // ---- for textures and material renderers ------------------------------------------
    // Binds texture to a texture unit (null unbinds). False for a unit beyond the usable
    // ones or a texture of another driver.
    bool bindTextureUnit(u32 unit, const ITexture* texture);
    // Unbinds every unit from firstUnit on.
    bool unbindTexturesFrom(u32 firstUnit);
    // Makes unit the active texture unit when multitexturing is usable.
    void activateTextureUnit(u32 unit) const;
    // Draws the 2D quads that wait for the rest of their run; every other piece of GL work of
    // the driver and its textures comes after it.
    void flush2DQuads();

private:
    // What the graphics library allocates by itself while it draws (the program it compiles
    // for a combination of states it meets first, kept for every later draw, whoever asks) is
    // the library's: while this lives it counts for no owner of the drawing's allocations.
    struct SLibraryDrawing
    {
        core::CAllocationOwner Nobody{0};
    };

    enum E_RENDER_MODE
    {
        ERM_NONE = 0,
        ERM_2D,
        ERM_3D
    };

    bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);
    void createMaterialRenderers();
    bool switchToWindow(void* windowId);
    void clearBuffers(bool backBuffer, bool zBuffer, SColor color);
    void releaseGLObjects();

    // 3D states: the current material through its renderer.
    void enter3DMode();
    void applyMaterialColors(const SMaterial& material);
    void applyTextureFilters(const SMaterial& material);
    void applyCulling(const SMaterial& material);
    void applyDepthStates(const SMaterial& material, const SMaterial& lastMaterial, bool reset);
    void applyTextureWrap(const SMaterial& material);
    GLint textureWrapMode(u32 wrap) const;
    void loadModelView();
    void loadTextureMatrix(u32 unit, const core::matrix4& matrix);
    // After GL matrices were loaded elsewhere.
    void forgetLoadedTextureMatrices();

    // Vertex arrays of one draw call; vertices null means a bound buffer object.
    bool indicesInRange(const void* indexList, u32 indexCount, u32 vertexCount, E_INDEX_TYPE iType) const;
    void setVertexArrays(const void* vertices, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType);
    // The client arrays, as bits of EnabledClientArrays.
    enum E_CLIENT_ARRAY
    {
        ECA_COLOR = 1,
        ECA_VERTEX = 2,
        ECA_NORMAL = 4,
        ECA_TEXCOORD0 = 8 // shifted left by the unit for the texture units 1 and 2
    };
    // Enables exactly the client arrays given as bits, changing only those that differ.
    void setClientArrays(u32 arrays);
    u32 clientArraysOf(E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType) const;
    void drawPrimitives(const void* indexList, u32 primitiveCount, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType);
    void drawPoints(u32 primitiveCount, E_PRIMITIVE_TYPE pType);
    bool uploadVertexBuffer(SHWBufferLink_opengl* link);
    bool uploadIndexBuffer(SHWBufferLink_opengl* link);
    bool uploadBuffer(GLenum target, u32& name, u32& recordedSize, const void* data, u32 size, u32 hint);

    // 2D states.
    void enter2DMode(bool alpha, bool texture, bool alphaChannel);
    void load2DProjection();
    void set2DTextureEnvironment(bool alpha, bool alphaChannel);
    // Binds texture to unit 0 for a 2D draw; false when the unit refuses it.
    bool bind2DTexture(const ITexture* texture);
    void enableScissor(const core::rect<s32>& clip);
    // Quads of one texture (none for rectangles), blending and clip rectangle wait in a run
    // and are drawn together in one call. Makes the states of the run the next quads join,
    // drawing the waiting ones first when their run is another; false when the texture
    // cannot be bound.
    bool begin2DQuads(const ITexture* texture, bool alpha, bool alphaChannel, const core::rect<s32>* clip);
    // Adds a quad to the run; cornerColors: upper left, lower left, lower right, upper right.
    void add2DQuad(const core::rect<s32>& destination, const core::rect<f32>& coordinates,
                   const SColor* cornerColors);
    void add2DQuad(const core::rect<s32>& destination, const core::rect<f32>& coordinates, SColor color);
    core::rect<f32> textureCoordinates(const ITexture* texture, const core::rect<s32>& sourceRect) const;
    // Draws count vertices from memory: positionSize floats of position a vertex, and where
    // given two texture coordinates and RGBA bytes; without colours the current colour holds.
    // Every draw of the driver goes this way: the library keeps more memory for glBegin/glEnd
    // blocks when the states change between them.
    void drawFromMemory(GLenum mode, GLsizei count, GLint positionSize, const GLfloat* positions,
                        const GLfloat* texCoords = nullptr, const GLubyte* colors = nullptr);
    // Intersects rect with clip as 2D rectangles do; false when the result is inverted.
    bool clipRectangle(core::rect<s32>& rect, const core::rect<s32>* clip) const;
    void loadClipPlane(u32 index);

    COpenGLFBODepthTexture* getDepthTextureFor(ITexture* renderTarget, bool shared);

    COpenGLContext Context;
    core::stringw DriverName;
    core::matrix4 TransformMatrices[ETS_COUNT];
    core::array<u8> VertexColorBuffer;
    E_RENDER_MODE ActiveRenderMode;
    bool ForceStateReset;
    bool TransformChangedSince2D;
    // The texture and blending whose 2D texture environment GL has; a null texture when it
    // must be set again. GL ends its pending primitives at each such call, also one that
    // changes nothing, so a run of glyphs set it once.
    struct S2DTextureEnvironment
    {
        const ITexture* Texture;
        bool Alpha;
        bool AlphaChannel;
        bool operator==(const S2DTextureEnvironment& other) const
        {
            return Texture == other.Texture && Alpha == other.Alpha && AlphaChannel == other.AlphaChannel;
        }
    };
    S2DTextureEnvironment Applied2DTextureEnvironment;
    // The states of the 2D quads that wait to be drawn; the run holds its texture.
    struct S2DRun
    {
        const ITexture* Texture;
        bool Alpha;
        bool AlphaChannel;
        bool Clipped;
        core::rect<s32> Clip;
        bool operator==(const S2DRun& other) const
        {
            return Texture == other.Texture && Alpha == other.Alpha && AlphaChannel == other.AlphaChannel
                   && Clipped == other.Clipped && (!Clipped || Clip == other.Clip);
        }
    };
    static const u32 MOST_WAITING_2D_QUADS = 1024;
    S2DRun Waiting2DRun;
    u32 Waiting2DQuads;
    // Each quad as two triangles of three corners.
    GLfloat Waiting2DPositions[MOST_WAITING_2D_QUADS * 12];
    GLfloat Waiting2DTexCoords[MOST_WAITING_2D_QUADS * 12];
    GLubyte Waiting2DColors[MOST_WAITING_2D_QUADS * 24];
    bool AntiAliasRequested;
    bool VsyncRequested;
    SMaterial CurrentMaterial;
    SMaterial AppliedMaterial;
    ITexture* ActiveRenderTarget;
    const ITexture* BoundTextures[MATERIAL_MAX_TEXTURES];
    // The texture matrix each unit has in GL, once loadTextureMatrix has loaded it.
    struct SLoadedTextureMatrix
    {
        core::matrix4 Matrix;
        bool Valid = false;
    };
    SLoadedTextureMatrix LoadedTextureMatrices[MATERIAL_MAX_TEXTURES];
    core::array<ITexture*> SharedDepthTextures;
    s32 HighestLightIndex;
    core::array<core::plane3df> ClipPlanes;
    core::array<bool> ClipPlaneEnabled;
    core::dimension2d<s32> RenderTargetSize;
    core::stringc VendorText;
    core::matrix4 RenderTargetFlipMatrix;
    E_COLOR_FORMAT BackBufferFormat;
    // drawHardwareBuffer has bound buffer objects for the draw it forwards.
    bool VertexBufferBound;
    bool IndexBufferBound;
    // The client arrays GL has enabled, kept from one draw to the next.
    u32 EnabledClientArrays;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_DRIVER_H
