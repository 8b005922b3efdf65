#include "engine/scene/collision/CMetaTriangleSelector.h"

#include "engine/scene/collision/IRayPick.h"

namespace tarn {
namespace scene {

CMetaTriangleSelector::CMetaTriangleSelector() : IgnoredNode(nullptr) {}

CMetaTriangleSelector::~CMetaTriangleSelector()
{
    removeAllTriangleSelectors();
}

s32 CMetaTriangleSelector::getTriangleCount() const
{
    s32 count = 0;
    for (u32 i = 0; i < Selectors.size(); ++i)
        count += Selectors[i]->getTriangleCount();
    return count;
}

bool CMetaTriangleSelector::isIgnored(const ITriangleSelector* member) const
{
    return IgnoredNode && member->getSceneNode() == IgnoredNode;
}

// A member's places in the list follow those of every member before it, ignored or not: a
// member lists no more triangles than it counts.
void CMetaTriangleSelector::addToPick(IRayPick& pick, s32 listBase) const
{
    s32 base = listBase;
    for (u32 i = 0; i < Selectors.size(); ++i) {
        const ITriangleSelector* member = Selectors[i];
        if (!isIgnored(member))
            pick.addSelector(*member, base);
        base += member->getTriangleCount();
    }
}

template <class TQuery>
void CMetaTriangleSelector::collect(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                    const TQuery& query) const
{
    s32 written = 0;
    for (u32 i = 0; i < Selectors.size(); ++i) {
        ITriangleSelector* member = Selectors[i];
        if (isIgnored(member))
            continue;
        s32 count = 0;
        query(member, triangles + written, arraySize - written, count);
        written += count;
    }
    outTriangleCount = written;
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::line3df& line, const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount,
            [&](ITriangleSelector* member, core::triangle3df* target, s32 room, s32& count) {
                member->getTriangles(target, room, count, line, transform);
            });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::aabbox3df& box, const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount,
            [&](ITriangleSelector* member, core::triangle3df* target, s32 room, s32& count) {
                member->getTriangles(target, room, count, box, transform);
            });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::matrix4* transform) const
{
    collect(triangles, arraySize, outTriangleCount,
            [&](ITriangleSelector* member, core::triangle3df* target, s32 room, s32& count) {
                member->getTriangles(target, room, count, transform);
            });
}

void CMetaTriangleSelector::addTriangleSelector(ITriangleSelector* toAdd)
{
    if (!toAdd)
        return;
    toAdd->grab();
    Selectors.push_back(toAdd);
}

bool CMetaTriangleSelector::removeTriangleSelector(ITriangleSelector* toRemove)
{
    const s32 index = Selectors.linear_search(toRemove);
    if (index < 0)
        return false;
    toRemove->drop();
    Selectors.erase(static_cast<u32>(index));
    return true;
}

void CMetaTriangleSelector::removeAllTriangleSelectors()
{
    for (u32 i = 0; i < Selectors.size(); ++i)
        Selectors[i]->drop();
    Selectors.clear();
}

} // namespace scene
} // namespace tarn
