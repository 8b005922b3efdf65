// The geometry pipeline of the first software driver: primitives sorted by type, lines
// made into thin triangles, whole triangles rejected against the view frustum in object
// space, and the survivors projected to screen vertices for the current triangle renderer.
#include "engine/video/software/CSoftwareDriver.h"

#include <algorithm>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/scene/nodes/SViewFrustum.h"
#include "engine/video/software/CSoftwareTexture.h"

namespace tarn {
namespace video {

namespace {

// A triangle reaching beyond a plane by more than this is not drawn.
const f32 PlaneTolerance = 1e-6f;
// The survivors of one call share no vertices and are addressed with 16-bit indices.
const u32 MaxClippedVertices = 65535;
// Screen positions stay within this distance of the origin, so that the renderers'
// integer differences cannot overflow, whatever the matrices.
const s32 ScreenCoordinateLimit = 1 << 24;

// Indices a draw of primitiveCount primitives of a type drawn here reads; 0 for the others.
u64 indexCountOf(E_PRIMITIVE_TYPE type, u32 primitiveCount)
{
    switch (type) {
    case EPT_LINE_STRIP:
        return (u64)primitiveCount + 1;
    case EPT_LINE_LOOP:
        return primitiveCount;
    case EPT_LINES:
        return (u64)primitiveCount * 2;
    case EPT_TRIANGLE_FAN:
        return (u64)primitiveCount + 2;
    case EPT_TRIANGLES:
        return (u64)primitiveCount * 3;
    default:
        return 0;
    }
}

bool indicesBelow(const u16* indexList, u64 indexCount, u32 vertexCount)
{
    for (u64 i = 0; i < indexCount; ++i)
        if (indexList[i] >= vertexCount)
            return false;
    return true;
}

const S3DVertex& vertexAt(const void* vertices, E_VERTEX_TYPE vType, u32 index)
{
    switch (vType) {
    case EVT_2TCOORDS:
        return static_cast<const S3DVertex2TCoords*>(vertices)[index];
    case EVT_TANGENTS:
        return static_cast<const S3DVertexTangents*>(vertices)[index];
    default:
        return static_cast<const S3DVertex*>(vertices)[index];
    }
}

s32 screenCoordinate(f32 value)
{
    return core::clamp(core::truncateToS32(value), -ScreenCoordinateLimit, ScreenCoordinateLimit);
}

// The low 16 bits of a truncated value.
u16 lowBits(f32 value)
{
    return (u16)((u32)core::truncateToS32(value) & 0xFFFF);
}

// Texel coordinates times 256.
s32 texelCoordinate(f32 coordinate, s32 textureSide)
{
    return (s32)((u32)core::truncateToS32(coordinate * (f32)textureSide) << 8);
}

const u32 ClipPlaneCount = 5;

bool insideAllPlanes(const core::plane3df* planes, const core::vector3df& point)
{
    for (u32 p = 0; p < ClipPlaneCount; ++p)
        if (planes[p].Normal.dotProduct(point) + planes[p].D > PlaneTolerance)
            return false;
    return true;
}

// What is known of a source vertex during one call; from VertexProjected on, the state also
// gives the vertex's first projected copy.
enum E_VERTEX_STATE
{
    VertexUntested = 0,
    VertexOutside,
    VertexInside,
    VertexProjected
};

} // namespace

void CSoftwareDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                              u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType,
                                              E_INDEX_TYPE iType)
{
    switch (iType) {
    case EIT_16BIT:
        drawVertexPrimitiveList16(vertices, vertexCount, static_cast<const u16*>(indexList), primitiveCount, vType,
                                  pType);
        break;
    case EIT_32BIT:
        logText("Software driver can not render 32bit buffers", LOG_ERROR);
        break;
    }
}

void CSoftwareDriver::drawVertexPrimitiveList16(const void* vertices, u32 vertexCount, const u16* indexList,
                                                u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType)
{
    // Types without drawing here draw nothing; an index naming no vertex drops the list.
    const u64 indexCount = indexCountOf(pType, primitiveCount);
    if (!vertices || !indexList || !indexCount || (u32)vType > (u32)EVT_TANGENTS)
        return;
    if (!indicesBelow(indexList, indexCount, vertexCount))
        return;

    switch (pType) {
    case EPT_LINE_STRIP:
        drawLines(vertices, vType, indexList, primitiveCount, 1, false);
        break;
    case EPT_LINE_LOOP:
        drawLines(vertices, vType, indexList, primitiveCount - 1, 1, true);
        break;
    case EPT_LINES:
        drawLines(vertices, vType, indexList, primitiveCount, 2, false);
        break;
    case EPT_TRIANGLE_FAN:
        if (!checkPrimitiveCount(primitiveCount))
            return;
        FanIndices.set_used(primitiveCount * 3);
        for (u32 t = 0; t < primitiveCount; ++t) {
            FanIndices[3 * t] = indexList[0];
            FanIndices[3 * t + 1] = indexList[t + 1];
            FanIndices[3 * t + 2] = indexList[t + 2];
        }
        drawTriangleList(vertices, vertexCount, vType, FanIndices.const_pointer(), primitiveCount);
        break;
    default:
        drawTriangleList(vertices, vertexCount, vType, indexList, primitiveCount);
        break;
    }
}

// Segment i runs from indexList[i * stride] to the index after it, in the colour of its
// start; a loop ends with a segment from the last index back to the first.
void CSoftwareDriver::drawLines(const void* vertices, E_VERTEX_TYPE vType, const u16* indexList, u32 segmentCount,
                                u32 stride, bool closeLoop)
{
    for (u32 i = 0; i < segmentCount; ++i) {
        const S3DVertex& start = vertexAt(vertices, vType, indexList[i * stride]);
        draw3DLine(start.Pos, vertexAt(vertices, vType, indexList[i * stride + 1]).Pos, start.Color);
    }
    if (closeLoop) {
        const S3DVertex& last = vertexAt(vertices, vType, indexList[segmentCount]);
        draw3DLine(last.Pos, vertexAt(vertices, vType, indexList[0]).Pos, last.Color);
    }
}

void CSoftwareDriver::drawTriangleList(const void* vertices, u32 vertexCount, E_VERTEX_TYPE vType,
                                       const u16* indexList, u32 triangleCount)
{
    if (!checkPrimitiveCount(triangleCount))
        return;
    switch (vType) {
    case EVT_2TCOORDS:
        drawClippedIndexedTriangleList(static_cast<const S3DVertex2TCoords*>(vertices), (s32)vertexCount, indexList,
                                       (s32)triangleCount);
        break;
    case EVT_TANGENTS:
        drawClippedIndexedTriangleList(static_cast<const S3DVertexTangents*>(vertices), (s32)vertexCount, indexList,
                                       (s32)triangleCount);
        break;
    default:
        drawClippedIndexedTriangleList(static_cast<const S3DVertex*>(vertices), (s32)vertexCount, indexList,
                                       (s32)triangleCount);
        break;
    }
}

void CSoftwareDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    core::vector3df offset = start.crossProduct(end);
    offset.normalize();
    offset *= Material.Thickness * 0.3f;
    const core::vector3df startAside = start + offset;
    const core::vector3df endAside = end + offset;
    const S3DVertex vertices[4] = {
        S3DVertex(start.X, start.Y, start.Z, 0, 0, 0, color, 0, 0),
        S3DVertex(end.X, end.Y, end.Z, 0, 0, 0, color, 0, 0),
        S3DVertex(startAside.X, startAside.Y, startAside.Z, 0, 0, 0, color, 0, 0),
        S3DVertex(endAside.X, endAside.Y, endAside.Z, 0, 0, 0, color, 0, 0),
    };
    // Both windings of both triangles, so that culling never hides the line.
    static const u16 indices[12] = {0, 1, 2, 0, 2, 1, 0, 1, 3, 0, 3, 1};
    drawIndexedTriangleList(vertices, 4, indices, 4);
}

template <class TVertex>
void CSoftwareDriver::drawClippedIndexedTriangleList(const TVertex* vertices, s32 vertexCount,
                                                     const u16* indexList, s32 triangleCount)
{
    if (!RenderTargetSurface || !ZBuffer || triangleCount <= 0)
        return;
    // Indices are below 65536, so no other vertex is ever reached.
    VertexStates.set_used(vertexCount >= 0 && vertexCount < 65536 ? (u32)vertexCount : 65536);
    std::fill(VertexStates.pointer(), VertexStates.pointer() + VertexStates.size(), (u32)VertexUntested);
    clipTriangles(vertices, indexList, triangleCount);
    // The base counts the primitives drawn.
    const u32 clippedCount = ClippedSources.size();
    CNullDriver::drawVertexPrimitiveList(nullptr, clippedCount, ClippedIndices.const_pointer(), clippedCount / 3,
                                         EVT_STANDARD, EPT_TRIANGLES, EIT_16BIT);
    projectClippedVertices(vertices);
}

// Keeps the source index of each vertex of every triangle that lies wholly inside the near
// and the four side planes, moved into object space; triangles are never split. Each
// source vertex is tested once.
template <class TVertex>
void CSoftwareDriver::clipTriangles(const TVertex* vertices, const u16* indexList, s32 triangleCount)
{
    core::matrix4 worldInverse(TransformationMatrix[ETS_WORLD]);
    worldInverse.makeInverse();
    const scene::SViewFrustum frustum(TransformationMatrix[ETS_PROJECTION] * TransformationMatrix[ETS_VIEW]);
    core::plane3df planes[ClipPlaneCount];
    for (u32 p = 0; p < ClipPlaneCount; ++p) {
        planes[p] = frustum.Planes[scene::SViewFrustum::VF_NEAR_PLANE + p];
        worldInverse.transformPlane(planes[p]);
    }
    const auto inside = [&](u16 index) {
        u32& state = VertexStates[index];
        if (state == VertexUntested)
            state = insideAllPlanes(planes, vertices[index].Pos) ? VertexInside : VertexOutside;
        return state != VertexOutside;
    };

    ClippedSources.set_used(0);
    for (s32 t = 0; t < triangleCount; ++t) {
        const u16* triangle = indexList + 3 * t;
        if (!inside(triangle[0]) || !inside(triangle[1]) || !inside(triangle[2])
            || ClippedSources.size() + 3 >= MaxClippedVertices)
            continue;
        for (u32 c = 0; c < 3; ++c)
            ClippedSources.push_back(triangle[c]);
    }
}

template <class TVertex>
void CSoftwareDriver::projectClippedVertices(const TVertex* vertices)
{
    const u32 count = ClippedSources.size();
    if (TransformedPoints.size() < count)
        TransformedPoints.set_used(count);
    for (u32 i = ClippedIndices.size(); i < count; ++i)
        ClippedIndices.push_back((u16)i);
    if (!count)
        return;

    const core::dimension2d<s32> textureSize =
        Texture ? static_cast<CSoftwareTexture*>(Texture)->getTexture()->getDimension() : core::dimension2d<s32>(0, 0);
    const core::matrix4 transform =
        TransformationMatrix[ETS_PROJECTION] * TransformationMatrix[ETS_VIEW] * TransformationMatrix[ETS_WORLD];
    const f32 halfWidth = (f32)(ViewPortSize.Width >> 1);
    const f32 halfHeight = (f32)(ViewPortSize.Height >> 1);

    for (u32 i = 0; i < count; ++i) {
        // A vertex of several triangles is projected once and copied.
        u32& state = VertexStates[ClippedSources[i]];
        if (state >= VertexProjected) {
            TransformedPoints[i] = TransformedPoints[state - VertexProjected];
            continue;
        }
        state = VertexProjected + i;
        const S3DVertex& vertex = vertices[ClippedSources[i]];
        f32 point[4] = {vertex.Pos.X, vertex.Pos.Y, vertex.Pos.Z, 1.0f};
        transform.transformVector4(point);
        const f32 zDiv = point[3] == 0.0f ? 1.0f : 1.0f / point[3];

        S2DVertex& out = TransformedPoints[i];
        out.Pos.X = screenCoordinate(point[0] * zDiv * halfWidth + (f32)Render2DTranslation.X);
        out.Pos.Y = Render2DTranslation.Y - screenCoordinate(point[1] * zDiv * halfHeight);
        out.Color = vertex.Color.toA1R5G5B5();
        out.ZValue = lowBits(32767.0f * zDiv);
        out.TCoords.X = texelCoordinate(vertex.TCoords.X, textureSize.Width);
        out.TCoords.Y = texelCoordinate(vertex.TCoords.Y, textureSize.Height);
    }
    CurrentTriangleRenderer->drawIndexedTriangleList(TransformedPoints.pointer(), (s32)count,
                                                     ClippedIndices.const_pointer(), (s32)(count / 3));
}

} // namespace video
} // namespace tarn
