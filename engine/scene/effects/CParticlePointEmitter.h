// Emits at most one particle per call, at the emitter's origin.
#ifndef TARN_SCENE_C_PARTICLE_POINT_EMITTER_H
#define TARN_SCENE_C_PARTICLE_POINT_EMITTER_H

#include "engine/scene/effects/CParticleEmitter.h"
#include "engine/scene/effects/IParticleEmitter.h"

namespace tarn {
namespace scene {

class CParticlePointEmitter : public CParticleEmitter<IParticleEmitter>
{
public:
    explicit CParticlePointEmitter(const CParticleEmission& emission);

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_POINT; }
    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                     io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    void addParticles(u32 now, u32 amount) override;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_POINT_EMITTER_H
