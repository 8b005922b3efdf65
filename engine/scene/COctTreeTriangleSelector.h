// A mesh's triangles sorted into an octree, so that box and line queries hand out only
// the triangles of the cells their box meets.
#ifndef TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
#define TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H

#include "engine/scene/CTriangleSelector.h"

namespace tarn {
namespace scene {

class COctTreeTriangleSelector : public CTriangleSelector
{
public:
    // A cell splits while it holds more than minimalPolysPerNode triangles.
    COctTreeTriangleSelector(const IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode);
    ~COctTreeTriangleSelector() override;

    // The cells that the box spanning the line's ends meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, const core::line3df& line,
                      const core::matrix4* transform = nullptr) const override;
    // The cells that the box (world coordinates) meets.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
    using CTriangleSelector::getTriangles;

    s32 getCellCount() const { return CellCount; }

    // Receives a line query's triangles one by one, in world coordinates.
    class ITriangleVisitor
    {
    public:
        virtual ~ITriangleVisitor() = default;
        virtual void visit(const core::triangle3df& triangle) = 0;
        // Whether every triangle within the box (world coordinates) would be passed over.
        virtual bool passesOver(const core::aabbox3df& box) const = 0;
        // How far beside a triangle's box the line may pass for the visitor to take it.
        virtual f32 getMargin() const = 0;
    };

    // Hands the visitor the triangles that getTriangles gives for the line, in the same
    // order, without copying them. Where the node leaves the triangles where they are, it
    // hands only those of the cells and runs of triangles that the line passes through or
    // within the visitor's margin of, and whose box the visitor does not pass over.
    void visitTrianglesOfLine(const core::line3df& line, ITriangleVisitor& visitor) const;

private:
    static constexpr u32 CHUNK_TRIANGLES = 8;

    struct SCell
    {
        SCell();
        ~SCell();

        // Object space; the triangles that fit in no child.
        core::array<core::triangle3df> Triangles;
        // The box around each run of CHUNK_TRIANGLES of them.
        core::array<core::aabbox3df> ChunkBoxes;
        SCell* Child[8];
        core::aabbox3df Box;
    };

    struct SQuery
    {
        core::aabbox3df Box;
        // False when the node's transformation cannot be inverted: every cell counts.
        bool HasBox;
        core::matrix4 Transform;
        core::triangle3df* Target;
        s32 ArraySize;
        s32 Written;
    };

    struct SLineVisit
    {
        SQuery Cells;
        bool InPlace;
        core::line3df Line;
        f32 Margin;
        ITriangleVisitor* Visitor;
    };

    // Sets the cell's box, then moves the triangles that fit in a child box into it.
    void split(SCell* cell);
    static void boxChunks(SCell* cell);
    // The query of the cells that the box (world coordinates) meets.
    SQuery makeQuery(const core::aabbox3df& box, const core::matrix4* transform) const;
    void collect(const SCell* cell, SQuery& query) const;
    void visit(const SCell* cell, const SLineVisit& query) const;
    bool skips(const core::aabbox3df& box, const SLineVisit& query) const;

    SCell* Root;
    s32 CellCount;
    s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_OCT_TREE_TRIANGLE_SELECTOR_H
