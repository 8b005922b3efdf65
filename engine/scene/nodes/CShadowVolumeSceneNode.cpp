#include "engine/scene/nodes/CShadowVolumeSceneNode.h"

#include <cmath>

#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// Caps and the three edge quads of one face.
const u32 VerticesPerFace = 24;
const f32 ZeroExtrusion = 0.000001f;

bool isNearlyZero(const core::vector3df& v)
{
    return std::fabs(v.X) <= ZeroExtrusion && std::fabs(v.Y) <= ZeroExtrusion && std::fabs(v.Z) <= ZeroExtrusion;
}

// Grows the array to at least size elements; never shrinks it.
template <class T>
void ensureSize(core::array<T>& array, u32 size)
{
    if (array.size() < size)
        array.set_used(size);
}

} // namespace

CShadowVolumeSceneNode::CShadowVolumeSceneNode(IMesh* shadowMesh, ISceneNode* parent, ISceneManager* manager,
                                               s32 id, bool zfailMethod, f32 infinity)
    : IShadowVolumeSceneNode(parent, manager, id), ShadowMesh(shadowMesh), IndexCount(0), VertexCount(0),
      EdgeCount(0), ShadowVolumesUsed(0), Infinity(infinity), UseZFailMethod(zfailMethod)
{
    if (ShadowMesh)
        ShadowMesh->grab();
    setAutomaticCulling(EAC_OFF);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode()
{
    if (ShadowMesh)
        ShadowMesh->drop();
}

void CShadowVolumeSceneNode::setShadowMesh(IMesh* mesh)
{
    if (mesh)
        mesh->grab();
    if (ShadowMesh)
        ShadowMesh->drop();
    ShadowMesh = mesh;
}

void CShadowVolumeSceneNode::updateShadowVolumes()
{
    IndexCount = 0;
    VertexCount = 0;
    ShadowVolumesUsed = 0;
    if (!ShadowMesh || !Parent)
        return;
    gatherMeshGeometry();

    core::matrix4 toParentSpace = Parent->getAbsoluteTransformation();
    if (!toParentSpace.getIdentityFlag()) {
        core::matrix4 inverse;
        if (toParentSpace.getInverse(inverse))
            toParentSpace = inverse;
    }
    const core::vector3df centre = Parent->getAbsolutePosition();

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    for (u32 i = 0; i < driver->getDynamicLightCount(); ++i) {
        const video::SLight& light = driver->getDynamicLight(i);
        const f32 reach = light.Radius * light.Radius * 4.0f;
        if (!light.CastShadows || (light.Position - centre).getLengthSQ() > reach)
            continue;
        core::vector3df position = light.Position;
        toParentSpace.transformVector(position);
        createShadowVolume(position);
    }
}

void CShadowVolumeSceneNode::gatherMeshGeometry()
{
    u32 totalIndices = 0;
    u32 totalVertices = 0;
    for (u32 b = 0; b < ShadowMesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = ShadowMesh->getMeshBuffer(b);
        totalIndices += buffer->getIndexCount();
        totalVertices += buffer->getVertexCount();
    }
    ensureSize(Vertices, totalVertices);
    ensureSize(Indices, totalIndices);

    for (u32 b = 0; b < ShadowMesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = ShadowMesh->getMeshBuffer(b);
        const u16* indices = buffer->getIndices();
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            Indices[IndexCount++] = indices[i] + VertexCount;
        for (u32 v = 0; v < buffer->getVertexCount(); ++v)
            Vertices[VertexCount++] = buffer->getPosition(v);
    }
}

CShadowVolumeSceneNode::SShadowVolume& CShadowVolumeSceneNode::nextVolume(u32 capacity)
{
    if (ShadowVolumesUsed == ShadowVolumes.size())
        ShadowVolumes.push_back(SShadowVolume());
    SShadowVolume& volume = ShadowVolumes[ShadowVolumesUsed++];
    volume.count = 0;
    ensureSize(volume.vertices, capacity);
    return volume;
}

void CShadowVolumeSceneNode::appendTriangle(SShadowVolume& volume, const core::vector3df& a,
                                            const core::vector3df& b, const core::vector3df& c)
{
    volume.vertices[volume.count++] = a;
    volume.vertices[volume.count++] = b;
    volume.vertices[volume.count++] = c;
}

void CShadowVolumeSceneNode::createShadowVolume(const core::vector3df& light)
{
    const u32 faceCount = IndexCount / 3;
    SShadowVolume& volume = nextVolume(faceCount * VerticesPerFace);
    ensureSize(Edges, faceCount * 6);

    const core::vector3df extrusion = light * Infinity;
    collectEdgesAndCaps(volume, extrusion);

    for (u32 e = 0; e < EdgeCount; e += 2) {
        const core::vector3df& a = Vertices[Edges[e]];
        const core::vector3df& b = Vertices[Edges[e + 1]];
        appendTriangle(volume, a, b, a - extrusion);
        appendTriangle(volume, b, b - extrusion, a - extrusion);
    }
}

// Faces turned away from the light (a face exactly edge-on counts) give their three edges
// and, for the z-fail method, a near and a far cap. Faces naming a vertex that does not
// exist are skipped.
void CShadowVolumeSceneNode::collectEdgesAndCaps(SShadowVolume& volume, const core::vector3df& extrusion)
{
    const core::vector3df facing = isNearlyZero(extrusion) ? core::vector3df(0.0001f, 0.0001f, 0.0001f) : extrusion;
    EdgeCount = 0;
    for (u32 f = 0; f + 2 < IndexCount; f += 3) {
        const u32 i0 = Indices[f], i1 = Indices[f + 1], i2 = Indices[f + 2];
        if (i0 >= VertexCount || i1 >= VertexCount || i2 >= VertexCount)
            continue;
        const core::vector3df& p = Vertices[i0];
        const core::vector3df& q = Vertices[i1];
        const core::vector3df& r = Vertices[i2];
        core::vector3df normal = (q - p).crossProduct(r - p);
        normal.normalize();
        if (normal.dotProduct(facing) > 0.0f)
            continue;

        const u32 edges[6] = {i0, i1, i1, i2, i2, i0};
        for (u32 e = 0; e < 6; ++e)
            Edges[EdgeCount++] = edges[e];
        if (UseZFailMethod) {
            appendTriangle(volume, p, r, q);
            appendTriangle(volume, p - facing, q - facing, r - facing);
        }
    }
}

void CShadowVolumeSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, ERP_SHADOW);
    ISceneNode::onRegisterSceneNode();
}

void CShadowVolumeSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!ShadowVolumesUsed || !driver || !Parent)
        return;
    driver->setTransform(video::ETS_WORLD, Parent->getAbsoluteTransformation());
    for (u32 i = 0; i < ShadowVolumesUsed; ++i) {
        const SShadowVolume& volume = ShadowVolumes[i];
        driver->drawStencilShadowVolume(volume.vertices.const_pointer(), static_cast<s32>(volume.count),
                                        UseZFailMethod);
    }
}

} // namespace scene
} // namespace tarn
