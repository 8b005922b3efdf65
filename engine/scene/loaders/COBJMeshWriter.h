// Writes a mesh as a Wavefront OBJ file with one group per buffer, and the distinct
// materials of its buffers as an MTL library beside it. X is negated as the OBJ loader
// reads it; texture coordinates are written with V negated.
#ifndef TARN_SCENE_LOADERS_C_OBJ_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_OBJ_MESH_WRITER_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/loaders/IMeshWriter.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class ISceneManager;
class IMeshBuffer;
class CCheckedWriteFile;

class COBJMeshWriter : public IMeshWriter
{
public:
    // Grabs both.
    COBJMeshWriter(ISceneManager* sceneManager, io::IFileSystem* fileSystem);
    ~COBJMeshWriter() override;

    u32 getType() const override { return EMWT_OBJ; }
    // The material file goes beside the file, named after it with the extension ".mtl";
    // when it cannot be created the OBJ file is still written.
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
    COBJMeshWriter(const COBJMeshWriter&) = delete;
    COBJMeshWriter& operator=(const COBJMeshWriter&) = delete;

    // Writes one group; vertexOffset is the OBJ number of the buffer's first vertex.
    void writeBuffer(CCheckedWriteFile& file, const IMeshBuffer* buffer, u32 bufferIndex, u32 vertexOffset,
                     core::array<const video::SMaterial*>& materials) const;
    // False when the material file took fewer bytes than written.
    bool writeMaterials(const core::stringc& path, const core::array<const video::SMaterial*>& materials) const;

    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_OBJ_MESH_WRITER_H
