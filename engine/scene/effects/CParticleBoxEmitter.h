// Emits particles anywhere inside a box.
#ifndef TARN_SCENE_C_PARTICLE_BOX_EMITTER_H
#define TARN_SCENE_C_PARTICLE_BOX_EMITTER_H

#include "engine/scene/effects/CParticleEmitter.h"
#include "engine/scene/effects/IParticleBoxEmitter.h"

namespace tarn {
namespace scene {

class CParticleBoxEmitter : public CParticleEmitter<IParticleBoxEmitter>
{
public:
    CParticleBoxEmitter(const core::aabbox3df& box, const CParticleEmission& emission);

    void setBox(const core::aabbox3df& box) override { Box = box; }
    const core::aabbox3df& getBox() const override { return Box; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }

    // "Box" holds half the extent; reading centres the box on the origin.
    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    s32 deserializeAttributesByIndex(s32 startIndex, io::IAttributes* in,
                                     io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    void addParticles(u32 now, u32 amount) override;

private:
    core::aabbox3df Box;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_BOX_EMITTER_H
