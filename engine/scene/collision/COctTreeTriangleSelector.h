// A mesh's triangles sorted into an octree, so that box and line queries hand out only
// the triangles of the cells their box meets. Ray picks walk a hierarchy of their own over
// the same triangles, laid out with the octree in the node's space and kept, wherever the
// node moves.
//
// Picks on one selector are not thread-safe: a pick keeps the node's place it saw from a
// const operation without a lock. Queries only read.
#ifndef TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H

#include <vector>

#include "engine/scene/collision/CPickHierarchy.h"
#include "engine/scene/collision/CTriangleSelector.h"
#include "engine/scene/collision/IRayPickSource.h"

namespace tarn {
namespace scene {

class COctTreeTriangleSelector : public CTriangleSelector, public IRayPickSource
{
public:
    // A cell splits while it holds more than minimalPolysPerNode triangles.
    COctTreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode);

    // The cells that the box spanning the line's ends meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform = nullptr) const override;
    // The cells that the box (world coordinates) meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
    // Every triangle, in mesh order.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = nullptr) const override;

    s32 getCellCount() const { return static_cast<s32>(Cells.size()); }
    // The levels of cells the build sorted each triangle through (its cell's depth plus
    // one), summed over the triangles.
    u64 getTriangleLevels() const;

    const IRayPickSource* getRayPickSource() const override { return this; }
    // The pick made from the triangles that the line query for the pick's ray lists.
    void addToPick(IRayPick& pick, s32 listBase) const override;

private:
    // A cell in the tree's depth-first order, parents before children and children in
    // their order; its subtree runs on to SubtreeEnd.
    struct SCell
    {
        // Object space; around all the triangles the cell was given, before it split.
        core::aabbox3df Box;
        // The triangles that fit in no child, from First in Triangles.
        u32 First;
        u32 Count;
        u32 SubtreeEnd;
    };

    struct SSpan;
    // The boxes of a cell's children.
    class CChildBoxes;

    // What a split works with: a second store of triangles, the scratch, that splits move
    // triangles to from Triangles (store 0) and back, and for each store the places in the
    // mesh of its triangles and their parts in the cell they stand in (0 stays, 1 + ch goes
    // to child ch).
    struct SBuild
    {
        std::vector<core::triangle3df> Scratch;
        // Plain values, left unset until written.
        core::array<u32> MeshIndex[2];
        core::array<u8> Part[2];
    };

    // A store's triangles with their places in the mesh and their parts.
    struct SArrays
    {
        core::triangle3df* Triangles;
        u32* MeshIndex;
        u8* Part;
    };

    // Where a cell's triangles stand: in a store at their places less Base. A cell in
    // Triangles sorts into the scratch from its start, one in the scratch into Triangles at
    // its places.
    struct SWhere
    {
        u32 Store;
        u32 Base;
    };

    // The parts of a cell's triangles: their sizes and the boxes around their triangles
    // (that of part 0 unused).
    struct SParts
    {
        SParts();

        u32 Count[9] = {};
        core::aabbox3df Box[9];
    };

    // The node's transformation and its inverse (false when it has none).
    struct SPlace
    {
        core::matrix4 Transform;
        core::matrix4 ToObject;
        bool Invertible = true;
        // The transformation is exactly the identity: it changes nothing.
        bool InPlace = true;
    };

    struct SQuery
    {
        // Object space.
        core::aabbox3df Box;
        // False when the node's transformation cannot be inverted: every cell counts.
        bool HasBox;
        core::matrix4 Transform;
    };

    // The box around the mesh's whole triangles, and their count.
    static core::aabbox3df boxAround(const IMesh* mesh, u32& count);
    bool splits(const core::aabbox3df& box, u32 count) const;
    // The triangle's part among the children, which it grows; a triangle with a coordinate
    // that is not a number (numbers false) stays in the cell, so that no cell below the
    // root is given one.
    static u8 note(const CChildBoxes& children, const core::triangle3df& t, bool numbers, SParts& parts);
    // Makes the root cell of the mesh's triangles, which Triangles has room for, and the
    // cells below it.
    void splitRoot(const IMesh* mesh, const core::aabbox3df& box, SBuild& build);
    // Makes the cell of the count triangles from first, standing where given, with the box
    // around them and their parts, and the cells below it.
    void split(u32 first, u32 count, const core::aabbox3df& box, SWhere where, const SParts& parts, SBuild& build);
    // Makes the children of the cell whose parts stand where given from first.
    void splitChildren(u32 first, const SParts& parts, const SParts (&childParts)[9], SWhere where, SBuild& build);
    // Puts the cell's count triangles from first, which next(meshIndex, part) hands out in
    // order, to where given, sorted into its part (stays) and its children's parts, each in
    // order; childParts receives the parts of each child's triangles when the child splits.
    template <typename FNext>
    void sortIntoParts(u32 first, u32 count, const SParts& parts, SWhere to, SBuild& build, SParts (&childParts)[9],
                       FNext&& next);
    // Brings a cell's own triangles from where they stand to Triangles.
    void keep(u32 first, u32 count, SWhere where, SBuild& build);
    SArrays getArrays(u32 store, SBuild& build);
    SPlace getPlace() const;
    // The place at the last pick, kept while the node stands there.
    const SPlace& getPickPlace() const;
    // The query of the cells that the box (world coordinates) meets.
    SQuery makeQuery(const core::aabbox3df& box, const core::matrix4* transform, const SPlace& place) const;
    // The box (world coordinates) in the node's space.
    core::aabbox3df toObjectSpace(const core::aabbox3df& box, const SPlace& place) const;
    // Whether a query of the box (the node's space) lists the triangle at the place in
    // Triangles, given in the node's space.
    bool lists(const core::aabbox3df& queryBox, s32 place, const core::triangle3df& inObjectSpace) const;

    // Triangles stand in the cells' order, each cell's own ones together, so that a query
    // that meets every cell lists them as they stand; MeshOrder gives the place there of
    // each triangle of the mesh.
    core::array<u32> MeshOrder;
    std::vector<SCell> Cells;
    s32 MinimalPolysPerNode;
    CPickHierarchy Layout;
    mutable SPlace PickPlace;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
