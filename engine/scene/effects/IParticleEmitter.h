// Creates the new particles of a particle system node once per node step.
#ifndef TARN_SCENE_I_PARTICLE_EMITTER_H
#define TARN_SCENE_I_PARTICLE_EMITTER_H

#include "engine/core/IAttributeExchangingObject.h"
#include "engine/scene/effects/SParticle.h"

namespace tarn {
namespace scene {

enum E_PARTICLE_EMITTER_TYPE
{
    EPET_POINT = 0,
    EPET_ANIMATED_MESH,
    EPET_BOX,
    EPET_CYLINDER,
    EPET_MESH,
    EPET_RING,
    EPET_SPHERE,
    EPET_COUNT
};

class IParticleEmitter : public virtual io::IAttributeExchangingObject, public virtual IReferenceCounted
{
public:
    // Returns the number of particles born since the last call and points outArray at their
    // records, which stay valid until the next call; 0 when none are born.
    virtual s32 emitParticles(u32 now, u32 timeSinceLastCall, SParticle*& outArray) = 0;

    virtual void setDirection(const core::vector3df& direction) = 0;
    virtual void setMinParticlesPerSecond(u32 minPPS) = 0;
    virtual void setMaxParticlesPerSecond(u32 maxPPS) = 0;
    virtual void setMinStartColor(const video::SColor& color) = 0;
    virtual void setMaxStartColor(const video::SColor& color) = 0;
    virtual void setMaxStartSize(const core::dimension2df& size) = 0;
    virtual void setMinStartSize(const core::dimension2df& size) = 0;
    virtual const core::vector3df& getDirection() const = 0;
    virtual u32 getMinParticlesPerSecond() const = 0;
    virtual u32 getMaxParticlesPerSecond() const = 0;
    virtual const video::SColor& getMinStartColor() const = 0;
    virtual const video::SColor& getMaxStartColor() const = 0;
    virtual const core::dimension2df& getMaxStartSize() const = 0;
    virtual const core::dimension2df& getMinStartSize() const = 0;

    // Reads the emitter's attributes and returns the index of the last one read; emitters
    // without attributes read nothing and return 0.
    virtual s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                             io::SAttributeExchangeOptions* options = nullptr)
    {
        (void)startIndex;
        (void)in;
        (void)options;
        return 0;
    }

    virtual E_PARTICLE_EMITTER_TYPE getType() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_EMITTER_H
