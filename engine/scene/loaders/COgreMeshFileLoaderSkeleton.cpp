// The Ogre skeleton beside a mesh, and the skinned mesh built with it.
#include "engine/scene/loaders/COgreMeshFileLoader.h"

#include <cmath>

#include "engine/core/tarnLog.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/SSkinMeshBuffer.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/scene/loaders/jointLinks.h"

namespace tarn {
namespace scene {

namespace {

const u16 SKELETON_HEADER = 0x1000;
const u16 SKELETON_BONE = 0x2000;
const u16 SKELETON_BONE_PARENT = 0x3000;
const u16 SKELETON_ANIMATION = 0x4000;
const u16 SKELETON_ANIMATION_TRACK = 0x4100;
const u16 SKELETON_ANIMATION_KEYFRAME = 0x4110;

const f32 FRAMES_PER_SECOND = 25.0f;
const f32 UNIT_SCALE_TOLERANCE = 0.000001f;

bool isUnitScale(const core::vector3df& scale)
{
    return std::fabs(scale.X - 1.0f) <= UNIT_SCALE_TOLERANCE && std::fabs(scale.Y - 1.0f) <= UNIT_SCALE_TOLERANCE
           && std::fabs(scale.Z - 1.0f) <= UNIT_SCALE_TOLERANCE;
}

} // namespace

// ---- skeleton file ----------------------------------------------------------------------

// The named file, the name beside the mesh, then a skeleton of the mesh's base name in the
// working folder and beside the mesh.
io::IReadFile* COgreMeshFileLoader::openSkeletonFile(io::IReadFile* meshFile, const core::stringc& name)
{
    const core::stringc meshName = meshFile->getFileName();
    const core::stringc meshFolder = FileSystem->getFileDir(meshName) + "/";
    if (FileSystem->existFile(name))
        return FileSystem->createAndOpenFile(name.c_str());
    if (FileSystem->existFile(meshFolder + name))
        return FileSystem->createAndOpenFile((meshFolder + name).c_str());
    const core::stringc ownSkeleton = FileSystem->getFileBasename(meshName, false) + ".skeleton";
    if (FileSystem->existFile(ownSkeleton))
        return FileSystem->createAndOpenFile(ownSkeleton.c_str());
    return FileSystem->createAndOpenFile((meshFolder + ownSkeleton).c_str());
}

// True the first time the name is asked of the mesh file being loaded.
bool COgreMeshFileLoader::firstSkeletonNamed(const core::stringc& name)
{
    for (u32 i = 0; i < SkeletonNames.size(); ++i)
        if (SkeletonNames[i] == name)
            return false;
    SkeletonNames.push_back(name);
    return true;
}

// A skeleton named again (by several links or mesh chunks, or by another name of its file) is
// neither looked for nor read again: it adds no second copy of its bones.
bool COgreMeshFileLoader::loadSkeletonFile(io::IReadFile* meshFile, const core::stringc& name)
{
    if (!firstSkeletonNamed(name))
        return false;
    io::IReadFile* file = openSkeletonFile(meshFile, name);
    if (!file) {
        logTextWithHint("Could not load matching skeleton", name.c_str(), LOG_INFORMATION);
        return false;
    }
    const core::stringc fileName = file->getFileName();
    if ((fileName != name && !firstSkeletonNamed(fileName)) || !roomForWholeFile(file)) {
        file->drop();
        return false;
    }
    const s32 size = file->getSize();
    std::vector<u8> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    const s32 read = bytes.empty() ? 0 : file->read(bytes.data(), static_cast<u32>(bytes.size()));
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    file->drop();

    CReader reader(std::move(bytes), SwapEndian);
    if (reader.readU16() != SKELETON_HEADER)
        return false;
    u32 versionBytes = 0;
    const core::stringc version = reader.readLine(versionBytes);
    if (version != "[Serializer_v1.10]") {
        logUnsupportedVersion("Unsupported Ogre skeleton version", version, LOG_WARNING);
        return false;
    }
    readSkeleton(reader);
    return true;
}

// Animations lie end to end on one time line; a keyframe before any animation is dropped.
void COgreMeshFileLoader::readSkeleton(CReader& file)
{
    f32 timeBase = 0.0f;
    u16 trackBone = 0;
    while (!file.atEnd()) {
        ChunkData data;
        readChunkHeader(file, data);
        if (data.Header == SKELETON_BONE) {
            OgreBone bone;
            bone.Name = file.readLine(data.Read);
            bone.Handle = file.readU16();
            bone.Position = file.readFlippedVector();
            bone.Orientation = file.readFlippedQuaternion();
            data.Read += 2 + 12 + 16;
            bone.Scale = data.Read < data.Length ? file.readVector() : core::vector3df(1, 1, 1);
            Bones.push_back(bone);
        } else if (data.Header == SKELETON_BONE_PARENT) {
            const u16 child = file.readU16();
            const u16 parent = file.readU16();
            if (child < Bones.size() && parent < Bones.size())
                Bones[child].Parent = parent;
        } else if (data.Header == SKELETON_ANIMATION) {
            if (!Animations.empty())
                timeBase += Animations.getLast().Length;
            Animations.push_back(OgreAnimation());
            Animations.getLast().Name = file.readLine(data.Read);
            Animations.getLast().Length = file.readFloat();
        } else if (data.Header == SKELETON_ANIMATION_TRACK) {
            trackBone = file.readU16();
        } else if (data.Header == SKELETON_ANIMATION_KEYFRAME) {
            OgreKeyframe key;
            key.Time = file.readFloat() + timeBase;
            key.Orientation = file.readFlippedQuaternion();
            key.Position = file.readFlippedVector();
            data.Read += 4 + 16 + 12;
            key.Scale = data.Read < data.Length ? file.readVector() : core::vector3df(1, 1, 1);
            key.BoneID = trackBone;
            if (!Animations.empty())
                Animations.getLast().Keyframes.push_back(key);
        }
    }
}

// ---- skinned mesh -----------------------------------------------------------------------

// Buffers mirror x and reverse each triangle; joints come from the bones in order, weights
// from the submeshes' bone assignments and keys from the animations.
void COgreMeshFileLoader::buildSkinnedMesh(CSkinnedMesh* mesh)
{
    for (u32 m = 0; m < Meshes.size(); ++m) {
        for (u32 s = 0; s < Meshes[m].SubMeshes.size(); ++s) {
            const OgreSubMesh& subMesh = Meshes[m].SubMeshes[s];
            const OgreVertexData& geometry = subMesh.SharedVertices ? Meshes[m].Geometry : subMesh.Geometry;
            const u32 count = takeVertices(geometry);
            SSkinMeshBuffer* buffer = mesh->createSkinBuffer();
            if (NumUV >= 2) {
                buffer->convertToTwoTCoords();
                fillVertices(geometry, buffer->Vertices_2TCoords, count, true);
            } else {
                fillVertices(geometry, buffer->Vertices_Standard, count, true);
            }
            appendTriangles(subMesh.Indices, count, buffer->Indices, true);
            setMaterial(buffer->Material, subMesh.Material);
        }
    }

    for (u32 b = 0; b < Bones.size(); ++b) {
        const OgreBone& bone = Bones[b];
        ISkinnedMesh::SJoint* joint = mesh->createJoint();
        joint->Name = bone.Name;
        joint->LocalMatrix = bone.Orientation.getMatrix();
        if (!isUnitScale(bone.Scale)) {
            core::matrix4 scale;
            scale.setScale(bone.Scale);
            joint->LocalMatrix *= scale;
        }
        joint->LocalMatrix.setTranslation(bone.Position);
    }

    core::array<ISkinnedMesh::SJoint*>& joints = mesh->getJointList();
    for (u32 b = 0; b < Bones.size(); ++b)
        if (Bones[b].Parent < joints.size() && Bones[b].Handle < joints.size())
            linkChildJoint(joints[Bones[b].Parent], joints[Bones[b].Handle]);

    // Assignments of vertices the buffer does not have are dropped.
    u32 bufferIndex = 0;
    for (u32 m = 0; m < Meshes.size(); ++m) {
        for (u32 s = 0; s < Meshes[m].SubMeshes.size(); ++s, ++bufferIndex) {
            const u32 vertexCount = mesh->getSkinBuffers()[bufferIndex]->getVertexCount();
            const core::array<OgreBoneAssignment>& assignments = Meshes[m].SubMeshes[s].BoneAssignments;
            for (u32 a = 0; a < assignments.size(); ++a) {
                const OgreBoneAssignment& assignment = assignments[a];
                if (assignment.BoneID >= joints.size() || assignment.VertexID < 0
                    || static_cast<u32>(assignment.VertexID) >= vertexCount)
                    continue;
                ISkinnedMesh::SWeight* weight = mesh->createWeight(joints[assignment.BoneID]);
                weight->buffer_id = static_cast<u16>(bufferIndex);
                weight->vertex_id = static_cast<u32>(assignment.VertexID);
                weight->strength = assignment.Weight;
            }
        }
    }

    for (u32 a = 0; a < Animations.size(); ++a) {
        for (u32 k = 0; k < Animations[a].Keyframes.size(); ++k) {
            const OgreKeyframe& key = Animations[a].Keyframes[k];
            if (key.BoneID >= joints.size())
                continue;
            ISkinnedMesh::SJoint* joint = joints[key.BoneID];
            const f32 frame = key.Time * FRAMES_PER_SECOND;
            *mesh->createPositionKey(joint) = {frame, joint->LocalMatrix.getTranslation() + key.Position};
            *mesh->createRotationKey(joint) = {frame, core::quaternion(joint->LocalMatrix) * key.Orientation};
            *mesh->createScaleKey(joint) = {frame, key.Scale};
        }
    }
    mesh->finishSetup();
}

} // namespace scene
} // namespace tarn
