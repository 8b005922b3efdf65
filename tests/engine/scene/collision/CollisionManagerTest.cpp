// The scene collision manager: rays against triangles, the ellipsoid's collide-and-slide
// with gravity, screen and world conversions, and picking nodes by bounding box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "tests/engine/scene/collision/collisionTestSupport.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {
namespace {

const core::triangle3df Untouched(core::vector3df(7, 7, 7), core::vector3df(7, 7, 7), core::vector3df(7, 7, 7));

class CollisionManagerTest : public SceneFixture
{
protected:
    CollisionManagerTest() : Collision(Manager->getSceneCollisionManager()) {}

    // A mesh node with a plain selector of its own; the node holds the selector.
    scene::ITriangleSelector* worldOf(scene::SMesh* mesh)
    {
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
        mesh->drop();
        scene::ITriangleSelector* selector = Manager->createTriangleSelector(node->getMesh(), node);
        node->setTriangleSelector(selector);
        selector->drop();
        return selector;
    }

    struct SMoveResult
    {
        core::vector3df Position;
        core::triangle3df Triangle;
        bool Falling;
    };

    SMoveResult move(scene::ITriangleSelector* world, const core::vector3df& from, const core::vector3df& radius,
                     const core::vector3df& by, const core::vector3df& gravity)
    {
        SMoveResult result{core::vector3df(), Untouched, true};
        result.Position =
            Collision->getCollisionResultPosition(world, from, radius, by, result.Triangle, result.Falling, 0.0005f,
                                                  gravity);
        return result;
    }

    scene::ISceneCollisionManager* Collision;
};

TEST_F(CollisionManagerTest, SceneManagerOwnsOneCollisionManager)
{
    ASSERT_NE(Collision, nullptr);
    EXPECT_EQ(Manager->getSceneCollisionManager(), Collision);
    EXPECT_EQ(Collision->getReferenceCount(), 1);
}

TEST_F(CollisionManagerTest, RayHitsTheNearestTriangleStrictlyBetweenItsEnds)
{
    scene::ITriangleSelector* box = worldOf(boxMesh(core::vector3df(0, 0, 0), core::vector3df(5, 5, 5)));
    struct Case
    {
        const char* name;
        core::line3df ray;
        bool frontFacingOnly;
        bool hits;
        core::vector3df point;
    };
    const Case cases[] = {
        {"from outside, facing", {-20, 1, 2, 20, 1, 2}, true, true, {-5, 1, 2}},
        {"the other way", {20, 1, 2, -20, 1, 2}, true, true, {5, 1, 2}},
        {"from inside, only back faces", {0, 1, 2, 20, 1, 2}, true, false, {}},
        {"from inside, any face", {0, 1, 2, 20, 1, 2}, false, true, {5, 1, 2}},
        {"ends on the face", {-20, 1, 2, -5, 1, 2}, false, false, {}},
        {"ends just inside", {-20, 1, 2, -4.9f, 1, 2}, false, true, {-5, 1, 2}},
        {"starts on the face", {-5, 1, 2, 20, 1, 2}, false, true, {5, 1, 2}},
        {"passes beside", {-20, 6, 0, 20, 6, 0}, false, false, {}},
    };
    for (const Case& c : cases) {
        core::vector3df point(9, 9, 9);
        core::triangle3df triangle = Untouched;
        EXPECT_EQ(Collision->getCollisionPoint(c.ray, box, point, triangle, c.frontFacingOnly), c.hits) << c.name;
        if (c.hits) {
            expectVectorNear(point, c.point, 1e-4f);
            EXPECT_FLOAT_EQ(triangle.pointA.X, c.point.X) << c.name;
        } else {
            EXPECT_EQ(point, core::vector3df(9, 9, 9)) << c.name;
            EXPECT_EQ(triangle, Untouched) << c.name;
        }
    }
}

// An uneven landscape of Side x Side quads, each split along its diagonal, away from the
// origin so that the hit points carry rounding.
const int Side = 5;
const f32 Step = 1.37f;

core::vector3df landscapePoint(int i, int j)
{
    const f32 height = 3.7f * std::sin(static_cast<f32>(i) * 0.71f + 0.3f) + 2.3f * std::cos(static_cast<f32>(j) * 1.13f);
    return core::vector3df(113.3f + static_cast<f32>(i) * Step, height, -71.9f + static_cast<f32>(j) * Step);
}

scene::SMesh* landscapeMesh()
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    for (int i = 0; i <= Side; ++i)
        for (int j = 0; j <= Side; ++j)
            buffer->Vertices.push_back(vertexAt(landscapePoint(i, j)));
    for (int i = 0; i < Side; ++i) {
        for (int j = 0; j < Side; ++j) {
            const u16 a = static_cast<u16>(i * (Side + 1) + j);
            const u16 b = static_cast<u16>(a + Side + 1);
            const u16 quad[6] = {a, static_cast<u16>(a + 1), static_cast<u16>(b + 1), a, static_cast<u16>(b + 1), b};
            for (u16 index : quad)
                buffer->Indices.push_back(index);
        }
    }
    return meshOf(buffer);
}

// A ray exactly through a border that triangles share hits one of them.
TEST_F(CollisionManagerTest, RaysThroughSharedEdgesAndCornersHit)
{
    scene::ITriangleSelector* landscape = worldOf(landscapeMesh());
    const struct
    {
        const char* border;
        int di1, dj1, di2, dj2;
    } borders[] = {
        {"corner of six triangles", 0, 0, 0, 0},
        {"diagonal of a quad", 0, 0, 1, 1},
        {"edge between quads along i", 0, 0, 1, 0},
        {"edge between quads along j", 0, 0, 0, 1},
    };
    const core::vector3df eye(128.3f, 40.0f, -91.9f);
    for (const auto& border : borders) {
        for (int i = 1; i < Side; ++i) {
            for (int j = 1; j < Side; ++j) {
                const core::vector3df target =
                    (landscapePoint(i + border.di1, j + border.dj1) + landscapePoint(i + border.di2, j + border.dj2))
                    * 0.5f;
                for (const core::vector3df& start : {target + core::vector3df(0, 50, 0), eye}) {
                    const core::line3df ray(start, start + (target - start) * 2.0f);
                    core::vector3df point;
                    core::triangle3df triangle;
                    EXPECT_TRUE(Collision->getCollisionPoint(ray, landscape, point, triangle, false))
                        << border.border << " at " << i << ", " << j << (start == eye ? ", slanted" : "");
                }
            }
        }
    }

    // The slack stays far below anything visible: a ray a hundredth outside the border,
    // fifty units away, misses.
    const core::vector3df outside = landscapePoint(0, 2) - core::vector3df(0.01f, 0, 0);
    core::vector3df point;
    core::triangle3df triangle;
    EXPECT_FALSE(Collision->getCollisionPoint(core::line3df(outside + core::vector3df(0, 50, 0),
                                                            outside - core::vector3df(0, 50, 0)),
                                              landscape, point, triangle, false));
}

// The border's slack never lets a ray hit a triangle it passes visibly beside: from a
// thousand units away, half a unit beside a small triangle is a miss.
TEST_F(CollisionManagerTest, ARayHalfAUnitBesideAFarTriangleMissesIt)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    for (const core::vector3df& corner :
         {core::vector3df(1000, 0, 0), core::vector3df(1000, 1, 0), core::vector3df(1000, 0, 1)})
        buffer->Vertices.push_back(vertexAt(corner));
    for (u16 index : {0, 1, 2})
        buffer->Indices.push_back(index);
    scene::IMeshSceneNode* node = Manager->addMeshSceneNode(meshOf(buffer));
    node->getMesh()->drop();
    scene::ITriangleSelector* plain = Manager->createTriangleSelector(node->getMesh(), node);
    scene::ITriangleSelector* octree = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 1);
    for (scene::ITriangleSelector* selector : {plain, octree}) {
        core::vector3df point;
        core::triangle3df triangle;
        EXPECT_FALSE(Collision->getCollisionPoint(core::line3df(0, 0, 0, 2000, 3, 0.4f), selector, point, triangle,
                                                  false));
        EXPECT_TRUE(Collision->getCollisionPoint(core::line3df(0, 0, 0, 2000, 0.6f, 0.4f), selector, point,
                                                 triangle, false));
    }
    plain->drop();
    octree->drop();
}

// A slanted ray from a hundred units away that passes through one triangle of a quad, a
// twentieth of a unit beside the other, whose plane it would meet a little nearer: the
// triangle it passes through is the hit.
TEST_F(CollisionManagerTest, ASlantedRayHitsTheTriangleItPassesThroughNotItsNeighbour)
{
    const core::vector3df a(-133.929f, -2.38407f, -160.714f), b(-133.929f, -2.4029f, -158.929f),
        c(-132.143f, -1.88978f, -160.714f), d(-132.143f, -1.9047f, -158.929f);
    scene::IMeshSceneNode* node = Manager->addMeshSceneNode(meshOf(bufferOf({a, b, c, d}, {0, 1, 3, 0, 3, 2})));
    node->getMesh()->drop();
    const core::line3df ray(-75, 60, -90, -150, -20, -180);
    scene::ITriangleSelector* plain = Manager->createTriangleSelector(node->getMesh(), node);
    scene::ITriangleSelector* octree = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 1);
    for (scene::ITriangleSelector* selector : {plain, octree}) {
        core::vector3df point;
        core::triangle3df triangle;
        ASSERT_TRUE(Collision->getCollisionPoint(ray, selector, point, triangle, false));
        EXPECT_EQ(triangle, core::triangle3df(a, b, d));
    }
    plain->drop();
    octree->drop();
}

// Hands out another selector's triangles, so that a pick takes the general way through
// the triangle list.
class CForwardingSelector : public scene::ITriangleSelector
{
public:
    explicit CForwardingSelector(scene::ITriangleSelector* selector) : Selector(selector) {}

    s32 getTriangleCount() const override { return Selector->getTriangleCount(); }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform) const override
    {
        Selector->getTriangles(triangles, arraySize, outTriangleCount, transform);
    }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::aabbox3df& box,
                      const core::matrix4* transform) const override
    {
        Selector->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
    }
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform) const override
    {
        Selector->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
    }
    scene::ISceneNode* getSceneNode() const override { return Selector->getSceneNode(); }
    void setIgnoredSceneNode(scene::ISceneNode* node) override { Selector->setIgnoredSceneNode(node); }
    void setSceneNodeDeleted(bool deleted) override { Selector->setSceneNodeDeleted(deleted); }

private:
    scene::ITriangleSelector* Selector;
};

scene::SMesh* triangleSoupMesh()
{
    return meshOfTriangles(triangleSoup(300));
}

// The octree shows its cells to a pick nearest first and stops early: the picks are exactly
// those made from the triangles its line query lists (in their order, which decides between
// equal distances and passes over triangles whose corners all lie beyond the best hit), on
// a landscape and on a soup of crossing triangles, also after the node has been moved,
// turned and scaled, for rays through corners and edges, slanted, grazing and missing ones.
TEST_F(CollisionManagerTest, OctreePicksAreThoseOfItsLineQuery)
{
    const core::vector3df eye(128.3f, 40.0f, -91.9f);
    for (bool soup : {false, true}) {
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(soup ? triangleSoupMesh() : landscapeMesh());
        node->getMesh()->drop();
        scene::ITriangleSelector* octree = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 4);
        CForwardingSelector listed(octree);
        for (bool moved : {false, true}) {
            if (moved) {
                node->setPosition(core::vector3df(3, -2, 7));
                node->setRotation(core::vector3df(10, 35, -5));
                node->setScale(core::vector3df(1.5f, 0.5f, 2));
                node->updateAbsolutePosition();
            }
            std::vector<core::line3df> rays;
            for (int i = 0; i <= 2 * Side; ++i) {
                for (int j = 0; j <= 2 * Side; ++j) {
                    core::vector3df target = soup ? core::vector3df(i * 4.0f - 20, j * 3.0f - 10, 5.0f - i * j * 0.2f)
                                                  : (landscapePoint(i / 2, j / 2)
                                                     + landscapePoint((i + 1) / 2, (j + 1) / 2)) * 0.5f;
                    node->getAbsoluteTransformation().transformVector(target);
                    for (const core::vector3df& start :
                         {target + core::vector3df(0, 50, 0), eye, target + core::vector3df(60, 0.5f, 0)})
                        rays.push_back(core::line3df(start, start + (target - start) * 2.0f));
                }
            }
            for (const core::line3df& ray : rays) {
                core::vector3df listedPoint(7, 7, 7), octreePoint(7, 7, 7);
                core::triangle3df listedTriangle = Untouched, octreeTriangle = Untouched;
                const bool listedHit = Collision->getCollisionPoint(ray, &listed, listedPoint, listedTriangle, false);
                const bool octreeHit = Collision->getCollisionPoint(ray, octree, octreePoint, octreeTriangle, false);
                ASSERT_EQ(octreeHit, listedHit) << (soup ? "soup" : "landscape") << (moved ? ", moved" : "");
                EXPECT_EQ(octreePoint, listedPoint);
                EXPECT_EQ(octreeTriangle.pointA, listedTriangle.pointA);
                EXPECT_EQ(octreeTriangle.pointB, listedTriangle.pointB);
                EXPECT_EQ(octreeTriangle.pointC, listedTriangle.pointC);
            }
        }
        octree->drop();
    }
}

// Rays along a triangle's edge on a scaled node: for some of these, rounding puts the ray's box
// in the node's space just beside the edge, while the ray meets the edge where the pick tests
// it. The line query lists the triangle only where the box meets its cell, which a neighbour
// beyond the ray's end may widen. The octree picks what its line query lists.
TEST_F(CollisionManagerTest, OctreePickOfARayAlongAnEdgeIsThatOfItsLineQuery)
{
    struct Case
    {
        f32 Scale;
        f32 Edge;
        bool Neighbour;
    };
    std::vector<Case> cases;
    for (bool neighbour : {false, true})
        for (f32 scale : {0.3f, 25.0f})
            for (f32 edge : {0.1f, 0.3f, 1.1f, 2.2f})
                cases.push_back(Case{scale, edge, neighbour});
    for (const Case& c : cases) {
        std::vector<core::triangle3df> triangles = {core::triangle3df(
            core::vector3df(1, c.Edge, -1), core::vector3df(1, c.Edge, 1), core::vector3df(1, c.Edge + 1, 0))};
        if (c.Neighbour)
            triangles.push_back(core::triangle3df(core::vector3df(5, c.Edge - 1, 5), core::vector3df(5, c.Edge - 1, 6),
                                                  core::vector3df(6, c.Edge - 1, 5)));
        scene::IMeshSceneNode* node = Manager->addMeshSceneNode(meshOfTriangles(triangles));
        node->getMesh()->drop();
        node->setScale(core::vector3df(c.Scale, c.Scale, c.Scale));
        node->updateAbsolutePosition();
        scene::ITriangleSelector* octree = Manager->createOctTreeTriangleSelector(node->getMesh(), node, 4);
        CForwardingSelector listed(octree);
        core::vector3df onEdge(1, c.Edge, 0);
        node->getAbsoluteTransformation().transformVector(onEdge);
        const core::line3df ray(core::vector3df(0, onEdge.Y, 0), core::vector3df(2 * onEdge.X, onEdge.Y, 0));
        core::vector3df listedPoint, octreePoint;
        core::triangle3df listedTriangle, octreeTriangle;
        EXPECT_EQ(Collision->getCollisionPoint(ray, octree, octreePoint, octreeTriangle, false),
                  Collision->getCollisionPoint(ray, &listed, listedPoint, listedTriangle, false))
            << c.Scale << " " << c.Edge << (c.Neighbour ? ", neighbour" : "");
        octree->drop();
        node->remove();
    }
}

TEST_F(CollisionManagerTest, EqualDistancesKeepTheFirstListedTriangle)
{
    scene::ITriangleSelector* box = worldOf(boxMesh(core::vector3df(0, 0, 0), core::vector3df(5, 5, 5)));
    const std::vector<core::triangle3df> all = allTriangles(box);
    // Through the middle of the -X face, on the diagonal both of its triangles share.
    core::vector3df point;
    core::triangle3df triangle;
    ASSERT_TRUE(Collision->getCollisionPoint(core::line3df(-20, 0, 0, 20, 0, 0), box, point, triangle, true));
    EXPECT_EQ(triangle, all[0]);
    EXPECT_LT(triangle.getNormal().X, 0.0f);
}

TEST_F(CollisionManagerTest, TriangleWithAllCornersFartherThanTheBestHitIsSkipped)
{
    // A small triangle at x = 10 listed first, then a huge one at x = 5 with far corners.
    scene::ITriangleSelector* world = worldOf(meshOf(bufferOf(
        {{10, -1, -1}, {10, 1, -1}, {10, 0, 2}, {5, -100, -100}, {5, 100, -100}, {5, 0, 200}}, {0, 1, 2, 3, 4, 5})));
    core::vector3df point;
    core::triangle3df triangle;
    ASSERT_TRUE(Collision->getCollisionPoint(core::line3df(0, 0, 0, 20, 0, 0), world, point, triangle, false));
    EXPECT_FLOAT_EQ(point.X, 10.0f);
}

TEST_F(CollisionManagerTest, EllipsoidSlidesAlongAWall)
{
    // A wall at x = 10 facing -X.
    scene::ITriangleSelector* wall = worldOf(
        quadMesh(core::vector3df(10, 0, 0), core::vector3df(0, 0, 50), core::vector3df(0, 50, 0)));
    const SMoveResult r = move(wall, core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), core::vector3df(20, 0, 10),
                               core::vector3df(0, 0, 0));
    EXPECT_NEAR(r.Position.X, 9.0f, 0.01f);
    EXPECT_NEAR(r.Position.Y, 0.0f, 0.01f);
    EXPECT_NEAR(r.Position.Z, 10.0f, 0.05f);
    EXPECT_FALSE(r.Falling) << "without gravity nothing falls";
    EXPECT_FLOAT_EQ(r.Triangle.pointA.X, 10.0f) << "the wall was the last triangle hit";
}

TEST_F(CollisionManagerTest, EllipsoidLandsOnAFloorOrKeepsFalling)
{
    scene::ITriangleSelector* floor = worldOf(floorMesh(0, 50));
    const core::vector3df radius(1, 2, 1);

    const SMoveResult landed = move(floor, core::vector3df(0, 5, 0), radius, core::vector3df(0, 0, 0),
                                    core::vector3df(0, -10, 0));
    EXPECT_NEAR(landed.Position.Y, 2.0f, 0.01f);
    EXPECT_FALSE(landed.Falling);
    EXPECT_FLOAT_EQ(landed.Triangle.pointA.Y, 0.0f) << "the triangle comes back in world units";

    const SMoveResult falling = move(floor, core::vector3df(0, 5, 0), radius, core::vector3df(0, 0, 0),
                                     core::vector3df(0, -1, 0));
    EXPECT_FLOAT_EQ(falling.Position.Y, 4.0f);
    EXPECT_TRUE(falling.Falling);
    EXPECT_EQ(falling.Triangle, Untouched);
}

TEST_F(CollisionManagerTest, LargeEllipsoidLandsOnAFinelyTessellatedFloor)
{
    // In the unit space of a large ellipsoid these triangles are tiny; their plane distances
    // still need unit normals.
    scene::ITriangleSelector* floor = worldOf(tessellatedFloorMesh(40, 0.5f));
    const SMoveResult r = move(floor, core::vector3df(0.1f, 70, 0.1f), core::vector3df(30, 60, 30),
                               core::vector3df(0, 0, 0), core::vector3df(0, -20, 0));
    EXPECT_NEAR(r.Position.Y, 60.0f, 0.1f);
    EXPECT_FALSE(r.Falling);
}

TEST_F(CollisionManagerTest, StandingNeedsAFloorFlatterThan45DegreesInUnitSpace)
{
    struct Case
    {
        f32 rise;
        core::vector3df radius;
        bool falling;
    };
    const Case cases[] = {
        {0.5f, {1, 1, 1}, false},
        {1.0f, {1, 1, 1}, true}, // exactly 45 degrees
        {1.0f, {1, 2, 1}, false}, // a tall ellipsoid sees the slope flatter
        {1.0f, {2, 1, 1}, true},
        {2.0f, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        scene::ITriangleSelector* slope = worldOf(
            quadMesh(core::vector3df(0, 0, 0), core::vector3df(0, 0, 20), core::vector3df(20, 20 * c.rise, 0)));
        const SMoveResult r = move(slope, core::vector3df(0, 10, 0), c.radius, core::vector3df(0, 0, 0),
                                   core::vector3df(0, -30, 0));
        EXPECT_NE(r.Triangle, Untouched) << c.rise;
        EXPECT_EQ(r.Falling, c.falling) << "rise " << c.rise << " radius " << c.radius.X << "," << c.radius.Y;
        Manager->clear();
    }
}

TEST_F(CollisionManagerTest, MovementIntoAWedgeEndsAfterSixPasses)
{
    // Two walls meeting at x = 10, both facing into the wedge.
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer;
    addQuad(buffer, core::vector3df(-5, 4.5f, 0), core::vector3df(-15, 4.5f, 0), core::vector3df(0, 0, -30));
    addQuad(buffer, core::vector3df(-5, -4.5f, 0), core::vector3df(-15, -4.5f, 0), core::vector3df(0, 0, 30));
    CCountingSelector* counting = new CCountingSelector(worldOf(meshOf(buffer)));

    const SMoveResult r = move(counting, core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
                               core::vector3df(20, 0.5f, 0), core::vector3df(0, 0, 0));
    EXPECT_EQ(counting->BoxQueries, 6);
    EXPECT_LT(r.Position.X, 10.0f);
    const f32 halfWidth = (10.0f - r.Position.X) * 0.3f;
    EXPECT_LT(r.Position.Y, halfWidth);
    EXPECT_GT(r.Position.Y, -halfWidth);
    counting->drop();
}

TEST_F(CollisionManagerTest, NoSelectorOrZeroRadiusLeavesEverythingAsItWas)
{
    scene::ITriangleSelector* floor = worldOf(floorMesh(0, 50));
    const core::vector3df from(1, 5, 1);
    for (scene::ITriangleSelector* selector : {static_cast<scene::ITriangleSelector*>(nullptr), floor}) {
        const core::vector3df radius = selector ? core::vector3df(1, 0, 1) : core::vector3df(1, 1, 1);
        const SMoveResult r = move(selector, from, radius, core::vector3df(0, -20, 0), core::vector3df(0, -5, 0));
        EXPECT_EQ(r.Position, from);
        EXPECT_TRUE(r.Falling);
        EXPECT_EQ(r.Triangle, Untouched);
    }
    core::vector3df point;
    core::triangle3df triangle;
    EXPECT_FALSE(Collision->getCollisionPoint(core::line3df(0, 5, 0, 0, -5, 0), nullptr, point, triangle, false));
}

TEST_F(CollisionManagerTest, ScreenToRayToScreenRoundTrip)
{
    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -50),
                                                                  core::vector3df(0, 0, 0));
    Manager->drawAll();
    const core::line3df centre = Collision->getRayFromScreenCoordinates(core::position2d<s32>(400, 300));
    expectVectorNear(centre.start, core::vector3df(0, 0, -50));
    expectVectorNear(centre.end, core::vector3df(0, 0, -50 + camera->getFarValue()), 0.5f);

    for (const core::position2d<s32>& pixel :
         {core::position2d<s32>(400, 300), core::position2d<s32>(200, 150), core::position2d<s32>(700, 520),
          core::position2d<s32>(13, 590)}) {
        const core::line3df ray = Collision->getRayFromScreenCoordinates(pixel, camera);
        for (f32 along : {0.05f, 0.5f}) {
            const core::vector3df point = ray.start + ray.getVector() * along;
            const core::position2d<s32> back = Collision->getScreenCoordinatesFrom3DPosition(point);
            EXPECT_NEAR(back.X, pixel.X, 1) << pixel.X << "," << pixel.Y << " at " << along;
            EXPECT_NEAR(back.Y, pixel.Y, 1) << pixel.X << "," << pixel.Y << " at " << along;
        }
    }
}

TEST_F(CollisionManagerTest, ScreenPositionsThatCannotBeComputed)
{
    EXPECT_EQ(Collision->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 0)),
              core::position2d<s32>(-1000, -1000));
    EXPECT_EQ(Collision->getRayFromScreenCoordinates(core::position2d<s32>(1, 1)), core::line3df(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Collision->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(1, 1)), nullptr);

    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -50),
                                                                  core::vector3df(0, 0, 0));
    Manager->drawAll();
    EXPECT_EQ(Collision->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, -100)),
              core::position2d<s32>(-10000, -10000));
    // In the camera's own plane w is 0 and the coordinates are used undivided.
    const f32 scaleX = camera->getProjectionMatrix()[0];
    const core::position2d<s32> inPlane = Collision->getScreenCoordinatesFrom3DPosition(core::vector3df(0.5f, 0, -50));
    EXPECT_EQ(inPlane.X, 400 + static_cast<s32>(std::floor(400.0f * 0.5f * scaleX + 0.5f)));
    EXPECT_EQ(inPlane.Y, 300);
}

TEST_F(CollisionManagerTest, PickingByBoundingBox)
{
    // An invisible group holds "inner" at x = 10; "near" stands at x = 5; a group scaled to
    // zero at x = 3 hides its child.
    scene::ISceneNode* hidden = Manager->addEmptySceneNode(nullptr, 0);
    hidden->setVisible(false);
    CProbeNode* inner = probe("inner", scene::ERP_SOLID, hidden);
    inner->setID(1);
    inner->setPosition(core::vector3df(10, 0, 0));
    CProbeNode* nearNode = probe("near");
    nearNode->setID(2);
    nearNode->setPosition(core::vector3df(5, 0, 0));
    scene::ISceneNode* flat = Manager->addEmptySceneNode(nullptr, 4);
    flat->setPosition(core::vector3df(3, 0, 0));
    flat->setScale(core::vector3df(0, 0, 0));
    CProbeNode* squashed = probe("squashed", scene::ERP_SOLID, flat);
    squashed->setID(4);
    // Invisible subtrees are not animated, so their transformations are brought up to date here.
    Manager->drawAll();
    inner->updateAbsolutePosition();
    squashed->updateAbsolutePosition();

    const core::line3df ray(0, 0, 0, 50, 0, 0);
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray), nearNode);
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, 1), inner) << "the id mask";
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, 4), nullptr) << "a zero scale hides the subtree";
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(core::line3df(0, 5, 0, 50, 5, 0)), nullptr);

    nearNode->setIsDebugObject(true);
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, 0, true), inner) << "debug objects left out";
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray, 0, false), nearNode);
    nearNode->setVisible(false);
    EXPECT_EQ(Collision->getSceneNodeFromRayBB(ray), inner);

    scene::ICameraSceneNode* camera = Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                                                  core::vector3df(1, 0, 0), 8);
    Manager->drawAll();
    EXPECT_EQ(Collision->getSceneNodeFromCameraBB(camera, 1), inner);
    EXPECT_EQ(Collision->getSceneNodeFromScreenCoordinatesBB(core::position2d<s32>(400, 300), 1), inner);
    EXPECT_EQ(Collision->getSceneNodeFromCameraBB(nullptr), nullptr);
}

} // namespace
} // namespace scenetest
