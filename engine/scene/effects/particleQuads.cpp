#include "engine/scene/effects/particleQuads.h"

namespace tarn {
namespace scene {

core::aabbox3df moveParticles(core::array<SParticle>& particles, u32 now, u32 elapsed,
                              const core::vector3df& boxStart)
{
    core::aabbox3df box(boxStart);
    const f32 step = static_cast<f32>(elapsed);
    u32 kept = 0;
    for (u32 i = 0; i < particles.size(); ++i) {
        if (particles[i].endTime < now)
            continue;
        SParticle& particle = particles[kept++];
        if (kept - 1 != i)
            particle = particles[i];
        particle.pos += particle.vector * step;
        box.addInternalPoint(particle.pos);
    }
    particles.set_used(kept);
    return box;
}

void moveBoxIntoNodeSpace(core::aabbox3df& box, const core::matrix4& absolute)
{
    core::matrix4 toNode;
    if (!absolute.getInverse(toNode)) {
        for (u32 i = 0; i < 16; ++i)
            toNode[i] = 0.f;
    }
    toNode.transformBoxEx(box);
}

void growParticleQuadBuffer(SMeshBuffer& buffer, u32 count)
{
    if (buffer.Vertices.size() >= 4 * count && buffer.Indices.size() >= 6 * count)
        return;

    const u32 oldVertexCount = buffer.Vertices.size();
    buffer.Vertices.set_used(4 * count);
    buffer.Indices.set_used(6 * count);
    const core::vector2df texCoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (u32 b = oldVertexCount; b < 4 * count; b += 4) {
        for (u32 corner = 0; corner < 4; ++corner)
            buffer.Vertices[b + corner].TCoords = texCoords[corner];
        const u16 first = static_cast<u16>(b);
        const u16 quadIndices[6] = {first, static_cast<u16>(first + 2), static_cast<u16>(first + 1), first,
                                    static_cast<u16>(first + 3), static_cast<u16>(first + 2)};
        for (u32 k = 0; k < 6; ++k)
            buffer.Indices[b / 4 * 6 + k] = quadIndices[k];
    }
}

void placeParticleQuads(SMeshBuffer& buffer, const SParticle* particles, u32 count, const core::matrix4& view)
{
    const core::vector3df normal(-view[2], -view[6], -view[10]);
    video::S3DVertex* vertices = buffer.Vertices.pointer();
    for (u32 i = 0; i < count; ++i) {
        const SParticle& particle = particles[i];
        const core::vector3df horizontal = core::vector3df(view[0], view[4], view[8]) * (particle.size.Width * 0.5f);
        const core::vector3df vertical = core::vector3df(view[1], view[5], view[9]) * (particle.size.Height * -0.5f);
        video::S3DVertex* quad = vertices + 4 * i;
        quad[0].Pos = particle.pos + horizontal + vertical;
        quad[1].Pos = particle.pos + horizontal - vertical;
        quad[2].Pos = particle.pos - horizontal - vertical;
        quad[3].Pos = particle.pos - horizontal + vertical;
        for (u32 corner = 0; corner < 4; ++corner) {
            quad[corner].Color = particle.color;
            quad[corner].Normal = normal;
        }
    }
}

} // namespace scene
} // namespace tarn
