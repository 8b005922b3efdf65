// Writes a mesh as an STL file, as text or, with the EMWF_WRITE_BINARY flag, binary.
#ifndef TARN_SCENE_LOADERS_C_STL_MESH_WRITER_H
#define TARN_SCENE_LOADERS_C_STL_MESH_WRITER_H

#include "engine/scene/loaders/IMeshWriter.h"

namespace tarn {
namespace scene {

class ISceneManager;

class CSTLMeshWriter : public IMeshWriter
{
public:
    // The scene manager's mesh cache names the solid. Grabs the scene manager.
    explicit CSTLMeshWriter(ISceneManager* sceneManager);
    ~CSTLMeshWriter() override;

    u32 getType() const override { return EMWT_STL; }
    bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) override;

private:
    CSTLMeshWriter(const CSTLMeshWriter&) = delete;
    CSTLMeshWriter& operator=(const CSTLMeshWriter&) = delete;

    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_STL_MESH_WRITER_H
