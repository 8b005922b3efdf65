// The Cinder driver's state: creation, frames, transformations, the rasterizer selection,
// render targets and the 2D operations. The vertex pipeline is in
// CCinderVideoDriverPipeline.cpp.
#include "engine/video/software/CCinderVideoDriver.h"

#include "engine/video/software/CSoftware2MaterialRenderer.h"
#include "engine/video/software/CSoftwareTexture2.h"
#include "engine/video/software/cinderRasterizerFactories.h"
#include "engine/video/software/softwareDriverFactories.h"

namespace tarn {
namespace video {

namespace {

// The rasterizer slots that the selection names.
enum E_CINDER_SLOT : u32
{
    SLOT_GOURAUD = 2,
    SLOT_TEXTURE_GOURAUD = 6,
    SLOT_WIRE = 7,
    SLOT_TEXTURE_NO_Z = 8,
    SLOT_ADD = 9,
    SLOT_ADD_NO_Z = 10,
    SLOT_VERTEX_ALPHA = 11,
    SLOT_LIGHTMAP_M1 = 12,
    SLOT_LIGHTMAP_M2 = 13,
    SLOT_LIGHTMAP_M4 = 14,
    SLOT_G_LIGHTMAP_M4 = 15,
    SLOT_LIGHTMAP_ADD = 16,
    SLOT_DETAIL = 17,
    SLOT_GOURAUD_ALPHA = 18,
    SLOT_GOURAUD_ALPHA_NO_Z = 19,
    SLOT_TEXTURE_ALPHA = 20,
    SLOT_TEXTURE_ALPHA_NO_Z = 21,
    SLOT_BLEND = 22,
    SLOT_REFERENCE = 23
};

// The renderer kinds of material types 0 to 23.
enum E_RENDERER_KIND
{
    KIND_SOLID,
    KIND_ADD,
    KIND_UNSUPPORTED
};

const E_RENDERER_KIND sRendererKinds[] = {
    KIND_SOLID, KIND_SOLID, KIND_SOLID, KIND_ADD,   KIND_SOLID, KIND_SOLID, KIND_SOLID, KIND_SOLID,
    KIND_SOLID, KIND_SOLID, KIND_UNSUPPORTED, KIND_SOLID, KIND_ADD, KIND_ADD, KIND_ADD, KIND_ADD,
    KIND_SOLID, KIND_UNSUPPORTED, KIND_UNSUPPORTED, KIND_UNSUPPORTED, KIND_UNSUPPORTED, KIND_UNSUPPORTED,
    KIND_UNSUPPORTED, KIND_ADD};

} // namespace

CCinderVideoDriver::CCinderVideoDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* fileSystem,
                                       IImagePresenter* presenter)
    : CBackBufferDriver(screenSize, fileSystem, presenter), CurrentShader(nullptr), CurrentShaderSlot(-1),
      DepthBuffer(nullptr), VertexCache(CACHE_SLOTS * 2), Source(), CurrentOut(24), Temp(24)
{
    for (ICinderShader*& shader : CinderShader)
        shader = nullptr;
    for (STransform& transform : Transformation)
        transform.IsIdentity = true;
    for (SCacheTag& tag : CacheTag)
        tag = {-1, -1};
    for (f32& channel : GlobalAmbient)
        channel = 0.f;
    setMaterial(SMaterial());
    ShaderLights.reallocate(MAX_LIGHTS);

    BackBuffer = createBackBuffer(screenSize);
    if (BackBuffer) {
        BackBuffer->fill(SColor(0));
        DepthBuffer = createDepthBuffer(screenSize);
    }

    createRasterizers();
    registerMaterialRenderers();
    setRenderTargetImage(BackBuffer);
    setCurrentShader();
}

CCinderVideoDriver::~CCinderVideoDriver()
{
    for (ICinderShader* shader : CinderShader)
        if (shader)
            shader->drop();
    if (DepthBuffer)
        DepthBuffer->drop();
}

void CCinderVideoDriver::createRasterizers()
{
    IDepthBuffer* depth = DepthBuffer;
    CinderShader[SLOT_GOURAUD] = createTRGouraud2(depth);
    CinderShader[SLOT_TEXTURE_GOURAUD] = createTRTextureGouraud2(depth);
    CinderShader[SLOT_WIRE] = createTRTextureWire2(depth);
    CinderShader[SLOT_TEXTURE_NO_Z] = createTRTextureGouraudNoZ2();
    CinderShader[SLOT_ADD] = createTRTextureGouraudAdd2(depth);
    CinderShader[SLOT_ADD_NO_Z] = createTRTextureGouraudAddNoZ2(depth);
    CinderShader[SLOT_VERTEX_ALPHA] = createTRTextureVertexAlpha2(depth);
    CinderShader[SLOT_LIGHTMAP_M1] = createTRTextureLightMap2_M1(depth);
    CinderShader[SLOT_LIGHTMAP_M2] = createTRTextureLightMap2_M2(depth);
    CinderShader[SLOT_LIGHTMAP_M4] = createTRTextureLightMap2_M4(depth);
    CinderShader[SLOT_G_LIGHTMAP_M4] = createTRGTextureLightMap2_M4(depth);
    CinderShader[SLOT_LIGHTMAP_ADD] = createTRTextureLightMap2_Add(depth);
    CinderShader[SLOT_DETAIL] = createTRTextureDetailMap2(depth);
    CinderShader[SLOT_GOURAUD_ALPHA] = createTRGouraudAlpha2(depth);
    CinderShader[SLOT_GOURAUD_ALPHA_NO_Z] = createTRGouraudAlphaNoZ2(depth);
    CinderShader[SLOT_TEXTURE_ALPHA] = createTRTextureGouraudAlpha2(depth);
    CinderShader[SLOT_TEXTURE_ALPHA_NO_Z] = createTRTextureGouraudAlphaNoZ(depth);
    CinderShader[SLOT_BLEND] = createTRTextureBlend(depth);
    CinderShader[SLOT_REFERENCE] = createCinderShader_Raster_Reference(depth);
}

void CCinderVideoDriver::registerMaterialRenderers()
{
    IMaterialRenderer* kinds[3] = {new CSoftware2MaterialRenderer_SOLID(this),
                                   new CSoftware2MaterialRenderer_TRANSPARENT_ADD_COLOR(this),
                                   new CSoftware2MaterialRenderer_UNSUPPORTED(this)};
    for (E_RENDERER_KIND kind : sRendererKinds)
        addMaterialRenderer(kinds[kind]);
    for (IMaterialRenderer* renderer : kinds)
        renderer->drop();
}

// ---- frame and state ------------------------------------------------------------------

// Presents also without a back buffer; the presenter's answer is not passed on.
bool CCinderVideoDriver::endScene()
{
    CNullDriver::endScene();
    presentBackBuffer();
    return true;
}

bool CCinderVideoDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    if ((u32)feature >= (u32)EVDF_COUNT || !FeatureEnabled[feature])
        return false;
    switch (feature) {
    case EVDF_RENDER_TO_TARGET:
    case EVDF_HARDWARE_TL:
    case EVDF_MULTITEXTURE:
    case EVDF_BILINEAR_FILTER:
    case EVDF_MIP_MAP:
    case EVDF_TEXTURE_NSQUARE:
        return true;
    default:
        return false;
    }
}

void CCinderVideoDriver::setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat)
{
    if ((u32)state >= CINDER_TRANSFORM_COUNT)
        return;
    Transformation[state].Matrix = mat;
    Transformation[state].IsIdentity = mat.isIdentity();

    STransform* t = Transformation;
    if (state == ETS_VIEW) {
        t[ETS_VIEW_PROJECTION].Matrix = t[ETS_PROJECTION].Matrix * t[ETS_VIEW].Matrix;
        t[ETS_VIEW_PROJECTION].IsIdentity = false;
    } else if (state == ETS_WORLD) {
        const bool worldIdentity = t[ETS_WORLD].IsIdentity;
        t[ETS_CURRENT].Matrix =
            worldIdentity ? t[ETS_VIEW_PROJECTION].Matrix : t[ETS_VIEW_PROJECTION].Matrix * t[ETS_WORLD].Matrix;
        t[ETS_CURRENT].IsIdentity = false;
        // Refreshed whatever the current material: nodes set their world before their
        // material, so a lit material may follow an unlit one under this world.
        t[ETS_WORLD_VIEW].Matrix = worldIdentity ? t[ETS_VIEW].Matrix : t[ETS_VIEW].Matrix * t[ETS_WORLD].Matrix;
        t[ETS_WORLD_VIEW].IsIdentity = false;
        core::matrix4 inverse = t[ETS_WORLD_VIEW].Matrix;
        inverse.makeInverse();
        inverse.getTransposed(t[ETS_WORLD_VIEW_INVERSE_TRANSPOSED].Matrix);
        t[ETS_WORLD_VIEW_INVERSE_TRANSPOSED].IsIdentity = false;
    }
}

const core::matrix4& CCinderVideoDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
    return Transformation[(u32)state < CINDER_TRANSFORM_COUNT ? (u32)state : (u32)ETS_VIEW].Matrix;
}

void CCinderVideoDriver::setMaterial(const SMaterial& material)
{
    Material.org = material;
    cinderColourToFloats(material.AmbientColor, Material.AmbientColor);
    cinderColourToFloats(material.DiffuseColor, Material.DiffuseColor);
    cinderColourToFloats(material.EmissiveColor, Material.EmissiveColor);
    cinderColourToFloats(material.SpecularColor, Material.SpecularColor);
    if (material.Shininess != 0.f)
        Material.org.NormalizeNormals = true;
    for (u32 layer = 0; layer < 2; ++layer)
        setTransform((E_TRANSFORMATION_STATE)(ETS_TEXTURE_0 + layer),
                     material.TextureLayer[layer].getTextureMatrix());
    setCurrentShader();
}

u32 CCinderVideoDriver::selectShaderSlot(const SMaterial& m) const
{
    const bool depthTest = m.ZBuffer != 0;
    const bool secondTexture = m.getTexture(1) != nullptr;
    u32 slot = SLOT_TEXTURE_GOURAUD;
    switch (m.MaterialType) {
    case EMT_TRANSPARENT_ADD_COLOR:
        slot = depthTest ? SLOT_ADD : SLOT_ADD_NO_Z;
        break;
    case EMT_TRANSPARENT_ALPHA_CHANNEL:
    case EMT_TRANSPARENT_ALPHA_CHANNEL_REF:
    case 24:
        slot = depthTest ? SLOT_TEXTURE_ALPHA : SLOT_TEXTURE_ALPHA_NO_Z;
        break;
    case EMT_ONETEXTURE_BLEND:
        slot = SLOT_BLEND;
        break;
    default:
        // The two-texture rasterizers need a stage-1 texture; without one the default draws.
        switch (m.MaterialType) {
        case EMT_LIGHTMAP:
        case EMT_LIGHTMAP_LIGHT:
            slot = secondTexture ? SLOT_LIGHTMAP_M1 : SLOT_TEXTURE_GOURAUD;
            break;
        case EMT_LIGHTMAP_ADD:
            slot = secondTexture ? SLOT_LIGHTMAP_ADD : SLOT_TEXTURE_GOURAUD;
            break;
        case EMT_LIGHTMAP_M2:
        case EMT_LIGHTMAP_LIGHT_M2:
            slot = secondTexture ? SLOT_LIGHTMAP_M2 : SLOT_TEXTURE_GOURAUD;
            break;
        case EMT_LIGHTMAP_M4:
            slot = secondTexture ? SLOT_LIGHTMAP_M4 : SLOT_TEXTURE_GOURAUD;
            break;
        case EMT_LIGHTMAP_LIGHT_M4:
            slot = secondTexture ? SLOT_G_LIGHTMAP_M4 : SLOT_TEXTURE_GOURAUD;
            break;
        case EMT_DETAIL_MAP:
            slot = secondTexture ? SLOT_DETAIL : SLOT_TEXTURE_GOURAUD;
            break;
        case EMT_TRANSPARENT_VERTEX_ALPHA:
            slot = SLOT_VERTEX_ALPHA;
            break;
        default:
            break;
        }
        if (!depthTest && !m.ZWriteEnable)
            slot = SLOT_TEXTURE_NO_Z;
        break;
    }
    if (!m.getTexture(0))
        slot = SLOT_GOURAUD;
    if (m.Wireframe)
        slot = SLOT_WIRE;
    return slot;
}

void CCinderVideoDriver::setCurrentShader()
{
    const SMaterial& m = Material.org;
    const u32 slot = selectShaderSlot(m);
    CurrentShader = CinderShader[slot];
    CurrentShaderSlot = CurrentShader ? (s32)slot : -1;
    if (!CurrentShader)
        return;
    CurrentShader->setDepthCompare(m.ZBuffer);
    if (slot == SLOT_TEXTURE_ALPHA || slot == SLOT_TEXTURE_ALPHA_NO_Z)
        CurrentShader->setParam(0, m.MaterialTypeParam);
    CurrentShader->setRenderTarget(RenderTargetSurface, ViewPort);
    CurrentShader->setMaterial(Material);
}

// ---- render targets -------------------------------------------------------------------

ITexture* CCinderVideoDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name)
{
    CImage* image = new CImage(ECF_A8R8G8B8, size);
    ITexture* texture = new CSoftwareTexture2(image, name ? name : "rt", false, true);
    image->drop();
    addTexture(texture);
    texture->drop();
    return texture;
}

CImage* CCinderVideoDriver::getSourceImage(const ITexture* texture) const
{
    return const_cast<CSoftwareTexture2*>(static_cast<const CSoftwareTexture2*>(texture))->getUnscaledImage();
}

CImage* CCinderVideoDriver::getTargetImage(ITexture* texture) const
{
    return static_cast<CSoftwareTexture2*>(texture)->getImage();
}

void CCinderVideoDriver::setDrawnInto(ITexture* texture, bool drawnInto)
{
    static_cast<CSoftwareTexture2*>(texture)->setDrawnInto(drawnInto);
}

void CCinderVideoDriver::resizeDepthBuffer(const core::dimension2d<s32>& size)
{
    if (DepthBuffer)
        DepthBuffer->setSize(size);
}

void CCinderVideoDriver::setViewPort(const core::rect<s32>& area)
{
    ViewPort = area;
    ViewPort.clipAgainst(core::rect<s32>(0, 0, RenderTargetSize.Width, RenderTargetSize.Height));
    setClipScale();
    if (CurrentShader)
        CurrentShader->setRenderTarget(RenderTargetSurface, ViewPort);
}

void CCinderVideoDriver::setClipScale()
{
    const f32 x0 = (f32)ViewPort.UpperLeftCorner.X;
    const f32 y0 = (f32)ViewPort.UpperLeftCorner.Y;
    const f32 x1 = (f32)ViewPort.LowerRightCorner.X;
    const f32 y1 = (f32)ViewPort.LowerRightCorner.Y;
    core::matrix4& m = Transformation[ETS_CLIPSCALE].Matrix;
    for (u32 i = 0; i < 16; ++i)
        m[i] = 0.f;
    m[0] = (x1 - x0 - 0.75f) * 0.5f;
    m[5] = (y1 - y0 - 0.75f) * -0.5f;
    m[10] = 1.f;
    m[12] = (x0 + x1) * 0.5f - 0.5f;
    m[13] = (y0 + y1) * 0.5f - 0.5f;
    m[15] = 1.f;
    Transformation[ETS_CLIPSCALE].IsIdentity = false;
}

// None past the size that the depth buffer can match.
CImage* CCinderVideoDriver::createBackBuffer(const core::dimension2d<s32>& size)
{
    if (size.Width <= 0 || size.Height <= 0 || (s64)size.Width * 4 * size.Height > MAX_DEPTH_BUFFER_BYTES)
        return nullptr;
    return allocateImage(ECF_A8R8G8B8, size);
}

void CCinderVideoDriver::clearZBuffer()
{
    if (DepthBuffer)
        DepthBuffer->clear();
}

void CCinderVideoDriver::setAmbientLight(const SColorf& color)
{
    GlobalAmbient[0] = color.a;
    GlobalAmbient[1] = color.r;
    GlobalAmbient[2] = color.g;
    GlobalAmbient[3] = color.b;
}

ITexture* CCinderVideoDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
    return new CSoftwareTexture2(image, name, getTextureCreationFlag(ETCF_CREATE_MIP_MAPS), false);
}

// ---- 2D drawing -----------------------------------------------------------------------

void CCinderVideoDriver::drawPixel(u32 x, u32 y, const SColor& color)
{
    if (RenderTargetSurface)
        RenderTargetSurface->setPixel(x, y, color);
}

IVideoDriver* createCinderDriver(const core::dimension2d<s32>& screenSize, bool /*fullscreen*/,
                                 io::IFileSystem* fileSystem, IImagePresenter* presenter)
{
    return new CCinderVideoDriver(screenSize, fileSystem, presenter);
}

} // namespace video
} // namespace tarn
