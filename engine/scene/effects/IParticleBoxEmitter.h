// An emitter whose particles start anywhere inside a box.
#ifndef TARN_SCENE_I_PARTICLE_BOX_EMITTER_H
#define TARN_SCENE_I_PARTICLE_BOX_EMITTER_H

#include "engine/core/aabbox3d.h"
#include "engine/scene/effects/IParticleEmitter.h"

namespace tarn {
namespace scene {

class IParticleBoxEmitter : public IParticleEmitter
{
public:
    virtual void setBox(const core::aabbox3df& box) = 0;
    virtual const core::aabbox3df& getBox() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_BOX_EMITTER_H
