#include "engine/scene/nodes/CWaterSurfaceSceneNode.h"

#include <cmath>

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"

namespace tarn {
namespace scene {

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh,
                                               ISceneNode* parent, ISceneManager* manager, s32 id,
                                               const core::vector3df& position, const core::vector3df& rotation,
                                               const core::vector3df& scale)
    : CMeshSceneNode(mesh, parent, manager, id, position, rotation, scale), WaveLength(waveLength),
      WaveSpeed(waveSpeed), WaveHeight(waveHeight), SourceMesh(nullptr)
{
    makeAnimatedCopy();
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
    if (SourceMesh)
        SourceMesh->drop();
}

void CWaterSurfaceSceneNode::makeAnimatedCopy()
{
    IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : nullptr;
    if (!Mesh || !manipulator)
        return;
    SourceMesh = Mesh;
    Mesh = manipulator->copyMesh(SourceMesh);
}

// Filed once, by the mesh node's own choice of passes.
void CWaterSurfaceSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    animateWaterSurface();
    CMeshSceneNode::onRegisterSceneNode();
}

bool CWaterSurfaceSceneNode::copyMatchesSource() const
{
    if (!SourceMesh || SourceMesh == Mesh || SourceMesh->getMeshBufferCount() != Mesh->getMeshBufferCount())
        return false;
    for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* copy = Mesh->getMeshBuffer(b);
        const IMeshBuffer* source = SourceMesh->getMeshBuffer(b);
        if (!copy || !source || copy->getVertexCount() != source->getVertexCount())
            return false;
    }
    return true;
}

void CWaterSurfaceSceneNode::animateWaterSurface()
{
    // Without speed or length the waves stand still; a changed mesh is drawn as it is.
    if (!Mesh || WaveSpeed == 0.0f || WaveLength == 0.0f || !copyMatchesSource())
        return;

    const f32 t = static_cast<f32>(getVirtualTime()) / WaveSpeed;
    for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b) {
        IMeshBuffer* copy = Mesh->getMeshBuffer(b);
        const IMeshBuffer* source = SourceMesh->getMeshBuffer(b);
        for (u32 i = 0; i < copy->getVertexCount(); ++i) {
            const core::vector3df& p = source->getPosition(i);
            copy->getPosition(i).Y = p.Y + WaveHeight * std::sin(p.X / WaveLength + t)
                + WaveHeight * std::cos(p.Z / WaveLength + t);
        }
    }
    SceneManager->getMeshManipulator()->recalculateNormals(Mesh, false, false);
    Mesh->setDirty(EBT_VERTEX);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!out)
        return;
    out->addFloat("WaveLength", WaveLength);
    out->addFloat("WaveSpeed", WaveSpeed);
    out->addFloat("WaveHeight", WaveHeight);
    CMeshSceneNode::serializeAttributes(out, options);
    // The stored name is the source's, not the animated copy's.
    out->setAttribute("Mesh", cachedMeshName(SourceMesh));
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    WaveLength = in->getAttributeAsFloat("WaveLength");
    WaveSpeed = in->getAttributeAsFloat("WaveSpeed");
    WaveHeight = in->getAttributeAsFloat("WaveHeight");

    if (Mesh && SourceMesh) {
        Mesh->drop();
        Mesh = SourceMesh;
        SourceMesh = nullptr;
    }

    CMeshSceneNode::deserializeAttributes(in, options);
    makeAnimatedCopy();
}

} // namespace scene
} // namespace tarn
