// Grows particle quads over their lives: at the end of a life the size is the start size
// plus ScaleTo.
#ifndef TARN_SCENE_C_PARTICLE_SCALE_AFFECTOR_H
#define TARN_SCENE_C_PARTICLE_SCALE_AFFECTOR_H

#include "engine/scene/effects/IParticleAffector.h"

namespace tarn {
namespace scene {

class CParticleScaleAffector : public IParticleAffector
{
public:
    explicit CParticleScaleAffector(const core::dimension2df& scaleTo);

    // A particle of lifetime 0 gets the full growth.
    void affect(u32 now, SParticle* particles, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SCALE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                     io::SAttributeExchangeOptions* options = nullptr) override;

private:
    core::dimension2df ScaleTo;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_SCALE_AFFECTOR_H
