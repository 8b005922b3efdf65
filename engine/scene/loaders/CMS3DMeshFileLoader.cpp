#include "engine/scene/loaders/CMS3DMeshFileLoader.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/loaders/splitFilePath.h"
#include "engine/scene/meshes/meshFileReading.h"

namespace tarn {
namespace scene {

namespace {

const u32 MAGIC_SIZE = 10;
const u32 MS3D_HEADER_SIZE = 16;
const u32 MS3D_VERTEX_SIZE = 15;
const u32 MS3D_TRIANGLE_SIZE = 70;
const u32 MS3D_NAME_SIZE = 32;
// Flags, name, triangle count and material of a group without triangles.
const u32 MS3D_GROUP_MIN_SIZE = 1 + MS3D_NAME_SIZE + 2 + 1;
const u32 MATERIAL_SIZE = 361;
const u32 MS3D_TEXTURE_NAME_SIZE = 128;
const u32 ANIMATION_SIZE = 14;
const u32 JOINT_SIZE = 93;
const u32 KEY_SIZE = 16;
const u32 JOINT_EXTRA_SIZE = 12;
const u32 COMMENT_SECTIONS = 4;
const u8 NO_MATERIAL = 0xFF;
// Deeper joint chains are refused: the skinned mesh recurses along them.
const u32 MAX_JOINT_DEPTH = 1000;

const c8* const CORRUPTED = "Loading failed. Corrupted data found.";

struct SMS3DVertex
{
    core::vector3df Pos;
    s32 BoneId;
};

struct SMS3DTriangle
{
    u16 VertexIndices[3];
    core::vector3df Normals[3];
    f32 S[3];
    f32 T[3];
    u8 GroupIndex;
};

struct SGroup
{
    core::stringc Name;
    std::vector<u16> VertexIds;
    u16 MaterialIdx;
};

// A version 4 vertex's three further bones (-1 for none) and weights in percent.
struct MS3DVertexWeights
{
    s8 boneIds[3];
    u8 weights[3];
};

// The whole file with a read position; every read is checked against the end.
class CMS3DBytes
{
public:
    bool read(io::IReadFile* file)
    {
        const s32 size = file->getSize();
        return size >= 0 && readZeroFilled(file, 0, static_cast<u32>(size), Bytes) == size;
    }

    u32 size() const { return Bytes.size(); }
    u32 left() const { return Bytes.size() - Position; }
    bool has(u64 count) const { return count <= left(); }
    const u8* at(u32 offset) const { return Bytes.const_pointer() + offset; }
    const u8* here() const { return at(Position); }
    void skip(u32 count) { Position += count; }

    // Each of these takes its bytes after a has() check by the caller.
    u8 byte() { return Bytes[Position++]; }
    u16 number16()
    {
        const u16 value = readLittleEndian16(here());
        Position += 2;
        return value;
    }
    s32 number32()
    {
        const s32 value = readLittleEndian32(here());
        Position += 4;
        return value;
    }
    f32 real()
    {
        const f32 value = readLittleEndianFloat(here());
        Position += 4;
        return value;
    }
    core::vector3df vector()
    {
        const f32 x = real();
        const f32 y = real();
        return core::vector3df(x, y, real());
    }
    // A zero-terminated text in a field of fieldSize bytes.
    core::stringc text(u32 fieldSize)
    {
        const c8* start = reinterpret_cast<const c8*>(here());
        u32 length = 0;
        while (length < fieldSize && start[length])
            ++length;
        Position += fieldSize;
        return core::stringc(start, length);
    }

    u32 Position = 0;

private:
    core::array<u8> Bytes;
};

// Finds the first vertex of a buffer that equals a new one within 1e-6 in position, normal
// and texture coordinates, and in colour exactly, through a grid over those eight numbers:
// cells are coarse enough that such a vertex lies in the same cell or, for a number near a
// cell's edge, in the neighbouring one.
class CCornerWelder
{
public:
    s32 find(const SSkinMeshBuffer& buffer, const video::S3DVertex& corner) const
    {
        SCell cell;
        SCell reach;
        if (!cellOf(corner, cell, reach))
            return -1;
        s32 first = -1;
        searchCells(buffer, corner, cell, reach, 0, first);
        return first;
    }

    void add(const video::S3DVertex& vertex, u32 index)
    {
        SCell cell;
        SCell reach;
        if (cellOf(vertex, cell, reach))
            Cells[cell].push_back(index);
    }

private:
    static const u32 NUMBERS = 8;
    typedef std::array<s64, NUMBERS> SCell;

    static f32 numberOf(const video::S3DVertex& v, u32 i)
    {
        const f32 numbers[NUMBERS] = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z, v.TCoords.X,
                                      v.TCoords.Y};
        return numbers[i];
    }

    // The cell, and per number the neighbour (-1 or 1) to search as well, or 0. False for a
    // vertex with NaN, which equals nothing.
    static bool cellOf(const video::S3DVertex& v, SCell& cell, SCell& reach)
    {
        const f64 limit = 1e15;
        for (u32 i = 0; i < NUMBERS; ++i) {
            const f32 value = numberOf(v, i);
            if (value != value)
                return false;
            // Round numbers such as 0, 0.5 and 1 sit in the middle of their cells.
            const f64 scaled = core::clamp(f64(value), -limit, limit) * 1024.0 + 0.5;
            const f64 floor = std::floor(scaled);
            cell[i] = static_cast<s64>(floor);
            reach[i] = scaled - floor < 0.01 ? -1 : (scaled - floor > 0.99 ? 1 : 0);
        }
        return true;
    }

    void searchCells(const SSkinMeshBuffer& buffer, const video::S3DVertex& corner, SCell& cell, const SCell& reach,
                     u32 number, s32& first) const
    {
        if (number == NUMBERS) {
            const auto found = Cells.find(cell);
            if (found == Cells.end())
                return;
            for (u32 index : found->second) {
                if ((first < 0 || index < static_cast<u32>(first)) && equal(*buffer.getVertex(index), corner))
                    first = static_cast<s32>(index);
            }
            return;
        }
        searchCells(buffer, corner, cell, reach, number + 1, first);
        if (reach[number] == 0)
            return;
        cell[number] += reach[number];
        searchCells(buffer, corner, cell, reach, number + 1, first);
        cell[number] -= reach[number];
    }

    static bool equal(const video::S3DVertex& a, const video::S3DVertex& b)
    {
        for (u32 i = 0; i < NUMBERS; ++i)
            if (!core::equals(numberOf(a, i), numberOf(b, i)))
                return false;
        return a.Color == b.Color;
    }

    std::map<SCell, std::vector<u32>> Cells;
};

// A rotation of the file's handedness in the engine's: Euler angles with four elements
// negated.
core::matrix4 mirroredRotation(const core::vector3df& euler)
{
    core::matrix4 m;
    m.setEulerRotationRadians(euler);
    for (u32 i : {2u, 6u, 8u, 9u})
        m[i] = -m[i];
    return m;
}

bool namesJoint(s32 boneId, u32 jointCount)
{
    return static_cast<u32>(boneId) < jointCount;
}

class CMS3DReader
{
public:
    CMS3DReader(io::IReadFile* file, video::IVideoDriver* driver, CSkinnedMesh* mesh)
        : File(file), Driver(driver), Mesh(mesh)
    {
    }

    bool load()
    {
        if (!Bytes.read(File))
            return fail("Could not read full file. Loading failed");
        if (Bytes.size() < MS3D_HEADER_SIZE)
            return fail(CORRUPTED);
        if (std::memcmp(Bytes.here(), "MS3D000000", MAGIC_SIZE) != 0)
            return fail("Not a valid Milkshape3D Model File. Loading failed");
        Bytes.skip(MAGIC_SIZE);
        Version = Bytes.number32();
        if (Version < 3 || Version > 4)
            return fail("Only Milkshape3D version 3 and 4 (1.3 to 1.8) is supported. Loading failed");
        if (!readVertices() || !readTriangles() || !readGroups() || !readMaterials() || !readJoints()
            || !readExtension())
            return false;
        linkJoints();
        return jointChainsAreShallow() && buildBuffers();
    }

private:
    bool fail(const c8* message)
    {
        logTextWithHint(message, File->getFileName(), LOG_ERROR);
        return false;
    }

    bool readVertices()
    {
        const u32 count = Bytes.number16();
        if (!Bytes.has(u64(count) * MS3D_VERTEX_SIZE))
            return fail(CORRUPTED);
        Vertices.resize(count);
        for (SMS3DVertex& vertex : Vertices) {
            Bytes.skip(1);
            vertex.Pos = Bytes.vector();
            vertex.Pos.Z = -vertex.Pos.Z;
            vertex.BoneId = static_cast<s8>(Bytes.byte());
            Bytes.skip(1);
        }
        return true;
    }

    // A corner naming a vertex past the vertex array makes the file corrupt.
    bool readTriangles()
    {
        if (!Bytes.has(2))
            return fail(CORRUPTED);
        const u32 count = Bytes.number16();
        if (!Bytes.has(u64(count) * MS3D_TRIANGLE_SIZE))
            return fail(CORRUPTED);
        Triangles.resize(count);
        for (SMS3DTriangle& triangle : Triangles) {
            Bytes.skip(2);
            for (u16& index : triangle.VertexIndices) {
                index = Bytes.number16();
                if (index >= Vertices.size())
                    return fail(CORRUPTED);
            }
            for (core::vector3df& normal : triangle.Normals) {
                normal = Bytes.vector();
                normal.Z = -normal.Z;
            }
            for (f32& s : triangle.S)
                s = Bytes.real();
            for (f32& t : triangle.T)
                t = Bytes.real();
            Bytes.skip(1);
            triangle.GroupIndex = Bytes.byte();
        }
        return true;
    }

    bool readGroups()
    {
        if (!Bytes.has(2))
            return fail(CORRUPTED);
        const u32 count = Bytes.number16();
        if (!Bytes.has(u64(count) * MS3D_GROUP_MIN_SIZE))
            return fail(CORRUPTED);
        Groups.resize(count);
        for (SGroup& group : Groups) {
            if (!Bytes.has(1 + MS3D_NAME_SIZE + 2))
                return fail(CORRUPTED);
            Bytes.skip(1);
            group.Name = Bytes.text(MS3D_NAME_SIZE);
            const u32 triangleCount = Bytes.number16();
            if (!Bytes.has(u64(triangleCount) * 2 + 1))
                return fail(CORRUPTED);
            group.VertexIds.resize(triangleCount);
            for (u16& triangle : group.VertexIds)
                triangle = Bytes.number16();
            const u8 material = Bytes.byte();
            group.MaterialIdx = material == NO_MATERIAL ? 0 : material;
        }
        return true;
    }

    bool readMaterials()
    {
        if (!Bytes.has(2))
            return fail(CORRUPTED);
        const u32 count = Bytes.number16();
        if (count == 0)
            Mesh->createSkinBuffer();
        for (u32 i = 0; i < count; ++i) {
            if (!Bytes.has(MATERIAL_SIZE))
                return fail(CORRUPTED);
            video::SMaterial& material = Mesh->createSkinBuffer()->Material;
            const u8* record = Bytes.here();
            material.MaterialType = video::EMT_SOLID;
            material.AmbientColor = colourAt(record + 32);
            material.DiffuseColor = colourAt(record + 48);
            material.SpecularColor = colourAt(record + 64);
            material.EmissiveColor = colourAt(record + 80);
            material.Shininess = readLittleEndianFloat(record + 96);
            Bytes.skip(105);
            material.TextureLayer[0].setTexture(textureOf(Bytes.text(MS3D_TEXTURE_NAME_SIZE)));
            material.TextureLayer[2].setTexture(textureOf(Bytes.text(MS3D_TEXTURE_NAME_SIZE)));
        }
        return true;
    }

    static video::SColor colourAt(const u8* floats)
    {
        return video::SColorf(readLittleEndianFloat(floats), readLittleEndianFloat(floats + 4),
                              readLittleEndianFloat(floats + 8), readLittleEndianFloat(floats + 12))
            .toSColor();
    }

    // Looked for beside the model file.
    video::ITexture* textureOf(core::stringc name) const
    {
        name.trim(" \t\r\n");
        if (name.size() == 0 || !Driver)
            return nullptr;
        return Driver->getTexture(splitFilePath(File->getFileName(), true) + splitFilePath(name, false));
    }

    bool readJoints()
    {
        if (!Bytes.has(ANIMATION_SIZE))
            return fail(CORRUPTED);
        FramesPerSecond = Bytes.real();
        if (FramesPerSecond < 1.0f)
            FramesPerSecond = 1.0f;
        Bytes.skip(8);
        JointCount = Bytes.number16();
        for (u32 j = 0; j < JointCount; ++j) {
            if (!Bytes.has(JOINT_SIZE))
                return fail(CORRUPTED);
            ISkinnedMesh::SJoint* joint = Mesh->createJoint();
            Bytes.skip(1);
            joint->Name = Bytes.text(MS3D_NAME_SIZE);
            ParentNames.push_back(Bytes.text(MS3D_NAME_SIZE));
            const core::vector3df rotation = Bytes.vector();
            const core::vector3df position = Bytes.vector();
            joint->LocalMatrix = mirroredRotation(rotation);
            joint->LocalMatrix.setTranslation(core::vector3df(position.X, position.Y, -position.Z));
            const u32 rotationKeys = Bytes.number16();
            const u32 positionKeys = Bytes.number16();
            if (!Bytes.has((u64(rotationKeys) + positionKeys) * KEY_SIZE))
                return fail(CORRUPTED);
            for (u32 k = 0; k < rotationKeys; ++k) {
                ISkinnedMesh::SRotationKey* key = Mesh->createRotationKey(joint);
                key->frame = Bytes.real() * FramesPerSecond;
                key->rotation = core::quaternion(joint->LocalMatrix * mirroredRotation(Bytes.vector()));
            }
            for (u32 k = 0; k < positionKeys; ++k) {
                ISkinnedMesh::SPositionKey* key = Mesh->createPositionKey(joint);
                key->frame = Bytes.real() * FramesPerSecond;
                const core::vector3df moved = Bytes.vector() + position;
                key->position.set(moved.X, moved.Y, -moved.Z);
            }
        }
        return true;
    }

    // Comments are skipped; the extra weights are kept; the joint extras only checked.
    bool readExtension()
    {
        if (JointCount == 0 || Version != 4 || Bytes.left() == 0)
            return true;
        if (!Bytes.has(4))
            return fail(CORRUPTED);
        Bytes.skip(4);
        for (u32 section = 0; section < COMMENT_SECTIONS; ++section)
            if (!skipComments(section + 1 < COMMENT_SECTIONS))
                return fail(CORRUPTED);
        if (Bytes.left() && !readVertexWeights())
            return fail(CORRUPTED);
        if (Bytes.left() && !Bytes.has(u64(JointCount) * JOINT_EXTRA_SIZE + 4))
            return fail("Loading failed. Corrupted data found");
        return true;
    }

    bool skipComments(bool indexed)
    {
        if (!Bytes.has(4))
            return false;
        const s32 count = Bytes.number32();
        for (s32 c = 0; c < count; ++c) {
            if (!Bytes.has(indexed ? 8 : 4))
                return false;
            if (indexed)
                Bytes.skip(4);
            const s32 length = Bytes.number32();
            if (length < 0 || !Bytes.has(static_cast<u32>(length)))
                return false;
            Bytes.skip(static_cast<u32>(length));
        }
        return count >= 0;
    }

    bool readVertexWeights()
    {
        if (!Bytes.has(4))
            return false;
        const u32 recordSize = Bytes.number32() == 1 ? 6 : 10;
        if (!Bytes.has(u64(Vertices.size()) * recordSize))
            return false;
        VertexWeights.resize(Vertices.size());
        for (MS3DVertexWeights& record : VertexWeights) {
            std::memcpy(&record, Bytes.here(), sizeof(record));
            Bytes.skip(recordSize);
        }
        return true;
    }

    // Each joint becomes a child of the first other joint named as its parent: the first joint
    // of that name, or the second when the first is the joint itself.
    void linkJoints()
    {
        core::array<ISkinnedMesh::SJoint*>& joints = Mesh->getJointList();
        std::map<core::stringc, std::pair<s32, s32>> firstTwoOfName;
        for (u32 j = 0; j < joints.size(); ++j) {
            const auto entry = firstTwoOfName.emplace(joints[j]->Name, std::make_pair(static_cast<s32>(j), -1));
            if (!entry.second && entry.first->second.second < 0)
                entry.first->second.second = static_cast<s32>(j);
        }
        IsChild.assign(joints.size(), false);
        for (u32 i = 0; i < joints.size(); ++i) {
            const auto named = firstTwoOfName.find(ParentNames[i]);
            if (named == firstTwoOfName.end())
                continue;
            const s32 parent = named->second.first != static_cast<s32>(i) ? named->second.first : named->second.second;
            if (parent < 0)
                continue;
            joints[parent]->Children.push_back(joints[i]);
            IsChild[i] = true;
        }
    }

    bool jointChainsAreShallow() const
    {
        const core::array<ISkinnedMesh::SJoint*>& joints = Mesh->getJointList();
        core::array<ISkinnedMesh::SJoint*> level;
        for (u32 i = 0; i < joints.size(); ++i)
            if (!IsChild[i])
                level.push_back(joints[i]);
        for (u32 depth = 0; !level.empty(); ++depth) {
            if (depth > MAX_JOINT_DEPTH)
                return false;
            core::array<ISkinnedMesh::SJoint*> next;
            for (u32 i = 0; i < level.size(); ++i)
                for (u32 c = 0; c < level[i]->Children.size(); ++c)
                    next.push_back(level[i]->Children[c]);
            level = next;
        }
        return true;
    }

    // Corners of every triangle into the buffer of its group's material, welded, then the
    // groups take their indices in group order.
    bool buildBuffers()
    {
        core::array<SSkinMeshBuffer*>& buffers = Mesh->getSkinBuffers();
        std::vector<CCornerWelder> welders(buffers.size());
        core::array<u16> indices;
        indices.reallocate(Triangles.size() * 3);
        for (const SMS3DTriangle& triangle : Triangles) {
            const SGroup* group = triangle.GroupIndex < Groups.size() ? &Groups[triangle.GroupIndex] : nullptr;
            const bool hasMaterial = group && group->MaterialIdx < buffers.size();
            const u32 bufferIndex = hasMaterial ? group->MaterialIdx : 0;
            SSkinMeshBuffer* buffer = buffers[bufferIndex];
            const video::SColor colour = hasMaterial ? buffer->Material.DiffuseColor : video::SColor(0xFFFFFFFF);
            for (s32 corner = 2; corner >= 0; --corner) {
                const u16 vertexIndex = triangle.VertexIndices[corner];
                const core::vector3df& p = Vertices[vertexIndex].Pos;
                const core::vector3df& n = triangle.Normals[corner];
                const video::S3DVertex vertex(p.X, p.Y, p.Z, n.X, n.Y, n.Z, colour, triangle.S[corner],
                                              triangle.T[corner]);
                s32 index = welders[bufferIndex].find(*buffer, vertex);
                if (index < 0) {
                    if (buffer->getVertexCount() > MAX_16BIT_INDEX)
                        return false;
                    index = static_cast<s32>(buffer->getVertexCount());
                    addWeights(vertexIndex, bufferIndex, static_cast<u32>(index));
                    buffer->Vertices_Standard.push_back(vertex);
                    welders[bufferIndex].add(vertex, static_cast<u32>(index));
                }
                indices.push_back(static_cast<u16>(index));
            }
        }
        addGroupIndices(indices);
        return true;
    }

    void addWeight(u32 joint, u32 bufferIndex, u32 vertexId, f32 strength)
    {
        ISkinnedMesh::SWeight* weight = Mesh->createWeight(Mesh->getJointList()[joint]);
        weight->buffer_id = static_cast<u16>(bufferIndex);
        weight->vertex_id = vertexId;
        weight->strength = strength;
    }

    void addWeights(u32 vertexIndex, u32 bufferIndex, u32 vertexId)
    {
        const s32 ownBone = Vertices[vertexIndex].BoneId;
        const bool ownBoneNamed = namesJoint(ownBone, JointCount);
        if (VertexWeights.empty()) {
            if (ownBoneNamed)
                addWeight(static_cast<u32>(ownBone), bufferIndex, vertexId, 1.0f);
            return;
        }
        const MS3DVertexWeights& extra = VertexWeights[vertexIndex];
        const s32 bones[4] = {ownBone, extra.boneIds[0], extra.boneIds[1], extra.boneIds[2]};
        f32 sum = 1.0f;
        for (u32 i = 0; i < 3; ++i) {
            if (namesJoint(bones[i], JointCount) && extra.weights[i] != 0) {
                const f32 strength = extra.weights[i] / 100.0f;
                addWeight(static_cast<u32>(bones[i]), bufferIndex, vertexId, strength);
                sum -= strength;
            }
        }
        if (namesJoint(bones[3], JointCount) && sum > 0.0f)
            addWeight(static_cast<u32>(bones[3]), bufferIndex, vertexId, sum);
        if (sum == 1.0f && ownBoneNamed)
            addWeight(static_cast<u32>(ownBone), bufferIndex, vertexId, 1.0f);
    }

    // Each group takes the next three indices per triangle it lists, while they last; a
    // triangle whose indices lie outside its group's buffer is dropped.
    void addGroupIndices(const core::array<u16>& indices)
    {
        core::array<SSkinMeshBuffer*>& buffers = Mesh->getSkinBuffers();
        u32 next = 0;
        for (SGroup& group : Groups) {
            if (group.MaterialIdx >= buffers.size())
                group.MaterialIdx = 0;
            SSkinMeshBuffer* buffer = buffers[group.MaterialIdx];
            for (u32 t = 0; t < group.VertexIds.size() && next + 3 <= indices.size(); ++t, next += 3) {
                const u32 vertexCount = buffer->getVertexCount();
                if (indices[next] < vertexCount && indices[next + 1] < vertexCount && indices[next + 2] < vertexCount)
                    for (u32 i = 0; i < 3; ++i)
                        buffer->Indices.push_back(indices[next + i]);
            }
        }
    }

    io::IReadFile* File;
    video::IVideoDriver* Driver;
    CSkinnedMesh* Mesh;
    CMS3DBytes Bytes;
    s32 Version = 0;
    std::vector<SMS3DVertex> Vertices;
    std::vector<SMS3DTriangle> Triangles;
    std::vector<SGroup> Groups;
    f32 FramesPerSecond = 1.0f;
    u32 JointCount = 0;
    std::vector<core::stringc> ParentNames;
    std::vector<bool> IsChild;
    std::vector<MS3DVertexWeights> VertexWeights;
};

} // namespace

CMS3DMeshFileLoader::CMS3DMeshFileLoader(video::IVideoDriver* driver) : Driver(driver) {}

bool CMS3DMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".ms3d");
}

IAnimatedMesh* CMS3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file || !roomForWholeFile(file))
        return nullptr;
    CSkinnedMesh* mesh = new CSkinnedMesh();
    if (!CMS3DReader(file, Driver, mesh).load()) {
        mesh->drop();
        return nullptr;
    }
    mesh->finishSetup();
    return mesh;
}

} // namespace scene
} // namespace tarn
