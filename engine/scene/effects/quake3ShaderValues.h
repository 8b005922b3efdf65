// Readers that turn the values of Quake 3 script entries into settings: numbers, culling,
// depth test, blending, wave functions, word lists and stage textures. Keywords match as
// whole words: the text from the position holds the keyword followed by its end or a blank.
#ifndef TARN_SCENE_EFFECTS_QUAKE3_SHADER_VALUES_H
#define TARN_SCENE_EFFECTS_QUAKE3_SHADER_VALUES_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/video/EMaterialTypes.h"

namespace tarn {
namespace io {
class IFileSystem;
} // namespace io
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene {
namespace quake3 {

// Positions in the blend keyword table; 0 to 10 are the blend factors of
// EMT_ONETEXTURE_BLEND.
enum E_Q3_BLEND
{
    EQB_ONE = 1,
    EQB_SRC_COLOR = 4,
    EQB_SRC_ALPHA = 6,
    EQB_ONE_MINUS_SRC_ALPHA = 7,
    EQB_ADD = 11,
    EQB_FILTER,
    EQB_BLEND,
    EQB_GE128,
    EQB_GT0
};

enum E_Q3_WAVE
{
    EQW_SIN = 0,
    EQW_COS,
    EQW_SQUARE,
    EQW_TRIANGLE,
    EQW_SAWTOOTH,
    EQW_INVERSE_SAWTOOTH
};

// The operation that starts a stage entry's value.
enum E_Q3_OPERATION
{
    EQO_SCROLL = 0,
    EQO_SCALE,
    EQO_ROTATE,
    EQO_STRETCH,
    EQO_TURB,
    EQO_WAVE,
    EQO_IDENTITY,
    EQO_VERTEX,
    EQO_TEXTURE,
    EQO_LIGHTMAP,
    EQO_ENVIRONMENT,
    EQO_DOLLAR_LIGHTMAP,
    EQO_BULGE,
    EQO_AUTOSPRITE
};

// The stage keys the shader node acts on.
enum E_Q3_STAGE_KEYWORD
{
    EQK_TCMOD = 0,
    EQK_DEFORMVERTEXES,
    EQK_RGBGEN,
    EQK_TCGEN,
    EQK_MAP
};

// Where a stage takes its texture coordinates from.
enum E_Q3_COORD_SOURCE
{
    EQC_TEXTURE = 8,
    EQC_LIGHTMAP = 9,
    EQC_ENVIRONMENT = 10
};

// No keyword matched.
const s32 Q3_NO_KEYWORD = -2;

extern const c8* const BlendKeywords[16];
extern const c8* const WaveKeywords[6];
extern const c8* const OperationKeywords[14];
extern const c8* const StageKeywords[5];

struct SBlendSetting
{
    u32 MaterialType = video::EMT_SOLID;
    u32 Modulate = 4;
    f32 Param = 0.0f;
    u8 Transparent = 0;
};

// The working record of one stage's per-frame functions.
struct SStageFunction
{
    s32 Keyword = Q3_NO_KEYWORD;
    s32 Operation = 0;
    s32 Wave = EQW_SIN;
    s32 CoordSource = EQC_TEXTURE;
    f32 Base = 0.0f;
    f32 Amplitude = 1.0f;
    f32 Phase = 0.0f;
    f32 Frequency = 1.0f;
    f32 Spread = 1.0f;
};

// The index of the first table keyword that matches at pos, or -1.
s32 findKeyword(const core::stringc& text, u32 pos, const c8* const* table, u32 count);
template <u32 N>
s32 findKeyword(const core::stringc& text, u32 pos, const c8* const (&table)[N])
{
    return findKeyword(text, pos, table, N);
}

// The number at pos (0 when there is none); pos moves past it and one separator, or by one.
f32 readNumber(const core::stringc& text, u32& pos);
// Whether back-face culling stays on: off only for "none" and "disable".
bool cullingFromText(const core::stringc& text);
// 1 less-or-equal, 2 equal.
u8 depthTestFromText(const core::stringc& text);
// Reads a "blendfunc" or "alphafunc" value into setting; unknown words leave it.
void blendFromText(const core::stringc& text, SBlendSetting& setting);
// An optional wave name, then base, amplitude, phase and frequency.
void waveFromText(SStageFunction& function, const core::stringc& text, u32& pos);
// The value of the wave at time t.
f32 evaluateWave(const SStageFunction& function, f32 t);
// Cuts the text from pos into blank-separated words, at most maximum of them. An empty text
// gives one empty word, a pos past the end none.
void splitWords(core::array<core::stringc>& list, const core::stringc& text, u32& pos, u32 maximum = 0xFFFFFFFF);
// The text before its last '.'; the whole text without one.
core::stringc stripExtension(const core::stringc& text);
// One entry per word of the text from pos: the texture found as ".jpg" or ".tga", beside
// the working folder or beside the level's "maps" folder, else null.
void loadStageTextures(const core::stringc& basePath, core::array<video::ITexture*>& textures,
                       const core::stringc& text, u32& pos, io::IFileSystem* fileSystem,
                       video::IVideoDriver* driver);

} // namespace quake3
} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_EFFECTS_QUAKE3_SHADER_VALUES_H
