// Queries its member selectors in list order, each writing after the one before.
#ifndef TARN_SCENE_C_META_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_META_TRIANGLE_SELECTOR_H

#include "engine/core/tarnArray.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/scene/collision/IRayPickSource.h"

namespace tarn {
namespace scene {

class CMetaTriangleSelector : public IMetaTriangleSelector, public IRayPickSource
{
public:
    CMetaTriangleSelector();
    ~CMetaTriangleSelector() override;

    // The sum over all members, ignored node or not.
    s32 getTriangleCount() const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform = nullptr) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = nullptr) const override;
    ISceneNode* getSceneNode() const override { return nullptr; }
    // Queries skip the members of this node; null skips none.
    void setIgnoredSceneNode(ISceneNode* node) override { IgnoredNode = node; }
    void setSceneNodeDeleted(bool) override {}
    const IRayPickSource* getRayPickSource() const override { return this; }

    void addTriangleSelector(ITriangleSelector* toAdd) override;
    bool removeTriangleSelector(ITriangleSelector* toRemove) override;
    void removeAllTriangleSelectors() override;

    // Each member that is not ignored adds its triangles in turn, by its own way of picking
    // when it has one.
    void addToPick(IRayPick& pick, s32 listBase) const override;

private:
    // Whether the member belongs to the ignored node.
    bool isIgnored(const ITriangleSelector* member) const;
    // Asks every member that is not ignored through query(member, target, room, count).
    template <class TQuery>
    void collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const TQuery& query) const;

    core::array<ITriangleSelector*> Selectors;
    ISceneNode* IgnoredNode;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_META_TRIANGLE_SELECTOR_H
