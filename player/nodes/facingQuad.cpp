#include "player/nodes/facingQuad.h"

#include "engine/scene/nodes/CBillboardSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"

using namespace tarn;

const u16 FACING_QUAD_INDICES[6] = {0, 2, 1, 0, 3, 2};

void buildFacingQuad(video::S3DVertex (&vertices)[4], const core::vector3df& centre,
                     const scene::ICameraSceneNode& camera, const core::dimension2d<f32>& size, bool upright)
{
    core::vector3df view;
    core::vector3df horizontal;
    scene::getCameraFacingAxes(&camera, view, horizontal);
    horizontal *= size.Width * 0.5f;

    core::vector3df vertical = horizontal.crossProduct(view);
    vertical.normalize();
    vertical *= size.Height * 0.5f;
    if (upright)
        vertical = core::vector3df(0, -size.Height * 0.5f, 0);

    const core::vector3df normal = -view;
    vertices[0].Pos = centre + horizontal + vertical;
    vertices[1].Pos = centre + horizontal - vertical;
    vertices[2].Pos = centre - horizontal - vertical;
    vertices[3].Pos = centre - horizontal + vertical;
    for (video::S3DVertex& vertex : vertices)
        vertex.Normal = normal;
}

void initFacingQuad(video::S3DVertex (&vertices)[4], video::SColor colour)
{
    const f32 texCoords[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (u32 i = 0; i < 4; ++i) {
        vertices[i].TCoords = core::vector2df(texCoords[i][0], texCoords[i][1]);
        vertices[i].Color = colour;
    }
}
