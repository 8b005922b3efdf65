#include "engine/scene/effects/CParticleEmission.h"

#include <cmath>

#include "engine/core/tarnRandom.h"
#include "engine/io/IAttributes.h"

namespace tarn {
namespace scene {

namespace {

// Ranges may be given upside down; they are used in order.
template <class T>
void ordered(T a, T b, T& low, T& high)
{
    low = a < b ? a : b;
    high = a < b ? b : a;
}

// A draw reduced to hundredths, 0 to 0.99.
f32 drawHundredths()
{
    return static_cast<f32>(drawRandom() % 100) / 100.f;
}

} // namespace

u32 drawRandom()
{
    return static_cast<u32>(nextRandom());
}

f32 drawBelow(f32 limit)
{
    const f32 value = static_cast<f32>(drawRandom());
    return limit == 0.f ? 0.f : std::fmod(value, limit);
}

CParticleEmission::CParticleEmission(const core::vector3df& direction, u32 minParticlesPerSecond,
                                     u32 maxParticlesPerSecond, video::SColor minStartColor,
                                     video::SColor maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                     s32 maxAngleDegrees, const core::dimension2df& minStartSize,
                                     const core::dimension2df& maxStartSize)
    : Direction(direction), MinParticlesPerSecond(minParticlesPerSecond),
      MaxParticlesPerSecond(maxParticlesPerSecond), MinStartColor(minStartColor), MaxStartColor(maxStartColor),
      MinLifeTime(lifeTimeMin), MaxLifeTime(lifeTimeMax), MaxAngleDegrees(maxAngleDegrees),
      MinStartSize(minStartSize), MaxStartSize(maxStartSize), Time(0)
{
}

u32 CParticleEmission::takeDueAmount(u32 timeSinceLastCall, bool oneAtMost)
{
    Time += timeSinceLastCall;

    u32 low;
    u32 high;
    ordered(MinParticlesPerSecond, MaxParticlesPerSecond, low, high);
    const u32 rate = low != high ? drawRandom() % (high - low) + low : low;
    if (rate == 0)
        return 0;
    const f32 interval = static_cast<f32>(1000.0 / rate);
    if (!(static_cast<f32>(Time) > interval))
        return 0;

    const f32 gathered = static_cast<f32>(Time);
    Time = 0;
    if (oneAtMost)
        return 1;
    const u32 amount = static_cast<u32>(gathered / interval + 0.5f);
    return amount < 2 * high ? amount : 2 * high;
}

core::vector3df CParticleEmission::deviate(core::vector3df vector) const
{
    // A negative angle deviates as little as 0 does; the sum 2A is taken in 64 bits.
    if (MaxAngleDegrees <= 0)
        return vector;
    const s64 angle = MaxAngleDegrees;
    const auto turn = [angle]() { return static_cast<f64>(static_cast<s64>(drawRandom()) % (2 * angle) - angle); };
    vector.rotateXYByDegrees(turn());
    vector.rotateYZByDegrees(turn());
    vector.rotateXZByDegrees(turn());
    return vector;
}

void CParticleEmission::completeParticle(SParticle& particle, u32 now, const core::vector3df& pos,
                                         const core::vector3df& vector) const
{
    particle.pos = pos;
    particle.startTime = now;
    particle.vector = deviate(vector);

    u32 shortest;
    u32 longest;
    ordered(MinLifeTime, MaxLifeTime, shortest, longest);
    particle.endTime = now + shortest;
    if (shortest != longest)
        particle.endTime += drawRandom() % (longest - shortest);

    particle.color = MinStartColor.getInterpolated(MaxStartColor, drawHundredths());
    particle.startColor = particle.color;
    particle.startVector = particle.vector;

    if (MinStartSize == MaxStartSize) {
        particle.startSize = MinStartSize;
    } else {
        const f32 v = drawHundredths();
        particle.startSize.Width = MinStartSize.Width * v + MaxStartSize.Width * (1.f - v);
        particle.startSize.Height = MinStartSize.Height * v + MaxStartSize.Height * (1.f - v);
    }
    particle.size = particle.startSize;
}

void CParticleEmission::writeAttributes(io::IAttributes* out) const
{
    out->addVector3d("Direction", Direction);
    out->addInt("MinParticlesPerSecond", static_cast<s32>(MinParticlesPerSecond));
    out->addInt("MaxParticlesPerSecond", static_cast<s32>(MaxParticlesPerSecond));
    out->addColor("MinStartColor", MinStartColor);
    out->addColor("MaxStartColor", MaxStartColor);
    out->addInt("MinLifeTime", static_cast<s32>(MinLifeTime));
    out->addInt("MaxLifeTime", static_cast<s32>(MaxLifeTime));
    out->addInt("MaxAngleDegrees", MaxAngleDegrees);
}

s32 CParticleEmission::readAttributes(io::IAttributes* in)
{
    Direction = in->getAttributeAsVector3d("Direction");
    if (Direction.getLength() == 0.f)
        Direction.set(0, 0.01f, 0);

    // Negative rates and lifetimes count as 0 before the limits apply.
    const auto unsignedAttribute = [in](const c8* name) {
        const s32 value = in->getAttributeAsInt(name);
        return value > 0 ? static_cast<u32>(value) : 0u;
    };
    MinParticlesPerSecond = core::max_(unsignedAttribute("MinParticlesPerSecond"), 1u);
    MaxParticlesPerSecond = core::max_(unsignedAttribute("MaxParticlesPerSecond"), 1u);
    MaxParticlesPerSecond = core::min_(MaxParticlesPerSecond, 200u);
    MinParticlesPerSecond = core::min_(MinParticlesPerSecond, MaxParticlesPerSecond);

    MinStartColor = in->getAttributeAsColor("MinStartColor");
    MaxStartColor = in->getAttributeAsColor("MaxStartColor");
    MinLifeTime = unsignedAttribute("MinLifeTime");
    MaxLifeTime = core::max_(unsignedAttribute("MaxLifeTime"), MinLifeTime);
    MinLifeTime = core::min_(MinLifeTime, MaxLifeTime);
    MaxAngleDegrees = in->getAttributeAsInt("MaxAngleDegrees");
    return in->findAttribute("MaxAngleDegrees");
}

} // namespace scene
} // namespace tarn
