// The triangles of a mesh, kept in the node's object space and handed out at the node's
// current place. The node is not held: it holds the selector.
#ifndef TARN_SCENE_C_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_TRIANGLE_SELECTOR_H

#include "engine/core/tarnArray.h"
#include "engine/scene/ITriangleSelector.h"

namespace tarn {
namespace scene {

class CTriangleSelectorRegistry;
class IMesh;

class CTriangleSelector : public ITriangleSelector
{
public:
    // Every whole triangle of every buffer, in buffer and index order.
    CTriangleSelector(const IMesh* mesh, ISceneNode* node);
    // No triangles: the bounding-box selector makes its own.
    explicit CTriangleSelector(ISceneNode* node);
    ~CTriangleSelector() override;

    s32 getTriangleCount() const override;
    // The line and box forms answer as the all-triangles form.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform = nullptr) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = nullptr) const override;
    ISceneNode* getSceneNode() const override { return SceneNode; }
    void setIgnoredSceneNode(ISceneNode*) override {}
    // Once deleted the selector forgets its node for good and returns nothing.
    void setSceneNodeDeleted(bool deleted) override;

    // Lists the selector with its scene manager, which then reports its node leaving the tree.
    void setRegistry(CTriangleSelectorRegistry* registry);

    // Writes min(count, arraySize) triangles from source, each corner through m; returns
    // the number written.
    static s32 copyTransformed(const core::triangle3df* source, s32 count, const core::matrix4& m,
                               core::triangle3df* target, s32 arraySize);

protected:
    bool isNodeDeleted() const { return NodeDeleted; }
    // transform (when given) x the node's absolute transformation as it is now.
    core::matrix4 getWorldTransform(const core::matrix4* transform) const;
    // Appends the mesh's whole triangles to Triangles.
    void readTriangles(const IMesh* mesh);

    ISceneNode* SceneNode;
    // Object space.
    core::array<core::triangle3df> Triangles;

private:
    void leaveRegistry();

    bool NodeDeleted;
    CTriangleSelectorRegistry* Registry;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TRIANGLE_SELECTOR_H
