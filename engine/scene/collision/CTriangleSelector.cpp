#include "engine/scene/collision/CTriangleSelector.h"

#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/collision/CMeshTriangleReader.h"
#include "engine/scene/collision/CTriangleSelectorRegistry.h"

namespace tarn {
namespace scene {

CTriangleSelector::CTriangleSelector(const IMesh* mesh, ISceneNode* node)
    : SceneNode(node), NodeDeleted(false), Registry(nullptr)
{
    Triangles.reallocate(CMeshTriangleReader::countIndexedTriangles(mesh));
    readTriangles(mesh);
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
    // Nothing is left to report to this selector. It leaves under the node it was listed with.
    leaveRegistry();
    SceneNode = nullptr;
}

void CTriangleSelector::readTriangles(const IMesh* mesh)
{
    CMeshTriangleReader reader(mesh);
    core::triangle3df triangle;
    while (reader.next(triangle))
        Triangles.push_back(triangle);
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
