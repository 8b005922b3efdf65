// Helpers the mesh nodes share for drawing their debug data.
#ifndef TARN_SCENE_MESH_DEBUG_DRAWING_H
#define TARN_SCENE_MESH_DEBUG_DRAWING_H

#include "engine/core/CMatrix4.h"
#include "engine/core/quaternion.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

// The arrow drawn at every vertex along its normal.
const c8* const DebugNormalMeshName = "__debugnormal";
const video::SColor BufferBoxColour(0xFFBE8080);

// The rotation that turns the arrow's +Y axis onto the unit normal n. For n = (0,-1,0) the
// half-way quaternion vanishes; half a turn about X does it then.
inline core::matrix4 arrowRotation(const core::vector3df& n)
{
    core::quaternion q(n.Z, 0.0f, -n.X, 1.0f + n.Y);
    if (q.dotProduct(q) <= core::ROUNDING_ERROR)
        q = core::quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    q.normalize();
    return q.getMatrix();
}

// The normal arrow, made once and kept in the mesh cache; null when it cannot be made.
inline IMesh* debugNormalArrow(ISceneManager* manager)
{
    IAnimatedMesh* arrow = manager->addArrowMesh(DebugNormalMeshName, 0xFFECEC00, 0xFF999900, 4, 8, 1.0f, 0.6f,
                                                 0.05f, 0.3f);
    if (!arrow)
        arrow = manager->getMesh(DebugNormalMeshName);
    return arrow ? arrow->getMesh(0) : nullptr;
}

// Draws every buffer of mesh with the world transform world.
inline void drawMeshAt(video::IVideoDriver* driver, const IMesh* mesh, const core::matrix4& world)
{
    driver->setTransform(video::ETS_WORLD, world);
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        driver->drawMeshBuffer(mesh->getMeshBuffer(i));
}

// Draws the arrow at every vertex of the buffer, along its normal, placed by placement.
inline void drawNormalArrows(video::IVideoDriver* driver, const IMesh* arrow, const IMeshBuffer* buffer,
                             const core::matrix4& placement)
{
    for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
        core::matrix4 onVertex = arrowRotation(buffer->getNormal(v));
        onVertex.setTranslation(buffer->getPosition(v));
        drawMeshAt(driver, arrow, placement * onVertex);
    }
}

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_MESH_DEBUG_DRAWING_H
