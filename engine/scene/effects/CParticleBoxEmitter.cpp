#include "engine/scene/effects/CParticleBoxEmitter.h"

#include "engine/io/IAttributes.h"

namespace tarn {
namespace scene {

CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const CParticleEmission& emission)
    : CParticleEmitter(emission), Box(box)
{
}

void CParticleBoxEmitter::addParticles(u32 now, u32 amount)
{
    const core::vector3df extent = Box.getExtent();
    for (u32 i = 0; i < amount; ++i) {
        const f32 x = Box.MinEdge.X + drawBelow(extent.X);
        const f32 y = Box.MinEdge.Y + drawBelow(extent.Y);
        const f32 z = Box.MinEdge.Z + drawBelow(extent.Z);
        appendParticle(now, core::vector3df(x, y, z), Emission.Direction);
    }
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions*) const
{
    out->addVector3d("Box", Box.getExtent() * 0.5f);
    Emission.writeAttributes(out);
}

s32 CParticleBoxEmitter::deserializeAttributesByIndex(s32, io::IAttributes* in, io::SAttributeExchangeOptions*)
{
    core::vector3df half = in->getAttributeAsVector3d("Box");
    half.X = half.X <= 0.f ? 1.f : half.X;
    half.Y = half.Y <= 0.f ? 1.f : half.Y;
    half.Z = half.Z <= 0.f ? 1.f : half.Z;
    Box = core::aabbox3df(-half, half);
    return Emission.readAttributes(in);
}

} // namespace scene
} // namespace tarn
