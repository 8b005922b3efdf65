// The document's particle system ("qptc"): one built-in emitter and three optional effects
// (fade out, gravity, scale). Particles live in world space: they leave the node's position
// in its orientation and then move on their own. Every visible frame the node emits,
// applies its effects, moves and expires the particles while it registers, then draws each
// as a quad facing the camera from a buffer that never shrinks. A node whose owner has no
// room for its particles' storage emits none until it has.
#ifndef PLAYER_NODES_C_QUELT_PARTICLE_SYSTEM_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_PARTICLE_SYSTEM_SCENE_NODE_H

#include "engine/core/dimension2d.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/effects/SParticle.h"
#include "player/document/IQueltSerializationSupport.h"

// What the node emits and how its particles change; times in ms, velocities in units per ms.
struct SQueltParticleSettings
{
    // The start velocity in node space.
    tarn::core::vector3df Direction{0, 0.03f, 0};
    tarn::s32 MaxParticles = 200;
    tarn::s32 MinParticlesPerSecond = 10;
    tarn::s32 MaxParticlesPerSecond = 20;
    // The size of the box, centred on the node, in which particles start.
    tarn::core::vector3df EmittArea;
    // The random deviation of each start velocity.
    tarn::s32 MaxAngleDegrees = 0;
    tarn::s32 MinLifeTime = 1000;
    tarn::s32 MaxLifeTime = 1200;
    tarn::video::SColor MinStartColor{0xFFFFFFFF};
    tarn::video::SColor MaxStartColor{0xFFFFFFFF};
    tarn::core::dimension2df MinStartSize{5, 5};
    tarn::core::dimension2df MaxStartSize{5, 5};
    // The colour runs to FadeTargetColor during the last FadeTime ms.
    bool FadeOut = false;
    tarn::s32 FadeTime = 1000;
    tarn::video::SColor FadeTargetColor{0};
    // The velocity bends towards GravityForce, reached GravityAffectingTime ms after the birth.
    bool Gravity = false;
    tarn::s32 GravityAffectingTime = 1000;
    tarn::core::vector3df GravityForce{0, -0.03f, 0};
    // ScaleTo is added to the size by the end of the life.
    bool ChangeScale = false;
    tarn::core::dimension2df ScaleTo{10, 10};

    // A zero direction points up; lifetimes lie in 1 to 100,000 and at most 16,250 particles
    // live (their quads keep to 16-bit indices); rates lie in 0 to 1,000 per second; a
    // negative angle counts as 0. Each lower bound stays at or below its upper bound.
    void makeValid();
};

class CQueltParticleSystemSceneNode : public tarn::scene::ISceneNode, public IQueltSerializationSupport
{
public:
    CQueltParticleSystemSceneNode(tarn::scene::ISceneChangeListener* listener, tarn::scene::ISceneNode* parent,
                                  tarn::scene::ISceneManager* manager, tarn::s32 id,
                                  const tarn::core::vector3df& position);
    ~CQueltParticleSystemSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    // In node space.
    const tarn::core::aabbox3df& getBoundingBox() const override { return Buffer->BoundingBox; }
    tarn::video::SMaterial& getMaterial(tarn::u32 index) override;
    tarn::u32 getMaterialCount() const override { return 1; }
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    // Copies the settings and the material, not the particles.
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    const SQueltParticleSettings& getSettings() const { return Settings; }
    // Takes the settings made valid.
    void setSettings(const SQueltParticleSettings& settings);
    // Newest first.
    const tarn::core::array<tarn::scene::SParticle>& getParticles() const { return Particles; }
    const tarn::scene::SMeshBuffer& getBuffer() const { return *Buffer; }

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // The engine-form option is ignored.
    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    // The first call only starts the clock.
    void update(tarn::u32 now);
    void emit(tarn::u32 now, tarn::u32 timeDiff);
    // How many particles are due after timeDiff more ms, at most as many as there is room for.
    tarn::u32 takeDueAmount(tarn::u32 timeDiff);
    // False when the node's owner has no room for it: no particle is made then.
    bool reserveRoom(tarn::u32 count);
    tarn::core::vector3df randomStartOffset() const;
    void affect(tarn::u32 now);

    tarn::core::array<tarn::scene::SParticle> Particles;
    tarn::u32 LastEmitTime;
    tarn::u32 TimeSinceEmit;
    tarn::scene::SMeshBuffer* Buffer;
    SQueltParticleSettings Settings;
};

#endif // PLAYER_NODES_C_QUELT_PARTICLE_SYSTEM_SCENE_NODE_H
