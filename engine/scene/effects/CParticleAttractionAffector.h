// Moves particle positions towards a point (or away from it) at a speed in units per
// second, on the chosen axes; movement vectors stay as they are.
#ifndef TARN_SCENE_C_PARTICLE_ATTRACTION_AFFECTOR_H
#define TARN_SCENE_C_PARTICLE_ATTRACTION_AFFECTOR_H

#include "engine/scene/effects/IParticleAttractionAffector.h"
#include "engine/scene/effects/particleAffectorSupport.h"

namespace tarn {
namespace scene {

class CParticleAttractionAffector : public IParticleAttractionAffector
{
public:
    CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract, bool affectX, bool affectY,
                                bool affectZ);

    void affect(u32 now, SParticle* particles, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ATTRACT; }

    void setPoint(const core::vector3df& point) override { Point = point; }
    void setAttract(bool attract) override { Attract = attract; }
    void setAffectX(bool affect) override { AffectX = affect; }
    void setAffectY(bool affect) override { AffectY = affect; }
    void setAffectZ(bool affect) override { AffectZ = affect; }
    const core::vector3df& getPoint() const override { return Point; }
    bool getAttract() const override { return Attract; }
    bool getAffectX() const override { return AffectX; }
    bool getAffectY() const override { return AffectY; }
    bool getAffectZ() const override { return AffectZ; }
    void setSpeed(f32 speed) { Speed = speed; }
    f32 getSpeed() const { return Speed; }

private:
    core::vector3df Point;
    f32 Speed;
    bool Attract;
    bool AffectX;
    bool AffectY;
    bool AffectZ;
    SAffectorClock Clock;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_PARTICLE_ATTRACTION_AFFECTOR_H
