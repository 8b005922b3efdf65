#include "engine/scene/collision/CSceneCollisionManager.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/core/scratchRoom.h"
#include "engine/core/tarnMath.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const s32 MaxSlidePasses = 6;
const core::position2d<s32> UnknownScreenPosition(-1000, -1000);
const core::position2d<s32> BehindCameraPosition(-10000, -10000);

// Scaled to length 1 however short it is; only the zero vector stays as it is. Triangles
// in the unit space of a large ellipsoid are tiny, and their normals must still be unit
// length for plane distances to mean anything.
core::vector3df unitLengthVector(const core::vector3df& v)
{
    const f32 length = v.getLength();
    return length > 0.0f ? v / length : v;
}

core::vector3df unitNormal(const core::triangle3df& t)
{
    return unitLengthVector(t.getNormal());
}

f32 squaredDistance(const core::vector3df& a, const core::vector3df& b)
{
    return (a - b).getLengthSQ();
}

// Barycentric test of the sweep; a negative zero counts as negative.
bool isInsideByBarycentre(const core::vector3df& point, const core::triangle3df& t)
{
    const core::vector3df f = t.pointB - t.pointA;
    const core::vector3df g = t.pointC - t.pointA;
    const core::vector3df p = point - t.pointA;
    const f32 a = f.dotProduct(f);
    const f32 b = f.dotProduct(g);
    const f32 c = g.dotProduct(g);
    const f32 d = p.dotProduct(f);
    const f32 e = p.dotProduct(g);
    const f32 x = d * c - e * b;
    const f32 y = e * a - d * b;
    const f32 z = x + y - (a * c - b * b);
    return std::signbit(z) && !std::signbit(x) && !std::signbit(y);
}

// The smaller root of a*r^2 + b*r + c in (0, maxR), else the larger one there.
bool getSmallestRootBelow(f32 a, f32 b, f32 c, f32 maxR, f32& root)
{
    const f32 determinant = b * b - 4.0f * a * c;
    if (determinant < 0.0f)
        return false;
    const f32 sqrtD = std::sqrt(determinant);
    f32 r1 = (-b - sqrtD) / (2.0f * a);
    f32 r2 = (-b + sqrtD) / (2.0f * a);
    if (r1 > r2)
        std::swap(r1, r2);
    if (r1 > 0.0f && r1 < maxR) {
        root = r1;
        return true;
    }
    if (r2 > 0.0f && r2 < maxR) {
        root = r2;
        return true;
    }
    return false;
}

} // namespace

CSceneCollisionManager::CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver)
    : SceneManager(manager), Driver(driver)
{
    if (Driver)
        Driver->grab();
}

CSceneCollisionManager::~CSceneCollisionManager()
{
    if (Driver)
        Driver->drop();
}

s32 CSceneCollisionManager::reserveTriangles(const ITriangleSelector* selector)
{
    const s32 count = selector->getTriangleCount();
    if (count <= 0 || !core::growScratch(Triangles, static_cast<u32>(count)))
        return 0;
    return count;
}

// ---- ray against triangles ------------------------------------------------------------------

bool CSceneCollisionManager::getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                               core::vector3df& outIntersection, core::triangle3df& outTriangle,
                                               bool frontFacingOnly)
{
    if (!selector)
        return false;
    CRayPick pick(ray, frontFacingOnly, PickScratch);
    pick.addSelector(*selector, 0);
    return pick.getPick(outIntersection, outTriangle);
}

// ---- ellipsoid collide-and-slide --------------------------------------------------------------

core::vector3df CSceneCollisionManager::getCollisionResultPosition(
    ITriangleSelector* selector, const core::vector3df& ellipsoidPosition, const core::vector3df& ellipsoidRadius,
    const core::vector3df& ellipsoidDirectionAndSpeed, core::triangle3df& outTriangle, bool& outFalling,
    f32 slidingSpeed, const core::vector3df& gravityDirectionAndSpeed)
{
    if (!selector || ellipsoidRadius.X == 0.0f || ellipsoidRadius.Y == 0.0f || ellipsoidRadius.Z == 0.0f)
        return ellipsoidPosition;

    SEllipsoidSweep sweep;
    sweep.Radius = ellipsoidRadius;
    sweep.WorldPosition = ellipsoidPosition;
    sweep.WorldVelocity = ellipsoidDirectionAndSpeed;
    sweep.FoundCollision = false;
    sweep.NearestDistance = FLT_MAX;
    sweep.TriangleHits = 0;
    sweep.SlidingSpeed = slidingSpeed;
    sweep.Selector = selector;

    core::vector3df position =
        collideAndSlide(sweep, 0, ellipsoidPosition / ellipsoidRadius, ellipsoidDirectionAndSpeed / ellipsoidRadius);

    outFalling = false;
    if (!gravityDirectionAndSpeed.equals(core::vector3df(0.0f, 0.0f, 0.0f))) {
        sweep.TriangleHits = 0;
        sweep.WorldPosition = position * ellipsoidRadius;
        sweep.WorldVelocity = gravityDirectionAndSpeed;
        position = collideAndSlide(sweep, 0, position, gravityDirectionAndSpeed / ellipsoidRadius);

        // Standing needs a floor flatter than 45 degrees in unit space.
        const core::vector3df n = unitNormal(sweep.IntersectionTriangle);
        const f32 up = core::absoluteValue(n.Y);
        const bool onFloor = up > core::absoluteValue(n.X) && up > core::absoluteValue(n.Z);
        outFalling = sweep.TriangleHits == 0 || !onFloor;
    }

    if (sweep.TriangleHits != 0) {
        outTriangle.set(sweep.IntersectionTriangle.pointA * ellipsoidRadius,
                        sweep.IntersectionTriangle.pointB * ellipsoidRadius,
                        sweep.IntersectionTriangle.pointC * ellipsoidRadius);
    }
    return position * ellipsoidRadius;
}

core::vector3df CSceneCollisionManager::collideAndSlide(SEllipsoidSweep& sweep, s32 depth,
                                                        const core::vector3df& position,
                                                        const core::vector3df& velocity)
{
    if (depth >= MaxSlidePasses)
        return position;

    sweep.Velocity = velocity;
    sweep.NormalizedVelocity = unitLengthVector(velocity);
    sweep.BasePoint = position;
    sweep.FoundCollision = false;
    sweep.NearestDistance = FLT_MAX;

    // Every pass of a step asks for the box around the whole step, in unit space.
    core::aabbox3df box(sweep.WorldPosition);
    box.addInternalPoint(sweep.WorldPosition + sweep.WorldVelocity);
    box.MinEdge -= sweep.Radius;
    box.MaxEdge += sweep.Radius;
    core::matrix4 toUnitSpace;
    toUnitSpace[0] = 1.0f / sweep.Radius.X;
    toUnitSpace[5] = 1.0f / sweep.Radius.Y;
    toUnitSpace[10] = 1.0f / sweep.Radius.Z;

    const s32 room = reserveTriangles(sweep.Selector);
    s32 count = 0;
    sweep.Selector->getTriangles(Triangles.pointer(), room, count, box, &toUnitSpace);
    for (s32 i = 0; i < count; ++i)
        sweepUnitSphere(sweep, Triangles[static_cast<u32>(i)]);

    const core::vector3df destination = position + velocity;
    if (!sweep.FoundCollision)
        return destination;

    // Stop just short of the contact, by the sliding speed.
    core::vector3df newBase = position;
    if (sweep.NearestDistance >= sweep.SlidingSpeed) {
        const core::vector3df direction = unitLengthVector(velocity);
        newBase = sweep.BasePoint + direction * (sweep.NearestDistance - sweep.SlidingSpeed);
        sweep.IntersectionPoint -= direction * sweep.SlidingSpeed;
    }

    // Slide: project the rest of the movement onto the plane tangent at the contact.
    const core::vector3df& origin = sweep.IntersectionPoint;
    const core::vector3df normal = unitLengthVector(newBase - origin);
    const f32 d = -normal.dotProduct(origin);
    const core::vector3df newDestination = destination - normal * (normal.dotProduct(destination) + d);
    const core::vector3df newVelocity = newDestination - origin;

    if (newVelocity.getLength() < sweep.SlidingSpeed)
        return newBase;
    return collideAndSlide(sweep, depth + 1, newBase, newVelocity);
}

void CSceneCollisionManager::sweepUnitSphere(SEllipsoidSweep& sweep, const core::triangle3df& triangle)
{
    const core::vector3df n = unitNormal(triangle);
    const f32 planeD = -n.dotProduct(triangle.pointA);
    if (n.dotProduct(sweep.NormalizedVelocity) > 0.0f)
        return;

    const core::vector3df& base = sweep.BasePoint;
    const core::vector3df& velocity = sweep.Velocity;
    const f32 distance = n.dotProduct(base) + planeD;
    const f32 towards = n.dotProduct(velocity);

    bool embedded = false;
    f32 t0 = 0.0f;
    if (core::absoluteValue(towards) <= core::ROUNDING_ERROR) {
        if (core::absoluteValue(distance) > 1.0f)
            return;
        embedded = true;
    } else {
        t0 = (-1.0f - distance) / towards;
        f32 t1 = (1.0f - distance) / towards;
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > 1.0f || t1 < 0.0f)
            return;
        t0 = core::clamp(t0, 0.0f, 1.0f);
    }

    f32 t = 1.0f;
    bool found = false;
    core::vector3df contact;

    if (!embedded) {
        const core::vector3df planePoint = base - n + velocity * t0;
        if (isInsideByBarycentre(planePoint, triangle)) {
            found = true;
            t = t0;
            contact = planePoint;
        }
    }

    if (!found) {
        const f32 speedSQ = velocity.getLengthSQ();
        const core::vector3df* corners[3] = {&triangle.pointA, &triangle.pointB, &triangle.pointC};
        for (const core::vector3df* corner : corners) {
            if (found)
                break;
            const f32 b = 2.0f * velocity.dotProduct(base - *corner);
            const f32 c = (*corner - base).getLengthSQ() - 1.0f;
            f32 root;
            if (getSmallestRootBelow(speedSQ, b, c, 1.0f, root)) {
                t = root;
                found = true;
                contact = *corner;
            }
        }

        for (s32 e = 0; e < 3; ++e) {
            const core::vector3df& p = *corners[e];
            const core::vector3df edge = *corners[(e + 1) % 3] - p;
            const core::vector3df toEdge = p - base;
            const f32 edgeSQ = edge.getLengthSQ();
            const f32 edgeDotVelocity = edge.dotProduct(velocity);
            const f32 edgeDotToEdge = edge.dotProduct(toEdge);
            const f32 a = edgeSQ * -speedSQ + edgeDotVelocity * edgeDotVelocity;
            const f32 b = edgeSQ * (2.0f * velocity.dotProduct(toEdge)) - 2.0f * edgeDotVelocity * edgeDotToEdge;
            const f32 c = edgeSQ * (1.0f - toEdge.getLengthSQ()) + edgeDotToEdge * edgeDotToEdge;
            f32 root;
            if (!getSmallestRootBelow(a, b, c, t, root))
                continue;
            const f32 f = (edgeDotVelocity * root - edgeDotToEdge) / edgeSQ;
            if (f >= 0.0f && f <= 1.0f) {
                t = root;
                found = true;
                contact = p + edge * f;
            }
        }
    }

    if (!found)
        return;
    const f32 travelled = t * velocity.getLength();
    if (!sweep.FoundCollision || travelled < sweep.NearestDistance) {
        sweep.NearestDistance = travelled;
        sweep.IntersectionPoint = contact;
        sweep.FoundCollision = true;
        sweep.IntersectionTriangle = triangle;
        ++sweep.TriangleHits;
    }
}

// ---- screen and world -----------------------------------------------------------------------

ICameraSceneNode* CSceneCollisionManager::getViewingCamera(ICameraSceneNode* camera) const
{
    if (!SceneManager || !Driver)
        return nullptr;
    return camera ? camera : SceneManager->getActiveCamera();
}

core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(const core::position2d<s32>& pos,
                                                                  ICameraSceneNode* camera)
{
    core::line3df ray(0, 0, 0, 0, 0, 0);
    camera = getViewingCamera(camera);
    if (!camera)
        return ray;
    const core::recti& viewPort = Driver->getViewPort();
    // An empty viewport has no pixels to cast from.
    if (viewPort.getWidth() <= 0 || viewPort.getHeight() <= 0)
        return ray;

    const SViewFrustum* frustum = camera->getViewFrustum();
    const core::vector3df farLeftUp = frustum->getFarLeftUp();
    const core::vector3df leftToRight = frustum->getFarRightUp() - farLeftUp;
    const core::vector3df upToDown = frustum->getFarLeftDown() - farLeftUp;
    const f32 dx = static_cast<f32>(pos.X) / static_cast<f32>(viewPort.getWidth());
    const f32 dy = static_cast<f32>(pos.Y) / static_cast<f32>(viewPort.getHeight());

    ray.start = frustum->CameraPosition;
    if (camera->isOrthogonal())
        ray.start += leftToRight * (dx - 0.5f) + upToDown * (dy - 0.5f);
    ray.end = farLeftUp + leftToRight * dx + upToDown * dy;
    return ray;
}

core::position2d<s32> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(const core::vector3df& pos,
                                                                                 ICameraSceneNode* camera)
{
    camera = getViewingCamera(camera);
    if (!camera)
        return UnknownScreenPosition;

    const core::recti& viewPort = Driver->getViewPort();
    const s32 halfWidth = viewPort.getWidth() / 2;
    const s32 halfHeight = viewPort.getHeight() / 2;

    const core::matrix4 projectionView = camera->getProjectionMatrix() * camera->getViewMatrix();
    f32 clip[4] = {pos.X, pos.Y, pos.Z, 1.0f};
    projectionView.transformVector4(clip);
    if (clip[3] < 0.0f)
        return BehindCameraPosition;

    const f32 zDiv = clip[3] == 0.0f ? 1.0f : 1.0f / clip[3];
    const f32 hw = static_cast<f32>(halfWidth);
    const f32 hh = static_cast<f32>(halfHeight);
    return core::position2d<s32>(halfWidth + core::truncateToS32(std::floor(hw * clip[0] * zDiv + 0.5f)),
                                 halfHeight - core::truncateToS32(std::floor(hh * clip[1] * zDiv + 0.5f)));
}

// ---- picking by bounding box ------------------------------------------------------------------

ISceneNode* CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(const core::position2d<s32>& pos,
                                                                        s32 idBitMask, bool noDebugObjects)
{
    const core::line3df ray = getRayFromScreenCoordinates(pos, nullptr);
    if (ray.start.equals(ray.end))
        return nullptr;
    return getSceneNodeFromRayBB(ray, idBitMask, noDebugObjects);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask,
                                                             bool noDebugObjects)
{
    if (!camera)
        return nullptr;
    const core::vector3df start = camera->getAbsolutePosition();
    const core::vector3df end = start + unitLengthVector(camera->getTarget() - start) * camera->getFarValue();
    return getSceneNodeFromRayBB(core::line3df(start, end), idBitMask, noDebugObjects);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromRayBB(const core::line3df& ray, s32 idBitMask,
                                                          bool noDebugObjects)
{
    if (!SceneManager)
        return nullptr;
    SPickRequest request{ray, idBitMask, noDebugObjects, nullptr, FLT_MAX};
    pickNodesByBox(SceneManager->getRootSceneNode(), request);
    return request.Best;
}

void CSceneCollisionManager::pickNodesByBox(ISceneNode* node, SPickRequest& request)
{
    for (ISceneNode* child : node->getChildren()) {
        const bool candidate = child->isVisible() && (!request.NoDebugObjects || !child->isDebugObject())
            && (request.IdBitMask == 0 || (child->getID() & request.IdBitMask) != 0);
        if (candidate) {
            core::matrix4 toObject;
            if (!child->getAbsoluteTransformation().getInverse(toObject))
                continue;
            core::line3df objectRay;
            toObject.transformVector(objectRay.start, request.Ray.start);
            toObject.transformVector(objectRay.end, request.Ray.end);
            const core::aabbox3df& box = child->getBoundingBox();
            if (box.intersectsWithLine(objectRay)) {
                core::vector3df corners[8];
                box.getEdges(corners);
                f32 farthest = 0.0f;
                for (const core::vector3df& corner : corners)
                    farthest = core::max_(farthest, squaredDistance(corner, objectRay.start));
                if (farthest < request.BestDistance) {
                    request.Best = child;
                    request.BestDistance = farthest;
                }
            }
        }
        pickNodesByBox(child, request);
    }
}

} // namespace scene
} // namespace tarn
