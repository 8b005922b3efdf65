// Hands out the triangles of one piece of scene geometry in world coordinates, for
// collision and picking.
#ifndef TARN_SCENE_I_TRIANGLE_SELECTOR_H
#define TARN_SCENE_I_TRIANGLE_SELECTOR_H

#include "engine/core/CMatrix4.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/line3d.h"
#include "engine/core/triangle3d.h"

namespace tarn {
namespace scene {

class IRayPickSource;
class ISceneNode;

class ITriangleSelector : public virtual IReferenceCounted
{
public:
    // The most triangles the selector can return.
    virtual s32 getTriangleCount() const = 0;
    // Each form writes at most arraySize triangles; transform, when given, is applied last.
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::line3df& line, const core::matrix4* transform = nullptr) const = 0;
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::aabbox3df& box, const core::matrix4* transform = nullptr) const = 0;
    virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                              const core::matrix4* transform = nullptr) const = 0;
    virtual ISceneNode* getSceneNode() const = 0;
    virtual void setIgnoredSceneNode(ISceneNode* node) = 0;
    // Told when the node leaves the tree, so that the selector no longer uses it.
    virtual void setSceneNodeDeleted(bool deleted) = 0;

    // The selector's own way of answering ray picks, or null when a pick takes the triangles
    // of its line query.
    virtual const IRayPickSource* getRayPickSource() const { return nullptr; }
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_TRIANGLE_SELECTOR_H
