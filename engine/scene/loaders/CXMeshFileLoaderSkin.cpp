// Skin weights and animations of .x files, and the building of the skinned mesh from the
// mesh records.
#include "engine/scene/loaders/CXMeshFileLoader.h"

#include <algorithm>

#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/CSkinnedMesh.h"

namespace tarn {
namespace scene {

namespace {

const u32 KEY_ROTATION = 0;
const u32 KEY_SCALE = 1;
const u32 KEY_POSITION = 2;
const u32 KEY_MATRIX_LAST = 4;

// Buffers take at most this many vertices, so 16-bit indices reach all of them.
const u32 MAX_BUFFER_VERTICES = 65535;
const u32 NO_TRIANGLE_MATERIAL = 0xFFFFFFFF;
const s32 NO_BUFFER = -1;
const u32 NO_POSITION = 0xFFFFFFFF;

} // namespace

// ---- skin -------------------------------------------------------------------------------

bool CXMeshFileLoader::parseSkinMeshHeader(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace in Skin Mesh header found in .x file");
    mesh.MaxSkinWeightsPerVertex = readInt();
    mesh.MaxSkinWeightsPerFace = readInt();
    mesh.BoneCount = readInt();
    if (!BinaryFormat)
        readToken();
    if (!expectClosingBrace())
        return failWithLine("No closing brace in skin mesh header in x file");
    return true;
}

bool CXMeshFileLoader::parseSkinWeights(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace in Skin Weights found in .x file");
    core::stringc name;
    if (!readQuotedString(name))
        return failWithLine("Unknown syntax while reading transfrom node name string in .x file");
    mesh.HasSkinning = true;
    const u32 jointIndex = jointIndexNamed(name);
    ISkinnedMesh::SJoint* joint = AnimatedMesh->getJointList()[jointIndex];

    const u32 count = readInt();
    if (!roomFor(2ull * count, count * u64(sizeof(ISkinnedMesh::SWeight) + 2 * sizeof(u32))))
        return false;
    const u32 first = joint->Weights.size();
    // Reserved for the first list only: lists of a joint that follow grow as push_back
    // grows, never by one list at a time.
    if (first == 0)
        joint->Weights.reallocate(count);
    if (mesh.WeightJoint.empty()) {
        mesh.WeightJoint.reallocate(count);
        mesh.WeightNum.reallocate(count);
    }
    for (u32 i = 0; i < count; ++i) {
        mesh.WeightJoint.push_back(jointIndex);
        mesh.WeightNum.push_back(joint->Weights.size());
        ISkinnedMesh::SWeight* weight = AnimatedMesh->createWeight(joint);
        weight->buffer_id = 0;
        weight->vertex_id = readInt();
    }
    for (u32 i = 0; i < count; ++i)
        joint->Weights[first + i].strength = readFloat();
    readMatrix(joint->GlobalInverseMatrix);
    if (!expectSemicolon())
        return failWithLine("No finishing semicolon in Skin Weights found in x file");
    if (!expectClosingBrace())
        return failWithLine("No closing brace in Skin Weights found in x file");
    return true;
}

u32 CXMeshFileLoader::jointIndexNamed(const core::stringc& name)
{
    const core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getJointList();
    for (u32 i = 0; i < joints.size(); ++i)
        if (joints[i]->Name == name)
            return i;
    AnimatedMesh->createJoint()->Name = name;
    return joints.size() - 1;
}

// ---- animation --------------------------------------------------------------------------

bool CXMeshFileLoader::parseAnimationSet()
{
    if (!openObject())
        return failWithLine("No opening brace in Animation Set found in x file");
    for (;;) {
        const core::stringc token = readToken();
        if (token.size() == 0)
            return failWithLine("Unexpected ending found in Animation set in x file.");
        if (token == "}")
            return true;
        if (token == "Animation") {
            if (!parseAnimation())
                return false;
        } else {
            logTextWithHint("Unknown data object in animation set in x file", token.c_str(), LOG_WARNING);
            if (!skipUnknownObject())
                return false;
        }
    }
}

// The keys are collected first and go to the named joint at the end.
bool CXMeshFileLoader::parseAnimation()
{
    if (!openObject())
        return failWithLine("No opening brace in Animation found in x file");
    ISkinnedMesh::SJoint keys;
    core::stringc jointName;
    for (;;) {
        const core::stringc token = readToken();
        bool ok = true;
        if (token.size() == 0)
            return failWithLine("Unexpected ending found in Animation in x file.");
        if (token == "}")
            break;
        if (token == "{") {
            jointName = readToken();
            if (readToken() != "}")
                return failWithLine("Unexpected ending found in Animation in x file.");
        } else if (token == "AnimationKey") {
            ok = parseAnimationKey(keys);
        } else if (token == "AnimationOptions") {
            ok = skipUnknownObject();
        } else {
            logTextWithHint("Unknown data object in animation in x file", token.c_str(), LOG_WARNING);
            ok = skipUnknownObject();
        }
        if (!ok)
            return false;
    }
    if (jointName.size() == 0) {
        logText("joint name was never given", LOG_WARNING);
        return true;
    }
    ISkinnedMesh::SJoint* joint = AnimatedMesh->getJointList()[jointIndexNamed(jointName)];
    for (u32 i = 0; i < keys.PositionKeys.size(); ++i)
        *AnimatedMesh->createPositionKey(joint) = keys.PositionKeys[i];
    for (u32 i = 0; i < keys.ScaleKeys.size(); ++i)
        *AnimatedMesh->createScaleKey(joint) = keys.ScaleKeys[i];
    for (u32 i = 0; i < keys.RotationKeys.size(); ++i)
        *AnimatedMesh->createRotationKey(joint) = keys.RotationKeys[i];
    return true;
}

bool CXMeshFileLoader::parseAnimationKey(ISkinnedMesh::SJoint& keys)
{
    if (!openObject())
        return failWithLine("No opening brace in Animation Key found in x file");
    const u32 keyType = readInt();
    if (keyType > KEY_MATRIX_LAST)
        return failWithLine("Unknown key type found in Animation Key in x file");
    const u32 keyCount = readInt();
    if (keyCount == 0)
        expectSemicolon();
    if (!countFits(2ull * keyCount))
        return false;
    for (u32 i = 0; i < keyCount; ++i)
        if (!readAnimationKey(keys, keyType))
            return false;
    if (!BinaryFormat) {
        const core::stringc token = readToken();
        if (token.size() && token != ";")
            --P;
    }
    if (!expectClosingBrace())
        return failWithLine("No closing brace in animation key in x file");
    return true;
}

bool CXMeshFileLoader::readAnimationKey(ISkinnedMesh::SJoint& keys, u32 keyType)
{
    const f32 frame = static_cast<f32>(readInt());
    const u32 valueCount = readInt();
    if (keyType == KEY_ROTATION) {
        if (valueCount != 4)
            return failWithLine("Expected 4 numbers in animation key in x file");
        const f32 w = readFloat();
        const f32 x = readFloat();
        const f32 y = readFloat();
        const f32 z = readFloat();
        if (!expectTwoSemicolons())
            return failWithLine("No finishing semicolon after quaternion animation key in x file");
        *AnimatedMesh->createRotationKey(&keys) = {frame, core::quaternion(-x, -y, -z, -w)};
    } else if (keyType == KEY_SCALE || keyType == KEY_POSITION) {
        if (valueCount != 3)
            return failWithLine("Expected 3 numbers in animation key in x file");
        core::vector3df vector;
        readVector3(vector);
        if (!expectTwoSemicolons())
            return failWithLine("No finishing semicolon after vector animation key in x file");
        if (keyType == KEY_POSITION)
            *AnimatedMesh->createPositionKey(&keys) = {frame, vector};
        else
            *AnimatedMesh->createScaleKey(&keys) = {frame, vector};
    } else {
        if (valueCount != 16)
            return failWithLine("Expected 16 numbers in animation key in x file");
        core::matrix4 matrix;
        readMatrix(matrix);
        if (!expectSemicolon())
            return failWithLine("No finishing semicolon after matrix animation key in x file");
        *AnimatedMesh->createRotationKey(&keys) = {frame, core::quaternion(matrix)};
        *AnimatedMesh->createPositionKey(&keys) = {frame, matrix.getTranslation()};
    }
    return true;
}

// ---- building ---------------------------------------------------------------------------

void CXMeshFileLoader::buildSkinnedMesh()
{
    std::vector<std::pair<u32, u32>> droppedWeights;
    for (u32 i = 0; i < Meshes.size(); ++i)
        buildMesh(*Meshes[i], droppedWeights);
    // Each joint's weights are compacted once, however many of them go.
    std::sort(droppedWeights.begin(), droppedWeights.end());
    core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getJointList();
    for (std::size_t first = 0; first < droppedWeights.size();) {
        const u32 joint = droppedWeights[first].first;
        core::array<ISkinnedMesh::SWeight>& weights = joints[joint]->Weights;
        std::size_t dropped = first;
        u32 kept = 0;
        for (u32 w = 0; w < weights.size(); ++w) {
            if (dropped < droppedWeights.size() && droppedWeights[dropped] == std::make_pair(joint, w))
                ++dropped;
            else
                weights[kept++] = weights[w];
        }
        weights.set_used(kept);
        while (dropped < droppedWeights.size() && droppedWeights[dropped].first == joint)
            ++dropped;
        first = dropped;
    }
}

// One buffer per material. A vertex shared by triangles of several materials is copied for
// each further material; triangles naming a missing vertex are left out, and so is a buffer
// that would need more vertices than 16-bit indices reach.
void CXMeshFileLoader::buildMesh(SXMesh& mesh, std::vector<std::pair<u32, u32>>& droppedWeights)
{
    core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getJointList();
    if (mesh.Materials.empty())
        mesh.Materials.push_back(video::SMaterial());
    const u32 bufferOffset = AnimatedMesh->getMeshBufferCount();
    for (u32 m = 0; m < mesh.Materials.size(); ++m) {
        SSkinMeshBuffer* buffer = AnimatedMesh->createSkinBuffer();
        buffer->Material = mesh.Materials[m];
        mesh.Buffers.push_back(buffer);
        if (!mesh.HasSkinning && mesh.AttachedJointID >= 0 && static_cast<u32>(mesh.AttachedJointID) < joints.size())
            joints[mesh.AttachedJointID]->AttachedMeshes.push_back(AnimatedMesh->getSkinBuffers().size() - 1);
    }

    const u32 triangleCount = mesh.Indices.size() / 3;
    const u32 fileVertexCount = mesh.Vertices.size();
    for (u32 i = mesh.FaceMaterials.size(); i < triangleCount; ++i)
        mesh.FaceMaterials.push_back(0);
    for (u32 i = 0; i < triangleCount; ++i)
        for (u32 j = 0; j < 3; ++j)
            if (mesh.Indices[3 * i + j] >= fileVertexCount)
                mesh.FaceMaterials[i] = NO_TRIANGLE_MATERIAL;
    const u32 bufferCount = mesh.Buffers.size();

    if (!mesh.HasVertexColors)
        for (u32 i = 0; i < triangleCount; ++i)
            if (mesh.FaceMaterials[i] < bufferCount)
                for (u32 j = 0; j < 3; ++j)
                    mesh.Vertices[mesh.Indices[3 * i + j]].Color = mesh.Materials[mesh.FaceMaterials[i]].DiffuseColor;

    std::vector<s32> linkBuffer(fileVertexCount, NO_BUFFER);
    bool warned = false;
    for (u32 i = 0; i < triangleCount; ++i) {
        const u32 material = mesh.FaceMaterials[i];
        if (material == NO_TRIANGLE_MATERIAL)
            continue;
        for (u32 j = 0; j < 3; ++j) {
            u32& vertex = mesh.Indices[3 * i + j];
            if (linkBuffer[vertex] != NO_BUFFER && linkBuffer[vertex] != static_cast<s32>(material)) {
                if (!warned)
                    logTextWithHint("X loader", "Duplicated vertex, animation might be corrupted.", LOG_WARNING);
                warned = true;
                mesh.Vertices.push_back(video::S3DVertex(mesh.Vertices[vertex]));
                vertex = mesh.Vertices.size() - 1;
                linkBuffer.push_back(NO_BUFFER);
            }
            linkBuffer[vertex] = static_cast<s32>(material);
        }
    }

    std::vector<u32> linkPosition;
    if (triangleCount > 0) {
        std::vector<u32> verticesPerBuffer(bufferCount, 0);
        for (s32 link : linkBuffer)
            if (link >= 0 && static_cast<u32>(link) < bufferCount)
                ++verticesPerBuffer[link];
        std::vector<bool> refused(bufferCount);
        for (u32 b = 0; b < bufferCount; ++b) {
            refused[b] = verticesPerBuffer[b] > MAX_BUFFER_VERTICES;
            if (!refused[b])
                mesh.Buffers[b]->Vertices_Standard.reallocate(verticesPerBuffer[b]);
        }
        linkPosition.assign(mesh.Vertices.size(), NO_POSITION);
        for (u32 v = 0; v < mesh.Vertices.size(); ++v) {
            const s32 link = linkBuffer[v];
            if (link < 0 || static_cast<u32>(link) >= bufferCount || refused[link])
                continue;
            core::array<video::S3DVertex>& vertices = mesh.Buffers[link]->Vertices_Standard;
            linkPosition[v] = vertices.size();
            vertices.push_back(mesh.Vertices[v]);
        }
        for (u32 i = 0; i < triangleCount; ++i) {
            const u32 material = mesh.FaceMaterials[i];
            if (material >= bufferCount || refused[material])
                continue;
            for (u32 j = 0; j < 3; ++j)
                mesh.Buffers[material]->Indices.push_back(static_cast<u16>(linkPosition[mesh.Indices[3 * i + j]]));
        }
    }

    // Weights move from the file's vertex list to a buffer and a place in it. A weight
    // whose vertex went into no buffer is dropped.
    for (u32 e = 0; e < mesh.WeightJoint.size(); ++e) {
        ISkinnedMesh::SWeight& weight = joints[mesh.WeightJoint[e]]->Weights[mesh.WeightNum[e]];
        u32 vertex = weight.vertex_id;
        if (!linkPosition.empty() && vertex >= linkPosition.size()) {
            logText("X loader: Weight id out of range", LOG_WARNING);
            weight.strength = 0.0f;
            vertex = 0;
        }
        if (vertex >= linkPosition.size() || linkPosition[vertex] == NO_POSITION) {
            droppedWeights.emplace_back(mesh.WeightJoint[e], mesh.WeightNum[e]);
            continue;
        }
        weight.vertex_id = linkPosition[vertex];
        weight.buffer_id = static_cast<u16>(linkBuffer[vertex] + bufferOffset);
    }
}

} // namespace scene
} // namespace tarn
