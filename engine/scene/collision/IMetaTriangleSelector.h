// A selector made of other selectors, queried one after another.
#ifndef TARN_SCENE_I_META_TRIANGLE_SELECTOR_H
#define TARN_SCENE_I_META_TRIANGLE_SELECTOR_H

#include "engine/scene/ITriangleSelector.h"

namespace tarn {
namespace scene {

class IMetaTriangleSelector : public ITriangleSelector
{
public:
    // Grabs the selector; null is ignored. The same selector may be listed twice.
    virtual void addTriangleSelector(ITriangleSelector* toAdd) = 0;
    // Drops and removes the first entry equal to toRemove; false when it is not listed.
    virtual bool removeTriangleSelector(ITriangleSelector* toRemove) = 0;
    virtual void removeAllTriangleSelectors() = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_META_TRIANGLE_SELECTOR_H
