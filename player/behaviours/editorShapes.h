// Shapes that behaviours draw in the scene editor.
#ifndef PLAYER_BEHAVIOURS_EDITOR_SHAPES_H
#define PLAYER_BEHAVIOURS_EDITOR_SHAPES_H

#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace tarn

// One ellipse of 16 segments around the centre, in world space, spanned by the two half axes.
void drawEditorEllipse(tarn::video::IVideoDriver* driver, const tarn::core::vector3df& centre,
                       const tarn::core::vector3df& first, const tarn::core::vector3df& second,
                       tarn::video::SColor colour);

// Three ellipses of 16 segments around the centre, in world space: in the XZ plane with the
// radii X and Z, in the YZ plane with Y and Z and in the XY plane with X and Y.
void drawEditorEllipses(tarn::video::IVideoDriver* driver, const tarn::core::vector3df& centre,
                        const tarn::core::vector3df& radii, tarn::video::SColor colour);

// One line in world space.
void drawEditorLine(tarn::video::IVideoDriver* driver, const tarn::core::vector3df& from,
                    const tarn::core::vector3df& to, tarn::video::SColor colour);

#endif // PLAYER_BEHAVIOURS_EDITOR_SHAPES_H
