// The first software driver (DRIVER_SOFTWARE): draws every frame into a 16-bit A1R5G5B5
// back buffer in memory and hands it to the device's presenter at the end of the frame.
// 3D primitives go through its geometry pipeline to one of ten triangle renderers chosen
// from the material and texture; 2D drawing uses the image operations. It registers no
// material renderers and has no lighting, fog or blending beyond the renderers'.
#ifndef TARN_VIDEO_SOFTWARE_C_SOFTWARE_DRIVER_H
#define TARN_VIDEO_SOFTWARE_C_SOFTWARE_DRIVER_H

#include "engine/video/SMaterial.h"
#include "engine/video/software/CBackBufferDriver.h"
#include "engine/video/software/ITriangleRenderer.h"

namespace tarn {
namespace video {

enum E_TRIANGLE_RENDERER
{
    ETR_FLAT = 0,
    ETR_FLAT_WIRE,
    ETR_GOURAUD,
    ETR_GOURAUD_WIRE,
    ETR_TEXTURE_FLAT,
    ETR_TEXTURE_FLAT_WIRE,
    ETR_TEXTURE_GOURAUD,
    ETR_TEXTURE_GOURAUD_WIRE,
    ETR_TEXTURE_GOURAUD_NOZ,
    ETR_TEXTURE_GOURAUD_ADD,
    ETR_COUNT
};

class CSoftwareDriver : public CBackBufferDriver
{
public:
    // Makes a back buffer of the given size; null when its memory cannot be had.
    typedef CImage* (*BackBufferMaker)(const core::dimension2d<s32>& size);

    // The presenter is the device's and is not grabbed.
    CSoftwareDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* fileSystem,
                    IImagePresenter* presenter, BackBufferMaker makeBackBuffer = allocateBackBuffer);
    ~CSoftwareDriver() override;

    // ---- frame and state --------------------------------------------------------------
    // Presents the back buffer; the presenter's answer, false without presenter or back buffer.
    bool endScene() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    // Also selects the renderer for the material and its first texture.
    void setMaterial(const SMaterial& material) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    // Clipped to the render target.
    void setViewPort(const core::rect<s32>& area) override;

    // ---- drawing (the 3D part in CSoftwareDriverGeometry.cpp) -------------------------
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 E_VERTEX_TYPE vType = EVT_STANDARD, E_PRIMITIVE_TYPE pType = EPT_TRIANGLES,
                                 E_INDEX_TYPE iType = EIT_16BIT) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    // Only colorLeftUp is used.
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp, SColor colorLeftDown,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override;
    using CBackBufferDriver::draw2DRectangle;
    // Into the back buffer, also while a texture is the render target.
    void drawPixel(u32 x, u32 y, const SColor& color) override;

    // ---- queries ----------------------------------------------------------------------
    E_COLOR_FORMAT getColorFormat() const override;
    const wchar_t* getName() const override { return L"Tarnwick Software Device 1.0"; }
    u32 getMaximalPrimitiveCount() const override { return 0x800000; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_SOFTWARE; }
    void clearZBuffer() override;

    // Refuses a texture of another driver with an error line.
    bool setTexture(ITexture* texture);
    E_TRIANGLE_RENDERER getTriangleRendererType() const { return CurrentTriangleRendererType; }
    const core::position2d<s32>& getRender2DTranslation() const { return Render2DTranslation; }
    const core::dimension2d<s32>& getViewPortSize() const { return ViewPortSize; }

    static CImage* allocateBackBuffer(const core::dimension2d<s32>& size);

protected:
    CImage* createBackBuffer(const core::dimension2d<s32>& size) override { return MakeBackBuffer(size); }
    CImage* getSourceImage(const ITexture* texture) const override;
    CImage* getTargetImage(ITexture* texture) const override;
    void resizeDepthBuffer(const core::dimension2d<s32>& size) override;
    void setDrawnInto(ITexture* texture, bool drawnInto) override;

private:
    void selectRightTriangleRenderer();
    void switchToTriangleRenderer(E_TRIANGLE_RENDERER renderer);

    void drawVertexPrimitiveList16(const void* vertices, u32 vertexCount, const u16* indexList,
                                   u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType);
    void drawLines(const void* vertices, E_VERTEX_TYPE vType, const u16* indexList, u32 segmentCount, u32 stride,
                   bool closeLoop);
    void drawTriangleList(const void* vertices, u32 vertexCount, E_VERTEX_TYPE vType, const u16* indexList,
                          u32 triangleCount);
    template <class TVertex>
    void drawClippedIndexedTriangleList(const TVertex* vertices, s32 vertexCount, const u16* indexList,
                                        s32 triangleCount);
    template <class TVertex>
    void clipTriangles(const TVertex* vertices, const u16* indexList, s32 triangleCount);
    template <class TVertex>
    void projectClippedVertices(const TVertex* vertices);

    core::array<S2DVertex> TransformedPoints;
    core::position2d<s32> Render2DTranslation;
    core::dimension2d<s32> ViewPortSize;
    core::matrix4 TransformationMatrix[ETS_COUNT];
    ITriangleRenderer* CurrentTriangleRenderer;
    E_TRIANGLE_RENDERER CurrentTriangleRendererType;
    ITriangleRenderer* TriangleRenderers[ETR_COUNT];
    IZBuffer* ZBuffer;
    ITexture* Texture;
    SMaterial Material;
    BackBufferMaker MakeBackBuffer;

    // Kept from call to call so that steady frames allocate nothing: what is known of each
    // source vertex, the source index of each vertex that survived clipping, the indices
    // 0, 1, 2 ... of the survivors, and a fan's triangle list.
    core::array<u32> VertexStates;
    core::array<u16> ClippedSources;
    core::array<u16> ClippedIndices;
    core::array<u16> FanIndices;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_SOFTWARE_DRIVER_H
