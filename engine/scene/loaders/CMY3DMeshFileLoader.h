// Reads MY3D scenes (version 3): materials with up to two texture maps and a lightmap, which
// may be a file or an image embedded in the file, and meshes. All meshes of one material
// share a lightmapped buffer while it has room; the buffer's material type follows from the
// maps present, the material's name and its transparency. Scene parameter:
// "MY3D_TexturePath". Embedded lightmaps are named "My3D.Lightmap.<n>" with a count that
// runs over the whole process.
#ifndef TARN_SCENE_LOADERS_C_MY3D_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_MY3D_MESH_FILE_LOADER_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/video/ITexture.h"

namespace tarn {
namespace scene {

class ISceneManager;
class CByteCursor;

class CMY3DMeshFileLoader : public IMeshLoader
{
public:
    // Grabs the file system; keeps the scene manager without grabbing it.
    CMY3DMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
    ~CMY3DMeshFileLoader() override;

    bool acceptsFileName(const c8* fileName) const override;
    // Null, after an error message, for a file that breaks the chunk order or whose embedded
    // image cannot be read; null without a message for counts the file cannot hold.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

    // The engine's run-length code: a control byte above 127 repeats the next byte
    // (control - 127) times, one up to 127 copies the next control + 1 bytes. Writes at
    // most outSize bytes; answers how many the stream describes.
    static s32 decodeRLE(const u8* in, s32 inSize, u8* out, s32 outSize);

private:
    struct SMyColor
    {
        s32 Red, Green, Blue, Alpha;
        video::SColor toSColor() const;
    };

    struct SMyMaterialRecord
    {
        core::stringc Name;
        u32 Index;
        SMyColor Ambient, Diffuse, Emissive, Specular;
        f32 Transparency;
        u32 TextureCount;
    };

    struct SMyMaterialEntry
    {
        SMyMaterialRecord Header;
        core::stringc Texture1FileName;
        core::stringc Texture2FileName;
        video::ITexture* Texture1 = nullptr;
        video::ITexture* Texture2 = nullptr;
        s32 MaterialType = 0;
    };

    struct SMyMeshBufferEntry
    {
        s32 MaterialIndex;
        SMeshBufferLightMap* MeshBuffer;
    };

    struct SMyFace
    {
        u32 A, B, C;
    };

    struct SMyMeshData;

    bool readMaterials(CByteCursor& bytes, s32 materialCount, u16& id);
    void readTextureName(SMyMaterialEntry& entry, const core::stringc& name, bool& lightmapFound, bool& firstMapFound);
    bool readMeshes(CByteCursor& bytes, s32 meshCount, u16& id);
    bool readMeshData(CByteCursor& bytes, SMyMeshData& data) const;
    void addMesh(const SMyMeshData& data);
    video::ITexture* readEmbeddedTexture(CByteCursor& bytes) const;
    video::ITexture* getTextureWithoutMipMaps(const core::stringc& name) const;

    SMyMaterialEntry* findMaterialEntry(s32 index);
    SMeshBufferLightMap* findMeshBuffer(s32 materialIndex);
    SMeshBufferLightMap* addMeshBuffer(s32 materialIndex, const SMyMaterialEntry* entry);
    void dropMeshBuffers();

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    core::array<SMyMaterialEntry> MaterialEntries;
    core::array<SMyMeshBufferEntry> MeshBufferEntries;
    // Folders of the file being loaded, each empty or ending in '/'.
    core::stringc Folder;
    core::stringc TexturePath;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_MY3D_MESH_FILE_LOADER_H
