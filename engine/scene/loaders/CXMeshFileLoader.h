// Reads DirectX .x files, text or binary, with 32- or 64-bit floats, into a skinned mesh:
// frames become joints (frames of one name share a joint), meshes become one buffer per
// material, and skin weights and animation keys go to the joints they name.
#ifndef TARN_SCENE_LOADERS_C_X_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_X_MESH_FILE_LOADER_H

#include <utility>
#include <vector>

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/meshes/ISkinnedMesh.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class CSkinnedMesh;
class ISceneManager;
class SSkinMeshBuffer;

class CXMeshFileLoader : public IMeshLoader
{
public:
    // Keeps both pointers without grabbing them.
    CXMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
    ~CXMeshFileLoader() override;

    // True for names ending in ".x".
    bool acceptsFileName(const c8* fileName) const override;
    // A skinned mesh of what could be read, or null when the header is refused.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    // One Mesh object of the file, before it becomes buffers.
    struct SXMesh
    {
        u32 MaxSkinWeightsPerVertex = 0;
        u32 MaxSkinWeightsPerFace = 0;
        u32 BoneCount = 0;
        // Triangle indices each face of the file produced.
        core::array<u32> IndexCountPerFace;
        core::array<SSkinMeshBuffer*> Buffers;
        core::array<video::S3DVertex> Vertices;
        core::array<u32> Indices;
        // One material index per triangle.
        core::array<u32> FaceMaterials;
        core::array<video::SMaterial> Materials;
        // The frame's joint holding the mesh, -1 at the top level.
        s32 AttachedJointID = -1;
        bool HasSkinning = false;
        bool HasVertexColors = false;
        // Per weight read: its joint and its place in that joint's weights.
        core::array<u32> WeightJoint;
        core::array<u32> WeightNum;
    };

    struct SXTemplateMaterial
    {
        core::stringc Name;
        video::SMaterial Material;
    };

private:
    void resetToIdle();
    bool load(io::IReadFile* file);
    bool loadFileBuffer(io::IReadFile* file);

    // ---- top level, frames, meshes and materials ----
    bool parseTopLevelObject();
    bool parseTemplate();
    bool parseFrame(ISkinnedMesh::SJoint* parent);
    ISkinnedMesh::SJoint* frameJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent, s32& index);
    bool parseTransformMatrix(core::matrix4& matrix);
    bool parseMesh(SXMesh& mesh);
    bool parseMeshVertices(SXMesh& mesh);
    bool parseMeshFaces(SXMesh& mesh);
    bool parseMeshNormals(SXMesh& mesh);
    bool parseMeshTextureCoords(SXMesh& mesh);
    bool parseMeshVertexColors(SXMesh& mesh);
    bool parseMeshMaterialList(SXMesh& mesh);
    bool materialListHasRoom(const SXMesh& mesh) const;
    bool parseMaterial(video::SMaterial& material);
    bool parseTextureFilename(core::stringc& name);
    void assignTextureLayer(video::SMaterial& material, u32 layer, const core::stringc& fileName);
    bool parseDeclData(SXMesh& mesh);

    // ---- skin, animation and building ----
    bool parseSkinMeshHeader(SXMesh& mesh);
    bool parseSkinWeights(SXMesh& mesh);
    bool parseAnimationSet();
    bool parseAnimation();
    bool parseAnimationKey(ISkinnedMesh::SJoint& keys);
    bool readAnimationKey(ISkinnedMesh::SJoint& keys, u32 keyType);
    // The first joint of the name, or a new root joint of it.
    u32 jointIndexNamed(const core::stringc& name);
    void buildSkinnedMesh();
    // Appends the weights to drop (joint, place in its weights).
    void buildMesh(SXMesh& mesh, std::vector<std::pair<u32, u32>>& droppedWeights);

    // ---- tokens and values ----
    core::stringc readToken();
    core::stringc readTextToken();
    core::stringc readBinaryToken();
    bool readQuotedString(core::stringc& out);
    u32 readInt();
    f32 readFloat();
    // Starts the next value of a binary number list, or a new list; false when the file
    // has no room for the value.
    bool nextBinaryNumber(u16 listCode, u32 valueSize);
    void readVector3(core::vector3df& out);
    bool readColorRGB(video::SColor& out);
    bool readColorRGBA(video::SColor& out);
    bool readMatrix(core::matrix4& out);
    bool readOptionalSemicolonToken();

    bool openObject(core::stringc* name = nullptr);
    bool expectSemicolon();
    bool expectTwoSemicolons();
    bool expectSemicolonOrBrace(bool& closed);
    bool expectClosingBrace();
    bool skipUnknownObject();
    // Whether count values of at least one byte (text) or four bytes (binary) each fit in
    // the rest of the file.
    bool countFits(u64 count) const;
    // Whether count values fit in the rest of the file and the allocation owner has room for
    // the bytes they are made into.
    bool roomFor(u64 count, u64 bytes) const;

    void skipLine();
    void skipWhitespace();
    void skipToNumber();
    u16 readBinaryWord();
    u32 readBinaryDWord();
    u32 bytesLeft() const { return static_cast<u32>(End - P); }

    // Logs the message, then the line it was found on; returns false for the caller.
    bool failWithLine(const c8* message);

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    CSkinnedMesh* AnimatedMesh;

    u32 MajorVersion;
    u32 MinorVersion;
    bool BinaryFormat;
    u32 BinaryNumCount;
    // The file with a zero byte after it, so the text number parsers stop there.
    std::vector<c8> Buffer;
    const c8* P;
    const c8* End;
    u8 FloatSize;
    u32 Line;
    core::stringc FilePath;
    u32 FrameDepth;

    core::array<SXMesh*> Meshes;
    core::array<SXTemplateMaterial> TemplateMaterials;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_X_MESH_FILE_LOADER_H
