// An octree over the triangles of indexed mesh chunks of one vertex layout. Every triangle
// lives in the deepest branch whose box holds all three of its corners; a branch is split
// while it holds more indices than the minimum. Each frame the indices of the branches that
// meet a view frustum are gathered into per-chunk buffers allocated with the tree.
#ifndef TARN_SCENE_OCT_TREE_H
#define TARN_SCENE_OCT_TREE_H

#include "engine/core/aabbox3d.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/SViewFrustum.h"

namespace tarn {

template <class T>
class OctTree
{
public:
    struct SMeshChunk
    {
        core::array<T> Vertices;
        core::array<u16> Indices;
        s32 MaterialId;
    };

    struct SIndexChunk
    {
        core::array<u16> Indices;
        s32 MaterialId;
    };

    struct SVisibleIndices
    {
        u16* Indices;
        s32 CurrentSize;
        s32 MaxSize;
    };

    // Every index of the chunks must name one of the chunk's vertices.
    OctTree(const core::array<SMeshChunk>& meshes, s32 minimalPolysPerNode) : BranchCount(0)
    {
        BufferCount = meshes.size();
        IndexData = new SVisibleIndices[BufferCount];
        core::array<SIndexChunk>* rootChunks = new core::array<SIndexChunk>();
        for (u32 i = 0; i < meshes.size(); ++i) {
            const u32 count = meshes[i].Indices.size();
            IndexData[i].Indices = new u16[count > 0 ? count : 1];
            IndexData[i].CurrentSize = 0;
            IndexData[i].MaxSize = static_cast<s32>(count);

            rootChunks->push_back(SIndexChunk());
            rootChunks->getLast().MaterialId = meshes[i].MaterialId;
            rootChunks->getLast().Indices = meshes[i].Indices;
        }
        Root = new SBranch(0, meshes, rootChunks, minimalPolysPerNode, BranchCount);
    }

    ~OctTree()
    {
        for (u32 i = 0; i < BufferCount; ++i)
            delete[] IndexData[i].Indices;
        delete[] IndexData;
        delete Root;
    }

    OctTree(const OctTree&) = delete;
    OctTree& operator=(const OctTree&) = delete;

    // Refills the visible index buffers with the indices of every branch the frustum
    // meets. Allocates nothing.
    void collectVisible(const scene::SViewFrustum& frustum)
    {
        for (u32 i = 0; i < BufferCount; ++i)
            IndexData[i].CurrentSize = 0;
        Root->collectVisible(frustum, IndexData);
    }

    // One buffer per mesh chunk, in chunk order.
    const SVisibleIndices* getIndexData() const { return IndexData; }
    u32 getIndexDataCount() const { return BufferCount; }
    s32 getBranchCount() const { return BranchCount; }

    // Calls visit(box) for every branch box that meets box, parents before children.
    template <class TVisit>
    void visitBranchBoxes(const core::aabbox3df& box, TVisit& visit) const
    {
        Root->visitBoxes(box, visit);
    }

private:
    class SBranch
    {
    public:
        SBranch(s32 parentDepth, const core::array<SMeshChunk>& meshes, core::array<SIndexChunk>* indices,
                s32 minimalPolysPerNode, s32& branchCount)
            : IndexChunks(nullptr), Depth(parentDepth + 1)
        {
            ++branchCount;
            for (SBranch*& child : Children)
                child = nullptr;

            const s32 total = totalIndexCount(*indices);
            if (total == 0) {
                delete indices;
                return;
            }
            IndexChunks = indices;
            Box = boxAround(meshes, *indices);
            if (total > minimalPolysPerNode && !Box.MinEdge.equals(Box.MaxEdge, 0.000001f))
                split(meshes, minimalPolysPerNode, branchCount);
        }

        ~SBranch()
        {
            delete IndexChunks;
            for (SBranch* child : Children)
                delete child;
        }

        void collectVisible(const scene::SViewFrustum& frustum, SVisibleIndices* out) const
        {
            if (isOutside(frustum))
                return;
            if (IndexChunks) {
                for (u32 i = 0; i < IndexChunks->size(); ++i) {
                    const core::array<u16>& indices = (*IndexChunks)[i].Indices;
                    SVisibleIndices& target = out[i];
                    for (u32 j = 0; j < indices.size(); ++j)
                        target.Indices[target.CurrentSize++] = indices[j];
                }
            }
            for (const SBranch* child : Children) {
                if (child)
                    child->collectVisible(frustum, out);
            }
        }

        template <class TVisit>
        void visitBoxes(const core::aabbox3df& box, TVisit& visit) const
        {
            if (!Box.intersectsWithBox(box))
                return;
            visit(Box);
            for (const SBranch* child : Children) {
                if (child)
                    child->visitBoxes(box, visit);
            }
        }

    private:
        static s32 totalIndexCount(const core::array<SIndexChunk>& chunks)
        {
            s32 total = 0;
            for (u32 i = 0; i < chunks.size(); ++i)
                total += static_cast<s32>(chunks[i].Indices.size());
            return total;
        }

        static core::aabbox3df boxAround(const core::array<SMeshChunk>& meshes,
                                         const core::array<SIndexChunk>& chunks)
        {
            core::aabbox3df box;
            bool first = true;
            for (u32 i = 0; i < chunks.size(); ++i) {
                for (u32 j = 0; j < chunks[i].Indices.size(); ++j) {
                    const core::vector3df& p = meshes[i].Vertices[chunks[i].Indices[j]].Pos;
                    if (first)
                        box.reset(p);
                    else
                        box.addInternalPoint(p);
                    first = false;
                }
            }
            return box;
        }

        static bool isInside(const core::aabbox3df& box, const core::vector3df& p)
        {
            return p.X >= box.MinEdge.X && p.X <= box.MaxEdge.X && p.Y >= box.MinEdge.Y && p.Y <= box.MaxEdge.Y
                && p.Z >= box.MinEdge.Z && p.Z <= box.MaxEdge.Z;
        }

        // Moves the triangles that fit wholly into one of the eight octants into a child;
        // the rest stay here in their order.
        void split(const core::array<SMeshChunk>& meshes, s32 minimalPolysPerNode, s32& branchCount)
        {
            const core::vector3df centre = Box.getCenter();
            core::vector3df corners[8];
            Box.getEdges(corners);

            for (u32 octant = 0; octant < 8; ++octant) {
                core::aabbox3df childBox;
                childBox.reset(centre);
                childBox.addInternalPoint(corners[octant]);

                core::array<SIndexChunk>* childChunks = new core::array<SIndexChunk>();
                bool moved = false;
                for (u32 i = 0; i < IndexChunks->size(); ++i) {
                    childChunks->push_back(SIndexChunk());
                    SIndexChunk& childChunk = childChunks->getLast();
                    childChunk.MaterialId = (*IndexChunks)[i].MaterialId;
                    moved |= moveTrianglesInside(childBox, meshes[i].Vertices, (*IndexChunks)[i].Indices,
                                                 childChunk.Indices);
                }
                if (moved)
                    Children[octant] = new SBranch(Depth, meshes, childChunks, minimalPolysPerNode, branchCount);
                else
                    delete childChunks;
            }
        }

        static bool moveTrianglesInside(const core::aabbox3df& box, const core::array<T>& vertices,
                                        core::array<u16>& indices, core::array<u16>& moved)
        {
            u32 kept = 0;
            for (u32 t = 0; t + 2 < indices.size(); t += 3) {
                const u16 a = indices[t], b = indices[t + 1], c = indices[t + 2];
                if (isInside(box, vertices[a].Pos) && isInside(box, vertices[b].Pos)
                    && isInside(box, vertices[c].Pos)) {
                    moved.push_back(a);
                    moved.push_back(b);
                    moved.push_back(c);
                } else {
                    indices[kept++] = a;
                    indices[kept++] = b;
                    indices[kept++] = c;
                }
            }
            indices.set_used(kept);
            return !moved.empty();
        }

        bool isOutside(const scene::SViewFrustum& frustum) const
        {
            core::vector3df corners[8];
            Box.getEdges(corners);
            for (const core::plane3df& plane : frustum.Planes) {
                bool allInFront = true;
                for (const core::vector3df& corner : corners) {
                    if (plane.Normal.dotProduct(corner) + plane.D <= 0.000001f) {
                        allInFront = false;
                        break;
                    }
                }
                if (allInFront)
                    return true;
            }
            return false;
        }

        core::aabbox3df Box;
        core::array<SIndexChunk>* IndexChunks;
        SBranch* Children[8];
        s32 Depth;
    };

    SBranch* Root;
    SVisibleIndices* IndexData;
    u32 BufferCount;
    s32 BranchCount;
};

} // namespace tarn

#endif // TARN_SCENE_OCT_TREE_H
