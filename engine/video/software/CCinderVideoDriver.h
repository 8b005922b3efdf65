// The second software renderer, Cinder: draws perspective-correct, depth-buffered triangles
// into a 32-bit back buffer in memory and hands it to the window device's presenter at every
// endScene. Each material selects one rasterizer of a table of 25 slots.
#ifndef TARN_VIDEO_SOFTWARE_C_CINDER_VIDEO_DRIVER_H
#define TARN_VIDEO_SOFTWARE_C_CINDER_VIDEO_DRIVER_H

#include "engine/video/software/CBackBufferDriver.h"
#include "engine/video/software/ICinderShader.h"

namespace tarn {
namespace video {

// The driver's own transformation states after the interface's seven.
const u32 ETS_VIEW_PROJECTION = ETS_COUNT;
const u32 ETS_WORLD_VIEW = ETS_COUNT + 1;
const u32 ETS_WORLD_VIEW_INVERSE_TRANSPOSED = ETS_COUNT + 2;
const u32 ETS_CURRENT = ETS_COUNT + 3;
const u32 ETS_CLIPSCALE = ETS_COUNT + 4;
const u32 CINDER_TRANSFORM_COUNT = ETS_COUNT + 5;

// A buffer of vertex records, made once and never grown.
class SAlignedVertex
{
public:
    explicit SAlignedVertex(u32 count) : ElementCount(count), Data(new SCinderVertex[count + 2]) {}
    virtual ~SAlignedVertex() { delete[] Data; }

    SCinderVertex* data() { return Data; }
    u32 size() const { return ElementCount; }

private:
    u32 ElementCount;
    SCinderVertex* Data;

    SAlignedVertex(const SAlignedVertex&) = delete;
    SAlignedVertex& operator=(const SAlignedVertex&) = delete;
};

// A dynamic light in the form the lighting uses: its position in view space.
struct SCinderShaderLight
{
    SLight Light;
    f32 Position[4];
    f32 ConstantAttenuation;
    f32 LinearAttenuation;
    f32 QuadraticAttenuation;
    f32 AmbientColor[4];
    f32 DiffuseColor[4];
    f32 SpecularColor[4];
};

class CCinderVideoDriver : public CBackBufferDriver
{
public:
    static const u32 SHADER_COUNT = 25;
    static const u32 CACHE_SLOTS = 16;
    static const u32 MAX_LIGHTS = 8;

    CCinderVideoDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* fileSystem,
                       IImagePresenter* presenter);
    ~CCinderVideoDriver() override;

    // ---- frame and state --------------------------------------------------------------
    bool endScene() override;
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
    void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override;
    void setMaterial(const SMaterial& material) override;
    ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = nullptr) override;
    void setViewPort(const core::rect<s32>& area) override;
    const wchar_t* getName() const override { return L"cinders video 0.39b"; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_CINDER; }
    void clearZBuffer() override;
    void setAmbientLight(const SColorf& color) override;

    // ---- lights (the vertex pipeline) -------------------------------------------------
    void deleteAllDynamicLights() override;
    void addDynamicLight(const SLight& light) override;
    u32 getMaximalDynamicLightAmount() const override { return MAX_LIGHTS; }

    // ---- drawing ----------------------------------------------------------------------
    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 E_VERTEX_TYPE vType = EVT_STANDARD, E_PRIMITIVE_TYPE pType = EPT_TRIANGLES,
                                 E_INDEX_TYPE iType = EIT_16BIT) override;
    void draw3DLine(const core::vector3df& start, const core::vector3df& end,
                    SColor color = SColor(255, 255, 255, 255)) override;
    void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp, SColor colorLeftDown,
                         SColor colorRightDown, const core::rect<s32>* clip = nullptr) override;
    using CBackBufferDriver::draw2DRectangle;
    void drawPixel(u32 x, u32 y, const SColor& color) override;

    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override;

    // The slot of the rasterizer that the current material selected, or -1 without one.
    s32 getCurrentShaderSlot() const { return CurrentShaderSlot; }
    // The rasterizer of a slot, or null.
    ICinderShader* getShader(u32 slot) const { return slot < SHADER_COUNT ? CinderShader[slot] : nullptr; }

protected:
    CImage* createBackBuffer(const core::dimension2d<s32>& size) override;
    CImage* getSourceImage(const ITexture* texture) const override;
    CImage* getTargetImage(ITexture* texture) const override;
    void resizeDepthBuffer(const core::dimension2d<s32>& size) override;
    void setDrawnInto(ITexture* texture, bool drawnInto) override;

private:
    struct STransform
    {
        bool IsIdentity;
        core::matrix4 Matrix;
    };

    // The cache tag of a slot: the source index held and whether the current window uses it.
    struct SCacheTag
    {
        s32 Index;
        s32 InUse;
    };

    // What drawVertexPrimitiveList draws from.
    struct SVertexSource
    {
        const u8* Vertices;
        u32 VertexCount;
        const u16* Indices;
        u32 IndexCount;
        u32 IndicesPrefetched;
        u32 IndexStart;
        u32 PrimitivePitch;
        u32 VertexSize;
        u32 TexturePairs;
        u32 FormatBits;
        bool Fan;
    };

    void createRasterizers();
    void registerMaterialRenderers();
    void setCurrentShader();
    // The slot of the material's rasterizer.
    u32 selectShaderSlot(const SMaterial& material) const;
    void setClipScale();

    // ---- vertex pipeline --------------------------------------------------------------
    void refillVertexCache();
    // The slot that holds source index, or 0 (never reached for windows that hold it).
    u32 slotOf(u32 index) const;
    void fillVertexCache(u32 index, u32 slot);
    void lightVertex(f32* color, const u8* source) const;
    void transformTextureCoordinates(SCinderVertex* out, const u8* source) const;
    u32 clipFlags(const f32* position) const;
    u32 clipToHyperPlane(SCinderVertex* dest, const SCinderVertex* source, u32 count, u32 plane) const;
    // Clips CurrentOut in place; the vertex count left.
    u32 clipToFrustum(u32 count, u32 minimum);
    void project(SCinderVertex* pair) const;
    void drawClipped(SCinderVertex* const* pairs, bool culled, u32 texturePairs);
    void drawPolygon(u32 count, bool culled, u32 texturePairs);
    bool isCulled(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c) const;
    void chooseTextureLevels(SCinderVertex* const* pairs, u32 count, u32 texturePairs);
    f32 texelArea(const SCinderVertex* a, const SCinderVertex* b, const SCinderVertex* c, u32 layer) const;
    void drawTriangleOfSlots(u32 a, u32 b, u32 c);

    ICinderShader* CurrentShader;
    s32 CurrentShaderSlot;
    ICinderShader* CinderShader[SHADER_COUNT];
    IDepthBuffer* DepthBuffer;
    STransform Transformation[CINDER_TRANSFORM_COUNT];

    SAlignedVertex VertexCache;
    SCacheTag CacheTag[CACHE_SLOTS];
    SVertexSource Source;
    SAlignedVertex CurrentOut;
    SAlignedVertex Temp;

    core::array<SCinderShaderLight> ShaderLights;
    f32 GlobalAmbient[4];
    SCinderMaterial Material;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_CINDER_VIDEO_DRIVER_H
