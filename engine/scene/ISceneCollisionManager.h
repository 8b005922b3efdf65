// The geometric questions asked of a scene: the first triangle a ray hits, where a moving
// ellipsoid ends up after sliding along the world's triangles, the ray behind a screen
// pixel, the pixel of a world point, and the node a ray picks by bounding box. Nothing
// passed in or returned is grabbed or dropped.
#ifndef TARN_SCENE_I_SCENE_COLLISION_MANAGER_H
#define TARN_SCENE_I_SCENE_COLLISION_MANAGER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/line3d.h"
#include "engine/core/position2d.h"
#include "engine/core/triangle3d.h"

namespace tarn {
namespace scene {

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
    // The nearest triangle hit strictly between the ray's ends. The outputs are written
    // only for a hit.
    virtual bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                   core::vector3df& outIntersection, core::triangle3df& outTriangle,
                                   bool frontFacingOnly) = 0;

    // Moves the ellipsoid by the direction, sliding along what it meets, then by the
    // gravity. outFalling tells whether the gravity step found no floor; outTriangle is the
    // last triangle hit. Without a selector or with a zero radius component the position
    // comes back unchanged and the outputs are left alone.
    virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector,
                                                       const core::vector3df& ellipsoidPosition,
                                                       const core::vector3df& ellipsoidRadius,
                                                       const core::vector3df& ellipsoidDirectionAndSpeed,
                                                       core::triangle3df& outTriangle, bool& outFalling,
                                                       f32 slidingSpeed = 0.0005f,
                                                       const core::vector3df& gravityDirectionAndSpeed =
                                                           core::vector3df(0.0f, 0.0f, 0.0f)) = 0;

    // From the camera (the active camera when null) to its far plane; the zero line when
    // there is no camera.
    virtual core::line3df getRayFromScreenCoordinates(const core::position2d<s32>& pos,
                                                      ICameraSceneNode* camera = nullptr) = 0;

    // Relative to the viewport's upper-left corner; (-10000, -10000) behind the camera and
    // (-1000, -1000) when it cannot be computed.
    virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(const core::vector3df& pos,
                                                                     ICameraSceneNode* camera = nullptr) = 0;

    // Node picking by bounding box: only visible nodes are candidates, but invisible nodes'
    // children are searched too. A non-zero idBitMask takes only nodes whose id shares a
    // bit with it.
    virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(const core::position2d<s32>& pos, s32 idBitMask = 0,
                                                            bool noDebugObjects = false) = 0;
    virtual ISceneNode* getSceneNodeFromRayBB(const core::line3df& ray, s32 idBitMask = 0,
                                              bool noDebugObjects = false) = 0;
    // Along the camera's view line up to its far value.
    virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
                                                 bool noDebugObjects = false) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_COLLISION_MANAGER_H
