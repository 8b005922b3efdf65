#include "engine/scene/meshes/CMeshManipulator.h"

#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/meshTriangles.h"

namespace tarn {
namespace scene {

namespace {

// One vertex per index position: 21845 whole triangles fill the 16-bit index range.
const u32 MAX_UNSHARED_VERTICES = 65535;

template <class F>
void forEachBuffer(IMesh* mesh, F&& f)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        f(mesh->getMeshBuffer(b));
}

// Calls f(vertices, count) with the buffer's vertex array typed by its layout; buffers of
// an unknown layout are skipped.
template <class F>
void withTypedVertices(IMeshBuffer* buffer, F&& f)
{
    withVertexType(buffer->getVertexType(), [&](auto* layout) {
        using T = std::remove_pointer_t<decltype(layout)>;
        f(static_cast<T*>(buffer->getVertices()), buffer->getVertexCount());
    });
}

// The interior angle between two sides of lengths adjacent1 and adjacent2 facing a side
// of length opposite. The cosine is clamped, since rounding can push it past 1 for a flat
// triangle, and a zero-length side gives 0: otherwise a NaN would spread into every
// normal of a shared vertex.
f32 interiorAngle(f32 adjacent1, f32 adjacent2, f32 opposite)
{
    const f32 denominator = 2.f * adjacent1 * adjacent2;
    if (denominator == 0.f)
        return 0.f;
    const f32 cosine = (adjacent1 * adjacent1 + adjacent2 * adjacent2 - opposite * opposite) / denominator;
    return std::acos(core::clamp(cosine, -1.f, 1.f));
}

struct SCornerWeights
{
    f32 Weight[3];
};

// The interior angles at a, b and c.
SCornerWeights angleWeights(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
    const f32 sideA = b.getDistanceTo(c);
    const f32 sideB = a.getDistanceTo(c);
    const f32 sideC = a.getDistanceTo(b);
    return {{interiorAngle(sideC, sideB, sideA), interiorAngle(sideC, sideA, sideB),
             interiorAngle(sideB, sideA, sideC)}};
}

void scaleComponents(core::vector2df& v, const core::vector2df& factor)
{
    v.X *= factor.X;
    v.Y *= factor.Y;
}

SCornerWeights unitWeights()
{
    return {{1.f, 1.f, 1.f}};
}

// The box of the buffer's positions; the initial (-1..1) box when it has none.
core::aabbox3df boxOfPositions(const IMeshBuffer* buffer)
{
    core::aabbox3df box;
    if (buffer->getVertexCount() == 0)
        return box;
    box.reset(buffer->getPosition(0));
    for (u32 i = 1; i < buffer->getVertexCount(); ++i)
        box.addInternalPoint(buffer->getPosition(i));
    return box;
}

// The union of the buffers' boxes; the initial (-1..1) box for a mesh without buffers.
void setBoxFromBuffers(IMesh* mesh)
{
    if (mesh->getMeshBufferCount() == 0) {
        mesh->setBoundingBox(core::aabbox3df());
        return;
    }
    core::aabbox3df box = mesh->getMeshBuffer(0)->getBoundingBox();
    for (u32 b = 1; b < mesh->getMeshBufferCount(); ++b)
        box.addInternalBox(mesh->getMeshBuffer(b)->getBoundingBox());
    mesh->setBoundingBox(box);
}

video::S3DVertex2TCoords toTwoTCoords(const video::S3DVertex& source)
{
    video::S3DVertex2TCoords vertex;
    vertex.Pos = source.Pos;
    vertex.Color = source.Color;
    vertex.TCoords = source.TCoords;
    vertex.TCoords2 = source.TCoords;
    return vertex;
}

video::S3DVertex2TCoords toTwoTCoords(const video::S3DVertex2TCoords& source)
{
    return source;
}

video::S3DVertexTangents toTangents(const video::S3DVertex& source)
{
    video::S3DVertexTangents vertex;
    vertex.Pos = source.Pos;
    vertex.Normal = source.Normal;
    vertex.Color = source.Color;
    vertex.TCoords = source.TCoords;
    return vertex;
}

video::S3DVertexTangents toTangents(const video::S3DVertexTangents& source)
{
    return source;
}

template <class T>
CMeshBuffer<T>* addBufferLike(SMesh* target, const IMeshBuffer* source)
{
    CMeshBuffer<T>* buffer = new CMeshBuffer<T>;
    buffer->Material = source->getMaterial();
    buffer->BoundingBox = source->getBoundingBox();
    target->addMeshBuffer(buffer);
    buffer->drop();
    return buffer;
}

// Appends to target a copy of source in which every index position has its own vertex,
// made by convert from the vertex of layout TIn it names; the new indices count up from 0.
// One buffer holds at most MAX_UNSHARED_VERTICES vertices, the rest go to further buffers
// instead of wrapping the 16-bit indices.
template <class TIn, class Convert>
void appendUnsharedCopy(SMesh* target, const IMeshBuffer* source, Convert convert)
{
    using TOut = std::decay_t<decltype(convert(std::declval<const TIn&>()))>;
    const TIn* vertices = static_cast<const TIn*>(source->getVertices());
    u32 indicesLeft = source->getIndexCount();
    CMeshBuffer<TOut>* buffer = nullptr;
    auto startBuffer = [&]() {
        buffer = addBufferLike<TOut>(target, source);
        const u32 reserved = core::min_(indicesLeft, MAX_UNSHARED_VERTICES);
        buffer->Vertices.reallocate(reserved);
        buffer->Indices.reallocate(reserved);
    };
    startBuffer();
    forEachTriangle(source, [&](u32 i0, u32 i1, u32 i2) {
        if (buffer->Vertices.size() + 3 > MAX_UNSHARED_VERTICES)
            startBuffer();
        for (u32 index : {i0, i1, i2}) {
            buffer->Indices.push_back(static_cast<u16>(buffer->Vertices.size()));
            buffer->Vertices.push_back(convert(vertices[index]));
        }
        indicesLeft -= 3;
    });
}

// Appends an unshared copy of every source buffer of a known layout, converted by convert.
template <class Convert>
SMesh* copyUnshared(IMesh* mesh, Convert convert)
{
    if (!mesh)
        return nullptr;
    SMesh* result = new SMesh;
    forEachBuffer(mesh, [&](IMeshBuffer* source) {
        withVertexType(source->getVertexType(), [&](auto* layout) {
            using TIn = std::remove_pointer_t<decltype(layout)>;
            appendUnsharedCopy<TIn>(result, source, convert);
        });
    });
    result->BoundingBox = mesh->getBoundingBox();
    return result;
}

struct STangentFrame
{
    core::vector3df Normal;
    core::vector3df Tangent;
    core::vector3df Binormal;
};

// The frame at corner a of triangle (a, b, c): the binormal runs along growing u of the
// first texture coordinates, the tangent along growing v; both flip when they would
// form a left-handed frame with the normal.
STangentFrame tangentFrame(const video::S3DVertex& a, const video::S3DVertex& b, const video::S3DVertex& c)
{
    const core::vector3df e = a.Pos - b.Pos;
    const core::vector3df f = c.Pos - a.Pos;
    STangentFrame frame;
    frame.Normal = f.crossProduct(e).normalize();
    frame.Binormal = (e * (c.TCoords.X - a.TCoords.X) - f * (a.TCoords.X - b.TCoords.X)).normalize();
    frame.Tangent = (e * (c.TCoords.Y - a.TCoords.Y) - f * (a.TCoords.Y - b.TCoords.Y)).normalize();
    if (frame.Normal.dotProduct(frame.Tangent.crossProduct(frame.Binormal)) < 0.f) {
        frame.Tangent = -frame.Tangent;
        frame.Binormal = -frame.Binormal;
    }
    return frame;
}

// Calls f(vertex, frame, k) for the three corners of triangle t of an unshared buffer, each
// frame taken with its corner first.
template <class F>
void forEachCornerFrame(SMeshBufferTangents* buffer, u32 t, F&& f)
{
    video::S3DVertexTangents* v = buffer->Vertices.pointer() + 3 * t;
    for (u32 k = 0; k < 3; ++k)
        f(v[k], tangentFrame(v[k], v[(k + 1) % 3], v[(k + 2) % 3]), k);
}

void setFlatTangents(SMeshBufferTangents* buffer, bool recalculateNormals)
{
    for (u32 t = 0; t < buffer->Vertices.size() / 3; ++t) {
        forEachCornerFrame(buffer, t, [&](video::S3DVertexTangents& v, const STangentFrame& frame, u32) {
            v.Tangent = frame.Tangent;
            v.Binormal = frame.Binormal;
            if (recalculateNormals)
                v.Normal = frame.Normal;
        });
    }
}

bool hasCoincidentCorners(const video::S3DVertexTangents* v)
{
    return v[0].Pos.equals(v[1].Pos) || v[1].Pos.equals(v[2].Pos) || v[0].Pos.equals(v[2].Pos);
}

void setSmoothTangents(SMeshBufferTangents* buffer, bool recalculateNormals, bool angleWeighted)
{
    core::array<video::S3DVertexTangents>& vertices = buffer->Vertices;
    for (u32 i = 0; i < vertices.size(); ++i) {
        vertices[i].Tangent.set(0, 0, 0);
        vertices[i].Binormal.set(0, 0, 0);
        if (recalculateNormals)
            vertices[i].Normal.set(0, 0, 0);
    }
    for (u32 t = 0; t < vertices.size() / 3; ++t) {
        const video::S3DVertexTangents* corners = vertices.pointer() + 3 * t;
        if (hasCoincidentCorners(corners))
            continue;
        const SCornerWeights weights =
            angleWeighted ? angleWeights(corners[0].Pos, corners[1].Pos, corners[2].Pos) : unitWeights();
        forEachCornerFrame(buffer, t, [&](video::S3DVertexTangents& v, const STangentFrame& frame, u32 k) {
            v.Tangent += frame.Tangent * weights.Weight[k];
            v.Binormal += frame.Binormal * weights.Weight[k];
            if (recalculateNormals)
                v.Normal += frame.Normal * weights.Weight[k];
        });
    }
    for (u32 i = 0; i < vertices.size(); ++i) {
        vertices[i].Tangent.normalize();
        vertices[i].Binormal.normalize();
        if (recalculateNormals)
            vertices[i].Normal.normalize();
    }
}

bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b, f32 tolerance)
{
    return a.Pos.equals(b.Pos, tolerance) && a.Normal.equals(b.Normal, tolerance) && a.TCoords.equals(b.TCoords)
        && a.Color == b.Color;
}

bool sameVertex(const video::S3DVertex2TCoords& a, const video::S3DVertex2TCoords& b, f32 tolerance)
{
    return sameVertex(static_cast<const video::S3DVertex&>(a), static_cast<const video::S3DVertex&>(b), tolerance)
        && a.TCoords2.equals(b.TCoords2);
}

bool sameVertex(const video::S3DVertexTangents& a, const video::S3DVertexTangents& b, f32 tolerance)
{
    return sameVertex(static_cast<const video::S3DVertex&>(a), static_cast<const video::S3DVertex&>(b), tolerance)
        && a.Tangent.equals(b.Tangent, tolerance) && a.Binormal.equals(b.Binormal, tolerance);
}

// Appends a copy of source in which each vertex that matches an earlier one is replaced
// by it. redirects maps source vertex numbers to new ones; a new vertex never gets a
// higher number than its source vertex, so the 16-bit values cannot overflow.
template <class T>
void appendWeldedCopy(SMesh* target, const IMeshBuffer* source, f32 tolerance, core::array<u16>& redirects)
{
    CMeshBuffer<T>* buffer = addBufferLike<T>(target, source);
    const T* vertices = static_cast<const T*>(source->getVertices());
    const u32 count = source->getVertexCount();
    redirects.set_used(count);
    for (u32 i = 0; i < count; ++i) {
        u32 match = 0;
        while (match < i && !sameVertex(vertices[match], vertices[i], tolerance))
            ++match;
        if (match < i) {
            redirects[i] = redirects[match];
        } else {
            redirects[i] = static_cast<u16>(buffer->Vertices.size());
            buffer->Vertices.push_back(vertices[i]);
        }
    }
    buffer->Indices.reallocate(source->getIndexCount());
    forEachTriangle(source, [&](u32 i0, u32 i1, u32 i2) {
        for (u32 index : {i0, i1, i2})
            buffer->Indices.push_back(redirects[index]);
    });
}

} // namespace

void CMeshManipulator::flipTriangleWinding(IMesh* mesh) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [](IMeshBuffer* buffer) {
        u16* indices = buffer->getIndices();
        const u32 wholeIndexCount = buffer->getIndexCount() / 3 * 3;
        for (u32 k = 0; k < wholeIndexCount; k += 3) {
            const u16 second = indices[k + 1];
            indices[k + 1] = indices[k + 2];
            indices[k + 2] = second;
        }
    });
}

void CMeshManipulator::setVertexAlpha(IMesh* mesh, s32 alpha) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [alpha](IMeshBuffer* buffer) {
        withTypedVertices(buffer, [alpha](auto* vertices, u32 count) {
            for (u32 i = 0; i < count; ++i)
                vertices[i].Color.setAlpha(static_cast<u32>(alpha));
        });
    });
}

void CMeshManipulator::setVertexColors(IMesh* mesh, video::SColor colour) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [colour](IMeshBuffer* buffer) {
        withTypedVertices(buffer, [colour](auto* vertices, u32 count) {
            for (u32 i = 0; i < count; ++i)
                vertices[i].Color = colour;
        });
    });
}

void CMeshManipulator::recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const
{
    if (!buffer)
        return;
    if (!smooth) {
        setFlatNormals(buffer);
        return;
    }
    const u32 count = buffer->getVertexCount();
    for (u32 i = 0; i < count; ++i)
        buffer->getNormal(i).set(0, 0, 0);
    forEachTriangle(buffer, [buffer, angleWeighted](u32 i0, u32 i1, u32 i2) {
        const core::vector3df& p0 = buffer->getPosition(i0);
        const core::vector3df& p1 = buffer->getPosition(i1);
        const core::vector3df& p2 = buffer->getPosition(i2);
        const core::vector3df normal = faceNormal(p0, p1, p2);
        const SCornerWeights weights = angleWeighted ? angleWeights(p0, p1, p2) : unitWeights();
        buffer->getNormal(i0) += normal * weights.Weight[0];
        buffer->getNormal(i1) += normal * weights.Weight[1];
        buffer->getNormal(i2) += normal * weights.Weight[2];
    });
    for (u32 i = 0; i < count; ++i)
        buffer->getNormal(i).normalize();
}

void CMeshManipulator::recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { recalculateNormals(buffer, smooth, angleWeighted); });
}

void CMeshManipulator::scalePositions(IMeshBuffer* buffer, const core::vector3df& factor) const
{
    if (!buffer)
        return;
    for (u32 i = 0; i < buffer->getVertexCount(); ++i)
        buffer->getPosition(i) *= factor;
    buffer->setBoundingBox(boxOfPositions(buffer));
}

void CMeshManipulator::scalePositions(IMesh* mesh, const core::vector3df& factor) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { scalePositions(buffer, factor); });
    setBoxFromBuffers(mesh);
}

void CMeshManipulator::scale(IMesh* mesh, const core::vector3df& factor) const
{
    scalePositions(mesh, factor);
}

void CMeshManipulator::scaleTextureCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 level) const
{
    if (!buffer)
        return;
    if (level == 1) {
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            scaleComponents(buffer->getTCoords(i), factor);
    } else if (buffer->getVertexType() == video::EVT_2TCOORDS) {
        video::S3DVertex2TCoords* vertices = static_cast<video::S3DVertex2TCoords*>(buffer->getVertices());
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            scaleComponents(vertices[i].TCoords2, factor);
    }
}

void CMeshManipulator::scaleTextureCoords(IMesh* mesh, const core::vector2df& factor, u32 level) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { scaleTextureCoords(buffer, factor, level); });
}

void CMeshManipulator::transformVertices(IMeshBuffer* buffer, const core::matrix4& m) const
{
    if (!buffer || buffer->getVertexCount() == 0)
        return;
    for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
        m.transformVector(buffer->getPosition(i));
        m.rotateVector(buffer->getNormal(i));
        buffer->getNormal(i).normalize();
    }
    buffer->setBoundingBox(boxOfPositions(buffer));
}

void CMeshManipulator::transformVertices(IMesh* mesh, const core::matrix4& m) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { transformVertices(buffer, m); });
    setBoxFromBuffers(mesh);
}

void CMeshManipulator::transform(IMesh* mesh, const core::matrix4& m) const
{
    transformVertices(mesh, m);
}

SMesh* CMeshManipulator::copyMesh(IMesh* mesh) const
{
    if (!mesh)
        return nullptr;
    SMesh* result = new SMesh;
    dropIfThrows(result, [&] {
        forEachBuffer(mesh, [&](IMeshBuffer* source) {
            IMeshBuffer* copy = copyMeshBuffer(source);
            if (!copy)
                return;
            dropIfThrows(copy, [&] { result->addMeshBuffer(copy); });
            copy->drop();
        });
    });
    result->BoundingBox = mesh->getBoundingBox();
    return result;
}

IMeshBuffer* CMeshManipulator::copyMeshBuffer(const IMeshBuffer* buffer) const
{
    if (!buffer)
        return nullptr;
    IMeshBuffer* result = nullptr;
    withVertexType(buffer->getVertexType(), [&](auto* layout) {
        using T = std::remove_pointer_t<decltype(layout)>;
        CMeshBuffer<T>* copy = new CMeshBuffer<T>;
        dropIfThrows(copy, [&] {
            copy->Material = buffer->getMaterial();
            copy->BoundingBox = buffer->getBoundingBox();
            const T* vertices = static_cast<const T*>(buffer->getVertices());
            copy->Vertices.reallocate(buffer->getVertexCount());
            for (u32 i = 0; i < buffer->getVertexCount(); ++i)
                copy->Vertices.push_back(vertices[i]);
            copy->Indices.reallocate(buffer->getIndexCount());
            for (u32 i = 0; i < buffer->getIndexCount(); ++i)
                copy->Indices.push_back(buffer->getIndices()[i]);
        });
        result = copy;
    });
    return result;
}

void CMeshManipulator::projectPlanarTextureCoords(IMesh* mesh, f32 resolution) const
{
    if (!mesh)
        return;
    forEachBuffer(mesh, [resolution](IMeshBuffer* buffer) {
        forEachTriangle(buffer, [buffer, resolution](u32 i0, u32 i1, u32 i2) {
            const core::vector3df n =
                faceNormal(buffer->getPosition(i0), buffer->getPosition(i1), buffer->getPosition(i2));
            const f32 x = core::absoluteValue(n.X);
            const f32 y = core::absoluteValue(n.Y);
            const f32 z = core::absoluteValue(n.Z);
            for (u32 i : {i0, i1, i2}) {
                const core::vector3df& p = buffer->getPosition(i);
                if (x > y && x > z)
                    buffer->getTCoords(i) = core::vector2df(p.Y * resolution, p.Z * resolution);
                else if (y > x && y > z)
                    buffer->getTCoords(i) = core::vector2df(p.X * resolution, p.Z * resolution);
                else
                    buffer->getTCoords(i) = core::vector2df(p.X * resolution, p.Y * resolution);
            }
        });
    });
}

SMesh* CMeshManipulator::copyMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                              bool angleWeighted) const
{
    SMesh* result = copyUnshared(mesh, [](const auto& vertex) { return toTangents(vertex); });
    if (!result)
        return nullptr;
    forEachBuffer(result, [&](IMeshBuffer* buffer) {
        SMeshBufferTangents* tangentBuffer = static_cast<SMeshBufferTangents*>(buffer);
        if (smooth)
            setSmoothTangents(tangentBuffer, recalculateNormals, angleWeighted);
        else
            setFlatTangents(tangentBuffer, recalculateNormals);
    });
    return result;
}

SMesh* CMeshManipulator::copyMeshWithTwoTCoords(IMesh* mesh) const
{
    return copyUnshared(mesh, [](const auto& vertex) { return toTwoTCoords(vertex); });
}

SMesh* CMeshManipulator::copyMeshUnshared(IMesh* mesh) const
{
    return copyUnshared(mesh, [](const auto& vertex) { return vertex; });
}

SMesh* CMeshManipulator::copyMeshWelded(IMesh* mesh, f32 tolerance) const
{
    if (!mesh)
        return nullptr;
    SMesh* result = new SMesh;
    result->BoundingBox = mesh->getBoundingBox();
    core::array<u16> redirects;
    forEachBuffer(mesh, [&](IMeshBuffer* source) {
        const bool known = withVertexType(source->getVertexType(), [&](auto* layout) {
            using T = std::remove_pointer_t<decltype(layout)>;
            appendWeldedCopy<T>(result, source, tolerance, redirects);
        });
        if (!known)
            logText("Cannot create welded mesh, vertex type unsupported", LOG_ERROR);
    });
    return result;
}

s32 CMeshManipulator::countTriangles(IAnimatedMesh* mesh) const
{
    if (!mesh || mesh->getFrameCount() == 0)
        return 0;
    return countTriangles(mesh->getMesh(0, 255, -1, -1));
}

s32 CMeshManipulator::countTriangles(IMesh* mesh) const
{
    if (!mesh)
        return 0;
    s32 triangles = 0;
    forEachBuffer(mesh, [&](IMeshBuffer* buffer) { triangles += static_cast<s32>(buffer->getIndexCount() / 3); });
    return triangles;
}

SAnimatedMesh* CMeshManipulator::wrapAsAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const
{
    if (!mesh)
        return nullptr;
    return new SAnimatedMesh(mesh, type);
}

} // namespace scene
} // namespace tarn
