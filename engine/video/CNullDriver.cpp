#include "engine/video/CNullDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnTimer.h"
#include "engine/scene/meshes/CMeshManipulator.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/video/CImageLoaderBMP.h"
#include "engine/video/CImageLoaderJPG.h"
#include "engine/video/CImageLoaderPCX.h"
#include "engine/video/CImageLoaderPPM.h"
#include "engine/video/CImageLoaderPSD.h"
#include "engine/video/CImageLoaderPng.h"
#include "engine/video/CImageLoaderTGA.h"
#include "engine/video/CImageLoaderWAL.h"
#include "engine/video/CImageWriterBMP.h"
#include "engine/video/CImageWriterJPG.h"
#include "engine/video/CImageWriterPCX.h"
#include "engine/video/CImageWriterPNG.h"
#include "engine/video/CImageWriterPPM.h"
#include "engine/video/CImageWriterPSD.h"
#include "engine/video/CImageWriterTGA.h"

namespace tarn {
namespace video {

namespace {

const u32 HardwareBufferMinVertices = 500;
const u32 HardwareBufferMaxUnusedFrames = 20000;

} // namespace

// ---- construction ---------------------------------------------------------------------

CNullDriver::CNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
    : SharedNameEntries(0), FileSystem(fileSystem), MeshManipulator(new scene::CMeshManipulator()),
      ViewPort(0, 0, screenSize.Width, screenSize.Height), ScreenSize(screenSize), PrimitivesDrawn(0),
      TextureCreationFlags(0), FogStart(50.0f), FogEnd(100.0f), FogDensity(0.01f), FogColor(0x00FFFFFF),
      LinearFog(true), PixelFog(false), RangeFog(false), AllowZWriteOnTransparent(false), Scale2DToViewport(false),
      TexturesDisabled(false)
{
    if (FileSystem)
        FileSystem->grab();

    for (bool& enabled : FeatureEnabled)
        enabled = true;

    setTextureCreationFlag(ETCF_ALWAYS_16_BIT, false);
    setTextureCreationFlag(ETCF_ALWAYS_32_BIT, false);
    setTextureCreationFlag(ETCF_OPTIMIZED_FOR_QUALITY, false);
    setTextureCreationFlag(ETCF_OPTIMIZED_FOR_SPEED, false);
    TextureCreationFlags |= ETCF_ALWAYS_32_BIT | ETCF_CREATE_MIP_MAPS;

    // The arrays take over the reference each loader and writer is created with.
    SurfaceLoader.push_back(new CImageLoaderBMP());
    SurfaceLoader.push_back(new CImageLoaderJPG());
    SurfaceLoader.push_back(new CImageLoaderTGA());
    SurfaceLoader.push_back(new CImageLoaderPSD());
    SurfaceLoader.push_back(new CImageLoaderPCX());
    SurfaceLoader.push_back(new CImageLoaderPng());
    SurfaceLoader.push_back(new CImageLoaderWAL());
    SurfaceLoader.push_back(new CImageLoaderPPM());

    SurfaceWriter.push_back(new CImageWriterBMP());
    SurfaceWriter.push_back(new CImageWriterJPG());
    SurfaceWriter.push_back(new CImageWriterTGA());
    SurfaceWriter.push_back(new CImageWriterPSD());
    SurfaceWriter.push_back(new CImageWriterPCX());
    SurfaceWriter.push_back(new CImageWriterPNG());
    SurfaceWriter.push_back(new CImageWriterPPM());
}

CNullDriver::~CNullDriver()
{
    if (FileSystem)
        FileSystem->drop();
    if (MeshManipulator)
        MeshManipulator->drop();

    removeAllTextures();
    for (u32 i = 0; i < SurfaceLoader.size(); ++i)
        SurfaceLoader[i]->drop();
    for (u32 i = 0; i < SurfaceWriter.size(); ++i)
        SurfaceWriter[i]->drop();
    deleteMaterialRenderers();
    removeAllHardwareBuffers();
}

IVideoDriver* createNullDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& screenSize)
{
    CNullDriver* driver = new CNullDriver(fileSystem, screenSize);
    for (u32 i = 0; sBuiltInMaterialTypeNames[i]; ++i)
        driver->addAndDropMaterialRenderer(new IMaterialRenderer());
    return driver;
}

// ---- frame and state ------------------------------------------------------------------

bool CNullDriver::beginScene(bool /*backBuffer*/, bool /*zBuffer*/, SColor /*color*/, void* /*windowId*/,
                             core::rect<s32>* /*sourceRect*/)
{
    PrimitivesDrawn = 0;
    return true;
}

bool CNullDriver::endScene()
{
    FPSCounter.registerFrame(getRealTime(), PrimitivesDrawn);
    updateAllHardwareBuffers();
    return true;
}

bool CNullDriver::queryFeature(E_VIDEO_DRIVER_FEATURE /*feature*/) const
{
    return false;
}

void CNullDriver::disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag)
{
    // The number comes unchecked from callers; only the known switches can change.
    if ((u32)feature < (u32)EVDF_COUNT)
        FeatureEnabled[feature] = !flag;
}

void CNullDriver::setTransform(E_TRANSFORMATION_STATE /*state*/, const core::matrix4& /*mat*/) {}

const core::matrix4& CNullDriver::getTransform(E_TRANSFORMATION_STATE /*state*/) const
{
    return TransformationMatrix;
}

void CNullDriver::setMaterial(const SMaterial& /*material*/) {}

bool CNullDriver::setRenderTarget(ITexture* /*texture*/, bool /*clearBackBuffer*/, bool /*clearZBuffer*/,
                                  SColor /*color*/)
{
    return false;
}

void CNullDriver::setViewPort(const core::rect<s32>& /*area*/) {}

const core::rect<s32>& CNullDriver::getViewPort() const
{
    return ViewPort;
}

void CNullDriver::handleResize(const core::dimension2d<s32>& size)
{
    // A viewport that covered the whole screen keeps covering it.
    if (ViewPort.getWidth() == ScreenSize.Width && ViewPort.getHeight() == ScreenSize.Height)
        ViewPort = core::rect<s32>(0, 0, size.Width, size.Height);
    ScreenSize = size;
}

void CNullDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog)
{
    FogColor = color;
    LinearFog = linearFog;
    FogStart = start;
    FogEnd = end;
    FogDensity = density;
    PixelFog = pixelFog;
    RangeFog = rangeFog;
}

bool CNullDriver::setClipPlane(u32 /*index*/, const core::plane3df& /*plane*/, bool /*enable*/)
{
    return false;
}

void CNullDriver::enableClipPlane(u32 /*index*/, bool /*enable*/) {}

void CNullDriver::setAmbientLight(const SColorf& /*color*/) {}

void CNullDriver::setTextureBaseDirectory(const c8* directory)
{
    TextureBaseDirectory = directory ? directory : "";
}

const wchar_t* CNullDriver::getName() const
{
    return L"Tarnwick NullDevice";
}

// ---- statistics -----------------------------------------------------------------------

s32 CNullDriver::getFPS() const
{
    return FPSCounter.getFPS();
}

u32 CNullDriver::getPrimitiveCountDrawn(u32 mode) const
{
    switch (mode) {
    case 0: return FPSCounter.getPrimitive();
    case 1: return FPSCounter.getPrimitiveAverage();
    default: return FPSCounter.getPrimitiveTotal();
    }
}

bool CNullDriver::checkPrimitiveCount(u32 primitiveCount) const
{
    const u32 maximum = getMaximalPrimitiveCount();
    if (primitiveCount <= maximum)
        return true;
    c8 text[128];
    std::snprintf(text, sizeof(text), "Could not draw triangles, too many primitives(%u), maxium is %u.",
                  primitiveCount, maximum);
    logText(text, LOG_ERROR);
    return false;
}

// ---- lights ---------------------------------------------------------------------------

void CNullDriver::deleteAllDynamicLights()
{
    Lights.set_used(0);
}

void CNullDriver::addDynamicLight(const SLight& light)
{
    Lights.push_back(light);
}

u32 CNullDriver::getDynamicLightCount() const
{
    return Lights.size();
}

const SLight& CNullDriver::getDynamicLight(u32 index) const
{
    static const SLight noLight;
    return index < Lights.size() ? Lights[index] : noLight;
}

// ---- 3D drawing -----------------------------------------------------------------------

void CNullDriver::drawVertexPrimitiveList(const void* /*vertices*/, u32 /*vertexCount*/, const void* /*indexList*/,
                                          u32 primitiveCount, E_VERTEX_TYPE /*vType*/, E_PRIMITIVE_TYPE /*pType*/,
                                          E_INDEX_TYPE /*iType*/)
{
    PrimitivesDrawn += primitiveCount;
}

void CNullDriver::drawIndexedTriangleList(const S3DVertexTangents* vertices, u32 vertexCount, const u16* indexList,
                                          u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_TANGENTS, EPT_TRIANGLES, EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleList(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
                                          u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_2TCOORDS, EPT_TRIANGLES, EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleList(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                          u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleFan(const S3DVertex2TCoords* vertices, u32 vertexCount, const u16* indexList,
                                         u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_2TCOORDS, EPT_TRIANGLE_FAN,
                            EIT_16BIT);
}

void CNullDriver::drawIndexedTriangleFan(const S3DVertex* vertices, u32 vertexCount, const u16* indexList,
                                         u32 triangleCount)
{
    drawVertexPrimitiveList(vertices, vertexCount, indexList, triangleCount, EVT_STANDARD, EPT_TRIANGLE_FAN,
                            EIT_16BIT);
}

void CNullDriver::draw3DLine(const core::vector3df& /*start*/, const core::vector3df& /*end*/, SColor /*color*/) {}

void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
    draw3DLine(triangle.pointA, triangle.pointB, color);
    draw3DLine(triangle.pointB, triangle.pointC, color);
    draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3df& box, SColor color)
{
    static const u8 edgeCorners[12][2] = {{5, 1}, {1, 3}, {3, 7}, {7, 5}, {0, 2}, {2, 6},
                                          {6, 4}, {4, 0}, {1, 0}, {3, 2}, {7, 6}, {5, 4}};
    core::vector3df corners[8];
    box.getEdges(corners);
    for (const u8* edge : edgeCorners)
        draw3DLine(corners[edge[0]], corners[edge[1]], color);
}

void CNullDriver::drawStencilShadowVolume(const core::vector3df* /*triangles*/, s32 /*count*/, bool /*zfail*/) {}

void CNullDriver::drawStencilShadow(bool /*clearStencilBuffer*/, SColor /*leftUpEdge*/, SColor /*rightUpEdge*/,
                                    SColor /*leftDownEdge*/, SColor /*rightDownEdge*/)
{
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    SHWBufferLink* link = getBufferLink(mb);
    if (link) {
        drawHardwareBuffer(link);
        return;
    }
    drawVertexPrimitiveList(mb->getVertices(), mb->getVertexCount(), mb->getIndices(), mb->getIndexCount() / 3,
                            mb->getVertexType(), EPT_TRIANGLES, mb->getIndexType());
}

// ---- 2D drawing -----------------------------------------------------------------------

void CNullDriver::draw2DImage(const ITexture* /*texture*/, const core::rect<s32>& /*destRect*/,
                              const core::rect<s32>& /*sourceRect*/, const core::rect<s32>* /*clipRect*/,
                              const SColor* const /*colors*/, bool /*useAlphaChannelOfTexture*/)
{
}

void CNullDriver::draw2DImageBatch(const ITexture* texture, const core::position2d<s32>& pos,
                                   const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                   s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                                   bool useAlphaChannelOfTexture)
{
    core::position2d<s32> target(pos);
    for (u32 i = 0; i < indices.size(); ++i) {
        // An index outside the rectangle list is skipped rather than read past the list.
        if ((u32)indices[i] >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[(u32)indices[i]];
        draw2DImage(texture, target, source, clipRect, color, useAlphaChannelOfTexture);
        target.X += source.getWidth() + kerningWidth;
    }
}

void CNullDriver::draw2DImage(const ITexture* /*texture*/, const core::position2d<s32>& /*destPos*/,
                              const core::rect<s32>& /*sourceRect*/, const core::rect<s32>* /*clipRect*/,
                              SColor /*color*/, bool /*useAlphaChannelOfTexture*/)
{
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
    if (!texture)
        return;
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.Width, size.Height), nullptr, SColor(0xFFFFFFFF),
                false);
}

void CNullDriver::draw2DRectangle(const core::rect<s32>& /*pos*/, SColor /*colorLeftUp*/, SColor /*colorRightUp*/,
                                  SColor /*colorLeftDown*/, SColor /*colorRightDown*/,
                                  const core::rect<s32>* /*clip*/)
{
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DLine(const core::position2d<s32>& /*start*/, const core::position2d<s32>& /*end*/,
                             SColor /*color*/)
{
}

void CNullDriver::draw2DLineList(const core::line2d<s32>* lines, s32 count, SColor color)
{
    if (!lines)
        return;
    for (s32 i = 0; i < count; ++i) {
        const core::line2d<s32>& line = lines[i];
        draw2DLine(core::position2d<s32>(line.start.X, line.start.Y), core::position2d<s32>(line.end.X, line.end.Y),
                   color);
    }
}

void CNullDriver::drawPixel(u32 /*x*/, u32 /*y*/, const SColor& /*color*/) {}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 vertexCount)
{
    // Point 0 lies straight below the centre; the points run counter-clockwise on the screen.
    if (vertexCount < 2)
        return;
    const auto pointAt = [&](s32 i) {
        const f32 angle = ((f32)i / (f32)vertexCount) * 6.2831855f;
        return core::position2d<s32>(center.X + core::truncateToS32(std::sin(angle) * radius),
                                     center.Y + core::truncateToS32(std::cos(angle) * radius));
    };
    core::position2d<s32> previous = pointAt(0);
    for (s32 i = 1; i < vertexCount; ++i) {
        const core::position2d<s32> point = pointAt(i);
        draw2DLine(point, previous, color);
        previous = point;
    }
    draw2DLine(previous, pointAt(0), color);
}

// ---- hardware buffers -----------------------------------------------------------------

CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer)
    : MeshBuffer(meshBuffer), ChangedID_Vertex(0), ChangedID_Index(0), LastUsed(0), Mapped_Vertex(0), Mapped_Index(0)
{
    if (MeshBuffer)
        MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
    if (!mb || !isHardwareBufferRecommended(mb))
        return nullptr;
    core::map<uintptr_t, SHWBufferLink*>::Node* node = HWBufferMap.find(reinterpret_cast<uintptr_t>(mb));
    if (node)
        return node->getValue();
    // A buffer object holds the buffer again, and its upload a copy of the vertices: made only
    // when the owner of the drawing's allocations has room for them, drawn from memory until then.
    const u64 bytes =
        u64(mb->getVertexCount()) * 2 * sizeof(S3DVertexTangents) + u64(mb->getIndexCount()) * sizeof(u32);
    if (!core::CAllocationOwner::allows(bytes))
        return nullptr;
    return createHardwareBuffer(mb);
}

bool CNullDriver::updateHardwareBuffer(SHWBufferLink* /*link*/)
{
    return false;
}

CNullDriver::SHWBufferLink* CNullDriver::createHardwareBuffer(const scene::IMeshBuffer* /*mb*/)
{
    return nullptr;
}

void CNullDriver::registerBufferLink(SHWBufferLink* link)
{
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    HWBufferMap.insert(reinterpret_cast<uintptr_t>(mb), link);
    link->ChangedID_Vertex = mb->getChangedIdVertex();
    link->ChangedID_Index = mb->getChangedIdIndex();
    link->Mapped_Vertex = mb->getHardwareMappingHintVertex();
    link->Mapped_Index = mb->getHardwareMappingHintIndex();
    link->LastUsed = 0;
}

void CNullDriver::drawHardwareBuffer(SHWBufferLink* /*link*/) {}

void CNullDriver::updateAllHardwareBuffers()
{
    // A deletion rebalances the tree, so the walk starts again from the new root; links
    // visited before are aged once more then.
    core::map<uintptr_t, SHWBufferLink*>::ParentFirstIterator it(HWBufferMap.getRoot());
    while (!it.atEnd()) {
        SHWBufferLink* link = it.getNode()->getValue();
        if (++link->LastUsed > HardwareBufferMaxUnusedFrames) {
            deleteHardwareBuffer(link);
            it = core::map<uintptr_t, SHWBufferLink*>::ParentFirstIterator(HWBufferMap.getRoot());
        } else {
            ++it;
        }
    }
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* link)
{
    if (!link)
        return;
    HWBufferMap.remove(reinterpret_cast<uintptr_t>(link->MeshBuffer));
    delete link;
}

bool CNullDriver::isHardwareBufferRecommended(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return false;
    if (mb->getHardwareMappingHintVertex() == scene::EHM_NEVER && mb->getHardwareMappingHintIndex() == scene::EHM_NEVER)
        return false;
    return mb->getVertexCount() >= HardwareBufferMinVertices;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
    core::map<uintptr_t, SHWBufferLink*>::Node* node = HWBufferMap.find(reinterpret_cast<uintptr_t>(mb));
    if (node)
        deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
    while (!HWBufferMap.empty())
        deleteHardwareBuffer(HWBufferMap.getRoot()->getValue());
}

} // namespace video
} // namespace tarn
