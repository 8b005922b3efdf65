// Stencil shadow volumes for the parent node: every frame the edges of the faces turned
// away from each near shadow-casting light are swept away from it (with caps for the z-fail
// method), built in the parent's space and counted into the stencil buffer in the shadow
// pass. All storage lives on between frames and only grows.
#ifndef TARN_SCENE_C_SHADOW_VOLUME_SCENE_NODE_H
#define TARN_SCENE_C_SHADOW_VOLUME_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/scene/nodes/IShadowVolumeSceneNode.h"

namespace tarn {
namespace scene {

class CShadowVolumeSceneNode : public IShadowVolumeSceneNode
{
public:
    CShadowVolumeSceneNode(IMesh* shadowMesh, ISceneNode* parent, ISceneManager* manager, s32 id,
                           bool zfailMethod = true, f32 infinity = 10000.0f);
    ~CShadowVolumeSceneNode() override;

    void setShadowMesh(IMesh* mesh) override;
    void updateShadowVolumes() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_SHADOW_VOLUME; }

    // Every three vertices form a triangle; the storage is reused while count varies.
    struct SShadowVolume
    {
        core::array<core::vector3df> vertices;
        u32 count = 0;
    };

    u32 getShadowVolumeCount() const { return ShadowVolumesUsed; }
    const SShadowVolume& getShadowVolume(u32 index) const { return ShadowVolumes[index]; }
    // All shadow mesh indices, each moved up by the vertices of the buffers before it.
    const core::array<u32>& getIndices() const { return Indices; }

private:
    void gatherMeshGeometry();
    void createShadowVolume(const core::vector3df& light);
    SShadowVolume& nextVolume(u32 capacity);
    void collectEdgesAndCaps(SShadowVolume& volume, const core::vector3df& extrusion);
    static void appendTriangle(SShadowVolume& volume, const core::vector3df& a, const core::vector3df& b,
                               const core::vector3df& c);

    core::aabbox3df Box;
    core::array<SShadowVolume> ShadowVolumes;
    core::array<core::vector3df> Vertices;
    core::array<u32> Indices;
    // Pairs of vertex indices.
    core::array<u32> Edges;
    IMesh* ShadowMesh;
    u32 IndexCount;
    u32 VertexCount;
    u32 EdgeCount;
    u32 ShadowVolumesUsed;
    f32 Infinity;
    bool UseZFailMethod;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_SHADOW_VOLUME_SCENE_NODE_H
