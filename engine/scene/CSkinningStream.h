// A skinned mesh's weights packed for the skinning pass. The pass reads 8 bytes per weight
// (the vertex's bind pose by number, the strength) and 28 per weighted vertex (its number
// and bind pose) instead of the 48-byte weight records, and finds each vertex's buffer once
// per run of weights on the same buffer. The records stay what callers read and write; the
// stream is a copy that the mesh rebuilds when they change.
#ifndef TARN_SCENE_C_SKINNING_STREAM_H
#define TARN_SCENE_C_SKINNING_STREAM_H

#include <vector>

#include "engine/scene/ISkinnedMesh.h"
#include "engine/scene/SSkinMeshBuffer.h"

namespace tarn {
namespace scene {

class CSkinningStream
{
public:
    typedef core::array<core::array<bool>> MovedFlags;

    // Packs the weights of every joint under roots in the order the pass visits them: a
    // joint's weights in their order, then its children's. A weight whose vertex or moved
    // flag does not exist is left out.
    void build(const core::array<ISkinnedMesh::SJoint*>& roots, const core::array<SSkinMeshBuffer*>& buffers,
               const MovedFlags& moved);
    // Forgets the packed weights: follows() is false until the next build (unless there are
    // no joints).
    void clear();
    // Whether the stream was built from the joints under roots as they are: the same joints in
    // the same order, each with the weight list it had (same place, same length). Changes
    // inside a list are not seen; the mesh clears the stream on the paths that allow them.
    bool follows(const core::array<ISkinnedMesh::SJoint*>& roots) const;
    // Moves each weight's vertex by its joint's animated pose times inverse bind pose, scaled
    // by the strength: the vertex's first weight in a pass (its moved flag clear) sets it and
    // the flag, later ones add to it. Marks each buffer written for a new box.
    void skin(const core::array<SSkinMeshBuffer*>& buffers, MovedFlags& moved, bool withNormals) const;

private:
    // A weighted vertex's number in its buffer and the bind pose its weights carry.
    struct SBindVertex
    {
        u32 Vertex;
        core::vector3df Pos;
        core::vector3df Normal;
    };
    struct SPackedWeight
    {
        u32 BindVertex;
        f32 Strength;
    };
    // Weights up to End (from the previous run's end) move vertices of one buffer.
    struct SRun
    {
        u32 Buffer;
        u32 End;
    };
    // A visited joint, its weight list as packed, and the end of its runs.
    struct SJointRuns
    {
        const ISkinnedMesh::SJoint* Joint;
        const ISkinnedMesh::SWeight* Weights;
        u32 WeightCount;
        u32 RunEnd;
    };
    // Per buffer and vertex, the first bind vertex made for it.
    typedef std::vector<std::vector<u32>> BindVertexIndex;

    void packJoint(const ISkinnedMesh::SJoint* joint, const core::array<SSkinMeshBuffer*>& buffers,
                   const MovedFlags& moved, BindVertexIndex& index);
    u32 bindVertexOf(const ISkinnedMesh::SWeight& weight, BindVertexIndex& index);
    bool followsJoint(const ISkinnedMesh::SJoint* joint, u32& next) const;
    template <bool WithNormals>
    void skinAll(const core::array<SSkinMeshBuffer*>& buffers, MovedFlags& moved) const;
    template <bool WithNormals>
    void skinRun(const f32* pull, const SRun& run, u32 first, SSkinMeshBuffer* buffer, bool* moved) const;

    std::vector<SJointRuns> Joints;
    std::vector<SRun> Runs;
    std::vector<SPackedWeight> Weights;
    std::vector<SBindVertex> BindVertices;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SKINNING_STREAM_H
