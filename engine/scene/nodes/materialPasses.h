// The render passes a node with several materials takes part in: the solid pass when one of
// its materials is solid, the transparent pass when one is transparent.
#ifndef TARN_SCENE_MATERIAL_PASSES_H
#define TARN_SCENE_MATERIAL_PASSES_H

#include "engine/scene/ISceneManager.h"

namespace tarn {
namespace scene {

// isTransparentAt(i) tells whether material i is transparent.
template <typename IsTransparentAt>
void registerForMaterialPasses(ISceneManager* manager, ISceneNode* node, u32 materialCount,
                               IsTransparentAt isTransparentAt)
{
    bool solid = false;
    bool transparent = false;
    for (u32 i = 0; i < materialCount && !(solid && transparent); ++i) {
        if (isTransparentAt(i))
            transparent = true;
        else
            solid = true;
    }
    if (solid)
        manager->registerForPass(node, ERP_SOLID);
    if (transparent)
        manager->registerForPass(node, ERP_TRANSPARENT);
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_MATERIAL_PASSES_H
