// The octree selector's cells and lists: every query lists what an octree gives whose
// cells copy their triangles and hand them to their children one child at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/scene/collision/COctTreeTriangleSelector.h"
#include "tests/engine/scene/collision/collisionTestSupport.h"

namespace scenetest {
namespace {

// An octree built the plain way: a cell holds a copy of its triangles; for each child box
// in turn, the triangles wholly inside it move to a new child, which splits at once.
class CPlainOctree
{
public:
    CPlainOctree(const std::vector<core::triangle3df>& triangles, s32 minimal) : Minimal(minimal)
    {
        if (triangles.empty())
            return;
        Root.reset(new SCell);
        Root->Triangles = triangles;
        split(*Root);
    }

    // The cells' triangles that a query with the box (object space) lists, in order.
    std::vector<core::triangle3df> query(const core::aabbox3df& box) const
    {
        std::vector<core::triangle3df> listed;
        if (Root)
            collect(*Root, box, listed);
        return listed;
    }

    int CellCount = 0;

private:
    struct SCell
    {
        core::aabbox3df Box;
        std::vector<core::triangle3df> Triangles;
        std::unique_ptr<SCell> Child[8];
    };

    static bool inside(const core::aabbox3df& box, const core::triangle3df& t)
    {
        for (const core::vector3df* p : {&t.pointA, &t.pointB, &t.pointC}) {
            if (!(p->X >= box.MinEdge.X && p->Y >= box.MinEdge.Y && p->Z >= box.MinEdge.Z && p->X <= box.MaxEdge.X
                  && p->Y <= box.MaxEdge.Y && p->Z <= box.MaxEdge.Z))
                return false;
        }
        return true;
    }

    void split(SCell& cell)
    {
        ++CellCount;
        cell.Box.reset(cell.Triangles[0].pointA);
        for (const core::triangle3df& t : cell.Triangles) {
            cell.Box.addInternalPoint(t.pointA);
            cell.Box.addInternalPoint(t.pointB);
            cell.Box.addInternalPoint(t.pointC);
        }
        if (cell.Box.isEmpty() || static_cast<s32>(cell.Triangles.size()) <= Minimal)
            return;
        core::vector3df corners[8];
        cell.Box.getEdges(corners);
        for (int ch = 0; ch < 8; ++ch) {
            core::aabbox3df childBox(cell.Box.getCenter());
            childBox.addInternalPoint(corners[ch]);
            std::unique_ptr<SCell> child(new SCell);
            std::vector<core::triangle3df> kept;
            for (const core::triangle3df& t : cell.Triangles)
                (inside(childBox, t) ? child->Triangles : kept).push_back(t);
            if (child->Triangles.empty())
                continue;
            cell.Triangles = kept;
            split(*child);
            cell.Child[ch] = std::move(child);
        }
    }

    void collect(const SCell& cell, const core::aabbox3df& box, std::vector<core::triangle3df>& listed) const
    {
        if (!cell.Box.intersectsWithBox(box))
            return;
        listed.insert(listed.end(), cell.Triangles.begin(), cell.Triangles.end());
        for (const std::unique_ptr<SCell>& child : cell.Child) {
            if (child)
                collect(*child, box, listed);
        }
    }

    s32 Minimal;
    std::unique_ptr<SCell> Root;
};

// Bit for bit, so that corners that are not numbers compare too; the query's own triangles
// went through the identity matrix like the selector's.
void expectSameList(std::vector<core::triangle3df> expected, const std::vector<core::triangle3df>& listed,
                    const char* what)
{
    const core::matrix4 identity;
    for (core::triangle3df& t : expected) {
        identity.transformVector(t.pointA);
        identity.transformVector(t.pointB);
        identity.transformVector(t.pointC);
    }
    ASSERT_EQ(listed.size(), expected.size()) << what;
    if (!listed.empty()) {
        EXPECT_EQ(std::memcmp(listed.data(), expected.data(), listed.size() * sizeof(core::triangle3df)), 0) << what;
    }
}

// A soup with repeated triangles, triangles without area and corners that are not numbers,
// a flat grid, and a pile of one triangle.
std::vector<std::vector<core::triangle3df>> testMeshes()
{
    std::vector<std::vector<core::triangle3df>> meshes = {triangleSoup(3000), triangleSoup(150, 99)};
    std::vector<core::triangle3df> flat;
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            const core::vector3df corner(static_cast<f32>(i), 0, static_cast<f32>(j));
            flat.push_back(core::triangle3df(corner, corner + core::vector3df(0, 0, 0.5f),
                                             corner + core::vector3df(0.5f, 0, 0)));
        }
    }
    meshes.push_back(flat);
    meshes.push_back(std::vector<core::triangle3df>(40, meshes[0][1]));
    return meshes;
}

TEST(OctTreeTriangleSelectorTest, CellsAndListsAreThoseOfThePlainBuild)
{
    const core::aabbox3df boxes[] = {core::aabbox3df(-3, -3, -3, 3, 3, 3), core::aabbox3df(0, 0, 0, 0, 0, 0),
                                     core::aabbox3df(-19, -1, 2, -5, 30, 2.5f), core::aabbox3df(5, 0, 5, 9, 0, 9),
                                     core::aabbox3df(100, 100, 100, 101, 101, 101)};
    for (const std::vector<core::triangle3df>& triangles : testMeshes()) {
        scene::SMesh* mesh = meshOfTriangles(triangles);
        for (s32 minimal : {0, 1, 7, 64}) {
            const CPlainOctree plain(triangles, minimal);
            auto* octree = new scene::COctTreeTriangleSelector(mesh, nullptr, minimal);
            EXPECT_EQ(octree->getCellCount(), plain.CellCount) << minimal;
            expectSameList(triangles, allTriangles(octree), "all, in mesh order");

            std::vector<core::triangle3df> listed(triangles.size());
            for (const core::aabbox3df& box : boxes) {
                s32 count = 0;
                octree->getTriangles(listed.data(), static_cast<s32>(listed.size()), count, box);
                expectSameList(plain.query(box), std::vector<core::triangle3df>(listed.begin(), listed.begin() + count),
                               "box");
            }
            // A line asks for the box around it; a short array takes the first in list order.
            const core::line3df line(-7, 12, 3, 4, -2, 1);
            core::aabbox3df around(line.start);
            around.addInternalPoint(line.end);
            std::vector<core::triangle3df> expected = plain.query(around);
            s32 count = 0;
            octree->getTriangles(listed.data(), static_cast<s32>(expected.size() / 2), count, line);
            expected.resize(expected.size() / 2);
            expectSameList(expected, std::vector<core::triangle3df>(listed.begin(), listed.begin() + count), "line");
            octree->drop();
        }
        mesh->drop();
    }
}

} // namespace
} // namespace scenetest
