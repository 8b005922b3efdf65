// Reads B3D files (chunks of textures, brushes and a tree of nodes with meshes, bone weights
// and key frames) into a skinned mesh: nodes become joints, every triangle chunk a buffer.
#ifndef TARN_SCENE_LOADERS_C_B3D_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_B3D_MESH_FILE_LOADER_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class ISceneManager;

class CB3DMeshFileLoader : public IMeshLoader
{
public:
    explicit CB3DMeshFileLoader(ISceneManager* sceneManager);

    bool acceptsFileName(const c8* fileName) const override;
    // Null for a null file, a file without the "BB3D" header and a corrupt one.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    typedef ISkinnedMesh::SJoint SJoint;

    struct SB3dChunk
    {
        c8 name[4];
        // Header included; the chunk never reaches past its parent's end.
        u32 length;
        u32 startposition;
    };

    struct SB3dTexture
    {
        core::stringc TextureName;
        s32 Flags;
        s32 Blend;
        f32 Xpos;
        f32 Ypos;
        f32 Xscale;
        f32 Yscale;
        f32 Angle;
    };

    struct SB3dMaterial
    {
        video::SMaterial Material;
        f32 red;
        f32 green;
        f32 blue;
        f32 alpha;
        f32 shininess;
        s32 blend;
        s32 fx;
        // Indices into the texture table, -1 for none: later "TEXS" chunks grow the table.
        s32 Textures[4];
    };

    bool loadB3D();
    bool readChunkTEXS();
    bool readChunkBRUS();
    bool readBrushTextures(SB3dMaterial& brush, s32 textureCount);
    void setBrushMaterial(SB3dMaterial& brush) const;
    bool readChunkNODE(SJoint* parent);
    bool readChunkMESH(SJoint* joint);
    bool readChunkVRTS(SJoint* joint);
    bool readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 meshFirstVertex);
    bool placeVertex(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 vertex, const SB3dMaterial* brush);
    bool readChunkBONE(SJoint* joint);
    bool readChunkKEYS(SJoint* joint);
    bool readChunkANIM();
    void generateNormals(SSkinMeshBuffer* buffer, u32 meshFirstVertex);
    void loadTextures(SB3dMaterial& brush);
    // The brush of an index from the file, null for -1 and for indices past the table.
    SB3dMaterial* brushAt(s32 index);
    const SB3dTexture* textureAt(s32 index) const;

    // ---- reading within the open chunk --------------------------------------------------
    bool readChunkHeader(SB3dChunk& chunk);
    // Reads the innermost chunk's children, each header then readChild (tag), to its end.
    template <class TReadChild>
    bool readChildChunks(TReadChild readChild);
    // Moves to the end of the innermost chunk and closes it.
    void popChunk();
    u32 chunkEnd() const;
    bool insideChunk() const { return Position < chunkEnd(); }
    bool readBytes(void* out, u32 count);
    bool readS32(s32& value);
    bool readFloats(f32* values, u32 count);
    // Up to a zero byte (consumed, not stored) or the chunk's end.
    core::stringc readString();
    bool skipUnknownChunk(const c8* message);

    ISceneManager* SceneManager;
    core::array<SB3dChunk> B3dStack;
    core::array<SB3dTexture> Textures;
    core::array<SB3dMaterial> Materials;
    core::array<video::S3DVertex2TCoords> BaseVertices;
    // Per base vertex: its index in the buffer it was placed in and that buffer, -1 for none.
    core::array<s32> AnimatedVertices_VertexID;
    core::array<s32> AnimatedVertices_BufferID;
    CSkinnedMesh* AnimatedMesh;
    io::IReadFile* B3DFile;
    core::array<u8> Bytes;
    u32 Position;
    bool NormalsInFile;
    bool ShowWarning;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_B3D_MESH_FILE_LOADER_H
