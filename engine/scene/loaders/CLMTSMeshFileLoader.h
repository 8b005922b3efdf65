// Reads LMTS files: texture and lightmap file names, subsets of triangles sharing a texture
// and a lightmap, and vertices with two texture coordinates. Every subset becomes a
// lightmapped buffer (continued in further buffers past 16-bit indices). Files written in
// the opposite byte order read the same. Scene parameter: "LMTS_TexturePath".
#ifndef TARN_SCENE_LOADERS_C_LMTS_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_LMTS_MESH_FILE_LOADER_H

#include "engine/core/tarnArray.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/loaders/IMeshLoader.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

class SMesh;

class CLMTSMeshFileLoader : public IMeshLoader
{
public:
    // Grabs the file system and the driver; keeps the parameter set without grabbing it.
    CLMTSMeshFileLoader(io::IFileSystem* fileSystem, video::IVideoDriver* driver, io::IAttributes* parameters);
    ~CLMTSMeshFileLoader() override;

    bool acceptsFileName(const c8* fileName) const override;
    // Null, with a message, for a wrong header or block id; null without one for counts
    // the file cannot hold.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    struct STexture
    {
        core::stringc Name;
        u16 Flags;
    };
    struct SSubset
    {
        u32 FirstTriangle;
        u32 TriangleCount;
        u16 Texture;
        u16 Lightmap;
    };
    struct SVertex
    {
        core::vector3df Position;
        core::vector2df TCoords;
        core::vector2df LightmapCoords;
    };
    struct SFileData
    {
        core::array<STexture> Textures;
        core::array<SSubset> Subsets;
        core::array<SVertex> Vertices;
        // The subset each buffer of the mesh belongs to.
        core::array<u32> SubsetOfBuffer;
    };

    void buildLMTSMesh(SMesh* mesh, SFileData& data) const;
    // Three vertices of their own with the plane's normal.
    static void appendTriangle(SMeshBufferLightMap* buffer, const SVertex* corners);
    void loadLMTSTextures(SMesh* mesh, const SFileData& data) const;

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    io::IAttributes* Parameters;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_LMTS_MESH_FILE_LOADER_H
