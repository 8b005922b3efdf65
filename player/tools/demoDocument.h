// The demo document that scripts/run.sh publishes, made from generated meshes and textures
// only: one 3D scene with a sky box, a textured sphere lit by a point light, a billboard and
// the active camera. Texture names hold '#', so no file on disk ever stands in for them.
#ifndef TARN_PLAYER_TOOLS_DEMO_DOCUMENT_H
#define TARN_PLAYER_TOOLS_DEMO_DOCUMENT_H

#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"
#include "player/tools/documentFile.h"

#include <string>

struct SDemoDocumentOptions
{
    // Without it only the scene's ambient light shows the sphere.
    bool WithLight = true;
};

// Where the demo puts things. The camera looks between the sky faces of buffers 1 and 2
// with a vertical field of view of 90 degrees, so the left edge of the screen shows face 2,
// the right edge face 1, the top edge face 4 and the bottom edge face 5; the sphere fills
// the centre.
extern const tarn::core::vector3df DEMO_CAMERA_POSITION;
extern const tarn::core::vector3df DEMO_SPHERE_POSITION;
extern const tarn::core::vector3df DEMO_BILLBOARD_POSITION;
// The solid colour of each sky box face (by buffer) and of the billboard.
extern const tarn::video::SColor DEMO_SKY_COLOURS[6];
extern const tarn::video::SColor DEMO_BILLBOARD_COLOUR;

// The image files of the demo's textures, by texture name.
EmbeddedFileBytes makeDemoTextureFiles();

// Writes the demo document; false with a message in error when the file cannot be written.
bool writeDemoDocument(const std::string& path, const SDemoDocumentOptions& options, std::string& error);

#endif // TARN_PLAYER_TOOLS_DEMO_DOCUMENT_H
