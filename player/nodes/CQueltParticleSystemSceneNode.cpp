#include "player/nodes/CQueltParticleSystemSceneNode.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnRandom.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/effects/CParticleEmission.h"
#include "engine/scene/effects/particleQuads.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

namespace {

const s32 FLAG_FADE_OUT = 1;
const s32 FLAG_GRAVITY = 2;
const s32 FLAG_CHANGE_SCALE = 4;
const s32 LONGEST_LIFE = 100000;
// 16,250 quads of four vertices stay below 65,536 vertices.
const s32 MOST_PARTICLES = 16250;
const s32 HIGHEST_RATE = 1000;
// Twice the angle still fits in an s32.
const s32 WIDEST_ANGLE = 0x3FFFFFFF;
const f32 NO_DIRECTION = 0.000001f;
// The drivers' renderer that multiplies the texture's alpha by the vertex alpha.
const u32 FADING_MATERIAL = 24;

// The node's scale along its X axis: particle sizes grow with it, whichever way the node
// is turned.
f32 sizeScale(const core::matrix4& m)
{
    return core::vector3df(m[0], m[1], m[2]).getLength();
}

core::dimension2df readSize(CQueltDeserializer* reader)
{
    core::dimension2df size;
    size.Width = reader->readF32();
    size.Height = reader->readF32();
    return size;
}

void writeSize(CQueltSerializer* writer, const core::dimension2df& size)
{
    writer->writeF32(size.Width);
    writer->writeF32(size.Height);
}

// (now - from) / length, clamped to 0 to 1; a length of 0 or less is over at once.
f32 progress(u32 now, u32 from, s32 length)
{
    if (length <= 0)
        return 1.f;
    return core::clamp(static_cast<f32>(now - from) / static_cast<f32>(length), 0.f, 1.f);
}

} // namespace

void SQueltParticleSettings::makeValid()
{
    if (Direction.equals(core::vector3df(0, 0, 0), NO_DIRECTION))
        Direction.set(0, 0.03f, 0);
    MaxLifeTime = core::clamp(MaxLifeTime, 1, LONGEST_LIFE);
    MinLifeTime = core::min_(core::clamp(MinLifeTime, 1, LONGEST_LIFE), MaxLifeTime);
    MaxParticles = core::clamp(MaxParticles, 1, MOST_PARTICLES);
    MaxParticlesPerSecond = core::clamp(MaxParticlesPerSecond, 0, HIGHEST_RATE);
    MinParticlesPerSecond = core::min_(core::clamp(MinParticlesPerSecond, 0, HIGHEST_RATE), MaxParticlesPerSecond);
    MaxAngleDegrees = core::clamp(MaxAngleDegrees, 0, WIDEST_ANGLE);
}

CQueltParticleSystemSceneNode::CQueltParticleSystemSceneNode(scene::ISceneChangeListener* /*listener*/,
                                                             scene::ISceneNode* parent,
                                                             scene::ISceneManager* manager, s32 id,
                                                             const core::vector3df& position)
    : scene::ISceneNode(parent, manager, id, position), LastEmitTime(0), TimeSinceEmit(0),
      Buffer(new scene::SMeshBuffer)
{
    Buffer->Material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    Buffer->Material.Lighting = false;
}

CQueltParticleSystemSceneNode::~CQueltParticleSystemSceneNode()
{
    Buffer->drop();
}

scene::E_SCENE_NODE_TYPE CQueltParticleSystemSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_AUTHORED_PARTICLE_SYSTEM);
}

video::SMaterial& CQueltParticleSystemSceneNode::getMaterial(u32 /*index*/)
{
    return Buffer->Material;
}

void CQueltParticleSystemSceneNode::setSettings(const SQueltParticleSettings& settings)
{
    Settings = settings;
    Settings.makeValid();
}

// ---- the particle step ----------------------------------------------------------------

void CQueltParticleSystemSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    update(getVirtualTime());
    if (!Particles.empty())
        SceneManager->registerForPass(this, scene::ERP_AUTOMATIC);
    ISceneNode::onRegisterSceneNode();
}

void CQueltParticleSystemSceneNode::update(u32 now)
{
    if (LastEmitTime == 0) {
        LastEmitTime = now;
        return;
    }
    const u32 timeDiff = now - LastEmitTime;
    LastEmitTime = now;
    if (!IsVisible)
        return;
    emit(now, timeDiff);
    affect(now);

    core::aabbox3df box = scene::moveParticles(Particles, now, timeDiff, AbsoluteTransformation.getTranslation());
    const f32 half = Settings.MaxStartSize.Width / 2;
    box.MinEdge -= core::vector3df(half, half, half);
    box.MaxEdge += core::vector3df(half, half, half);
    scene::moveBoxIntoNodeSpace(box, AbsoluteTransformation);
    Buffer->BoundingBox = box;
}

u32 CQueltParticleSystemSceneNode::takeDueAmount(u32 timeDiff)
{
    const s32 low = Settings.MinParticlesPerSecond;
    const s32 high = Settings.MaxParticlesPerSecond;
    const u32 rate = low == high ? static_cast<u32>(low)
                                 : low + static_cast<u32>(nextRandom()) % static_cast<u32>(high - low);
    TimeSinceEmit += timeDiff;
    if (rate == 0)
        return 0;
    const f32 interval = 1000.f / static_cast<f32>(rate);
    if (!(static_cast<f32>(TimeSinceEmit) > interval))
        return 0;
    // The time gathered is used up, even when there is no room left.
    const s32 amount = core::truncateToS32(static_cast<f32>(TimeSinceEmit) / interval + 0.5f);
    TimeSinceEmit = 0;
    const s32 room = Settings.MaxParticles - static_cast<s32>(Particles.size());
    return static_cast<u32>(core::max_(core::min_(amount, room), 0));
}

core::vector3df CQueltParticleSystemSceneNode::randomStartOffset() const
{
    core::vector3df offset;
    const core::vector3df& area = Settings.EmittArea;
    if (area.equals(core::vector3df(0, 0, 0), NO_DIRECTION))
        return offset;
    if (area.X != 0)
        offset.X = scene::drawBelow(area.X) - area.X / 2;
    if (area.Y != 0)
        offset.Y = scene::drawBelow(area.Y) - area.Y / 2;
    if (area.Z != 0)
        offset.Z = scene::drawBelow(area.Z) - area.Z / 2;
    return offset;
}

// Room for every particle the node may hold, so that steady frames allocate nothing; none
// when the node's owner has no room for it.
bool CQueltParticleSystemSceneNode::reserveRoom(u32 count)
{
    if (Particles.allocated_size() >= count)
        return true;
    const u32 most = core::max_(count, static_cast<u32>(Settings.MaxParticles));
    const u64 particleBytes = sizeof(scene::SParticle) + 4 * sizeof(video::S3DVertex) + 6 * sizeof(u16);
    if (!core::CAllocationOwner::hasRoom(AllocationOwner, most * particleBytes))
        return false;
    Particles.reallocate(most);
    if (Buffer->Vertices.allocated_size() < 4 * most)
        Buffer->Vertices.reallocate(4 * most);
    if (Buffer->Indices.allocated_size() < 6 * most)
        Buffer->Indices.reallocate(6 * most);
    return true;
}

// New particles go in front of the living ones, the last made first.
void CQueltParticleSystemSceneNode::emit(u32 now, u32 timeDiff)
{
    const u32 amount = takeDueAmount(timeDiff);
    if (amount == 0)
        return;

    const u32 living = Particles.size();
    if (!reserveRoom(living + amount))
        return;
    Particles.set_used(living + amount);
    for (u32 i = living; i-- > 0;)
        Particles[i + amount] = Particles[i];

    core::vector3df direction = Settings.Direction;
    AbsoluteTransformation.rotateVector(direction);
    const f32 scale = sizeScale(AbsoluteTransformation);
    const scene::CParticleEmission emission(
        direction, static_cast<u32>(Settings.MinParticlesPerSecond),
        static_cast<u32>(Settings.MaxParticlesPerSecond), Settings.MinStartColor, Settings.MaxStartColor,
        static_cast<u32>(Settings.MinLifeTime), static_cast<u32>(Settings.MaxLifeTime), Settings.MaxAngleDegrees,
        Settings.MinStartSize, Settings.MaxStartSize);
    for (u32 k = 0; k < amount; ++k) {
        core::vector3df pos = randomStartOffset();
        AbsoluteTransformation.transformVector(pos);
        scene::SParticle& particle = Particles[amount - 1 - k];
        emission.completeParticle(particle, now, pos, direction);
        particle.startSize.Width *= scale;
        particle.startSize.Height *= scale;
        particle.size = particle.startSize;
    }
}

void CQueltParticleSystemSceneNode::affect(u32 now)
{
    const core::matrix4& m = AbsoluteTransformation;
    if (Settings.FadeOut) {
        for (u32 i = 0; i < Particles.size(); ++i) {
            scene::SParticle& particle = Particles[i];
            const u32 remaining = particle.endTime - now;
            if (static_cast<s64>(remaining) < Settings.FadeTime)
                particle.color = particle.startColor.getInterpolated(
                    Settings.FadeTargetColor, static_cast<f32>(remaining) / static_cast<f32>(Settings.FadeTime));
        }
    }
    if (Settings.Gravity) {
        const core::vector3df g(m[0] * Settings.GravityForce.X, m[5] * Settings.GravityForce.Y,
                                m[10] * Settings.GravityForce.Z);
        for (u32 i = 0; i < Particles.size(); ++i) {
            scene::SParticle& particle = Particles[i];
            const f32 t = progress(now, particle.startTime, Settings.GravityAffectingTime);
            particle.vector = particle.startVector * (1.f - t) + g * t;
        }
    }
    if (Settings.ChangeScale) {
        const f32 scale = sizeScale(m);
        for (u32 i = 0; i < Particles.size(); ++i) {
            scene::SParticle& particle = Particles[i];
            const f32 t = static_cast<f32>(now - particle.startTime)
                / static_cast<f32>(particle.endTime - particle.startTime);
            particle.size.Width = particle.startSize.Width + Settings.ScaleTo.Width * t * scale;
            particle.size.Height = particle.startSize.Height + Settings.ScaleTo.Height * t * scale;
        }
    }
}

// ---- drawing --------------------------------------------------------------------------

void CQueltParticleSystemSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!driver || !camera)
        return;
    const u32 count = Particles.size();
    scene::growParticleQuadBuffer(*Buffer, count);
    scene::placeParticleQuads(*Buffer, Particles.const_pointer(), count, camera->getViewMatrix());

    driver->setTransform(video::ETS_WORLD, core::matrix4());
    video::SMaterial& material = Buffer->Material;
    const u32 kept = material.MaterialType;
    if (Settings.FadeOut && kept == video::EMT_TRANSPARENT_ALPHA_CHANNEL)
        material.MaterialType = FADING_MATERIAL;
    driver->setMaterial(material);
    material.MaterialType = kept;
    driver->drawVertexPrimitiveList(Buffer->Vertices.const_pointer(), count * 4, Buffer->Indices.const_pointer(),
                                    count * 2, video::EVT_STANDARD, video::EPT_TRIANGLES, video::EIT_16BIT);
}

scene::ISceneNode* CQueltParticleSystemSceneNode::clone(scene::ISceneNode* newParent,
                                                        scene::ISceneManager* newManager,
                                                        scene::ISceneChangeListener* listener)
{
    CQueltParticleSystemSceneNode* copy = new CQueltParticleSystemSceneNode(
        listener, newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID, RelativeTranslation);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Buffer->Material = Buffer->Material;
        copy->Settings = Settings;
    });
}

// ---- binary form and attributes -------------------------------------------------------

void CQueltParticleSystemSceneNode::serialize(CQueltSerializer* writer)
{
    const SQueltParticleSettings& s = Settings;
    writer->writeVector3df(s.Direction);
    writer->writeS32(s.MaxAngleDegrees);
    writer->writeVector3df(s.EmittArea);
    writer->writeS32(s.MinLifeTime);
    writer->writeS32(s.MaxLifeTime);
    writer->writeS32(s.MaxParticles);
    writer->writeS32(s.MinParticlesPerSecond);
    writer->writeS32(s.MaxParticlesPerSecond);
    writer->writeS32(static_cast<s32>(s.MinStartColor.color));
    writer->writeS32(static_cast<s32>(s.MaxStartColor.color));
    writeSize(writer, s.MinStartSize);
    writeSize(writer, s.MaxStartSize);
    writer->writeS32((s.FadeOut ? FLAG_FADE_OUT : 0) | (s.Gravity ? FLAG_GRAVITY : 0)
                     | (s.ChangeScale ? FLAG_CHANGE_SCALE : 0));
    if (s.FadeOut) {
        writer->writeS32(s.FadeTime);
        writer->writeS32(static_cast<s32>(s.FadeTargetColor.color));
    }
    if (s.Gravity) {
        writer->writeS32(s.GravityAffectingTime);
        writer->writeVector3df(s.GravityForce);
    }
    if (s.ChangeScale)
        writeSize(writer, s.ScaleTo);
}

// The values read are made valid as the attributes are.
void CQueltParticleSystemSceneNode::deserialize(CQueltDeserializer* reader)
{
    SQueltParticleSettings& s = Settings;
    reader->readVector3df(s.Direction);
    s.MaxAngleDegrees = reader->readS32();
    reader->readVector3df(s.EmittArea);
    s.MinLifeTime = reader->readS32();
    s.MaxLifeTime = reader->readS32();
    s.MaxParticles = reader->readS32();
    s.MinParticlesPerSecond = reader->readS32();
    s.MaxParticlesPerSecond = reader->readS32();
    s.MinStartColor = static_cast<u32>(reader->readS32());
    s.MaxStartColor = static_cast<u32>(reader->readS32());
    s.MinStartSize = readSize(reader);
    s.MaxStartSize = readSize(reader);
    const s32 flags = reader->readS32();
    s.FadeOut = (flags & FLAG_FADE_OUT) != 0;
    s.Gravity = (flags & FLAG_GRAVITY) != 0;
    s.ChangeScale = (flags & FLAG_CHANGE_SCALE) != 0;
    if (s.FadeOut) {
        s.FadeTime = reader->readS32();
        s.FadeTargetColor = static_cast<u32>(reader->readS32());
    }
    if (s.Gravity) {
        s.GravityAffectingTime = reader->readS32();
        reader->readVector3df(s.GravityForce);
    }
    if (s.ChangeScale)
        s.ScaleTo = readSize(reader);
    s.makeValid();
}

void CQueltParticleSystemSceneNode::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeExchangeOptions* /*options*/) const
{
    if (!out)
        return;
    const SQueltParticleSettings& s = Settings;
    serializeCommonAttributes(this, out);
    out->addVector3d("Direction", s.Direction);
    out->addInt("MaxAngleDegrees", s.MaxAngleDegrees);
    out->addVector3d("EmittArea", s.EmittArea);
    out->addInt("MinLifeTime", s.MinLifeTime);
    out->addInt("MaxLifeTime", s.MaxLifeTime);
    out->addInt("MaxParticles", s.MaxParticles);
    out->addInt("MinParticlesPerSecond", s.MinParticlesPerSecond);
    out->addInt("MaxParticlesPerSecond", s.MaxParticlesPerSecond);
    out->addColor("MinStartColor", s.MinStartColor);
    out->addColor("MaxStartColor", s.MaxStartColor);
    out->addFloat("MinStartSize.X", s.MinStartSize.Width);
    out->addFloat("MinStartSize.Y", s.MinStartSize.Height);
    out->addFloat("MaxStartSize.X", s.MaxStartSize.Width);
    out->addFloat("MaxStartSize.Y", s.MaxStartSize.Height);
    out->addBool("FadeOut", s.FadeOut);
    if (s.FadeOut) {
        out->addInt("FadeTime", s.FadeTime);
        out->addColor("FadeTargetColor", s.FadeTargetColor);
        out->addInt("FadeTargetAlpha", static_cast<s32>(s.FadeTargetColor.getAlpha()));
    }
    out->addBool("Gravity", s.Gravity);
    if (s.Gravity) {
        out->addInt("GravityAffectingTime", s.GravityAffectingTime);
        out->addVector3d("GravityForce", s.GravityForce);
    }
    out->addBool("ChangeScale", s.ChangeScale);
    if (s.ChangeScale) {
        out->addFloat("ScaleToX", s.ScaleTo.Width);
        out->addFloat("ScaleToY", s.ScaleTo.Height);
    }
}

void CQueltParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in,
                                                          io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    SQueltParticleSettings& s = Settings;
    deserializeCommonAttributes(this, in);
    s.Direction = in->getAttributeAsVector3d("Direction");
    s.MaxAngleDegrees = in->getAttributeAsInt("MaxAngleDegrees");
    s.EmittArea = in->getAttributeAsVector3d("EmittArea");
    s.MinLifeTime = in->getAttributeAsInt("MinLifeTime");
    s.MaxLifeTime = in->getAttributeAsInt("MaxLifeTime");
    s.MaxParticles = in->getAttributeAsInt("MaxParticles");
    s.MinParticlesPerSecond = in->getAttributeAsInt("MinParticlesPerSecond");
    s.MaxParticlesPerSecond = in->getAttributeAsInt("MaxParticlesPerSecond");
    s.MinStartColor = in->getAttributeAsColor("MinStartColor");
    s.MaxStartColor = in->getAttributeAsColor("MaxStartColor");
    s.MinStartSize.Width = in->getAttributeAsFloat("MinStartSize.X");
    s.MinStartSize.Height = in->getAttributeAsFloat("MinStartSize.Y");
    s.MaxStartSize.Width = in->getAttributeAsFloat("MaxStartSize.X");
    s.MaxStartSize.Height = in->getAttributeAsFloat("MaxStartSize.Y");
    s.FadeOut = in->getAttributeAsBool("FadeOut");
    if (s.FadeOut) {
        if (in->existsAttribute("FadeTime"))
            s.FadeTime = in->getAttributeAsInt("FadeTime");
        if (in->existsAttribute("FadeTargetColor"))
            s.FadeTargetColor = in->getAttributeAsColor("FadeTargetColor");
        if (in->existsAttribute("FadeTargetAlpha"))
            s.FadeTargetColor.setAlpha(static_cast<u32>(core::clamp(in->getAttributeAsInt("FadeTargetAlpha"), 0, 255)));
    }
    s.Gravity = in->getAttributeAsBool("Gravity");
    if (s.Gravity) {
        if (in->existsAttribute("GravityAffectingTime"))
            s.GravityAffectingTime = in->getAttributeAsInt("GravityAffectingTime");
        if (in->existsAttribute("GravityForce"))
            s.GravityForce = in->getAttributeAsVector3d("GravityForce");
    }
    s.ChangeScale = in->getAttributeAsBool("ChangeScale");
    if (s.ChangeScale) {
        if (in->existsAttribute("ScaleToX"))
            s.ScaleTo.Width = in->getAttributeAsFloat("ScaleToX");
        if (in->existsAttribute("ScaleToY"))
            s.ScaleTo.Height = in->getAttributeAsFloat("ScaleToY");
    }
    s.makeValid();
}
