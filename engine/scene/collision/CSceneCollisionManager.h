// Ray picking against triangle selectors, ellipsoid collide-and-slide with gravity, screen
// and world conversions, and node picking by bounding box. Scratch storage kept between
// queries serves every query, so the manager is not reentrant.
#ifndef TARN_SCENE_C_SCENE_COLLISION_MANAGER_H
#define TARN_SCENE_C_SCENE_COLLISION_MANAGER_H

#include "engine/core/tarnArray.h"
#include "engine/scene/collision/CRayPick.h"
#include "engine/scene/ISceneCollisionManager.h"

namespace tarn {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class ISceneManager;

class CSceneCollisionManager : public ISceneCollisionManager
{
public:
    // The scene manager owns this manager and is not grabbed; the driver is.
    CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver);
    ~CSceneCollisionManager() override;

    bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector, core::vector3df& outIntersection,
                           core::triangle3df& outTriangle, bool frontFacingOnly) override;
    core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& ellipsoidPosition,
                                               const core::vector3df& ellipsoidRadius,
                                               const core::vector3df& ellipsoidDirectionAndSpeed,
                                               core::triangle3df& outTriangle, bool& outFalling, f32 slidingSpeed,
                                               const core::vector3df& gravityDirectionAndSpeed) override;
    core::line3df getRayFromScreenCoordinates(const core::position2d<s32>& pos, ICameraSceneNode* camera) override;
    core::position2d<s32> getScreenCoordinatesFrom3DPosition(const core::vector3df& pos,
                                                             ICameraSceneNode* camera) override;
    ISceneNode* getSceneNodeFromScreenCoordinatesBB(const core::position2d<s32>& pos, s32 idBitMask,
                                                    bool noDebugObjects) override;
    ISceneNode* getSceneNodeFromRayBB(const core::line3df& ray, s32 idBitMask, bool noDebugObjects) override;
    ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask, bool noDebugObjects) override;

private:
    // The working record of one ellipsoid query. "Unit space" is world space divided
    // component-wise by the radius, where the ellipsoid is a unit sphere.
    struct SEllipsoidSweep
    {
        core::vector3df Radius;
        // The current step (the movement, then the gravity) in world units.
        core::vector3df WorldVelocity;
        core::vector3df WorldPosition;
        // The current pass, unit space.
        core::vector3df Velocity;
        core::vector3df NormalizedVelocity;
        core::vector3df BasePoint;
        bool FoundCollision;
        f32 NearestDistance;
        core::vector3df IntersectionPoint;
        core::triangle3df IntersectionTriangle;
        // New nearest hits over all passes of the step.
        s32 TriangleHits;
        f32 SlidingSpeed;
        ITriangleSelector* Selector;
    };

    struct SPickRequest
    {
        core::line3df Ray;
        s32 IdBitMask;
        bool NoDebugObjects;
        ISceneNode* Best;
        f32 BestDistance;
    };

    // The given camera, else the active one; null without one, a scene manager or a driver.
    ICameraSceneNode* getViewingCamera(ICameraSceneNode* camera) const;
    // Grows the scratch array to the selector's triangle count and returns that count.
    s32 reserveTriangles(const ITriangleSelector* selector);
    // One pass (depth 0 to 5) of the step that sweep describes, in unit space.
    core::vector3df collideAndSlide(SEllipsoidSweep& sweep, s32 depth, const core::vector3df& position,
                                    const core::vector3df& velocity);
    static void sweepUnitSphere(SEllipsoidSweep& sweep, const core::triangle3df& triangle);
    static void pickNodesByBox(ISceneNode* node, SPickRequest& request);

    ISceneManager* SceneManager;
    video::IVideoDriver* Driver;
    core::array<core::triangle3df> Triangles;
    CRayPick::SScratch PickScratch;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SCENE_COLLISION_MANAGER_H
