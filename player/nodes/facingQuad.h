// The quad of billboards and editor icons: a rectangle around a point that faces the
// viewing camera. Vertex 0 = P + h + v, 1 = P + h - v, 2 = P - h - v, 3 = P - h + v, with
// h across the view and v up the view (or straight down the world Y axis when upright);
// every normal points back at the camera.
#ifndef PLAYER_NODES_FACING_QUAD_H
#define PLAYER_NODES_FACING_QUAD_H

#include "engine/core/dimension2d.h"
#include "engine/video/S3DVertex.h"

namespace tarn {
namespace scene {
class ICameraSceneNode;
} // namespace scene
} // namespace tarn

// Sets the positions and normals of vertices; their colours and texture coordinates stay.
void buildFacingQuad(tarn::video::S3DVertex (&vertices)[4], const tarn::core::vector3df& centre,
                     const tarn::scene::ICameraSceneNode& camera, const tarn::core::dimension2d<tarn::f32>& size,
                     bool upright = false);

// Texture coordinates (1,1), (1,0), (0,0), (0,1) and the colour on all four.
void initFacingQuad(tarn::video::S3DVertex (&vertices)[4], tarn::video::SColor colour);

// The two triangles of the quad.
extern const tarn::u16 FACING_QUAD_INDICES[6];

#endif // PLAYER_NODES_FACING_QUAD_H
