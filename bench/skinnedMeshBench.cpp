// Skinning a crowd: 50 skinned meshes of 5,040 vertices and 60 joints, each vertex weighted
// by two joints, all animated to a new frame every iteration (key sampling, local and global
// joint matrices, software skinning of positions and normals). The peer run does only the
// vertex arithmetic of the same weights in a plain loop over flat arrays with fixed
// matrices, each mesh with arrays of its own (weights, bind poses, skinned vertices) as the
// engine's meshes have, its weights packed in 8 bytes (the engine reads its 48-byte weight
// records) and its skinned vertices in the engine's vertex layout. Steady frames are timed
// apart from the first: the first frame after set-up against the plain loop's set-up and first
// pass. The program prints the ratios; the counters give the skinned vertices per ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratioReporter.h"
#include "engine/scene/meshes/CSkinnedMesh.h"

using namespace tarn;

namespace {

const u32 MeshCount = 50;
const u32 JointCount = 60;
const u32 VertexCount = 5040;
const f32 LastFrame = 30.0f;

void reportVerticesPerMs(benchmark::State& state)
{
    state.counters["vertices_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * MeshCount * VertexCount / 1000.0, benchmark::Counter::kIsRate);
}

// Vertex v of the strip in its bind pose, facing along Z.
core::vector3df bindPosition(u32 v)
{
    return core::vector3df(static_cast<f32>(v % 12), static_cast<f32>(v / 12) * 0.1f, 0);
}

const core::vector3df BindNormal(0, 0, 1);

// The first of the two neighbouring joints that weigh vertex v half each.
u32 firstJointOf(u32 v)
{
    return v * (JointCount - 1) / VertexCount;
}

// A chain of joints, each turning a little and sliding over the animation, and a strip of
// vertices each weighted half by two neighbouring joints.
scene::CSkinnedMesh* crowdMember()
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    scene::SSkinMeshBuffer* buffer = mesh->createSkinBuffer();
    for (u32 v = 0; v < VertexCount; ++v) {
        const core::vector3df p = bindPosition(v);
        buffer->Vertices_Standard.push_back(
            video::S3DVertex(p.X, p.Y, p.Z, BindNormal.X, BindNormal.Y, BindNormal.Z, 0xFFFFFFFF, 0, 0));
    }

    scene::ISkinnedMesh::SJoint* parent = nullptr;
    for (u32 j = 0; j < JointCount; ++j) {
        scene::ISkinnedMesh::SJoint* joint = mesh->createJoint(parent);
        joint->LocalMatrix.setTranslation(core::vector3df(0, parent ? 0.7f : 0.0f, 0));
        for (f32 frame : {0.0f, LastFrame}) {
            scene::ISkinnedMesh::SPositionKey* position = mesh->createPositionKey(joint);
            position->frame = frame;
            position->position = core::vector3df(frame * 0.01f, parent ? 0.7f : 0.0f, 0);
            scene::ISkinnedMesh::SRotationKey* rotation = mesh->createRotationKey(joint);
            rotation->frame = frame;
            rotation->rotation = core::quaternion(0, 0, frame * 0.002f);
        }
        parent = joint;
    }
    const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getJointList();
    for (u32 v = 0; v < VertexCount; ++v) {
        const u32 first = firstJointOf(v);
        for (u32 j : {first, first + 1}) {
            scene::ISkinnedMesh::SWeight* weight = mesh->createWeight(joints[j]);
            weight->buffer_id = 0;
            weight->vertex_id = v;
            weight->strength = 0.5f;
        }
    }
    mesh->finishSetup();
    return mesh;
}

std::vector<scene::CSkinnedMesh*> makeCrowd()
{
    std::vector<scene::CSkinnedMesh*> crowd;
    for (u32 i = 0; i < MeshCount; ++i)
        crowd.push_back(crowdMember());
    return crowd;
}

void dropCrowd(std::vector<scene::CSkinnedMesh*>& crowd)
{
    for (scene::CSkinnedMesh* mesh : crowd)
        mesh->drop();
    crowd.clear();
}

// Every mesh of the crowd animated to the frame after the given one and skinned.
void skinCrowd(const std::vector<scene::CSkinnedMesh*>& crowd, f32& frame)
{
    frame = frame + 0.37f > LastFrame ? 0.0f : frame + 0.37f;
    for (scene::CSkinnedMesh* mesh : crowd) {
        mesh->evaluateFrame(frame, 1.0f);
        mesh->applySkinning();
    }
}

// Frames after the first.
void BM_SkinnedCrowd(benchmark::State& state)
{
    std::vector<scene::CSkinnedMesh*> crowd = makeCrowd();
    f32 frame = 0;
    skinCrowd(crowd, frame);
    for (auto _ : state)
        skinCrowd(crowd, frame);
    benchmark::DoNotOptimize(crowd[0]->getSkinBuffers()[0]->getPosition(7));
    reportVerticesPerMs(state);
    dropCrowd(crowd);
}
BENCHMARK(BM_SkinnedCrowd)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The first frame of a crowd just set up (set-up untimed).
void BM_SkinnedCrowdFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<scene::CSkinnedMesh*> crowd = makeCrowd();
        f32 frame = 0;
        state.ResumeTiming();
        skinCrowd(crowd, frame);
        state.PauseTiming();
        benchmark::DoNotOptimize(crowd[0]->getSkinBuffers()[0]->getPosition(7));
        dropCrowd(crowd);
        state.ResumeTiming();
    }
    reportVerticesPerMs(state);
}
BENCHMARK(BM_SkinnedCrowdFirstFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// One mesh of the crowd as plain arrays: its fixed joint matrices; its weights grouped by
// joint, as the engine keeps them, each the vertex (its top bit set when the weight is the
// vertex's first) and the strength; per vertex the bind pose; and the skinned vertices in the
// layout of the engine's buffer, the one a renderer draws.
class CPlainMesh
{
public:
    CPlainMesh()
        : Matrices(JointCount), JointEnds(JointCount),
          Skinned(VertexCount, video::S3DVertex(0, 0, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0))
    {
        for (u32 v = 0; v < VertexCount; ++v) {
            StaticPositions.push_back(bindPosition(v));
            StaticNormals.push_back(BindNormal);
        }
        // Joint j weighs the vertices whose first joint is j - 1 (from `from` on), then those
        // whose first joint is j.
        u32 from = 0;
        for (u32 j = 0; j < JointCount; ++j) {
            Matrices[j].setTranslation(core::vector3df(0.1f * j, 0, 0));
            u32 v = from;
            for (; v < VertexCount && firstJointOf(v) < j; ++v)
                Weights.push_back(SWeight{v, 0.5f});
            from = v;
            for (; v < VertexCount && firstJointOf(v) == j; ++v)
                Weights.push_back(SWeight{v | SetsVertex, 0.5f});
            JointEnds[j] = static_cast<u32>(Weights.size());
        }
    }

    // The weighted transforms of positions and normals; a vertex's first weight sets it, its
    // second adds to it.
    void skin()
    {
        u32 w = 0;
        for (u32 j = 0; j < JointCount; ++j) {
            const f32* e = Matrices[j].pointer();
            for (; w < JointEnds[j]; ++w) {
                const bool first = Weights[w].Vertex & SetsVertex;
                const u32 v = Weights[w].Vertex & ~SetsVertex;
                const f32 k = Weights[w].Strength;
                const core::vector3df& s = StaticPositions[v];
                const core::vector3df& sn = StaticNormals[v];
                const core::vector3df p(e[0] * s.X + e[4] * s.Y + e[8] * s.Z + e[12],
                                        e[1] * s.X + e[5] * s.Y + e[9] * s.Z + e[13],
                                        e[2] * s.X + e[6] * s.Y + e[10] * s.Z + e[14]);
                const core::vector3df n(e[0] * sn.X + e[4] * sn.Y + e[8] * sn.Z,
                                        e[1] * sn.X + e[5] * sn.Y + e[9] * sn.Z,
                                        e[2] * sn.X + e[6] * sn.Y + e[10] * sn.Z);
                video::S3DVertex& out = Skinned[v];
                out.Pos = first ? p * k : out.Pos + p * k;
                out.Normal = first ? n * k : out.Normal + n * k;
            }
        }
    }

    const core::vector3df& position(u32 v) const { return Skinned[v].Pos; }

private:
    static const u32 SetsVertex = 0x80000000u;
    struct SWeight
    {
        u32 Vertex;
        f32 Strength;
    };

    std::vector<core::matrix4> Matrices;
    std::vector<SWeight> Weights;
    std::vector<u32> JointEnds;
    std::vector<core::vector3df> StaticPositions;
    std::vector<core::vector3df> StaticNormals;
    std::vector<video::S3DVertex> Skinned;
};

void skinPlainCrowd(std::vector<CPlainMesh>& crowd)
{
    for (CPlainMesh& mesh : crowd)
        mesh.skin();
    benchmark::ClobberMemory();
}

void BM_PlainLoop(benchmark::State& state)
{
    std::vector<CPlainMesh> crowd(MeshCount);
    skinPlainCrowd(crowd);
    for (auto _ : state)
        skinPlainCrowd(crowd);
    benchmark::DoNotOptimize(crowd[0].position(7));
    reportVerticesPerMs(state);
}
BENCHMARK(BM_PlainLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The plain crowd's set-up and first pass (its release untimed).
void BM_PlainLoopFirstPass(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<CPlainMesh> crowd(MeshCount);
        skinPlainCrowd(crowd);
        state.PauseTiming();
        benchmark::DoNotOptimize(crowd[0].position(7));
        crowd = std::vector<CPlainMesh>();
        state.ResumeTiming();
    }
    reportVerticesPerMs(state);
}
BENCHMARK(BM_PlainLoopFirstPass)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv,
        {{"BM_SkinnedCrowd", "BM_PlainLoop", "skinned mesh frame / fixed-matrix plain loop over the same data, upper bound"},
         {"BM_SkinnedCrowdFirstFrame", "BM_PlainLoopFirstPass",
          "first skinned mesh frame after set-up / plain loop's set-up and first pass, upper bound"}});
}
