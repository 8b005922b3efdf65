#include "engine/scene/effects/CVolumeLightSceneNode.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// Modulation 1, source factor: the source colour, destination factor: the source alpha.
const f32 FootBlend = static_cast<f32>((video::EMFN_MODULATE_1X << 16) | (video::EBF_SRC_COLOR << 8)
                                       | video::EBF_SRC_ALPHA);

// At least one division, and no more than the 16-bit indices allow.
u32 usableDivisions(s64 divisions)
{
    return static_cast<u32>(core::clamp<s64>(divisions, 1, CVolumeLightSceneNode::MaxSubdivisions));
}

// The half turn about the Y axis.
core::vector3df turned(const core::vector3df& p)
{
    return core::vector3df(-p.X, p.Y, -p.Z);
}

bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b)
{
    return a.Pos.equals(b.Pos) && a.Normal.equals(b.Normal) && a.Color == b.Color && a.TCoords.equals(b.TCoords);
}

} // namespace

CVolumeLightSceneNode::CVolumeLightSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, u32 subdivU,
                                             u32 subdivV, video::SColor foot, video::SColor tail,
                                             const core::vector3df& position, const core::vector3df& rotation,
                                             const core::vector3df& scale)
    : IVolumeLightSceneNode(parent, manager, id, position, rotation, scale), LightMesh(new SMeshBuffer),
      LightDistance(8.0f), DivisionsU(usableDivisions(subdivU)), DivisionsV(usableDivisions(subdivV)),
      FootColour(foot), TailColour(tail), LightSize(1.0f, 1.2f, 1.0f)
{
    LightMesh->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
    // A failed allocation lets the buffer go: the destructor does not run.
    dropIfThrows(LightMesh, [this] { buildGeometry(); });
}

CVolumeLightSceneNode::~CVolumeLightSceneNode()
{
    LightMesh->drop();
}

void CVolumeLightSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, ERP_TRANSPARENT);
    ISceneNode::onRegisterSceneNode();
}

void CVolumeLightSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->setMaterial(LightMesh->Material);
    driver->drawMeshBuffer(LightMesh);
}

void CVolumeLightSceneNode::setSubDivideU(u32 divisions)
{
    DivisionsU = usableDivisions(divisions);
    buildGeometry();
}

void CVolumeLightSceneNode::setSubDivideV(u32 divisions)
{
    DivisionsV = usableDivisions(divisions);
    buildGeometry();
}

void CVolumeLightSceneNode::setFootColour(video::SColor colour)
{
    FootColour = colour;
    buildGeometry();
}

void CVolumeLightSceneNode::setTailColour(video::SColor colour)
{
    TailColour = colour;
    buildGeometry();
}

// ---- geometry ---------------------------------------------------------------------------------

core::vector3df CVolumeLightSceneNode::tailOf(const core::vector3df& foot) const
{
    const core::vector3df lightPoint(0, -LightDistance * LightSize.Y, 0);
    return foot + (foot - lightPoint).normalize() * LightSize.Y;
}

void CVolumeLightSceneNode::emit(const core::vector3df& position, video::SColor colour, f32 s, f32 t)
{
    const video::S3DVertex vertex(position.X, position.Y, position.Z, 0, 0, 0, colour, s, t);
    // Repeats are mostly recent: search from the newest vertex.
    for (u32 i = LightMesh->Vertices.size(); i-- > 0;) {
        if (sameVertex(LightMesh->Vertices[i], vertex)) {
            LightMesh->Indices.push_back(static_cast<u16>(i));
            return;
        }
    }
    LightMesh->Indices.push_back(static_cast<u16>(LightMesh->Vertices.size()));
    LightMesh->Vertices.push_back(vertex);
}

void CVolumeLightSceneNode::buildGeometry()
{
    const u32 room = (DivisionsU + DivisionsV) * 12 + 6;
    LightMesh->Vertices.clear();
    LightMesh->Indices.clear();
    LightMesh->Vertices.reallocate(room);
    LightMesh->Indices.reallocate(room);

    const f32 halfX = LightSize.X * 0.5f;
    const f32 halfZ = LightSize.Z * 0.5f;
    emit(core::vector3df(-halfX, 0, halfZ), FootColour, 0, 1);
    emit(core::vector3df(halfX, 0, halfZ), FootColour, 1, 1);
    emit(core::vector3df(halfX, 0, -halfZ), FootColour, 1, 0);
    emit(core::vector3df(halfX, 0, -halfZ), FootColour, 1, 0);
    emit(core::vector3df(-halfX, 0, -halfZ), FootColour, 0, 0);
    emit(core::vector3df(-halfX, 0, halfZ), FootColour, 0, 1);
    addFinsAcrossX(halfX, halfZ);
    addFinsAcrossZ(halfX, halfZ);

    LightMesh->recalculateBoundingBox();
    video::SMaterial& material = LightMesh->Material;
    material.MaterialType = video::EMT_ONETEXTURE_BLEND;
    material.MaterialTypeParam = FootBlend;
    material.Lighting = false;
    material.ZWriteEnable = false;
    LightMesh->setDirty(EBT_VERTEX_AND_INDEX);
}

void CVolumeLightSceneNode::addFinsAcrossX(f32 halfX, f32 halfZ)
{
    const f32 step = 1.0f / static_cast<f32>(DivisionsU);
    const f32 xStep = step * LightSize.X;
    f32 u = 0.0f;
    f32 x = -halfX;
    for (u32 i = 0; i <= DivisionsU; ++i, u += step, x += xStep) {
        const core::vector3df front(x, 0, halfZ);
        const core::vector3df back(x, 0, -halfZ);
        const core::vector3df a = tailOf(front);
        const core::vector3df b = tailOf(back);
        emit(front, FootColour, u, 1);
        emit(back, FootColour, u, 0);
        emit(a, TailColour, u, 1);
        emit(back, FootColour, u, 0);
        emit(b, TailColour, u, 0);
        emit(a, TailColour, u, 1);
        emit(turned(a), TailColour, u, 1);
        emit(turned(front), FootColour, u, 1);
        emit(turned(back), FootColour, u, 0);
        emit(turned(back), FootColour, u, 0);
        emit(turned(b), TailColour, u, 0);
        emit(turned(a), TailColour, u, 1);
    }
}

void CVolumeLightSceneNode::addFinsAcrossZ(f32 halfX, f32 halfZ)
{
    const f32 step = 1.0f / static_cast<f32>(DivisionsV);
    const f32 zStep = step * LightSize.Z;
    f32 v = 0.0f;
    f32 z = -halfZ;
    for (u32 j = 0; j <= DivisionsV; ++j, v += step, z += zStep) {
        const core::vector3df left(-halfX, 0, z);
        const core::vector3df right(halfX, 0, z);
        const core::vector3df a = tailOf(right);
        const core::vector3df b = tailOf(left);
        emit(left, FootColour, 0, v);
        emit(right, FootColour, 1, v);
        emit(a, TailColour, 1, v);
        emit(a, TailColour, 1, v);
        emit(b, TailColour, 0, v);
        emit(left, FootColour, 0, v);
        emit(turned(left), FootColour, 0, v);
        emit(turned(right), FootColour, 1, v);
        emit(turned(a), TailColour, 1, v);
        emit(turned(a), TailColour, 1, v);
        emit(turned(b), TailColour, 0, v);
        emit(turned(left), FootColour, 0, v);
    }
}

// ---- copies and attributes --------------------------------------------------------------------

ISceneNode* CVolumeLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager, ISceneChangeListener*)
{
    CVolumeLightSceneNode* copy = new CVolumeLightSceneNode(
        newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID, DivisionsU, DivisionsV,
        FootColour, TailColour, RelativeTranslation, core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->LightMesh->Material = LightMesh->Material;
    });
}

void CVolumeLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("lpDistance", LightDistance);
    out->addInt("subDivideU", static_cast<s32>(DivisionsU));
    out->addInt("subDivideV", static_cast<s32>(DivisionsV));
    out->addColor("footColour", FootColour);
    out->addColor("tailColour", TailColour);
    out->addVector3d("lightDimension", LightSize);
}

void CVolumeLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    LightDistance = core::max_(in->getAttributeAsFloat("lpDistance"), 8.0f);
    DivisionsU = usableDivisions(in->getAttributeAsInt("subDivideU"));
    DivisionsV = usableDivisions(in->getAttributeAsInt("subDivideV"));
    FootColour = in->getAttributeAsColor("footColour");
    TailColour = in->getAttributeAsColor("tailColour");
    LightSize = in->getAttributeAsVector3d("lightDimension");
    buildGeometry();
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace tarn
