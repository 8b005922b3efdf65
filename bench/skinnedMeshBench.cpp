// Skinning a crowd: 50 skinned meshes of 5,040 vertices and 60 joints, each vertex weighted
// by two joints, all animated to a new frame every iteration (key sampling, local and global
// joint matrices, software skinning of positions and normals). The peer run does only the
// vertex arithmetic of the same weights in a plain loop over flat arrays with fixed
// matrices. The program prints the ratio of the two; the counters give the skinned vertices per ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratioReporter.h"
#include "engine/scene/CSkinnedMesh.h"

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

// A chain of joints, each turning a little and sliding over the animation, and a strip of
// vertices each weighted half by two neighbouring joints.
scene::CSkinnedMesh* crowdMember()
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    scene::SSkinMeshBuffer* buffer = mesh->createSkinBuffer();
    for (u32 v = 0; v < VertexCount; ++v)
        buffer->Vertices_Standard.push_back(
            video::S3DVertex(static_cast<f32>(v % 12), static_cast<f32>(v / 12) * 0.1f, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0));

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
        const u32 first = v * (JointCount - 1) / VertexCount;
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

void BM_SkinnedCrowd(benchmark::State& state)
{
    std::vector<scene::CSkinnedMesh*> crowd;
    for (u32 i = 0; i < MeshCount; ++i)
        crowd.push_back(crowdMember());
    f32 frame = 0;
    for (auto _ : state) {
        frame = frame + 0.37f > LastFrame ? 0.0f : frame + 0.37f;
        for (scene::CSkinnedMesh* mesh : crowd) {
            mesh->evaluateFrame(frame, 1.0f);
            mesh->applySkinning();
        }
    }
    benchmark::DoNotOptimize(crowd[0]->getSkinBuffers()[0]->getPosition(7));
    reportVerticesPerMs(state);
    for (scene::CSkinnedMesh* mesh : crowd)
        mesh->drop();
}
BENCHMARK(BM_SkinnedCrowd)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The same weighted transforms of positions and normals as plain arrays.
void BM_PlainLoop(benchmark::State& state)
{
    const u32 weightCount = VertexCount * 2;
    std::vector<core::matrix4> matrices(JointCount);
    for (u32 j = 0; j < JointCount; ++j)
        matrices[j].setTranslation(core::vector3df(0.1f * j, 0, 0));
    std::vector<u32> jointOf(weightCount), vertexOf(weightCount);
    for (u32 w = 0; w < weightCount; ++w) {
        jointOf[w] = (w / 2) * (JointCount - 1) / VertexCount + w % 2;
        vertexOf[w] = w / 2;
    }
    std::vector<core::vector3df> statics(VertexCount, core::vector3df(1, 2, 3));
    std::vector<core::vector3df> positions(VertexCount * MeshCount), normals(VertexCount * MeshCount);
    for (auto _ : state) {
        for (u32 m = 0; m < MeshCount; ++m) {
            core::vector3df* position = &positions[m * VertexCount];
            core::vector3df* normal = &normals[m * VertexCount];
            for (u32 w = 0; w < weightCount; ++w) {
                const f32* e = matrices[jointOf[w]].pointer();
                const core::vector3df& s = statics[vertexOf[w]];
                const core::vector3df p(e[0] * s.X + e[4] * s.Y + e[8] * s.Z + e[12],
                                        e[1] * s.X + e[5] * s.Y + e[9] * s.Z + e[13],
                                        e[2] * s.X + e[6] * s.Y + e[10] * s.Z + e[14]);
                const core::vector3df n(e[0] * s.X + e[4] * s.Y + e[8] * s.Z, e[1] * s.X + e[5] * s.Y + e[9] * s.Z,
                                        e[2] * s.X + e[6] * s.Y + e[10] * s.Z);
                const bool first = w % 2 == 0;
                position[vertexOf[w]] = first ? p * 0.5f : position[vertexOf[w]] + p * 0.5f;
                normal[vertexOf[w]] = first ? n * 0.5f : normal[vertexOf[w]] + n * 0.5f;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(positions[7]);
    reportVerticesPerMs(state);
}
BENCHMARK(BM_PlainLoop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWithRatios(
        argc, argv, {{"BM_SkinnedCrowd", "BM_PlainLoop", "skinned mesh frame / fixed-matrix plain loop, upper bound"}});
}
