// The one interface through which everything draws: frames, transformations, materials,
// the texture cache, images and image files, 2D and 3D drawing, lights, statistics and the
// material renderer table. The operations keep a fixed order, which derived drivers and
// callers across libraries rely on.
#ifndef TARN_VIDEO_I_VIDEO_DRIVER_H
#define TARN_VIDEO_I_VIDEO_DRIVER_H

#include "engine/core/CMatrix4.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/dimension2d.h"
#include "engine/core/line2d.h"
#include "engine/core/plane3d.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/core/triangle3d.h"
#include "engine/video/EDriverFeatures.h"
#include "engine/video/EDriverTypes.h"
#include "engine/video/EVideoDriverEnums.h"
#include "engine/video/IImage.h"
#include "engine/video/ITexture.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SColor.h"
#include "engine/video/SExposedVideoData.h"
#include "engine/video/SLight.h"
#include "engine/video/SMaterial.h"

namespace tarn {

namespace io {
class IAttributes;
class IReadFile;
class IWriteFile;
} // namespace io

namespace scene {
class IMeshBuffer;
class IMeshManipulator;
} // namespace scene

namespace video {

class IGPUProgrammingServices;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;

class IVideoDriver : public virtual IReferenceCounted
{
public:
    // ---- frame ------------------------------------------------------------------------
    // windowId names another window to present into (null: the device's own window);
    // sourceRect limits what is presented.
    virtual bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                            void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) = 0;
    virtual bool endScene() = 0;
    virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
    // flag true switches the feature off; numbers outside the feature list are ignored.
    virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
    virtual bool wasDeviceReset() const = 0;
    virtual void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) = 0;
    virtual const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const = 0;
    virtual void setMaterial(const SMaterial& material) = 0;

    // ---- texture cache ----------------------------------------------------------------
    // Textures returned by the cache belong to it; grab one to keep it beyond the cache.
    virtual ITexture* getTexture(io::IReadFile* file) = 0;
    virtual ITexture* getTexture(const core::stringc& filename) = 0;
    virtual ITexture* getTexture(const c8* filename) = 0;
    virtual ITexture* getTextureByIndex(u32 index) = 0;
    virtual u32 getTextureCount() const = 0;
    // The new name is stored exactly as given (not lower-cased).
    virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
    virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
    virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
                                 E_COLOR_FORMAT format = ECF_A8R8G8B8) = 0;
    virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) = 0;
    // Deprecated form of addRenderTargetTexture; the caller owns the returned texture.
    virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) = 0;
    virtual void removeTexture(ITexture* texture) = 0;
    virtual void removeAllTextures() = 0;
    virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
    virtual void removeAllHardwareBuffers() = 0;
    virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
    virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
    virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;

    // ---- render target and viewport ---------------------------------------------------
    virtual bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                                 SColor color = SColor(0, 0, 0, 0)) = 0;
    virtual void setViewPort(const core::rect<s32>& area) = 0;
    virtual const core::rect<s32>& getViewPort() const = 0;

    // ---- 3D drawing -------------------------------------------------------------------
    virtual void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                         u32 primitiveCount, E_VERTEX_TYPE vType = EVT_STANDARD,
                                         E_PRIMITIVE_TYPE pType = EPT_TRIANGLES,
                                         E_INDEX_TYPE iType = EIT_16BIT) = 0;
    virtual void drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount, const u16* indexList,
                                         u32 triangleCount) = 0;
    virtual void drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
                                         u32 triangleCount) = 0;
    virtual void drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                         u32 triangleCount) = 0;
    virtual void drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
                                        u32 triangleCount) = 0;
    virtual void drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                        u32 triangleCount) = 0;
    virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                            SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw3DBox(const core::aabbox3df& box, SColor color = SColor(255, 255, 255, 255)) = 0;

    // ---- 2D drawing -------------------------------------------------------------------
    // colors: four corner colours (upper left, lower left, lower right, upper right) or null.
    virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                             const SColor* const colors = nullptr, bool useAlphaChannelOfTexture = false) = 0;
    // Draws the listed source rectangles side by side from pos, kerningWidth apart.
    virtual void draw2DImageBatch(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                  s32 kerningWidth = 0, const core::rect<s32>* clipRect = nullptr,
                                  SColor color = SColor(255, 255, 255, 255),
                                  bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                             const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                             SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
    virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
    virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                                 SColor colorLeftDown, SColor colorRightDown,
                                 const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) = 0;
    virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                            SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void draw2DLineList(const core::line2d<s32>* lines, s32 count,
                                SColor color = SColor(255, 255, 255, 255)) = 0;
    virtual void drawPixel(u32 x, u32 y, const SColor& color) = 0;
    virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
                               s32 vertexCount = 10) = 0;
    virtual void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) = 0;
    virtual void drawStencilShadow(bool clearStencilBuffer = false, SColor leftUpEdge = SColor(255, 0, 0, 0),
                                   SColor rightUpEdge = SColor(255, 0, 0, 0),
                                   SColor leftDownEdge = SColor(255, 0, 0, 0),
                                   SColor rightDownEdge = SColor(255, 0, 0, 0)) = 0;
    virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;

    // ---- state and statistics ---------------------------------------------------------
    virtual void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
                        f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) = 0;
    virtual E_COLOR_FORMAT getColorFormat() const = 0;
    virtual const core::dimension2d<s32>& getScreenSize() const = 0;
    virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
    virtual s32 getFPS() const = 0;
    // mode 0: the last frame, 1: per second, any other: since the start.
    virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
    virtual void deleteAllDynamicLights() = 0;
    virtual void addDynamicLight(const SLight& light) = 0;
    virtual u32 getMaximalDynamicLightAmount() const = 0;
    virtual u32 getDynamicLightCount() const = 0;
    // An index at or past the count answers a default light.
    virtual const SLight& getDynamicLight(u32 index) const = 0;
    virtual const wchar_t* getName() const = 0;

    // ---- images and image files -------------------------------------------------------
    virtual void addImageLoader(IImageLoader* loader) = 0;
    virtual u32 getImageLoaderCount() const = 0;
    virtual IImageLoader* getImageLoader(u32 index) = 0;
    virtual void addImageWriter(IImageWriter* writer) = 0;
    virtual u32 getMaximalPrimitiveCount() const = 0;
    virtual void setTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag, bool enabled = true) = 0;
    virtual bool getTextureCreationFlag(E_TEXTURE_CREATION_FLAG flag) const = 0;
    // Every image returned below belongs to the caller.
    virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
    virtual IImage* createImageFromFile(const c8* filename) = 0;
    virtual bool writeImageToFile(IImage* image, io::IWriteFile* file, u32 param = 0) = 0;
    virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
    virtual IImage* createImageFromData(E_COLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
                                        bool ownForeignMemory = false, bool deleteMemory = true) = 0;
    virtual IImage* createImage(IImage* source, const core::position2d<s32>& pos,
                                const core::dimension2d<s32>& size) = 0;
    virtual IImage* createImage(E_COLOR_FORMAT format, IImage* source) = 0;
    virtual IImage* createImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
    // The window's client area changed to size.
    virtual void handleResize(const core::dimension2d<s32>& size) = 0;

    // ---- material renderers -----------------------------------------------------------
    // The index of the new renderer (its material type), or -1.
    virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = nullptr) = 0;
    virtual IMaterialRenderer* getMaterialRenderer(u32 index) = 0;
    virtual u32 getMaterialRendererCount() const = 0;
    virtual const c8* getMaterialRendererName(u32 index) const = 0;
    virtual void setMaterialRendererName(s32 index, const c8* name) = 0;
    // A new attribute set owned by the caller.
    virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
    virtual void fillMaterialStructureFromAttribute(SMaterial& outMaterial, io::IAttributes* attributes) = 0;

    // ---- miscellaneous ----------------------------------------------------------------
    virtual const SExposedVideoData& getExposedVideoData() = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
    virtual scene::IMeshManipulator* getMeshManipulator() = 0;
    virtual void clearZBuffer() = 0;
    virtual IImage* createScreenShot() = 0;
    // Null when the name is not cached; the key is lower-cased.
    virtual ITexture* findTexture(const c8* filename) = 0;
    virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
    virtual void enableClipPlane(u32 index, bool enable) = 0;
    virtual core::stringc getVendorInfo() = 0;
    virtual void setAmbientLight(const SColorf& color) = 0;
    virtual void setAllowZWriteOnTransparent(bool flag) = 0;
    virtual void setScale2DToViewport(bool flag) = 0;
    virtual void setTextureBaseDirectory(const c8* directory) = 0;
    virtual const c8* getTextureBaseDirectory() const = 0;
    virtual void setTexturesDisabled(bool disabled) = 0;
    virtual bool getTexturesDisabled() const = 0;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_I_VIDEO_DRIVER_H
