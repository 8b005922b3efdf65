#include "engine/scene/CSkinningStream.h"

#include <cstring>

#include "engine/scene/vertexTypeTraits.h"

namespace tarn {
namespace scene {

namespace {

const u32 NoBindVertex = 0xFFFFFFFFu;

bool namesVertex(const ISkinnedMesh::SWeight& weight, const core::array<SSkinMeshBuffer*>& buffers,
                 const CSkinningStream::MovedFlags& moved)
{
    return weight.buffer_id < buffers.size() && weight.buffer_id < moved.size()
        && weight.vertex_id < buffers[weight.buffer_id]->getVertexCount()
        && weight.vertex_id < moved[weight.buffer_id].size();
}

bool sameBits(const core::vector3df& a, const core::vector3df& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

} // namespace

void CSkinningStream::clear()
{
    Joints.clear();
    Runs.clear();
    Weights.clear();
    BindVertices.clear();
}

void CSkinningStream::build(const core::array<ISkinnedMesh::SJoint*>& roots,
                            const core::array<SSkinMeshBuffer*>& buffers, const MovedFlags& moved)
{
    clear();
    BindVertexIndex index(moved.size());
    for (u32 b = 0; b < moved.size(); ++b)
        index[b].assign(moved[b].size(), NoBindVertex);
    for (u32 i = 0; i < roots.size(); ++i)
        packJoint(roots[i], buffers, moved, index);
    Joints.shrink_to_fit();
    Runs.shrink_to_fit();
    Weights.shrink_to_fit();
    BindVertices.shrink_to_fit();
}

void CSkinningStream::packJoint(const ISkinnedMesh::SJoint* joint, const core::array<SSkinMeshBuffer*>& buffers,
                                const MovedFlags& moved, BindVertexIndex& index)
{
    const std::size_t firstRun = Runs.size();
    const core::array<ISkinnedMesh::SWeight>& weights = joint->Weights;
    for (u32 w = 0; w < weights.size(); ++w) {
        const ISkinnedMesh::SWeight& weight = weights[w];
        if (!namesVertex(weight, buffers, moved))
            continue;
        if (Runs.size() == firstRun || Runs.back().Buffer != weight.buffer_id)
            Runs.push_back(SRun{weight.buffer_id, 0});
        Weights.push_back(SPackedWeight{bindVertexOf(weight, index), weight.strength});
        Runs.back().End = static_cast<u32>(Weights.size());
    }
    Joints.push_back(SJointRuns{joint, weights.const_pointer(), weights.size(), static_cast<u32>(Runs.size())});
    for (u32 i = 0; i < joint->Children.size(); ++i)
        packJoint(joint->Children[i], buffers, moved, index);
}

// The weights of a vertex share its bind vertex when they carry the same bind pose, bit for
// bit (they do unless a caller changed one).
u32 CSkinningStream::bindVertexOf(const ISkinnedMesh::SWeight& weight, BindVertexIndex& index)
{
    u32& first = index[weight.buffer_id][weight.vertex_id];
    if (first != NoBindVertex && sameBits(BindVertices[first].Pos, weight.StaticPos)
        && sameBits(BindVertices[first].Normal, weight.StaticNormal))
        return first;
    BindVertices.push_back(SBindVertex{weight.vertex_id, weight.StaticPos, weight.StaticNormal});
    const u32 made = static_cast<u32>(BindVertices.size() - 1);
    if (first == NoBindVertex)
        first = made;
    return made;
}

bool CSkinningStream::follows(const core::array<ISkinnedMesh::SJoint*>& roots) const
{
    u32 next = 0;
    for (u32 i = 0; i < roots.size(); ++i) {
        if (!followsJoint(roots[i], next))
            return false;
    }
    return next == Joints.size();
}

bool CSkinningStream::followsJoint(const ISkinnedMesh::SJoint* joint, u32& next) const
{
    if (next == Joints.size())
        return false;
    const SJointRuns& packed = Joints[next++];
    if (packed.Joint != joint || packed.Weights != joint->Weights.const_pointer()
        || packed.WeightCount != joint->Weights.size())
        return false;
    for (u32 i = 0; i < joint->Children.size(); ++i) {
        if (!followsJoint(joint->Children[i], next))
            return false;
    }
    return true;
}

void CSkinningStream::skin(const core::array<SSkinMeshBuffer*>& buffers, MovedFlags& moved, bool withNormals) const
{
    if (withNormals)
        skinAll<true>(buffers, moved);
    else
        skinAll<false>(buffers, moved);
}

template <bool WithNormals>
void CSkinningStream::skinAll(const core::array<SSkinMeshBuffer*>& buffers, MovedFlags& moved) const
{
    u32 run = 0;
    for (const SJointRuns& joint : Joints) {
        if (run == joint.RunEnd)
            continue;
        const core::matrix4 pull = joint.Joint->GlobalAnimatedMatrix * joint.Joint->GlobalInverseMatrix;
        for (; run < joint.RunEnd; ++run) {
            const SRun& current = Runs[run];
            const u32 first = run == 0 ? 0 : Runs[run - 1].End;
            skinRun<WithNormals>(pull.pointer(), current, first, buffers[current.Buffer],
                                 moved[current.Buffer].pointer());
        }
    }
}

template <bool WithNormals>
void CSkinningStream::skinRun(const f32* pull, const SRun& run, u32 first, SSkinMeshBuffer* buffer,
                              bool* moved) const
{
    // Copied out: the flag writes below could change any memory as far as the compiler knows.
    f32 m[16];
    std::memcpy(m, pull, sizeof(m));
    u8* const vertices = static_cast<u8*>(buffer->getVertices());
    const std::size_t stride = vertexStride(buffer->getVertexType());
    const SPackedWeight* const end = Weights.data() + run.End;
    const SBindVertex* const bindVertices = BindVertices.data();
    for (const SPackedWeight* weight = Weights.data() + first; weight != end; ++weight) {
        const SBindVertex& bind = bindVertices[weight->BindVertex];
        const core::vector3df& s = bind.Pos;
        const core::vector3df p(m[0] * s.X + m[4] * s.Y + m[8] * s.Z + m[12],
                                m[1] * s.X + m[5] * s.Y + m[9] * s.Z + m[13],
                                m[2] * s.X + m[6] * s.Y + m[10] * s.Z + m[14]);
        video::S3DVertex* vertex = reinterpret_cast<video::S3DVertex*>(vertices + bind.Vertex * stride);
        const bool accumulate = moved[bind.Vertex];
        moved[bind.Vertex] = true;
        vertex->Pos = accumulate ? vertex->Pos + p * weight->Strength : p * weight->Strength;
        if (WithNormals) {
            const core::vector3df& sn = bind.Normal;
            const core::vector3df n(m[0] * sn.X + m[4] * sn.Y + m[8] * sn.Z, m[1] * sn.X + m[5] * sn.Y + m[9] * sn.Z,
                                    m[2] * sn.X + m[6] * sn.Y + m[10] * sn.Z);
            vertex->Normal = accumulate ? vertex->Normal + n * weight->Strength : n * weight->Strength;
        }
    }
    buffer->BoundingBoxNeedsRecalculated = true;
}

} // namespace scene
} // namespace tarn
