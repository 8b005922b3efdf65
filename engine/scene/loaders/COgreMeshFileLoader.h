// Reads binary Ogre meshes (serializer versions 1.30, 1.40 and 1.41, either byte order)
// with the material script beside them. Without a skeleton the result is a static mesh of
// one buffer per submesh; with a skeleton ("[Serializer_v1.10]") it is a skinned mesh whose
// x axis is mirrored.
#ifndef TARN_SCENE_LOADERS_C_OGRE_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_OGRE_MESH_FILE_LOADER_H

#include <vector>

#include "engine/core/ELogLevel.h"
#include "engine/core/quaternion.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class CSkinnedMesh;
class IMeshBuffer;
class SMesh;

class COgreMeshFileLoader : public IMeshLoader
{
public:
    // Grabs both.
    COgreMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver);
    ~COgreMeshFileLoader() override;

    // True for names containing ".mesh".
    bool acceptsFileName(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    struct OgreVertexElement
    {
        u16 Source = 0;
        u16 Type = 0;
        u16 Semantic = 0;
        // In floats.
        u16 Offset = 0;
        u16 Index = 0;
    };

    struct OgreVertexBuffer
    {
        u16 BindIndex = 0;
        // In floats.
        u16 VertexSize = 0;
        core::array<f32> Data;
    };

    struct OgreVertexData
    {
        s32 VertexCount = 0;
        core::array<OgreVertexElement> Elements;
        core::array<OgreVertexBuffer> Buffers;
    };

    struct OgreTextureAlias
    {
        core::stringc Texture;
        core::stringc Alias;
    };

    struct OgreBoneAssignment
    {
        s32 VertexID = 0;
        u16 BoneID = 0;
        f32 Weight = 0.0f;
    };

    struct OgreSubMesh
    {
        core::stringc Material;
        bool SharedVertices = false;
        core::array<s32> Indices;
        OgreVertexData Geometry;
        u16 Operation = 0;
        core::array<OgreTextureAlias> TextureAliases;
        core::array<OgreBoneAssignment> BoneAssignments;
        bool Indices32Bit = false;
    };

    struct OgreMesh
    {
        bool SkeletalAnimation = false;
        OgreVertexData Geometry;
        core::array<OgreSubMesh> SubMeshes;
        core::array<OgreBoneAssignment> BoneAssignments;
        core::vector3df BBoxMinEdge;
        core::vector3df BBoxMaxEdge;
        f32 BBoxRadius = 0.0f;
    };

    struct OgreTextureRef
    {
        core::stringc Filename;
        core::stringc Alias;
        core::stringc CoordsType;
        core::stringc MipMaps;
        core::stringc Alpha;
    };

    struct OgrePass
    {
        video::SMaterial Material;
        OgreTextureRef Texture;
        bool AmbientTokenColor = false;
        bool DiffuseTokenColor = false;
        bool SpecularTokenColor = false;
        bool EmissiveTokenColor = false;
        u32 MaxLights = 8;
        f32 PointSize = 1.0f;
        bool PointSprites = false;
        u32 PointSizeMin = 0;
        u32 PointSizeMax = 0;
    };

    struct OgreTechnique
    {
        core::stringc Name;
        core::stringc Scheme;
        u16 LODIndex = 0;
        core::array<OgrePass> Passes;
    };

    struct OgreMaterial
    {
        core::stringc Name;
        bool ReceiveShadows = true;
        bool TransparencyCastsShadows = false;
        core::array<f32> LODDistances;
        core::array<OgreTechnique> Techniques;
    };

    struct OgreBone
    {
        core::stringc Name;
        core::vector3df Position;
        core::quaternion Orientation;
        core::vector3df Scale;
        u16 Handle = 0;
        u16 Parent = 0xFFFF;
    };

    struct OgreKeyframe
    {
        u16 BoneID = 0;
        f32 Time = 0.0f;
        core::vector3df Position;
        core::quaternion Orientation;
        core::vector3df Scale;
    };

    struct OgreAnimation
    {
        core::stringc Name;
        f32 Length = 0.0f;
        core::array<OgreKeyframe> Keyframes;
    };

    // A file held in memory, read in the byte order of the mesh.
    class CReader
    {
    public:
        CReader(std::vector<u8>&& bytes, bool swap) : Bytes(std::move(bytes)), Position(0), Swap(swap) {}

        bool atEnd() const { return Position >= Bytes.size(); }
        u32 position() const { return static_cast<u32>(Position); }
        u32 bytesLeft() const { return static_cast<u32>(Bytes.size() - Position); }
        // Moves by offset bytes, stopping at the start and the end.
        void skip(s64 offset);
        // Missing bytes read as zeros; every read stops at the end.
        u16 readU16();
        u32 readU32();
        f32 readFloat();
        bool readBool();
        // The bytes up to a line feed (consumed, not kept) or the end; counts them in read.
        core::stringc readLine(u32& read);
        core::vector3df readVector();
        // x negated, for the mirrored skinned meshes.
        core::vector3df readFlippedVector();
        core::quaternion readFlippedQuaternion();

    private:
        void readBytes(u8* out, u32 count);

        std::vector<u8> Bytes;
        std::size_t Position;
        bool Swap;
    };

private:
    IAnimatedMesh* loadMesh(io::IReadFile* file);

    struct ChunkData
    {
        u16 Header = 0;
        u32 Length = 0;
        u32 Read = 0;
    };

    // ---- mesh chunks ----
    void readChunkHeader(CReader& file, ChunkData& data);
    // Skips the rest of a chunk not read; false when its length cannot even hold its header.
    bool skipChunk(CReader& file, ChunkData& data);
    void readObjectChunk(CReader& file, ChunkData& parent, OgreMesh& mesh, io::IReadFile* meshFile);
    void readSubMesh(CReader& file, ChunkData& parent, OgreSubMesh& subMesh);
    void readGeometry(CReader& file, ChunkData& parent, OgreVertexData& geometry);
    void readDeclaration(CReader& file, ChunkData& parent, OgreVertexData& geometry);
    void readVertexBuffer(CReader& file, ChunkData& parent, OgreVertexData& geometry);
    void readBoneAssignment(CReader& file, ChunkData& data, OgreBoneAssignment& assignment);

    // ---- building ----
    void releaseResult();
    void buildStaticMesh(SMesh* mesh);
    template <class TBuffer>
    void addStaticBuffer(SMesh* mesh, const OgreVertexData& geometry, const OgreSubMesh& subMesh);
    static u32 usableVertexCount(const OgreVertexData& geometry);
    u32 takeVertices(const OgreVertexData& geometry);
    static void appendTriangles(const core::array<s32>& indices, u32 vertexCount, core::array<u16>& out,
                                bool reversed);
    void buildSkinnedMesh(CSkinnedMesh* mesh);
    // Fills the vertices from the declaration, x negated when mirrored.
    template <class TVertex>
    void fillVertices(const OgreVertexData& geometry, core::array<TVertex>& vertices, u32 count, bool mirrored);
    void setMaterial(video::SMaterial& material, const core::stringc& name) const;

    // ---- material script ----
    void readMaterialScript(io::IReadFile* meshFile);
    void parseMaterialScript(const std::vector<c8>& text);

    // Logs the message with the version line that was found.
    static void logUnsupportedVersion(const c8* message, const core::stringc& version, E_LOG_LEVEL level);

    // ---- skeleton ----
    bool loadSkeletonFile(io::IReadFile* meshFile, const core::stringc& name);
    bool firstSkeletonNamed(const core::stringc& name);
    io::IReadFile* openSkeletonFile(io::IReadFile* meshFile, const core::stringc& name);
    void readSkeleton(CReader& file);

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;

    bool SwapEndian;
    core::stringc Version;
    core::stringc CurrentlyLoadingFromPath;
    core::array<OgreMesh> Meshes;
    core::array<OgreMaterial> Materials;
    core::array<OgreBone> Bones;
    core::array<OgreAnimation> Animations;
    // The skeleton names and skeleton files asked for by the mesh file being loaded.
    core::array<core::stringc> SkeletonNames;
    // The result being built: a skinned mesh when bones are loaded, else a static one.
    SMesh* StaticMesh;
    CSkinnedMesh* SkinnedMesh;
    u32 NumUV;
    // The vertices the buffers of the file being loaded may still copy.
    u64 VertexBudget;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_OGRE_MESH_FILE_LOADER_H
