// A loaded Quake 3 level: three meshes chosen by frame number (plain geometry, shaded
// surfaces, spare), its entities and its registry of shaders.
#ifndef TARN_SCENE_EFFECTS_I_Q3_LEVEL_MESH_H
#define TARN_SCENE_EFFECTS_I_Q3_LEVEL_MESH_H

#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/effects/quake3Shader.h"

namespace tarn {
namespace scene {

enum E_Q3_LEVEL_MESH
{
    Q3LM_GEOMETRY = 0,
    Q3LM_SHADED = 1,
    Q3LM_SPARE = 2,
    Q3LM_COUNT = 3
};

class IQ3LevelMesh : public IAnimatedMesh
{
public:
    // Drops the mesh in that slot and forgets it.
    virtual void dropMesh(s32 slot) = 0;
    // The shader by index; only the low 16 bits count.
    virtual const quake3::SShader* getShader(u32 index) const = 0;
    // The shader by name, loading its script file the first time that file is named. With
    // fileNameIsValid the name is the script file's name.
    virtual const quake3::SShader* getShader(const c8* name, bool fileNameIsValid = true) = 0;
    virtual quake3::tQ3EntityList& getEntities() = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_EFFECTS_I_Q3_LEVEL_MESH_H
