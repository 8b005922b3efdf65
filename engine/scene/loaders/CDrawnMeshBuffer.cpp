#include "engine/scene/loaders/CDrawnMeshBuffer.h"

#include "engine/scene/meshes/SSkinMeshBuffer.h"

namespace tarn {
namespace scene {

namespace {

core::vector3df withLengthOf(core::vector3df direction, const core::vector3df& original)
{
    const f32 length = direction.getLength();
    if (length > 0.f)
        direction *= original.getLength() / length;
    return direction;
}

} // namespace

CDrawnMeshBuffer::CDrawnMeshBuffer(const IMeshBuffer* buffer) : Buffer(buffer), Placed(false)
{
    if (const SSkinMeshBuffer* skinned = dynamic_cast<const SSkinMeshBuffer*>(buffer))
        Placement = skinned->Transformation;
    Placed = !Placement.isIdentity();
    // A flat placement has no inverse; its own 3x3 part then carries the normals.
    if (Placed && !Placement.getInverse(InversePlacement))
        Placement.getTransposed(InversePlacement);
}

core::aabbox3df CDrawnMeshBuffer::boundingBox() const
{
    core::aabbox3df box = Buffer->getBoundingBox();
    if (Placed)
        Placement.transformBoxEx(box);
    return box;
}

core::vector3df CDrawnMeshBuffer::position(u32 i) const
{
    core::vector3df p = Buffer->getPosition(i);
    if (Placed)
        Placement.transformVector(p);
    return p;
}

core::vector3df CDrawnMeshBuffer::normal(u32 i) const
{
    return Placed ? normalOf(Buffer->getNormal(i)) : Buffer->getNormal(i);
}

void CDrawnMeshBuffer::place(video::S3DVertex& vertex) const
{
    if (!Placed)
        return;
    Placement.transformVector(vertex.Pos);
    vertex.Normal = normalOf(vertex.Normal);
}

void CDrawnMeshBuffer::place(video::S3DVertexTangents& vertex) const
{
    if (!Placed)
        return;
    place(static_cast<video::S3DVertex&>(vertex));
    vertex.Tangent = tangentOf(vertex.Tangent);
    vertex.Binormal = tangentOf(vertex.Binormal);
}

core::vector3df CDrawnMeshBuffer::normalOf(const core::vector3df& normal) const
{
    core::vector3df placed = normal;
    InversePlacement.inverseRotateVector(placed);
    return withLengthOf(placed, normal);
}

core::vector3df CDrawnMeshBuffer::tangentOf(const core::vector3df& tangent) const
{
    core::vector3df placed = tangent;
    Placement.rotateVector(placed);
    return withLengthOf(placed, tangent);
}

} // namespace scene
} // namespace tarn
