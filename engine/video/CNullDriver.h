// The driver of type DRIVER_NULL, which draws nothing, and at the same time the base of
// every real driver: it keeps the texture cache, the image loaders and writers, the texture
// creation flags, the material renderer table, the dynamic lights, the fog settings, the
// frame statistics and the links between mesh buffers and hardware buffers. Derived
// drivers call the base beginScene, endScene and drawVertexPrimitiveList first and
// override createDeviceDependentTexture to make their own kind of texture.
#ifndef TARN_VIDEO_C_NULL_DRIVER_H
#define TARN_VIDEO_C_NULL_DRIVER_H

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/tarnMap.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CFPSCounter.h"
#include "engine/video/CTextureList.h"
#include "engine/video/IGPUProgrammingServices.h"
#include "engine/video/IImageLoader.h"
#include "engine/video/IImageWriter.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace video {

class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
    // Grabs the file system (when not null), creates the mesh manipulator and registers the
    // built-in image loaders and writers. No material renderers are registered here.
    CNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize);
    ~CNullDriver() override;

    // ---- frame and state --------------------------------------------------------------
    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) override;
    bool endScene() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
    bool wasDeviceReset() const override { return false; }
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override;

    // ---- texture cache ----------------------------------------------------------------
    ITexture* getTexture(io::IReadFile* file) override;
    ITexture* getTexture(const core::stringc& filename) override;
    ITexture* getTexture(const c8* filename) override;
    ITexture* getTextureByIndex(u32 index) override;
    u32 getTextureCount() const override;
    void renameTexture(ITexture* texture, const c8* newName) override;
    ITexture* addTexture(const c8* name, IImage* image) override;
    ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                         E_COLOR_FORMAT format = ECF_A8R8G8B8) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    void removeTexture(ITexture* texture) override;
    void removeAllTextures() override;
    void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
    void removeAllHardwareBuffers() override;
    void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
    void makeColorKeyTexture(ITexture* texture, SColor color) const override;
    void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;

    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    void setViewPort(const core::rect<s32>& area) override;
    const core::rect<s32>& getViewPort() const override;

    // ---- drawing ----------------------------------------------------------------------
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 E_VERTEX_TYPE vType = EVT_STANDARD, E_PRIMITIVE_TYPE pType = EPT_TRIANGLES,
                                 E_INDEX_TYPE iType = EIT_16BIT) override;
    void drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount, const u16* indexList,
                                 u32 triangleCount) override;
    void drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
                                 u32 triangleCount) override;
    void drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                 u32 triangleCount) override;
    void drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
                                u32 triangleCount) override;
    void drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                u32 triangleCount) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) override;
    void draw3DBox(const core::aabbox3df& box, SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                     const core::rect<s32>* clipRect = nullptr, const SColor* const colors = nullptr,
                     bool useAlphaChannelOfTexture = false) override;
    void draw2DImageBatch(const ITexture* texture, const core::position2d<s32>& pos,
                          const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                          s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                          SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp, SColor colorLeftDown,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override;
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DLineList(const core::line2d<s32>* lines, s32 count,
                        SColor color = SColor(255, 255, 255, 255)) override;
    void drawPixel(u32 x, u32 y, const SColor& color) override;
    void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
                       s32 vertexCount = 10) override;
    void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) override;
    void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
                           SColor rightUpEdge = SColor(255, 0, 0, 0), SColor leftDownEdge = SColor(255, 0, 0, 0),
                           SColor rightDownEdge = SColor(255, 0, 0, 0)) override;
    void drawMeshBuffer(const scene::IMeshBuffer* mb) override;

    // ---- state and statistics ---------------------------------------------------------
    void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
                f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
    E_COLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
    const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return ScreenSize; }
    s32 getFPS() const override;
    u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    u32 getMaximalDynamicLightAmount() const override { return 0; }
    u32 getDynamicLightCount() const override;
    const SLight& getDynamicLight(u32 index) const override;
    const wchar_t* getName() const override;

    // ---- images and image files -------------------------------------------------------
    void addImageLoader(IImageLoader* loader) override;
    u32 getImageLoaderCount() const override;
    IImageLoader* getImageLoader(u32 index) override;
    void addImageWriter(IImageWriter* writer) override;
    u32 getMaximalPrimitiveCount() const override { return 0xFFFFFFFF; }
    void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) override;
    bool getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const override;
    IImage* createImageFromFile(io::IReadFile* file) override;
    IImage* createImageFromFile(const c8* filename) override;
    bool writeImageToFile(IImage* image, io::IWriteFile* file, u32 param = 0) override;
    bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
    IImage* createImageFromData(E_COLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                bool ownForeignMemory = false, bool deleteMemory = true) override;
    IImage* createImage(IImage* source, const core::position2d<s32>& pos,
                        const core::dimension2d<s32>& size) override;
    IImage* createImage(E_COLOR_FORMAT format, IImage* source) override;
    IImage* createImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size) override;
    void handleResize(const core::dimension2d<s32>& size) override;

    // ---- material renderers -----------------------------------------------------------
    s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) override;
    IMaterialRenderer* getMaterialRenderer(u32 index) override;
    u32 getMaterialRendererCount() const override;
    const c8* getMaterialRendererName(u32 index) const override;
    void setMaterialRendererName(s32 index, const c8* name) override;
    io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
    void fillMaterialStructureFromAttribute(SMaterial& outMaterial, io::IAttributes* attributes) override;

    // ---- miscellaneous ----------------------------------------------------------------
    const SExposedVideoData& getExposedVideoData() override { return ExposedData; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_NULL; }
    IGPUProgrammingServices* getGPUProgrammingServices() override { return nullptr; }
    scene::IMeshManipulator* getMeshManipulator() override { return MeshManipulator; }
    void clearZBuffer() override {}
    IImage* createScreenShot() override { return nullptr; }
    ITexture* findTexture(const c8* filename) override;
    bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
    void enableClipPlane(u32 index, bool enable) override;
    core::stringc getVendorInfo() override { return "Not available on this driver."; }
    void setAmbientLight(const SColorf& color) override;
    void setAllowZWriteOnTransparent(bool flag) override { AllowZWriteOnTransparent = flag; }
    void setScale2DToViewport(bool flag) override { Scale2DToViewport = flag; }
    void setTextureBaseDirectory(const c8* directory) override;
    const c8* getTextureBaseDirectory() const override { return TextureBaseDirectory.c_str(); }
    void setTexturesDisabled(bool disabled) override { TexturesDisabled = disabled; }
    bool getTexturesDisabled() const override { return TexturesDisabled; }

    // ---- GPU programming (the base adds no shader materials) --------------------------
    s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                   u32 vsCompileTarget, const c8* pixelShaderProgram,
                                   const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                   IShaderConstantSetCallBack* callback = nullptr,
                                   E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
    s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                            u32 vsCompileTarget, io::IReadFile* pixelShaderProgram,
                                            const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                            IShaderConstantSetCallBack* callback = nullptr,
                                            E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
    s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* vertexShaderEntryPointName, u32 vsCompileTarget,
                                            const c8* pixelShaderProgramFileName, const c8* pixelShaderEntryPointName,
                                            u32 psCompileTarget, IShaderConstantSetCallBack* callback = nullptr,
                                            E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
    s32 addShaderMaterial(const c8* vertexShaderProgram = nullptr, const c8* pixelShaderProgram = nullptr,
                          IShaderConstantSetCallBack* callback = nullptr, E_MATERIAL_TYPE baseMaterial = EMT_SOLID,
                          s32 userData = 0) override;
    s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName, const c8* pixelShaderProgramFileName,
                                   IShaderConstantSetCallBack* callback = nullptr,
                                   E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;
    s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                   IShaderConstantSetCallBack* callback = nullptr,
                                   E_MATERIAL_TYPE baseMaterial = EMT_SOLID, s32 userData = 0) override;

    // ---- hardware buffers -------------------------------------------------------------
    // Ties a mesh buffer to the buffers a driver made for it in video memory. The drivers
    // derive their own links and add their buffer objects.
    struct SHWBufferLink
    {
        // Grabs the mesh buffer.
        explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
        virtual ~SHWBufferLink();

        const scene::IMeshBuffer* MeshBuffer;
        // The mesh buffer's change counters when the hardware buffers were last filled.
        u32 ChangedID_Vertex;
        u32 ChangedID_Index;
        // Frames since the link was last drawn; a driver resets it on every draw.
        u32 LastUsed;
        // The mapping hints the buffers were made for.
        u32 Mapped_Vertex;
        u32 Mapped_Index;

    private:
        SHWBufferLink(const SHWBufferLink&) = delete;
        SHWBufferLink& operator=(const SHWBufferLink&) = delete;
    };

    // The link of mb, created when there is none yet; null when mb is not worth a
    // hardware buffer or the driver makes none.
    virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
    virtual bool updateHardwareBuffer(SHWBufferLink* link);
    // The drivers create the buffers and insert the link into HWBufferMap.
    virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb);
    // Enters a new link into HWBufferMap with its mesh buffer's change ids and hints.
    void registerBufferLink(SHWBufferLink* link);
    virtual void drawHardwareBuffer(SHWBufferLink* link);
    // Ages every link by one frame and deletes those not drawn for more than 20000 frames.
    virtual void updateAllHardwareBuffers();
    virtual void deleteHardwareBuffer(SHWBufferLink* link);
    // Only buffers of 500 vertices or more that do not ask to stay in memory.
    virtual bool isHardwareBufferRecommended(const scene::IMeshBuffer* mb);

    // A new texture owned by the caller; the base makes a software texture.
    virtual ITexture* createDeviceDependentTexture(IImage* image, const c8* name);

    // ---- services for the derived drivers ---------------------------------------------
    // False, with an error line, when the count exceeds getMaximalPrimitiveCount.
    bool checkPrimitiveCount(u32 primitiveCount) const;
    // Adds a renderer under its built-in name and drops the caller's reference.
    s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
    void deleteMaterialRenderers();
    void logRendererName();

protected:
    struct SMaterialRenderer
    {
        core::stringc Name;
        IMaterialRenderer* Renderer;
    };

    // The image file loaded into a new texture owned by the caller, named name or, when
    // name is null, after the file.
    ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name = nullptr);
    // The cache grabs the texture and keeps itself sorted by name.
    void addTexture(ITexture* texture);
    // Cache texture (the cache's reference) and drops the caller's; null stays null.
    ITexture* addTextureToCache(ITexture* texture);

    // The cache is sorted by name. While every name in it is unique that order is the only
    // one, so an entry goes straight into its place; entries sharing a name keep the order
    // the heapsort of the whole cache gives them after each change.
    bool isTextureNamed(u32 index, const core::stringc& name) const;
    // True when the entry at index shares its name with a neighbour.
    bool isNameShared(u32 index) const;
    // The entry of texture, or -1 when it is not cached.
    s32 cachedTextureIndex(const ITexture* texture) const;
    // Puts texture into its place, or, when names are shared, at unsortedIndex and sorts
    // the whole cache.
    void insertTextureEntry(ITexture* texture, u32 unsortedIndex);
    void eraseTextureEntry(u32 index);
    // The heapsort of the whole cache when names are shared (else it is sorted already).
    void sortSharedNames();

    CTextureList Textures;
    // Entries whose name equals the one of the entry before them.
    u32 SharedNameEntries;
    // The lower-cased absolute names that getTexture could not open or load, until a texture
    // takes the name or the cache is emptied.
    std::set<std::string> FailedTextureNames;
    core::array<IImageLoader*> SurfaceLoader;
    core::array<IImageWriter*> SurfaceWriter;
    core::array<SLight> Lights;
    core::array<SMaterialRenderer> MaterialRenderers;
    // Keys are the mesh buffers' addresses.
    core::map<uintptr_t, SHWBufferLink*> HWBufferMap;

    io::IFileSystem* FileSystem;
    scene::IMeshManipulator* MeshManipulator;

    core::rect<s32> ViewPort;
    core::dimension2d<s32> ScreenSize;
    core::matrix4 TransformationMatrix;

    CFPSCounter FPSCounter;
    u32 PrimitivesDrawn;
    u32 TextureCreationFlags;

    f32 FogStart;
    f32 FogEnd;
    f32 FogDensity;
    SColor FogColor;
    bool LinearFog;
    bool PixelFog;
    bool RangeFog;
    bool AllowZWriteOnTransparent;

    SExposedVideoData ExposedData;
    bool FeatureEnabled[EVDF_COUNT];
    bool Scale2DToViewport;
    core::stringc TextureBaseDirectory;
    bool TexturesDisabled;

private:
    CNullDriver(const CNullDriver&) = delete;
    CNullDriver& operator=(const CNullDriver&) = delete;
};

// A null driver with the plain renderers of the 24 built-in material types; the caller
// owns it.
IVideoDriver* createNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_C_NULL_DRIVER_H
