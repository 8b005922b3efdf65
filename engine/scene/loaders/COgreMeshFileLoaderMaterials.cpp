// The Ogre material script beside a mesh: its tokens, and the first pass of each technique
// mapped onto engine materials.
#include "engine/scene/loaders/COgreMeshFileLoader.h"

#include <cstring>
#include <vector>

#include "engine/core/numberParsing.h"
#include "engine/core/tarnLog.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/EMaterialTypes.h"

namespace tarn {
namespace scene {

namespace {

bool isScriptSpace(c8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The script's tokens: words, quoted texts (which may hold spaces) and nothing of the
// comments that start with two slashes.
class CScriptTokens
{
public:
    explicit CScriptTokens(const std::vector<c8>& text) : P(text.data()), End(text.data() + text.size()) {}

    bool atEnd() const { return P >= End; }

    // The next token; empty at the end, and with stopAtLineEnd also at the end of the line
    // (a line feed stays for the next call).
    core::stringc next(bool stopAtLineEnd = false)
    {
        for (;;) {
            while (P < End && isScriptSpace(*P)) {
                if (stopAtLineEnd && *P == '\n')
                    return "";
                ++P;
            }
            if (P >= End)
                return "";
            if (*P == '"')
                return quoted();
            core::stringc token;
            if (word(token))
                return token;
            // A comment closes its line.
            if (stopAtLineEnd)
                return "";
        }
    }

    f32 nextFloat(bool stopAtLineEnd = false) { return core::parseFloat(next(stopAtLineEnd).c_str()); }
    u32 nextInt() { return static_cast<u32>(core::parseDecimalInt(next().c_str())); }

private:
    core::stringc quoted()
    {
        const c8* start = ++P;
        while (P < End && *P != '"')
            ++P;
        const core::stringc token(start, static_cast<u32>(P - start));
        if (P < End)
            ++P;
        return token;
    }

    // Collects a word; false when a comment came before any character, so that tokenizing
    // starts over after it. A comment after characters lets the next line continue the word
    // unless that line starts with white space.
    bool word(core::stringc& token)
    {
        const c8* start = P;
        while (P < End && !isScriptSpace(*P)) {
            if (*P == '/' && P + 1 < End && P[1] == '/') {
                token.append(core::stringc(start, static_cast<u32>(P - start)));
                skipComment();
                if (token.size() == 0)
                    return false;
                start = P;
                continue;
            }
            ++P;
        }
        token.append(core::stringc(start, static_cast<u32>(P - start)));
        return true;
    }

    void skipComment()
    {
        while (P < End && *P != '\n')
            ++P;
        if (P < End)
            ++P;
    }

    const c8* P;
    const c8* End;
};

// Red, green and blue of 0 give white.
video::SColor scriptColor(f32 red, f32 green, f32 blue, f32 alpha)
{
    if (red == 0.0f && green == 0.0f && blue == 0.0f)
        return video::SColor(0xFFFFFFFF);
    return video::SColorf(red, green, blue, alpha).toSColor();
}

// A colour of three or four values on its line, or "vertexcolour", which sets the flag and
// leaves the colour.
void parseColor(CScriptTokens& tokens, video::SColor& color, bool& fromVertices)
{
    const core::stringc red = tokens.next();
    if (red == "vertexcolour") {
        fromVertices = true;
        return;
    }
    const f32 green = tokens.nextFloat();
    const f32 blue = tokens.nextFloat();
    const core::stringc alpha = tokens.next(true);
    color = scriptColor(core::parseFloat(red.c_str()), green, blue, alpha.size() ? core::parseFloat(alpha.c_str()) : 1.0f);
}

// "specular r g b [a] shininess": four values are a colour and the shininess, five a colour
// with alpha and the shininess; nothing beyond the line is taken.
void parseSpecular(CScriptTokens& tokens, COgreMeshFileLoader::OgrePass& pass)
{
    const core::stringc red = tokens.next();
    core::stringc shininess;
    if (red == "vertexcolour") {
        pass.SpecularTokenColor = true;
        shininess = tokens.next(true);
    } else {
        const f32 green = tokens.nextFloat();
        const f32 blue = tokens.nextFloat();
        const core::stringc fourth = tokens.next(true);
        const core::stringc fifth = fourth.size() ? tokens.next(true) : core::stringc();
        const bool withAlpha = fifth.size() > 0;
        const f32 alpha = withAlpha ? core::parseFloat(fourth.c_str()) : 1.0f;
        pass.Material.SpecularColor = scriptColor(core::parseFloat(red.c_str()), green, blue, alpha);
        shininess = withAlpha ? fifth : fourth;
    }
    if (shininess.size())
        pass.Material.Shininess = core::parseFloat(shininess.c_str());
}

// The material type of a blend word, or -1 for another word.
s32 blendMaterialType(const core::stringc& value)
{
    if (value == "add")
        return video::EMT_TRANSPARENT_ADD_COLOR;
    if (value == "modulate")
        return video::EMT_SOLID;
    if (value == "alpha_blend")
        return video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    if (value == "colour_blend")
        return video::EMT_TRANSPARENT_VERTEX_ALPHA;
    return -1;
}

// A blend word sets the material type; any other word takes one more token.
void parseBlend(CScriptTokens& tokens, video::SMaterial& material)
{
    const s32 type = blendMaterialType(tokens.next());
    if (type < 0)
        tokens.next();
    else
        material.MaterialType = static_cast<u32>(type);
}

void parseDepthFunction(const core::stringc& value, video::SMaterial& material)
{
    const c8* const functions[] = {"always_fail", "less_equal", "equal", "less", "not_equal",
                                   "greater_equal", "greater", "always_pass"};
    for (u8 i = 0; i < 8; ++i)
        if (value == functions[i])
            material.ZBuffer = i;
}

void skipPastClosingBrace(CScriptTokens& tokens)
{
    for (core::stringc token = tokens.next(); token.size() && token != "}"; token = tokens.next()) {
    }
}

void parseFiltering(CScriptTokens& tokens, video::SMaterialLayer* layer)
{
    const core::stringc value = tokens.next();
    bool bilinear = false;
    bool trilinear = false;
    bool anisotropic = false;
    if (value == "point") {
        tokens.next();
        tokens.next();
    } else if (value == "linear") {
        const core::stringc second = tokens.next();
        if (second == "point") {
            tokens.next();
        } else {
            bilinear = true;
            trilinear = tokens.next() == "linear";
        }
    } else {
        bilinear = value == "bilinear";
        trilinear = value == "trilinear";
        anisotropic = value == "anisotropic";
    }
    if (layer) {
        layer->BilinearFilter = bilinear;
        layer->TrilinearFilter = trilinear;
        layer->AnisotropicFilter = anisotropic;
    }
}

// A texture unit: its texture reference and the filter of its texture layer. A unit without
// a name starts right with its brace.
void parseTextureUnit(CScriptTokens& tokens, COgreMeshFileLoader::OgrePass& pass, u32 unit)
{
    video::SMaterialLayer* layer = unit < video::MATERIAL_MAX_TEXTURES ? &pass.Material.TextureLayer[unit] : nullptr;
    if (tokens.next() != "{")
        tokens.next();
    for (core::stringc token = tokens.next(); token.size() && token != "}"; token = tokens.next()) {
        if (token == "texture") {
            pass.Texture.Filename = tokens.next();
            pass.Texture.CoordsType = tokens.next(true);
            pass.Texture.MipMaps = tokens.next(true);
            pass.Texture.Alpha = tokens.next(true);
        } else if (token == "filtering") {
            parseFiltering(tokens, layer);
        } else if (token == "max_anisotropy") {
            const bool anisotropic = tokens.nextInt() != 0;
            if (layer)
                layer->AnisotropicFilter = anisotropic;
        } else if (token == "texture_alias") {
            pass.Texture.Alias = tokens.next();
        } else if (token == "mipmap_bias") {
            tokens.next();
        } else if (token == "colour_op") {
            parseBlend(tokens, pass.Material);
        }
    }
}

// One keyword of a pass with its arguments.
void parsePassKeyword(CScriptTokens& tokens, const core::stringc& keyword, COgreMeshFileLoader::OgrePass& pass,
                      u32& textureUnit)
{
    video::SMaterial& material = pass.Material;
    if (keyword == "ambient")
        parseColor(tokens, material.AmbientColor, pass.AmbientTokenColor);
    else if (keyword == "diffuse")
        parseColor(tokens, material.DiffuseColor, pass.DiffuseTokenColor);
    else if (keyword == "specular")
        parseSpecular(tokens, pass);
    else if (keyword == "emissive")
        parseColor(tokens, material.EmissiveColor, pass.EmissiveTokenColor);
    else if (keyword == "scene_blend")
        parseBlend(tokens, material);
    else if (keyword == "depth_check") {
        if (tokens.next() != "on")
            material.ZBuffer = 0;
    } else if (keyword == "depth_write")
        material.ZWriteEnable = tokens.next() == "on";
    else if (keyword == "depth_func")
        parseDepthFunction(tokens.next(), material);
    else if (keyword == "normalise_normals")
        material.NormalizeNormals = tokens.next() == "on";
    else if (keyword == "alpha_rejection") {
        tokens.next();
        material.MaterialTypeParam = tokens.nextFloat();
    } else if (keyword == "depth_bias" || keyword == "alpha_to_coverage" || keyword == "colour_write"
               || keyword == "cull_hardware" || keyword == "cull_software")
        tokens.next();
    else if (keyword == "lighting")
        material.Lighting = tokens.next() == "on";
    else if (keyword == "shading")
        material.GouraudShading = tokens.next() != "flat";
    else if (keyword == "polygon_mode") {
        const core::stringc mode = tokens.next();
        material.Wireframe = mode == "wireframe";
        material.PointCloud = mode == "points";
    } else if (keyword == "max_lights")
        pass.MaxLights = tokens.nextInt();
    else if (keyword == "point_size")
        pass.PointSize = tokens.nextFloat();
    else if (keyword == "point_sprites")
        pass.PointSprites = tokens.next() == "on";
    else if (keyword == "point_size_min")
        pass.PointSizeMin = tokens.nextInt();
    else if (keyword == "point_size_max")
        pass.PointSizeMax = tokens.nextInt();
    else if (keyword == "texture_unit")
        parseTextureUnit(tokens, pass, textureUnit++);
    else if (keyword == "shadow_caster_program_ref" || keyword == "shadow_caster_vertex_program_ref"
             || keyword == "vertex_program_ref")
        skipPastClosingBrace(tokens);
}

void parsePass(CScriptTokens& tokens, COgreMeshFileLoader::OgreTechnique& technique)
{
    technique.Passes.push_back(COgreMeshFileLoader::OgrePass());
    COgreMeshFileLoader::OgrePass& pass = technique.Passes.getLast();
    if (tokens.next() != "{")
        tokens.next();
    core::stringc keyword = tokens.next();
    if (keyword == "}")
        return;
    u32 depth = 1;
    u32 textureUnit = 0;
    while (depth > 0 && keyword.size()) {
        parsePassKeyword(tokens, keyword, pass, textureUnit);
        keyword = tokens.next();
        if (keyword == "{")
            ++depth;
        else if (keyword == "}")
            --depth;
    }
}

void parseTechnique(CScriptTokens& tokens, COgreMeshFileLoader::OgreMaterial& material)
{
    material.Techniques.push_back(COgreMeshFileLoader::OgreTechnique());
    COgreMeshFileLoader::OgreTechnique& technique = material.Techniques.getLast();
    const core::stringc name = tokens.next();
    if (name == "{") {
        technique.Name = core::stringc(material.Techniques.size());
    } else {
        technique.Name = name;
        tokens.next();
    }
    for (core::stringc token = tokens.next(); token.size() && token != "}"; token = tokens.next()) {
        if (token == "pass")
            parsePass(tokens, technique);
        else if (token == "scheme" || token == "lod_index")
            tokens.next();
    }
}

void parseMaterial(CScriptTokens& tokens, COgreMeshFileLoader::OgreMaterial& material)
{
    material.Name = tokens.next();
    tokens.next();
    for (core::stringc token = tokens.next(); token.size() && token != "}"; token = tokens.next()) {
        if (token == "lod_distances")
            tokens.next();
        else if (token == "receive_shadows")
            material.ReceiveShadows = tokens.next() == "on";
        else if (token == "transparency_casts_shadows")
            material.TransparencyCastsShadows = tokens.next() == "on";
        else if (token == "set_texture_alias") {
            tokens.next();
            tokens.next();
        } else if (token == "technique")
            parseTechnique(tokens, material);
    }
}

void skipProgram(CScriptTokens& tokens)
{
    core::stringc token = tokens.next();
    while (token.size() && token != "{")
        token = tokens.next();
    for (u32 depth = 1; depth > 0 && token.size();) {
        token = tokens.next();
        if (token == "{")
            ++depth;
        else if (token == "}")
            --depth;
    }
}

} // namespace

void COgreMeshFileLoader::readMaterialScript(io::IReadFile* meshFile)
{
    const core::stringc meshName = meshFile->getFileName();
    const core::stringc scriptName =
        meshName.subString(0, meshName.size() >= 4 ? static_cast<s32>(meshName.size()) - 4 : 0) + "material";
    io::IReadFile* script = FileSystem->createAndOpenFile(scriptName.c_str());
    if (!script) {
        logTextWithHint("Could not load OGRE material", scriptName.c_str(), LOG_INFORMATION);
        return;
    }
    if (!roomForWholeFile(script)) {
        script->drop();
        return;
    }
    const s32 size = script->getSize();
    std::vector<c8> text(size > 0 ? static_cast<std::size_t>(size) : 0);
    const s32 read = text.empty() ? 0 : script->read(text.data(), static_cast<u32>(text.size()));
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    script->drop();
    parseMaterialScript(text);
}

void COgreMeshFileLoader::parseMaterialScript(const std::vector<c8>& text)
{
    CScriptTokens tokens(text);
    core::stringc token = tokens.next();
    while (!tokens.atEnd()) {
        if (token == "fragment_program" || token == "vertex_program") {
            skipProgram(tokens);
        } else if (token == "material") {
            Materials.push_back(OgreMaterial());
            parseMaterial(tokens, Materials.getLast());
        } else {
            core::stringc trimmed = token;
            trimmed.trim(" \t\n\r");
            if (trimmed.size())
                logTextWithHint("Unknown material group", token.c_str(), LOG_INFORMATION);
            break;
        }
        token = tokens.next();
    }
}

} // namespace scene
} // namespace tarn
