// The particle step and drawing that particle systems share: moving and expiring the
// particles, the box taken back into node space, and one quad per particle facing the view
// in a mesh buffer that grows as needed and never shrinks.
#ifndef TARN_SCENE_PARTICLE_QUADS_H
#define TARN_SCENE_PARTICLE_QUADS_H

#include "engine/core/CMatrix4.h"
#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/effects/SParticle.h"

namespace tarn {
namespace scene {

// Drops the particles past their end time (the rest close up in order) and moves the others
// by their vector over elapsed ms; the box of their new positions, started at boxStart.
core::aabbox3df moveParticles(core::array<SParticle>& particles, u32 now, u32 elapsed,
                              const core::vector3df& boxStart);

// The box of world positions in the space of the node with that absolute transformation; a
// transformation without inverse gives the origin.
void moveBoxIntoNodeSpace(core::aabbox3df& box, const core::matrix4& absolute);

// Makes room for count quads: new vertices get the texture coordinates (0,0), (0,1), (1,1),
// (1,0) and each quad the indices b, b+2, b+1, b, b+3, b+2.
void growParticleQuadBuffer(SMeshBuffer& buffer, u32 count);

// Writes the first count quads of the buffer: each particle's size across and up the view,
// its colour, and the normal pointing back at the viewer.
void placeParticleQuads(SMeshBuffer& buffer, const SParticle* particles, u32 count, const core::matrix4& view);

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_PARTICLE_QUADS_H
