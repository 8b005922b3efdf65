// Changes the living particles of a particle system node in every node step, after the
// emission and before the particles move; it can be switched off without being removed.
#ifndef TARN_SCENE_I_PARTICLE_AFFECTOR_H
#define TARN_SCENE_I_PARTICLE_AFFECTOR_H

#include "engine/core/IAttributeExchangingObject.h"
#include "engine/scene/effects/SParticle.h"

namespace tarn {
namespace scene {

enum E_PARTICLE_AFFECTOR_TYPE
{
    EPAT_NONE = 0,
    EPAT_ATTRACT,
    EPAT_FADE_OUT,
    EPAT_GRAVITY,
    EPAT_ROTATE,
    EPAT_SCALE,
    EPAT_COUNT
};

class IParticleAffector : public virtual io::IAttributeExchangingObject, public virtual IReferenceCounted
{
public:
    virtual void affect(u32 now, SParticle* particles, u32 count) = 0;
    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    virtual bool getEnabled() const { return Enabled; }

    // Reads the affector's attributes from startIndex on and returns the index at which the
    // caller continues; affectors without attributes read nothing and return 0.
    virtual s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                             io::SAttributeExchangeOptions* options = nullptr)
    {
        (void)startIndex;
        (void)in;
        (void)options;
        return 0;
    }

    virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
    bool Enabled = true;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_AFFECTOR_H
