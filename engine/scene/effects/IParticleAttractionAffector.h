// Pulls particles towards a point or pushes them away, on the chosen axes.
#ifndef TARN_SCENE_I_PARTICLE_ATTRACTION_AFFECTOR_H
#define TARN_SCENE_I_PARTICLE_ATTRACTION_AFFECTOR_H

#include "engine/scene/effects/IParticleAffector.h"

namespace tarn {
namespace scene {

class IParticleAttractionAffector : public IParticleAffector
{
public:
    virtual void setPoint(const core::vector3df& point) = 0;
    virtual void setAttract(bool attract) = 0;
    virtual void setAffectX(bool affect) = 0;
    virtual void setAffectY(bool affect) = 0;
    virtual void setAffectZ(bool affect) = 0;
    virtual const core::vector3df& getPoint() const = 0;
    virtual bool getAttract() const = 0;
    virtual bool getAffectX() const = 0;
    virtual bool getAffectY() const = 0;
    virtual bool getAffectZ() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_PARTICLE_ATTRACTION_AFFECTOR_H
