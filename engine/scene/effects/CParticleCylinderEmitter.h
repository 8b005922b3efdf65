// Emits particles on or inside a cylinder. The start point lies at the drawn distance
// times the square root of 2 from the axis, and the turn is always about the Y axis.
#ifndef TARN_SCENE_C_PARTICLE_CYLINDER_EMITTER_H
#define TARN_SCENE_C_PARTICLE_CYLINDER_EMITTER_H

#include "engine/scene/effects/CParticleEmitter.h"
#include "engine/scene/effects/IParticleCylinderEmitter.h"

namespace tarn {
namespace scene {

class CParticleCylinderEmitter : public CParticleEmitter<IParticleCylinderEmitter>
{
public:
    CParticleCylinderEmitter(const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
                             bool outlineOnly, const CParticleEmission& emission);

    void setCenter(const core::vector3df& center) override { Center = center; }
    void setNormal(const core::vector3df& normal) override { Normal = normal; }
    void setRadius(f32 radius) override { Radius = radius; }
    void setLength(f32 length) override { Length = length; }
    void setOutlineOnly(bool outlineOnly = true) override { OutlineOnly = outlineOnly; }
    const core::vector3df& getCenter() const override { return Center; }
    const core::vector3df& getNormal() const override { return Normal; }
    f32 getRadius() const override { return Radius; }
    f32 getLength() const override { return Length; }
    bool getOutlineOnly() const override { return OutlineOnly; }
    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_CYLINDER; }

protected:
    void addParticles(u32 now, u32 amount) override;

private:
    core::vector3df Center;
    core::vector3df Normal;
    f32 Radius;
    f32 Length;
    bool OutlineOnly;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_CYLINDER_EMITTER_H
