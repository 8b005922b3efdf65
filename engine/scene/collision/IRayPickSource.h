// A selector's own way of showing a ray pick its triangles along the ray, faster than
// listing them: the pick comes out as the one made from the triangles its line query lists
// for the pick's ray, in their order.
#ifndef TARN_SCENE_I_RAY_PICK_SOURCE_H
#define TARN_SCENE_I_RAY_PICK_SOURCE_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace scene {

class IRayPick;

class IRayPickSource
{
public:
    // Adds the selector's triangles to the pick as the places from listBase on in the
    // pick's list.
    virtual void addToPick(IRayPick& pick, s32 listBase) const = 0;

protected:
    ~IRayPickSource() = default;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_RAY_PICK_SOURCE_H
