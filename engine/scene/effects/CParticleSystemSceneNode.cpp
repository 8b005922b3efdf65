#include "engine/scene/effects/CParticleSystemSceneNode.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/effects/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "engine/scene/effects/CParticleAttractionAffector.h"
#include "engine/scene/effects/CParticleBoxEmitter.h"
#include "engine/scene/effects/CParticleCylinderEmitter.h"
#include "engine/scene/effects/CParticleFadeOutAffector.h"
#include "engine/scene/effects/CParticleGravityAffector.h"
#include "engine/scene/effects/CParticleMeshEmitter.h"
#include "engine/scene/effects/CParticlePointEmitter.h"
#include "engine/scene/effects/CParticleRingEmitter.h"
#include "engine/scene/effects/CParticleRotationAffector.h"
#include "engine/scene/effects/CParticleScaleAffector.h"
#include "engine/scene/effects/CParticleSphereEmitter.h"
#include "engine/scene/effects/particleQuads.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const c8* const EmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh", "Ring", "Sphere", nullptr};
const c8* const AffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity", "Rotate", "Scale", nullptr};

bool namesEqual(const c8* a, const c8* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, ISceneNode* parent,
                                                   ISceneManager* manager, s32 id, const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IParticleSystemSceneNode(parent, manager, id, position, rotation, scale), Emitter(nullptr),
      ParticleSize(5.0f, 5.0f), LastEmitTime(0), Buffer(new SMeshBuffer), ParticlesAreGlobal(true)
{
    if (createDefaultEmitter) {
        IParticleEmitter* emitter = withDefaults().createBoxEmitter();
        setEmitter(emitter);
        emitter->drop();
    }
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    if (Emitter)
        Emitter->drop();
    Buffer->drop();
    clearAffectors();
}

ISceneNode* CParticleSystemSceneNode::clone(ISceneNode*, ISceneManager*, ISceneChangeListener*)
{
    return nullptr;
}

// ---- emitter and affectors ------------------------------------------------------------------

void CParticleSystemSceneNode::setParticleSize(const core::dimension2df& size)
{
    logText("setParticleSize is deprecated, use setMinStartSize/setMaxStartSize in emitter.", LOG_WARNING);
    if (Emitter) {
        Emitter->setMinStartSize(size);
        Emitter->setMaxStartSize(size);
    }
    ParticleSize = size;
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
    if (emitter)
        emitter->grab();
    if (Emitter)
        Emitter->drop();
    Emitter = emitter;
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
    affector->grab();
    AffectorList.push_back(affector);
}

void CParticleSystemSceneNode::clearAffectors()
{
    for (IParticleAffector* affector : AffectorList)
        affector->drop();
    AffectorList.clear();
}

IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
    const core::dimension2df& maxStartSize)
{
    return new CParticleAnimatedMeshSceneNodeEmitter(
        node, useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex,
        CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                          lifeTimeMin, lifeTimeMax, maxAngleDegrees, minStartSize, maxStartSize));
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(
    const core::aabbox3df& box, const core::vector3df& direction, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
    const core::dimension2df& maxStartSize)
{
    return new CParticleBoxEmitter(
        box, CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                               maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees, minStartSize,
                               maxStartSize));
}

IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
    const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
    return new CParticleCylinderEmitter(
        center, radius, normal, length, outlineOnly,
        CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                          lifeTimeMin, lifeTimeMax, maxAngleDegrees, minStartSize, maxStartSize));
}

IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(
    IMesh* mesh, bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier,
    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
    return new CParticleMeshEmitter(
        mesh, useNormalDirection, normalDirectionModifier, mbNumber, everyMeshVertex,
        CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                          lifeTimeMin, lifeTimeMax, maxAngleDegrees, minStartSize, maxStartSize));
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(
    const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees, const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
    return new CParticlePointEmitter(CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond,
                                                       minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                                       maxAngleDegrees, minStartSize, maxStartSize));
}

IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(
    const core::vector3df& center, f32 radius, f32 ringThickness, const core::vector3df& direction,
    u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
    const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees,
    const core::dimension2df& minStartSize, const core::dimension2df& maxStartSize)
{
    return new CParticleRingEmitter(
        center, radius, ringThickness,
        CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                          lifeTimeMin, lifeTimeMax, maxAngleDegrees, minStartSize, maxStartSize));
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& direction, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees, const core::dimension2df& minStartSize,
    const core::dimension2df& maxStartSize)
{
    return new CParticleSphereEmitter(
        center, radius,
        CParticleEmission(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                          lifeTimeMin, lifeTimeMax, maxAngleDegrees, minStartSize, maxStartSize));
}

IParticleAttractionAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point,
                                                                                f32 speed, bool attract,
                                                                                bool affectX, bool affectY,
                                                                                bool affectZ)
{
    return new CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleAffector* CParticleSystemSceneNode::createScaleAffector(const core::dimension2df& scaleTo)
{
    return new CParticleScaleAffector(scaleTo);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutAffector(const video::SColor& targetColor,
                                                                          u32 timeNeededToFadeOut)
{
    return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                          u32 timeForceLost)
{
    return new CParticleGravityAffector(gravity, timeForceLost);
}

IParticleRotationAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
                                                                            const core::vector3df& pivotPoint)
{
    return new CParticleRotationAffector(speed, pivotPoint);
}

// ---- the particle step ------------------------------------------------------------------------

void CParticleSystemSceneNode::onRegisterSceneNode()
{
    updateParticles(getVirtualTime());
    if (IsVisible && !Particles.empty()) {
        SceneManager->registerForPass(this, ERP_AUTOMATIC);
        ISceneNode::onRegisterSceneNode();
    }
}

void CParticleSystemSceneNode::updateParticles(u32 now)
{
    // The first step only starts the clock.
    if (LastEmitTime == 0) {
        LastEmitTime = now;
        return;
    }
    const u32 elapsed = now - LastEmitTime;
    LastEmitTime = now;

    if (Emitter && IsVisible)
        emitParticles(now, elapsed);
    for (IParticleAffector* affector : AffectorList)
        affector->affect(now, Particles.pointer(), Particles.size());

    core::aabbox3df box = moveParticles(
        Particles, now, elapsed,
        ParticlesAreGlobal ? AbsoluteTransformation.getTranslation() : core::vector3df(0, 0, 0));
    const f32 half = core::max_(ParticleSize.Width, ParticleSize.Height) * 0.5f;
    box.MinEdge -= core::vector3df(half, half, half);
    box.MaxEdge += core::vector3df(half, half, half);

    if (ParticlesAreGlobal)
        moveBoxIntoNodeSpace(box, AbsoluteTransformation);
    Buffer->BoundingBox = box;
}

void CParticleSystemSceneNode::emitParticles(u32 now, u32 elapsed)
{
    SParticle* born = nullptr;
    const s32 emitted = Emitter->emitParticles(now, elapsed, born);
    if (emitted <= 0 || !born)
        return;

    const u32 living = Particles.size();
    const u32 count = core::min_(static_cast<u32>(emitted), MaxParticles - living);
    Particles.set_used(living + count);
    for (u32 i = 0; i < count; ++i) {
        SParticle& particle = Particles[living + i];
        particle = born[i];
        AbsoluteTransformation.rotateVector(particle.startVector);
        if (ParticlesAreGlobal)
            AbsoluteTransformation.transformVector(particle.pos);
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void CParticleSystemSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera)
        return;

    growParticleQuadBuffer(*Buffer, Particles.size());
    placeParticleQuads(*Buffer, Particles.const_pointer(), Particles.size(), camera->getViewMatrix());

    // Local particles follow the node's translation only.
    core::matrix4 world;
    if (!ParticlesAreGlobal)
        world.setTranslation(AbsoluteTransformation.getTranslation());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(Buffer->Material);
    driver->drawVertexPrimitiveList(Buffer->Vertices.const_pointer(), Particles.size() * 4,
                                    Buffer->Indices.const_pointer(), Particles.size() * 2, video::EVT_STANDARD,
                                    video::EPT_TRIANGLES, video::EIT_16BIT);

    if (DebugDataVisible & EDD_BBOX) {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial debugMaterial;
        debugMaterial.Lighting = false;
        driver->setMaterial(debugMaterial);
        driver->draw3DBox(Buffer->BoundingBox, video::SColor(0x00FFFFFF));
    }
}

// ---- attributes -------------------------------------------------------------------------------

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    out->addBool("GlobalParticles", ParticlesAreGlobal);
    out->addFloat("ParticleWidth", ParticleSize.Width);
    out->addFloat("ParticleHeight", ParticleSize.Height);

    out->addEnum("Emitter", Emitter ? static_cast<s32>(Emitter->getType()) : static_cast<s32>(EPET_COUNT),
                 EmitterTypeNames);
    if (Emitter)
        Emitter->serializeAttributes(out, options);

    for (IParticleAffector* affector : AffectorList) {
        out->addEnum("Affector", static_cast<s32>(affector->getType()), AffectorTypeNames);
        affector->serializeAttributes(out);
    }
    if (options && (options->Flags & io::EAEF_FOR_EDITOR))
        out->addEnum("Affector", static_cast<s32>(EPAT_NONE), AffectorTypeNames);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
    ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
    ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");

    if (!in->existsAttribute("Emitter"))
        return;
    s32 index = in->findAttribute("Emitter") + 1;
    readEmitter(in, index);
    readAffectors(in, options, index);
}

void CParticleSystemSceneNode::readEmitter(io::IAttributes* in, s32& index)
{
    setEmitter(nullptr);
    const c8* type = in->getAttributeAsEnumeration("Emitter");
    IParticleEmitter* emitter = nullptr;
    if (namesEqual(type, EmitterTypeNames[EPET_POINT]))
        emitter = withDefaults().createPointEmitter();
    else if (namesEqual(type, EmitterTypeNames[EPET_BOX]))
        emitter = withDefaults().createBoxEmitter();
    // Without an emitter of its own, the affectors follow the "Emitter" entry.
    if (!emitter)
        return;
    index = emitter->deserializeAttributesByIndex(0, in) + 1;
    setEmitter(emitter);
    emitter->drop();
}

void CParticleSystemSceneNode::readAffectors(io::IAttributes* in, io::SAttributeExchangeOptions* options, s32 index)
{
    clearAffectors();
    while (index >= 0 && static_cast<u32>(index) < in->getAttributeCount()) {
        if (!namesEqual(in->getAttributeName(index), "Affector"))
            return;
        const c8* type = in->getAttributeAsEnumeration(index);
        IParticleAffector* affector = nullptr;
        if (namesEqual(type, AffectorTypeNames[EPAT_FADE_OUT]))
            affector = withDefaults().createFadeOutAffector();
        else if (namesEqual(type, AffectorTypeNames[EPAT_GRAVITY]))
            affector = withDefaults().createGravityAffector();
        else if (namesEqual(type, AffectorTypeNames[EPAT_SCALE]))
            affector = withDefaults().createScaleAffector();
        ++index;
        if (!affector)
            continue;
        index = affector->deserializeAttributesByIndex(index, in, options);
        addAffector(affector);
        affector->drop();
    }
}

} // namespace scene
} // namespace tarn
