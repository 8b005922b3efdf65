// Reads Wavefront OBJ files, with the MTL material libraries they name, into a static mesh
// with one buffer per material (and per group unless the scene parameter
// "OBJ_IgnoreGroups" is set). Equal face corners are welded per material; a buffer that
// would outgrow 16-bit indices continues in another buffer with the same material.
#ifndef TARN_SCENE_LOADERS_C_OBJ_MESH_FILE_LOADER_H
#define TARN_SCENE_LOADERS_C_OBJ_MESH_FILE_LOADER_H

#include <string>
#include <unordered_map>

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/core/vector2d.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/loaders/IMeshLoader.h"

namespace tarn {
namespace scene {

class ISceneManager;
class SMesh;

class COBJMeshFileLoader : public IMeshLoader
{
public:
    // Grabs the file system only.
    COBJMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
    ~COBJMeshFileLoader() override;

    bool acceptsFileName(const c8* fileName) const override;
    // Null for an empty file and for a file without a face.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    // The nine numbers of a vertex as bits: equal corners find each other.
    struct SVertexKey
    {
        struct SHash
        {
            size_t operator()(const SVertexKey& key) const;
        };

        explicit SVertexKey(const video::S3DVertex& vertex);
        bool operator==(const SVertexKey& other) const;
        u32 Bits[9];
    };

    // One material (and group) with the buffer its faces go to.
    struct SObjMtl
    {
        SObjMtl();
        // A group copy: the name and group, and a buffer with a copy of the material.
        explicit SObjMtl(const SObjMtl& source);
        ~SObjMtl();
        SObjMtl& operator=(const SObjMtl&) = delete;

        // Seals the filled buffer and starts another one with the same material.
        void startNextBuffer();

        std::unordered_map<SVertexKey, u16, SVertexKey::SHash> VertexMap;
        CMeshBuffer<video::S3DVertex>* Meshbuffer;
        // Earlier buffers of this record that reached the 16-bit limit.
        core::array<CMeshBuffer<video::S3DVertex>*> FullBuffers;
        core::stringc Name;
        core::stringc Group;
        bool RecalculateNormals;
    };

    // The lists of the file read so far, 0-based.
    struct SObjLists
    {
        core::array<core::vector3df> Positions;
        core::array<core::vector3df> Normals;
        core::array<core::vector2df> TCoords;
    };

    void readFace(const c8* lineStart, const c8* lineEnd, const SObjLists& lists, SObjMtl* current);
    SObjMtl* findMtl(const core::stringc& materialName, const core::stringc& groupName);
    // Keeps the record and finds it by its name and group from then on.
    void addMaterial(SObjMtl* material);
    void readMTL(const c8* fileName, const core::stringc& relativePath);
    void readTextures(const c8* lineStart, const c8* lineEnd, SObjMtl* current, const core::stringc& relativePath);
    SMesh* buildMesh();
    void addBufferTo(SMesh* mesh, CMeshBuffer<video::S3DVertex>* buffer, bool recalculateNormals);
    void clearMaterials();

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
    core::array<SObjMtl*> Materials;
    // The first record of each name and group, and the last one of each name without group.
    std::unordered_map<std::string, SObjMtl*> MaterialsByNameAndGroup;
    std::unordered_map<std::string, SObjMtl*> UngroupedMaterials;
    // The corners of the face being read and their indices, kept from face to face.
    core::array<video::S3DVertex> FaceCorners;
    core::array<u16> FaceCornerIndices;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_OBJ_MESH_FILE_LOADER_H
