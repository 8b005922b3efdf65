// The document reader's embedded skinned meshes: an s32 (ignored) and the animation speed,
// then mesh buffer, joint and named-animation chunks.
//
// Stored counts are trusted only as far as the joint chunk holds their elements; weights
// and attached buffers that name a missing buffer or vertex are dropped before the mesh is
// set up, and so are triangles that name a missing vertex.
#include "player/document/CQueltDeserializer.h"

#include <algorithm>

#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/chunkElements.h"

using namespace tarn;

namespace {

typedef scene::ISkinnedMesh::SJoint SJoint;

// Stored sizes of the joint's array elements.
const u32 ATTACHED_BUFFER_SIZE = 4;
const u32 POSITION_KEY_SIZE = 16;
const u32 SCALE_KEY_SIZE = 16;
const u32 ROTATION_KEY_SIZE = 20;
const u32 WEIGHT_SIZE = 10;

// How many of count elements the rest of the current chunk holds; 0 for counts of 0 or
// less.
u32 countThatFits(const CQueltDeserializer& reader, s32 count, u32 elementSize)
{
    if (count <= 0 || !reader.getReadFile())
        return 0;
    const s64 left = std::max<s64>(0, static_cast<s64>(reader.getChunkEnd()) - reader.getReadFile()->getPos());
    return static_cast<u32>(std::min<s64>(count, left / elementSize));
}

// Reads the joint's attached buffers, keys and weights, appending them in file order.
void readJointArrays(CQueltDeserializer& reader, scene::CSkinnedMesh* mesh, SJoint* joint)
{
    for (u32 n = countThatFits(reader, reader.readS32(), ATTACHED_BUFFER_SIZE); n > 0; --n)
        joint->AttachedMeshes.push_back(static_cast<u32>(reader.readS32()));
    for (u32 n = countThatFits(reader, reader.readS32(), POSITION_KEY_SIZE); n > 0; --n) {
        scene::ISkinnedMesh::SPositionKey* key = mesh->createPositionKey(joint);
        key->frame = reader.readF32();
        reader.readVector3df(key->position);
    }
    for (u32 n = countThatFits(reader, reader.readS32(), SCALE_KEY_SIZE); n > 0; --n) {
        scene::ISkinnedMesh::SScaleKey* key = mesh->createScaleKey(joint);
        key->frame = reader.readF32();
        reader.readVector3df(key->scale);
    }
    for (u32 n = countThatFits(reader, reader.readS32(), ROTATION_KEY_SIZE); n > 0; --n) {
        scene::ISkinnedMesh::SRotationKey* key = mesh->createRotationKey(joint);
        key->frame = reader.readF32();
        reader.readQuaternion(key->rotation);
    }
    for (u32 n = countThatFits(reader, reader.readS32(), WEIGHT_SIZE); n > 0; --n) {
        scene::ISkinnedMesh::SWeight* weight = mesh->createWeight(joint);
        weight->buffer_id = reader.readU16();
        weight->vertex_id = static_cast<u32>(reader.readS32());
        weight->strength = reader.readF32();
    }
}

// A joint chunk: its parent is a joint read before by this mesh, or none.
void readJoint(CQueltDeserializer& reader, scene::CSkinnedMesh* mesh, core::array<SJoint*>& joints)
{
    core::stringc name;
    reader.readString(name);
    core::matrix4 local;
    reader.readMatrix(local);
    core::matrix4 globalInverse;
    reader.readMatrix(globalInverse);
    const s32 parentIndex = reader.readS32();
    SJoint* parent = parentIndex >= 0 && static_cast<u32>(parentIndex) < joints.size() ? joints[parentIndex] : nullptr;

    SJoint* joint = mesh->createJoint(parent);
    joints.push_back(joint);
    joint->Name = name;
    joint->LocalMatrix = local;
    joint->GlobalInverseMatrix = globalInverse;
    readJointArrays(reader, mesh, joint);
}

void readNamedAnimation(CQueltDeserializer& reader, scene::CSkinnedMesh* mesh)
{
    core::stringc name;
    reader.readString(name);
    scene::ISkinnedMesh::SNamedAnimationRange* range = mesh->addNamedAnimation(name.c_str(), 0.f, 0.f);
    range->Begin = reader.readF32();
    range->End = reader.readF32();
    range->FramesPerSecond = reader.readF32();
}

bool namesVertex(const core::array<scene::SSkinMeshBuffer*>& buffers, const scene::ISkinnedMesh::SWeight& weight)
{
    return weight.buffer_id < buffers.size() && weight.vertex_id < buffers[weight.buffer_id]->getVertexCount();
}

void dropMissingReferences(scene::CSkinnedMesh* mesh)
{
    const core::array<scene::SSkinMeshBuffer*>& buffers = mesh->getSkinBuffers();
    core::array<SJoint*>& joints = mesh->getJointList();
    for (u32 j = 0; j < joints.size(); ++j) {
        SJoint* joint = joints[j];
        u32 kept = 0;
        for (u32 i = 0; i < joint->AttachedMeshes.size(); ++i)
            if (joint->AttachedMeshes[i] < buffers.size())
                joint->AttachedMeshes[kept++] = joint->AttachedMeshes[i];
        joint->AttachedMeshes.set_used(kept);
        kept = 0;
        for (u32 i = 0; i < joint->Weights.size(); ++i)
            if (namesVertex(buffers, joint->Weights[i]))
                joint->Weights[kept++] = joint->Weights[i];
        joint->Weights.set_used(kept);
    }
}

template <class T>
void readSkinVertices(CQueltDeserializer& reader, scene::SSkinMeshBuffer* buffer, video::E_VERTEX_TYPE type,
                      core::array<T>& vertices)
{
    buffer->VertexType = type;
    readChunkElements(reader, vertices);
}

} // namespace

scene::SSkinMeshBuffer* CQueltDeserializer::readSkinnedMeshBuffer(scene::CSkinnedMesh* mesh)
{
    core::aabbox3df box;
    readBox3df(box);
    video::SMaterial material;
    scene::SSkinMeshBuffer* buffer = nullptr;

    CQueltChunkWalk walk(*this);
    while (walk.next()) {
        const u16 tag = walk.getTag();
        const bool vertexChunk =
            tag == EDC_VERTICES_STANDARD || tag == EDC_VERTICES_2TCOORDS || tag == EDC_VERTICES_TANGENTS;
        if (mesh && !buffer && (vertexChunk || tag == EDC_INDICES))
            buffer = mesh->createSkinBuffer();
        if (tag == EDC_MATERIAL)
            readMaterial(material);
        else if (tag == EDC_INDICES && buffer && buffer->Indices.empty())
            readChunkElements(*this, buffer->Indices);
        else if (tag == EDC_VERTICES_STANDARD && buffer)
            readSkinVertices(*this, buffer, video::EVT_STANDARD, buffer->Vertices_Standard);
        else if (tag == EDC_VERTICES_2TCOORDS && buffer)
            readSkinVertices(*this, buffer, video::EVT_2TCOORDS, buffer->Vertices_2TCoords);
        else if (tag == EDC_VERTICES_TANGENTS && buffer)
            readSkinVertices(*this, buffer, video::EVT_TANGENTS, buffer->Vertices_Tangents);
        else
            skipChunk();
    }
    if (!buffer)
        return nullptr;
    buffer->Material = material;
    buffer->setBoundingBox(box);
    dropTrianglesOutside(buffer->Indices, buffer->getVertexCount());
    return buffer;
}

scene::CSkinnedMesh* CQueltDeserializer::readSkinnedMesh(s32 byteCount)
{
    scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh;
    const s64 end = static_cast<s64>(getPosition()) + byteCount;
    readS32();
    mesh->setAnimationSpeed(readF32());
    core::array<SJoint*> joints;
    {
        CQueltChunkWalk walk(*this, end);
        while (walk.next()) {
            switch (walk.getTag()) {
            case EDC_MESH_BUFFER:
                readSkinnedMeshBuffer(mesh);
                break;
            case EDC_SKIN_JOINT:
                readJoint(*this, mesh, joints);
                break;
            case EDC_SKIN_ANIMATION:
                readNamedAnimation(*this, mesh);
                break;
            default:
                break;
            }
            seekTo(walk.getChildEnd());
        }
    }
    dropMissingReferences(mesh);
    mesh->finishSetup();
    return mesh;
}
