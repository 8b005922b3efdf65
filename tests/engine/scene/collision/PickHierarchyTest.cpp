// The pick hierarchy against testing every triangle in list order, and the octree
// selector's picks through it.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <vector>

#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/collision/COctTreeTriangleSelector.h"
#include "engine/scene/collision/CPickHierarchy.h"
#include "engine/scene/collision/CRayPick.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "tests/engine/scene/collision/collisionTestSupport.h"
#include "tests/engine/scene/sceneGraphTestSupport.h"

namespace scenetest {
namespace {

struct SPickResult
{
    bool Hit = false;
    core::vector3df Point{7, 7, 7};
    core::triangle3df Triangle;

    bool operator==(const SPickResult& other) const
    {
        return Hit == other.Hit && Point == other.Point && Triangle == other.Triangle;
    }
};

std::ostream& operator<<(std::ostream& out, const SPickResult& r)
{
    return out << (r.Hit ? "hit at " : "miss ") << r.Point.X << ", " << r.Point.Y << ", " << r.Point.Z;
}

// A soup, a strip of quads whose triangles share edges and corners, a fan around one
// corner, the same triangle again and again, triangles without area, and corners that are
// not numbers or not finite.
std::vector<core::triangle3df> testSoup()
{
    std::vector<core::triangle3df> triangles = triangleSoup(400);
    for (int i = 0; i < 12; ++i) {
        const core::vector3df a(-6.0f + i, -3, 1.5f), b(-5.0f + i, -3, 1.5f), c(-5.0f + i, 3, 1.5f), d(-6.0f + i, 3, 1.5f);
        triangles.push_back(core::triangle3df(a, b, c));
        triangles.push_back(core::triangle3df(a, c, d));
    }
    const core::vector3df hub(2, 8, -3);
    for (int i = 0; i < 8; ++i) {
        const f32 angle = static_cast<f32>(i) * 0.785398f;
        const f32 next = static_cast<f32>(i + 1) * 0.785398f;
        triangles.push_back(core::triangle3df(hub, hub + core::vector3df(std::cos(angle), 0, std::sin(angle)) * 4.0f,
                                              hub + core::vector3df(std::cos(next), 0, std::sin(next)) * 4.0f));
    }
    const core::triangle3df again(core::vector3df(-1, -9, -9), core::vector3df(3, -9, -9), core::vector3df(1, -5, -9));
    triangles.insert(triangles.end(), 5, again);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    triangles.push_back(core::triangle3df(core::vector3df(1, 1, 1), core::vector3df(1, 1, 1), core::vector3df(1, 1, 1)));
    triangles.push_back(core::triangle3df(core::vector3df(0, 0, 4), core::vector3df(2, 2, 4), core::vector3df(4, 4, 4)));
    triangles.push_back(core::triangle3df(core::vector3df(nan, nan, nan), core::vector3df(0, 0, 0), core::vector3df(1, 0, 0)));
    triangles.push_back(core::triangle3df(core::vector3df(inf, 0, 0), core::vector3df(0, 1, 0), core::vector3df(0, 0, 1)));
    triangles.push_back(core::triangle3df(core::vector3df(-2, -inf, 0), core::vector3df(0, 5, 0), core::vector3df(2, 5, 0)));
    return triangles;
}

// Rays through the soup, through the shared corners and edges of the strip and the fan
// (straight, slanted, and lying in their plane along an edge), through the repeated
// triangle, and rays that start or end on a triangle.
std::vector<core::line3df> testRays()
{
    std::vector<core::line3df> rays;
    const core::vector3df eyes[] = {{31, 27, -45}, {0, 60, 0}, {-50, 0.5f, 3}};
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 20; ++j) {
            const core::vector3df target(i * 2.0f - 20, j * 2.0f - 20, 5.0f - i * j * 0.05f);
            for (const core::vector3df& eye : eyes)
                rays.push_back(core::line3df(eye, eye + (target - eye) * 2.0f));
        }
    }
    for (int i = 0; i <= 12; ++i) {
        for (f32 y : {-3.0f, 0.0f, 3.0f}) {
            const core::vector3df corner(-6.0f + i, y, 1.5f);
            rays.push_back(core::line3df(corner + core::vector3df(0, 0, 10), corner - core::vector3df(0, 0, 10)));
            rays.push_back(core::line3df(corner + core::vector3df(3, -2, 10), corner - core::vector3df(3, -2, 10)));
            rays.push_back(core::line3df(corner + core::vector3df(0, -9, 0), corner + core::vector3df(0, 9, 0)));
        }
        const core::vector3df diagonal(-5.5f + i, 0, 1.5f);
        rays.push_back(core::line3df(diagonal + core::vector3df(0, 0, -10), diagonal + core::vector3df(0, 0, 10)));
    }
    for (int i = 0; i < 8; ++i) {
        const f32 angle = static_cast<f32>(i) * 0.785398f;
        const core::vector3df spoke = core::vector3df(2, 8, -3) + core::vector3df(std::cos(angle), 0, std::sin(angle));
        rays.push_back(core::line3df(spoke + core::vector3df(0, 5, 0), spoke - core::vector3df(0, 5, 0)));
    }
    rays.push_back(core::line3df(1, 10, 1, 1, -10, 1));
    rays.push_back(core::line3df(1, -7, 0, 1, -7, -20));
    rays.push_back(core::line3df(1, -7, -9, 1, -7, -20));
    rays.push_back(core::line3df(1, -7, 0, 1, -7, -9));
    rays.push_back(core::line3df(3, 3, 9, 3, 3, -9));
    return rays;
}

// Each triangle that listed accepts tested in list order, a block at a time.
SPickResult pickByTestingAll(const std::vector<core::triangle3df>& triangles, const std::vector<bool>& listed,
                             const core::line3df& ray, bool frontFacingOnly)
{
    scene::CRayPick::SScratch scratch;
    scene::CRayPick pick(ray, frontFacingOnly, scratch);
    scene::STriangleBlock block;
    u32 filled = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (!listed[i])
            continue;
        block.set(filled++, triangles[i], static_cast<s32>(i));
        if (filled == scene::STriangleBlock::LANES) {
            pick.test(block);
            block = scene::STriangleBlock();
            filled = 0;
        }
    }
    if (filled > 0)
        pick.test(block);
    pick.settle(FLT_MAX);
    SPickResult result;
    result.Hit = pick.getPick(result.Point, result.Triangle);
    return result;
}

// The hierarchy over triangles in their own space, which toPick (when given) takes into
// the pick's.
SPickResult pickThroughHierarchy(const scene::CPickHierarchy& hierarchy, const std::vector<bool>& listed,
                                 const core::line3df& ray, bool frontFacingOnly, const core::matrix4* toPick)
{
    scene::CRayPick::SScratch scratch;
    scene::CRayPick pick(ray, frontFacingOnly, scratch);
    core::matrix4 toOwn;
    if (toPick)
        toPick->getInverse(toOwn);
    const scene::CPickHierarchy::SPlacement placement = {toPick ? pick.getSegment(toOwn) : pick.getSegment(),
                                                         toPick, 0};
    hierarchy.pick(pick, placement,
                   [&](const scene::CRayPick::SHit& hit) { return listed[static_cast<size_t>(hit.ListIndex)]; });
    SPickResult result;
    result.Hit = pick.getPick(result.Point, result.Triangle);
    return result;
}

// The walk shows the hierarchy's blocks nearest first and stops where its hits decide the
// pick, yet the pick is the one made by testing every triangle in list order: among
// triangles hit at the same distance, repeated ones and ones whose corners lie beyond a
// nearer hit, with rays through shared edges and corners, also when only some triangles
// are listed and when the triangles stand in a space of their own.
TEST(PickHierarchyTest, PicksAsTestingEveryTriangleInListOrder)
{
    const std::vector<core::triangle3df> triangles = testSoup();
    scene::CPickHierarchy hierarchy;
    hierarchy.build(triangles.data(), static_cast<u32>(triangles.size()));
    ASSERT_FALSE(hierarchy.isEmpty());
    const std::vector<core::line3df> rays = testRays();

    core::matrix4 moved;
    moved.setEulerRotationRadians(core::vector3df(0.17f, 0.61f, -0.09f));
    moved.setTranslation(core::vector3df(3, -2, 7));
    core::matrix4 scale;
    scale.setScale(core::vector3df(1.5f, 0.5f, 2));
    moved *= scale;
    std::vector<core::triangle3df> movedTriangles = triangles;
    for (core::triangle3df& t : movedTriangles) {
        moved.transformVector(t.pointA);
        moved.transformVector(t.pointB);
        moved.transformVector(t.pointC);
    }

    for (bool everyOther : {false, true}) {
        std::vector<bool> listed(triangles.size(), true);
        for (size_t i = 0; everyOther && i < listed.size(); i += 2)
            listed[i] = false;
        for (bool frontFacingOnly : {false, true}) {
            int hits = 0;
            for (const core::line3df& ray : rays) {
                const SPickResult expected = pickByTestingAll(triangles, listed, ray, frontFacingOnly);
                ASSERT_EQ(pickThroughHierarchy(hierarchy, listed, ray, frontFacingOnly, nullptr), expected)
                    << "ray " << (&ray - rays.data()) << (everyOther ? ", every other listed" : "");
                hits += expected.Hit ? 1 : 0;

                core::line3df movedRay = ray;
                moved.transformVector(movedRay.start);
                moved.transformVector(movedRay.end);
                ASSERT_EQ(pickThroughHierarchy(hierarchy, listed, movedRay, frontFacingOnly, &moved),
                          pickByTestingAll(movedTriangles, listed, movedRay, frontFacingOnly))
                    << "moved ray " << (&ray - rays.data());
            }
            EXPECT_GT(hits, static_cast<int>(rays.size()) / 3);
        }
    }
}

TEST(PickHierarchyTest, NoTrianglesNoPick)
{
    scene::CPickHierarchy hierarchy;
    hierarchy.build(nullptr, 0);
    EXPECT_TRUE(hierarchy.isEmpty());
    EXPECT_FALSE(pickThroughHierarchy(hierarchy, {}, core::line3df(0, 10, 0, 0, -10, 0), false, nullptr).Hit);
}

class OctreePickTest : public SceneFixture
{
};

// The layout is made with the octree: the first pick on a selector just built, directly or
// through a meta selector, answers as the same pick does on a selector that has made many.
TEST_F(OctreePickTest, TheFirstPickAnswersAsLaterPicks)
{
    scene::SMesh* mesh = meshOfTriangles(testSoup());
    scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
    scene::ISceneCollisionManager* collision = Manager->getSceneCollisionManager();
    const auto pickWith = [collision](scene::ITriangleSelector* selector, const core::line3df& ray) {
        SPickResult result;
        result.Hit = collision->getCollisionPoint(ray, selector, result.Point, result.Triangle, false);
        return result;
    };
    const core::line3df rays[] = {core::line3df(31, 27, -45, -31, -27, 45), core::line3df(0, 30, 1.5f, 0, -30, 1.5f),
                                  core::line3df(1, -7, 20, 1, -7, -20), core::line3df(50, 50, 50, 60, 60, 60)};
    auto* used = new scene::COctTreeTriangleSelector(mesh, node, 8);
    for (const core::line3df& ray : rays)
        pickWith(used, ray);
    EXPECT_TRUE(pickWith(used, rays[0]).Hit);
    for (const core::line3df& ray : rays) {
        for (bool throughMeta : {false, true}) {
            auto* octree = new scene::COctTreeTriangleSelector(mesh, node, 8);
            scene::IMetaTriangleSelector* meta = Manager->createMetaTriangleSelector();
            meta->addTriangleSelector(octree);
            EXPECT_EQ(pickWith(throughMeta ? static_cast<scene::ITriangleSelector*>(meta) : octree, ray),
                      pickWith(used, ray))
                << (throughMeta ? "through a meta selector" : "directly");
            meta->drop();
            octree->drop();
        }
    }
    used->drop();
    mesh->drop();
}

} // namespace
} // namespace scenetest
