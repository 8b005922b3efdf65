// A mesh with frames, each frame being a mesh of its own.
#ifndef TARN_SCENE_I_ANIMATED_MESH_H
#define TARN_SCENE_I_ANIMATED_MESH_H

#include "engine/scene/meshes/IMesh.h"

namespace tarn {
namespace scene {

// The kind an animated mesh reports; the loaders choose it. 6 is not used.
enum E_ANIMATED_MESH_TYPE
{
    EAMT_UNKNOWN = 0,
    EAMT_MD2 = 1,
    EAMT_MD3 = 2,
    EAMT_OBJ = 3,
    EAMT_BSP = 4,
    EAMT_OGRE = 5,
    EAMT_LMTS = 7,
    EAMT_CSM = 8,
    EAMT_OCT = 9,
    EAMT_SKINNED = 10
};

class IAnimatedMesh : public IMesh
{
public:
    virtual u32 getFrameCount() const = 0;
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) = 0;
    virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_ANIMATED_MESH_H
