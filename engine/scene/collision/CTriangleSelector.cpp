#include "engine/scene/collision/CTriangleSelector.h"

#include "engine/scene/IMesh.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/collision/CTriangleSelectorRegistry.h"

namespace tarn {
namespace scene {

namespace {

// Indices come from loaded files: a triangle naming a vertex the buffer does not have is
// left out.
void appendTriangles(const IMeshBuffer* buffer, core::array<core::triangle3df>& out)
{
    const u16* indices = buffer->getIndices();
    const u32 vertexCount = buffer->getVertexCount();
    for (u32 j = 0; j + 2 < buffer->getIndexCount(); j += 3) {
        if (indices[j] >= vertexCount || indices[j + 1] >= vertexCount || indices[j + 2] >= vertexCount)
            continue;
        out.push_back(core::triangle3df(buffer->getPosition(indices[j]), buffer->getPosition(indices[j + 1]),
                                        buffer->getPosition(indices[j + 2])));
    }
}

} // namespace

CTriangleSelector::CTriangleSelector(const IMesh* mesh, ISceneNode* node)
    : SceneNode(node), NodeDeleted(false), Registry(nullptr)
{
    u32 indexTotal = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        indexTotal += mesh->getMeshBuffer(b)->getIndexCount();
    Triangles.reallocate(indexTotal / 3);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        appendTriangles(mesh->getMeshBuffer(b), Triangles);
}

CTriangleSelector::CTriangleSelector(ISceneNode* node) : SceneNode(node), NodeDeleted(false), Registry(nullptr) {}

CTriangleSelector::~CTriangleSelector()
{
    leaveRegistry();
}

void CTriangleSelector::setRegistry(CTriangleSelectorRegistry* registry)
{
    leaveRegistry();
    if (!registry || NodeDeleted)
        return;
    Registry = registry;
    Registry->grab();
    Registry->add(this);
}

void CTriangleSelector::leaveRegistry()
{
    if (!Registry)
        return;
    Registry->remove(this);
    Registry->drop();
    Registry = nullptr;
}

s32 CTriangleSelector::getTriangleCount() const
{
    return NodeDeleted ? 0 : static_cast<s32>(Triangles.size());
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3df& /*line*/, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::aabbox3df& /*box*/, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::matrix4* transform) const
{
    if (NodeDeleted)
        return;
    outTriangleCount = copyTransformed(Triangles.const_pointer(), static_cast<s32>(Triangles.size()),
                                       getWorldTransform(transform), triangles, arraySize);
}

void CTriangleSelector::setSceneNodeDeleted(bool deleted)
{
    NodeDeleted = deleted;
    if (!deleted)
        return;
    SceneNode = nullptr;
    // Nothing is left to report to this selector.
    leaveRegistry();
}

core::matrix4 CTriangleSelector::getWorldTransform(const core::matrix4* transform) const
{
    core::matrix4 m;
    if (transform)
        m = *transform;
    if (SceneNode)
        m *= SceneNode->getAbsoluteTransformation();
    return m;
}

s32 CTriangleSelector::copyTransformed(const core::triangle3df* source, s32 count, const core::matrix4& m,
                                       core::triangle3df* target, s32 arraySize)
{
    const s32 n = count < arraySize ? count : arraySize;
    for (s32 i = 0; i < n; ++i) {
        m.transformVector(target[i].pointA, source[i].pointA);
        m.transformVector(target[i].pointB, source[i].pointB);
        m.transformVector(target[i].pointC, source[i].pointC);
    }
    return n > 0 ? n : 0;
}

} // namespace scene
} // namespace tarn
