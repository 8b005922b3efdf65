#include "engine/scene/effects/quake3ShaderValues.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "engine/core/numberParsing.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {
namespace quake3 {

const c8* const BlendKeywords[16] = {"gl_zero",
                                     "gl_one",
                                     "gl_dst_color",
                                     "gl_one_minus_dst_color",
                                     "gl_src_color",
                                     "gl_one_minus_src_color",
                                     "gl_src_alpha",
                                     "gl_one_minus_src_alpha",
                                     "gl_dst_alpha",
                                     "gl_one_minus_dst_alpha",
                                     "gl_src_alpha_sat",
                                     "add",
                                     "filter",
                                     "blend",
                                     "ge128",
                                     "gt0"};
const c8* const WaveKeywords[6] = {"sin", "cos", "square", "triangle", "sawtooth", "inversesawtooth"};
const c8* const OperationKeywords[14] = {"scroll",   "scale",    "rotate",      "stretch",   "turb",
                                         "wave",     "identity", "vertex",      "texture",   "lightmap",
                                         "environment", "$lightmap", "bulge", "autosprite"};
const c8* const StageKeywords[5] = {"tcmod", "deformvertexes", "rgbgen", "tcgen", "map"};

namespace {

const c8* const CullingKeywords[] = {"none", "disable"};
const c8* const DepthKeywords[] = {"lequal", "equal"};
const c8* const TextureExtensions[] = {".jpg", ".tga"};

const f32 OneOf255 = 1.0f / 255.0f;
const f64 TwoPi = 6.283185307179586;

// The packed parameter of EMT_ONETEXTURE_BLEND; a destination of -2 makes it -2.
f32 packedBlend(u32 modulate, s32 source, s32 destination)
{
    return static_cast<f32>(static_cast<s32>(modulate << 16) | (source << 8) | destination);
}

void setBlend(SBlendSetting& setting, video::E_MATERIAL_TYPE type, f32 param, u8 transparent)
{
    setting.MaterialType = type;
    setting.Param = param;
    setting.Transparent = transparent;
}

void applyGeneralBlend(SBlendSetting& setting, s32 source, s32 destination)
{
    const bool opaque = source == EQB_SRC_COLOR && destination == 0;
    setBlend(setting, video::EMT_ONETEXTURE_BLEND, packedBlend(setting.Modulate, source, destination), opaque ? 0 : 1);
}

// The first existing file of the word's name with one of the texture extensions that the
// driver loads, tried as it stands and then behind prefix.
video::ITexture* findStageTexture(const core::stringc& word, const core::stringc& prefix, io::IFileSystem* fileSystem,
                                  video::IVideoDriver* driver)
{
    const core::stringc stem = stripExtension(word);
    for (const c8* extension : TextureExtensions) {
        const core::stringc name = stem + extension;
        const core::stringc candidates[] = {name, prefix + name};
        const u32 candidateCount = prefix.size() == 0 ? 1 : 2;
        for (u32 c = 0; c < candidateCount; ++c) {
            if (!fileSystem->existFile(candidates[c]))
                continue;
            if (video::ITexture* texture = driver->getTexture(candidates[c]))
                return texture;
            break;
        }
    }
    return nullptr;
}

// The level's folder above its "maps" folder, with the separator; else the base path.
core::stringc texturePrefix(const core::stringc& basePath)
{
    for (const c8* mapsFolder : {"\\maps\\", "/maps/"}) {
        const s32 at = basePath.find(mapsFolder);
        if (at >= 0)
            return basePath.subString(0, at) + core::stringc(mapsFolder).subString(0, 1);
    }
    return basePath;
}

} // namespace

s32 findKeyword(const core::stringc& text, u32 pos, const c8* const* table, u32 count)
{
    if (pos > text.size())
        return -1;
    const c8* at = text.c_str() + pos;
    const u32 left = text.size() - pos;
    for (u32 i = 0; i < count; ++i) {
        const u32 length = static_cast<u32>(std::strlen(table[i]));
        if (length <= left && std::memcmp(at, table[i], length) == 0 && (at[length] == 0 || at[length] == ' '))
            return static_cast<s32>(i);
    }
    return -1;
}

f32 readNumber(const core::stringc& text, u32& pos)
{
    if (pos >= text.size()) {
        ++pos;
        return 0.0f;
    }
    const c8* start = text.c_str() + pos;
    f32 value = 0.0f;
    const c8* end = core::parseFloatMove(start, value);
    pos += static_cast<u32>(end - start) + 1;
    return value;
}

bool cullingFromText(const core::stringc& text)
{
    return findKeyword(text, 0, CullingKeywords) < 0;
}

u8 depthTestFromText(const core::stringc& text)
{
    return findKeyword(text, 0, DepthKeywords) == 1 ? 2 : 1;
}

void blendFromText(const core::stringc& text, SBlendSetting& setting)
{
    const s32 source = findKeyword(text, 0, BlendKeywords);
    if (source < 0)
        return;
    const s32 found = findKeyword(text, static_cast<u32>(std::strlen(BlendKeywords[source])) + 1, BlendKeywords);
    const s32 destination = found < 0 ? Q3_NO_KEYWORD : found;
    switch (source) {
    case EQB_ONE:
        if (destination == 0) {
            setting.MaterialType = video::EMT_SOLID;
            setting.Transparent = 0;
        } else if (destination == EQB_ONE) {
            setting.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
            setting.Transparent = 1;
        } else {
            applyGeneralBlend(setting, source, destination);
        }
        break;
    case EQB_SRC_ALPHA:
        if (destination == EQB_ONE_MINUS_SRC_ALPHA)
            setBlend(setting, video::EMT_TRANSPARENT_ALPHA_CHANNEL, OneOf255, 1);
        else
            applyGeneralBlend(setting, source, destination);
        break;
    case EQB_ADD:
        setting.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
        setting.Transparent = 1;
        break;
    case EQB_FILTER: setBlend(setting, video::EMT_ONETEXTURE_BLEND, packedBlend(4, 2, 0), 0); break;
    case EQB_BLEND: setBlend(setting, video::EMT_TRANSPARENT_ALPHA_CHANNEL, OneOf255, 1); break;
    case EQB_GE128: setBlend(setting, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, 0.5f, 1); break;
    case EQB_GT0: setBlend(setting, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, OneOf255, 1); break;
    default: applyGeneralBlend(setting, source, destination); break;
    }
}

void waveFromText(SStageFunction& function, const core::stringc& text, u32& pos)
{
    if (text.size() == 0)
        return;
    const s32 wave = findKeyword(text, pos, WaveKeywords);
    if (wave >= 0)
        pos += static_cast<u32>(std::strlen(WaveKeywords[wave])) + 1;
    function.Wave = wave >= 0 ? wave : EQW_SIN;
    function.Base = readNumber(text, pos);
    function.Amplitude = readNumber(text, pos);
    function.Phase = readNumber(text, pos);
    function.Frequency = readNumber(text, pos);
}

f32 evaluateWave(const SStageFunction& function, f32 t)
{
    f32 x = (function.Phase + t) * function.Frequency;
    x = x - std::floor(x);
    f64 y = 0.0;
    switch (function.Wave) {
    case EQW_SIN: y = std::sin(TwoPi * x); break;
    case EQW_COS: y = std::cos(TwoPi * x); break;
    case EQW_SQUARE: y = x < 0.5f ? 1.0 : -1.0; break;
    case EQW_TRIANGLE: y = x < 0.5f ? 2.0 * x - 1.0 : 2.0 - 2.0 * x; break;
    case EQW_SAWTOOTH: y = x; break;
    case EQW_INVERSE_SAWTOOTH: y = 1.0 - x; break;
    default: break;
    }
    return static_cast<f32>(function.Base + function.Amplitude * y);
}

void splitWords(core::array<core::stringc>& list, const core::stringc& text, u32& pos, u32 maximum)
{
    list.clear();
    while (pos <= text.size() && list.size() < maximum) {
        const s32 blank = text.findNext(' ', pos);
        const u32 end = blank < 0 ? text.size() : static_cast<u32>(blank);
        list.push_back(text.subString(pos, static_cast<s32>(end - pos)));
        pos = end + 1;
    }
}

core::stringc stripExtension(const core::stringc& text)
{
    const s32 dot = text.findLast('.');
    return dot < 0 ? text : text.subString(0, dot);
}

void loadStageTextures(const core::stringc& basePath, core::array<video::ITexture*>& textures,
                       const core::stringc& text, u32& pos, io::IFileSystem* fileSystem,
                       video::IVideoDriver* driver)
{
    core::array<core::stringc> words;
    splitWords(words, text, pos);
    textures.clear();
    const core::stringc prefix = texturePrefix(basePath);
    for (u32 i = 0; i < words.size(); ++i)
        textures.push_back(fileSystem && driver ? findStageTexture(words[i], prefix, fileSystem, driver) : nullptr);
}

} // namespace quake3
} // namespace scene
} // namespace tarn
