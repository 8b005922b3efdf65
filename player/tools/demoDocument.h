// The demo document that scripts/run.sh publishes: a short tour of what a published document
// does, made from generated meshes, textures and sounds only. Texture and sound names hold
// '#', so no file on disk ever stands in for them.
//
// The garden (start scene): a walled, textured yard under a sky box of gradients, walked
// through with the first-person camera behaviour (arrow keys or W, A, S, D; drag with the
// left button to look) that collides with the ground and the walls. A point light lights a
// stone sphere, a crate, a spinner and a gate; a windmill rotor turns (a skinned mesh);
// a fountain sprays particles and rushes louder as you come near (a 3D sound); a bird flies
// round a path. Clicking the crate counts in the variable "clicks" shown by an overlay, with
// a click sound; clicking the sphere turns it to gold; a timer checks with an If action
// whether five clicks were made and says so. The key 2, or a click on the gate, goes to the
// gallery.
//
// The gallery: a statue seen with the model-viewer camera; the key 1 or the "Back" button
// returns to the garden.
//
// The texts lie along the lower edge on panels sized to them in the system font found as the
// document is made, with a margin around them (DEMO_PANEL_MARGIN).
//
// The document script turns the spinner every frame and prints the keys pressed and
// released to the log ("-debug" shows it). The caption shows the frame rate.
#ifndef TARN_PLAYER_TOOLS_DEMO_DOCUMENT_H
#define TARN_PLAYER_TOOLS_DEMO_DOCUMENT_H

#include "engine/video/SColor.h"
#include "player/tools/documentFile.h"

#include <string>

struct SDemoDocumentOptions
{
    // Without it only the scenes' ambient light shows the meshes.
    bool WithLight = true;
    // Without it the document has no script and the spinner stands still.
    bool WithScript = true;
    // Given, it is the document's script instead of the demo's (empty: none).
    const std::string* Script = nullptr;
};

extern const tarn::c8* const DEMO_GARDEN_SCENE;
extern const tarn::c8* const DEMO_GALLERY_SCENE;
// The variable that counts the clicks on the crate.
extern const tarn::c8* const DEMO_CLICKS_VARIABLE;
// The embedded sound the fountain plays in a loop.
extern const tarn::c8* const DEMO_FOUNTAIN_SOUND;

// Node ids.
enum E_DEMO_NODE_ID
{
    EDN_GARDEN_CAMERA = 10,
    EDN_SPHERE,
    EDN_CRATE,
    EDN_GATE,
    EDN_SPINNER,
    EDN_WINDMILL,
    EDN_FOUNTAIN,
    EDN_FOUNTAIN_SOUND,
    EDN_BIRD,
    EDN_FLIGHT_PATH,
    EDN_HELP_OVERLAY,
    EDN_COUNTER_OVERLAY,
    // The panel behind the help's lines.
    EDN_HELP_PANEL,
    EDN_GALLERY_CAMERA = 30,
    EDN_STATUE,
    EDN_GALLERY_OVERLAY,
    EDN_BACK_BUTTON,
    // The panel behind the gallery's lines.
    EDN_GALLERY_PANEL
};

// Colours a picture of the tour shows: the gallery's backdrop (the clear colour of every
// scene), the overlay panels and the "Back" button.
extern const tarn::video::SColor DEMO_BACKDROP_COLOUR;
extern const tarn::video::SColor DEMO_PANEL_COLOUR;
extern const tarn::video::SColor DEMO_BUTTON_COLOUR;
// The pixels of panel that lie at least around every text of the demo in its smallest window,
// 320 x 240, measured in the system font that the demo's maker finds (more in larger windows).
extern const tarn::s32 DEMO_PANEL_MARGIN;

// The embedded files of the demo (images, sounds and the windmill mesh), by stored name.
EmbeddedFileBytes makeDemoFiles();

// Writes the demo document whole (see engine/io/wholeFile.h); false with a message in error, and the
// file untouched, when it cannot be written. A written document whose folder could not be
// put on the disk is told in warning, when one is given.
bool writeDemoDocument(const std::string& path, const SDemoDocumentOptions& options, std::string& error,
                       std::string* warning = nullptr);

#endif // TARN_PLAYER_TOOLS_DEMO_DOCUMENT_H
