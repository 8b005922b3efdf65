// Frames, meshes and materials of .x files.
#include "engine/scene/loaders/CXMeshFileLoader.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/jointLinks.h"
#include "engine/scene/loaders/splitFilePath.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// Deeper frame nesting is refused, so a hostile file cannot exhaust the stack.
const u32 MAX_FRAME_DEPTH = 256;
const u32 MIN_MATERIAL_BYTES = 16;

// Bytes of the vertex declaration types 0 to 16; later types take none.
const u8 DeclTypeSizes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
const u32 DECL_USAGE_NORMAL = 3;
const u32 DECL_USAGE_TEXCOORD = 5;
const u32 DECL_TYPE_FLOAT2 = 1;
const u32 DECL_TYPE_FLOAT3 = 2;

template <class T>
void resizeZeroed(core::array<T>& values, u32 size)
{
    const u32 old = values.size();
    values.set_used(size);
    for (u32 i = old; i < size; ++i)
        values[i] = 0;
}

// Copies the floats at byte offset of the block when they lie within it.
bool copyDeclFloats(const std::vector<u32>& block, u64 offset, f32* out, u32 count)
{
    if (offset + 4ull * count > 4ull * block.size())
        return false;
    std::memcpy(out, reinterpret_cast<const u8*>(block.data()) + offset, 4 * count);
    return true;
}

} // namespace

// ---- frames -----------------------------------------------------------------------------

bool CXMeshFileLoader::parseFrame(ISkinnedMesh::SJoint* parent)
{
    if (FrameDepth >= MAX_FRAME_DEPTH)
        return false;
    core::stringc name;
    if (!openObject(&name))
        return failWithLine("No opening brace in Frame found in x file");
    s32 jointIndex = -1;
    ISkinnedMesh::SJoint* joint = frameJoint(name, parent, jointIndex);
    ++FrameDepth;
    bool ok = true;
    for (;;) {
        const core::stringc token = readToken();
        if (token.size() == 0) {
            ok = failWithLine("Unexpected ending found in Frame in x file.");
        } else if (token == "}") {
            break;
        } else if (token == "Frame") {
            ok = parseFrame(joint);
        } else if (token == "FrameTransformMatrix") {
            ok = parseTransformMatrix(joint->LocalMatrix);
        } else if (token == "Mesh") {
            SXMesh* mesh = new SXMesh();
            mesh->AttachedJointID = jointIndex;
            Meshes.push_back(mesh);
            ok = parseMesh(*mesh);
        } else {
            logTextWithHint("Unknown data object in frame in x file", token.c_str(), LOG_WARNING);
            ok = skipUnknownObject();
        }
        if (!ok)
            break;
    }
    --FrameDepth;
    return ok;
}

// The joint of a frame: the first of its name, or a new one. A found joint becomes a child
// of the parent unless that would close a loop of joints.
ISkinnedMesh::SJoint* CXMeshFileLoader::frameJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent,
                                                   s32& index)
{
    core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getJointList();
    if (name.size()) {
        for (u32 i = 0; i < joints.size(); ++i) {
            if (joints[i]->Name != name)
                continue;
            index = static_cast<s32>(i);
            if (parent)
                linkChildJoint(parent, joints[i]);
            return joints[i];
        }
    }
    ISkinnedMesh::SJoint* joint = AnimatedMesh->createJoint(parent);
    joint->Name = name;
    index = static_cast<s32>(joints.size()) - 1;
    return joint;
}

bool CXMeshFileLoader::parseTransformMatrix(core::matrix4& matrix)
{
    if (!openObject())
        return failWithLine("No opening brace in Transformation Matrix found in x file");
    readMatrix(matrix);
    if (!expectSemicolon())
        return failWithLine("No finishing semicolon in Transformation Matrix found in x file");
    if (!expectClosingBrace())
        return failWithLine("No closing brace in Transformation Matrix found in x file");
    return true;
}

// ---- meshes -----------------------------------------------------------------------------

bool CXMeshFileLoader::parseMesh(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace in Mesh found in x file");
    if (!parseMeshVertices(mesh) || !parseMeshFaces(mesh))
        return false;
    for (;;) {
        const core::stringc token = readToken();
        bool ok = true;
        if (token.size() == 0)
            return failWithLine("Unexpected ending found in Mesh in x file.");
        if (token == "}")
            return true;
        if (token == "MeshNormals")
            ok = parseMeshNormals(mesh);
        else if (token == "MeshTextureCoords")
            ok = parseMeshTextureCoords(mesh);
        else if (token == "MeshVertexColors")
            ok = parseMeshVertexColors(mesh);
        else if (token == "MeshMaterialList")
            ok = parseMeshMaterialList(mesh);
        else if (token == "VertexDuplicationIndices")
            ok = skipUnknownObject();
        else if (token == "DeclData")
            ok = parseDeclData(mesh);
        else if (token == "XSkinMeshHeader")
            ok = parseSkinMeshHeader(mesh);
        else if (token == "SkinWeights")
            ok = parseSkinWeights(mesh);
        else {
            logTextWithHint("Unknown data object in mesh in x file", token.c_str(), LOG_WARNING);
            ok = skipUnknownObject();
        }
        if (!ok)
            return false;
    }
}

bool CXMeshFileLoader::parseMeshVertices(SXMesh& mesh)
{
    const u32 count = readInt();
    if (!roomFor(3ull * count, count * u64(sizeof(video::S3DVertex))))
        return false;
    mesh.Vertices.set_used(count);
    for (u32 i = 0; i < count; ++i) {
        video::S3DVertex& vertex = mesh.Vertices[i];
        vertex = video::S3DVertex();
        readVector3(vertex.Pos);
        vertex.Color = video::SColor(0xFFFFFFFF);
    }
    if (!expectTwoSemicolons())
        return failWithLine("No finishing semicolon in Mesh Vertex Array found in x file");
    return true;
}

// Polygons of more than three corners become fans around their first corner.
bool CXMeshFileLoader::parseMeshFaces(SXMesh& mesh)
{
    const u32 faceCount = readInt();
    if (!roomFor(4ull * faceCount, faceCount * u64(4 * sizeof(u32))))
        return false;
    // Faces of more corners make the index list grow as push_back grows it, never by one
    // face at a time.
    mesh.Indices.set_used(0);
    mesh.Indices.reallocate(faceCount * 3);
    resizeZeroed(mesh.IndexCountPerFace, faceCount);
    core::array<u32> corners;
    for (u32 face = 0; face < faceCount; ++face) {
        const u32 cornerCount = readInt();
        if (cornerCount < 3)
            return failWithLine("Invalid face count (<3) found in Mesh x file reader.");
        if (!countFits(cornerCount))
            return false;
        corners.set_used(cornerCount);
        for (u32 c = 0; c < cornerCount; ++c)
            corners[c] = readInt();
        mesh.IndexCountPerFace[face] = 3 * (cornerCount - 2);
        for (u32 t = 0; t + 2 < cornerCount; ++t) {
            mesh.Indices.push_back(corners[0]);
            mesh.Indices.push_back(corners[t + 1]);
            mesh.Indices.push_back(corners[t + 2]);
        }
    }
    if (!expectTwoSemicolons())
        return failWithLine("No finishing semicolon in Mesh Face Array found in x file");
    return true;
}

bool CXMeshFileLoader::parseMeshNormals(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace in Mesh Normals found in x file");
    const u32 normalCount = readInt();
    if (!roomFor(3ull * normalCount, normalCount * u64(sizeof(core::vector3df))))
        return false;
    std::vector<core::vector3df> normals(normalCount);
    for (core::vector3df& normal : normals)
        readVector3(normal);
    if (!expectTwoSemicolons())
        return failWithLine("No finishing semicolon in Mesh Normals Array found in x file");

    const u32 faceCount = readInt();
    if (faceCount > mesh.IndexCountPerFace.size())
        return failWithLine("Not matching normal and face index count found in x file");
    core::array<u32> corners;
    u32 slot = 0;
    for (u32 face = 0; face < faceCount; ++face) {
        const u32 cornerCount = readInt();
        if (cornerCount < 3 || 3ull * (cornerCount - 2) != mesh.IndexCountPerFace[face]
            || slot + mesh.IndexCountPerFace[face] > mesh.Indices.size())
            return failWithLine("Not matching normal and face index count found in x file");
        corners.set_used(cornerCount);
        for (u32 c = 0; c < cornerCount; ++c)
            corners[c] = readInt();
        for (u32 t = 0; t + 2 < cornerCount; ++t) {
            const u32 fan[3] = {corners[0], corners[t + 1], corners[t + 2]};
            for (u32 normal : fan) {
                const u32 vertex = mesh.Indices[slot++];
                if (vertex < mesh.Vertices.size() && normal < normals.size())
                    mesh.Vertices[vertex].Normal = normals[normal];
            }
        }
    }
    if (!expectTwoSemicolons())
        return failWithLine("No finishing semicolon in Mesh Face Normals Array found in x file");
    if (!expectClosingBrace())
        return failWithLine("No closing brace in Mesh Normals found in x file");
    return true;
}

bool CXMeshFileLoader::parseMeshTextureCoords(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace in Mesh Texture Coordinates found in x file");
    const u32 count = readInt();
    if (!countFits(2ull * count))
        return false;
    for (u32 i = 0; i < count; ++i) {
        const f32 u = readFloat();
        const f32 v = readFloat();
        if (i < mesh.Vertices.size())
            mesh.Vertices[i].TCoords = core::vector2df(u, v);
    }
    if (!expectTwoSemicolons())
        return failWithLine("No finishing semicolon in Mesh Texture Coordinates Array found in x file");
    if (!expectClosingBrace())
        return failWithLine("No closing brace in Mesh Texture Coordinates Array found in x file");
    return true;
}

bool CXMeshFileLoader::parseMeshVertexColors(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace for Mesh Vertex Colors found in x file");
    mesh.HasVertexColors = true;
    const u32 count = readInt();
    if (!countFits(5ull * count))
        return false;
    for (u32 i = 0; i < count; ++i) {
        const u32 index = readInt();
        if (index >= mesh.Vertices.size())
            return failWithLine("index value in parseDataObjectMeshVertexColors out of bounds");
        readColorRGBA(mesh.Vertices[index].Color);
        if (!BinaryFormat)
            readToken();
    }
    bool closed = false;
    if (!expectSemicolonOrBrace(closed))
        return failWithLine("No finishing semicolon in Mesh Vertex Colors Array found in x file");
    if (!closed && !expectClosingBrace())
        return failWithLine("No closing brace in Mesh Vertex Colors Array found in x file");
    return true;
}

bool CXMeshFileLoader::parseMeshMaterialList(SXMesh& mesh)
{
    if (!openObject())
        return failWithLine("No opening brace in Mesh Material List found in x file");
    // The material count is not trusted to size anything: the materials follow as objects.
    readInt();
    const u32 faceIndexCount = readInt();
    if (!countFits(faceIndexCount))
        return false;
    const u32 triangleCount = mesh.Indices.size() / 3;
    resizeZeroed(mesh.FaceMaterials, triangleCount);
    u32 material = 0;
    u32 triangle = 0;
    for (u32 face = 0; face < mesh.IndexCountPerFace.size(); ++face) {
        if (face < faceIndexCount)
            material = readInt();
        for (u32 t = 0; t < mesh.IndexCountPerFace[face] / 3 && triangle < triangleCount; ++t)
            mesh.FaceMaterials[triangle++] = material;
    }
    if (!BinaryFormat && P != End && *P == ';')
        ++P;

    for (;;) {
        const core::stringc token = readToken();
        if (token.size() == 0)
            return failWithLine("Unexpected ending found in Mesh Material list in .x file.");
        if (token == "}")
            return true;
        if (token == "{") {
            const core::stringc name = readToken();
            for (u32 i = 0; i < TemplateMaterials.size() && materialListHasRoom(mesh); ++i)
                if (TemplateMaterials[i].Name == name)
                    mesh.Materials.push_back(TemplateMaterials[i].Material);
            readToken();
        } else if (token == "Material") {
            mesh.Materials.push_back(video::SMaterial());
            if (!parseMaterial(mesh.Materials.getLast()))
                return false;
        } else if (token != ";") {
            logTextWithHint("Unknown data object in material list in x file", token.c_str(), LOG_WARNING);
            if (!skipUnknownObject())
                return false;
        }
    }
}

// References to materials of one name, many times over, could make a list far longer than
// the file could describe: a list holds at most one material per MIN_MATERIAL_BYTES of the
// file, the least a material object takes.
bool CXMeshFileLoader::materialListHasRoom(const SXMesh& mesh) const
{
    return mesh.Materials.size() < Buffer.size() / MIN_MATERIAL_BYTES;
}

// ---- materials --------------------------------------------------------------------------

bool CXMeshFileLoader::parseMaterial(video::SMaterial& material)
{
    if (!openObject())
        return failWithLine("No opening brace in Mesh Material found in .x file");
    readColorRGBA(material.DiffuseColor);
    if (!BinaryFormat)
        readToken();
    material.Shininess = readFloat();
    readColorRGB(material.SpecularColor);
    if (!BinaryFormat)
        readToken();
    readColorRGB(material.EmissiveColor);
    if (!BinaryFormat)
        readToken();

    for (;;) {
        const core::stringc token = readToken();
        if (token.size() == 0)
            return failWithLine("Unexpected ending found in Mesh Material in .x file.");
        if (token == "}")
            return true;
        const bool texture = token.equalsIgnoreCase("TextureFilename");
        if (texture || token.equalsIgnoreCase("NormalmapFilename")) {
            core::stringc fileName;
            if (!parseTextureFilename(fileName))
                return false;
            assignTextureLayer(material, texture ? 0 : 1, fileName);
        } else {
            logTextWithHint("Unknown data object in material in .x file", token.c_str(), LOG_WARNING);
            if (!skipUnknownObject())
                return false;
        }
    }
}

// The texture of the name, else of its file part in the .x file's folder, else of the
// file part alone.
void CXMeshFileLoader::assignTextureLayer(video::SMaterial& material, u32 layer, const core::stringc& fileName)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    video::ITexture* texture = nullptr;
    if (FileSystem->existFile(fileName)) {
        texture = driver->getTexture(fileName);
    } else {
        const core::stringc filePart = splitFilePath(fileName, false);
        const core::stringc besideMesh = FilePath + filePart;
        texture = driver->getTexture(FileSystem->existFile(besideMesh) ? besideMesh : filePart);
    }
    video::assignTexture(material.TextureLayer[layer], texture);
}

bool CXMeshFileLoader::parseTextureFilename(core::stringc& name)
{
    if (!openObject())
        return failWithLine("No opening brace in Texture filename found in x file");
    if (!readQuotedString(name))
        return failWithLine("Unknown syntax while reading texture filename string in x file");
    if (!expectClosingBrace())
        return failWithLine("No closing brace in Texture filename found in x file");
    return true;
}

// ---- vertex element data ----------------------------------------------------------------

bool CXMeshFileLoader::parseDeclData(SXMesh& mesh)
{
    const u32 elementCount = readInt();
    if (!countFits(4ull * elementCount))
        return false;
    u16 recordSize = 0;
    s32 normalOffset = -1;
    s32 texCoordOffset = -1;
    u32 normalType = 0;
    u32 texCoordType = 0;
    for (u32 i = 0; i < elementCount; ++i) {
        const u32 type = readInt();
        readInt();
        const u32 usage = readInt();
        const u32 usageIndex = readInt();
        if (usage == DECL_USAGE_NORMAL) {
            normalOffset = recordSize;
            normalType = type;
        } else if (usage == DECL_USAGE_TEXCOORD && usageIndex == 0) {
            texCoordOffset = recordSize;
            texCoordType = type;
        }
        recordSize = static_cast<u16>(recordSize + (type < sizeof(DeclTypeSizes) ? DeclTypeSizes[type] : 0));
    }

    const u32 dataCount = readInt();
    if (!countFits(dataCount))
        return false;
    std::vector<u32> block(dataCount);
    for (u32& word : block)
        word = readInt();
    if (!expectSemicolon())
        return failWithLine("No finishing semicolon in DeclData found.");
    if (!expectClosingBrace())
        return failWithLine("No closing brace in DeclData.");

    // Records that the block does not hold in full leave their vertices as they were.
    for (u32 m = 0; m < mesh.Vertices.size(); ++m) {
        const u64 base = static_cast<u64>(m) * recordSize;
        video::S3DVertex& vertex = mesh.Vertices[m];
        f32 values[3];
        if (normalOffset >= 0 && normalType == DECL_TYPE_FLOAT3 && copyDeclFloats(block, base + normalOffset, values, 3))
            vertex.Normal.set(values[0], values[1], values[2]);
        if (texCoordOffset >= 0 && texCoordType == DECL_TYPE_FLOAT2
            && copyDeclFloats(block, base + texCoordOffset, values, 2))
            vertex.TCoords = core::vector2df(values[0], values[1]);
    }
    return true;
}

} // namespace scene
} // namespace tarn
