// The demo document's files and meshes, all made by code: images as binary PPM, sounds as
// 16-bit PCM WAV, a skinned mesh in the document's embedded form, and lit boxes.
#ifndef TARN_PLAYER_TOOLS_DEMO_ASSETS_H
#define TARN_PLAYER_TOOLS_DEMO_ASSETS_H

#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

#include <vector>

namespace tarn {
namespace scene {
class SMesh;
} // namespace scene
} // namespace tarn

// A side x side image of squares of checker pixels in two colours (one colour for a plain
// image).
std::vector<tarn::u8> makeCheckerImage(tarn::video::SColor light, tarn::video::SColor dark, tarn::s32 side,
                                       tarn::s32 checker);

// A tall image whose rows run from the top colour to the bottom colour.
std::vector<tarn::u8> makeGradientImage(tarn::video::SColor top, tarn::video::SColor bottom);

// A mono sound of the tone at the frequency, fading out when asked; with noise, the tone is
// mixed with a fixed rushing noise (the same bytes every time).
struct SToneSettings
{
    tarn::f32 Frequency;
    tarn::f32 Seconds;
    bool FadeOut;
    bool WithNoise;
};
std::vector<tarn::u8> makeToneWave(const SToneSettings& tone);

// The embedded skinned mesh of a four-bladed windmill rotor in the XY plane facing -Z, its
// blades weighted to one joint "hub" that turns once about Z over frames 0 to 40 (its keys
// run on to frame 41, so that a node, which plays up to the frame before the last key, shows
// frame 40), played at 0.005 frames per millisecond (a turn in eight seconds); the named range
// "turn" holds the whole turn.
std::vector<tarn::u8> makeWindmillMeshBytes();

// A box around the origin with outward normals, texture coordinates repeated per unit of
// size as given, white vertices. One reference for the caller.
tarn::scene::SMesh* createBoxMesh(const tarn::core::vector3df& halfSize, tarn::f32 textureUnitsPerRepeat);

#endif // TARN_PLAYER_TOOLS_DEMO_ASSETS_H
