#include "engine/scene/loaders/CDMFLoader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/numberParsing.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/loadedMeshes.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IImage.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

typedef core::array<core::stringc> CTexts;

const c8* const FORMAT_NAME = "DeleD Map File";
const f32 OLDEST_VERSION = 0.91f;
// Files before this version store their pictures upside down.
const f32 UNFLIPPED_VERSION = 1.1f;
const u32 SOLID_TEXTURE_SIZE = 8;

struct SDMFHeader
{
    f32 Version = 0;
    video::SColor AmbientColor;
    f32 Shadow = 0;
    s32 MaterialCount = 0;
};

struct SDMFMaterial
{
    s32 TextureLayers = 0;
    s32 TextureFlag = 0;
    s32 LightmapFlag = 1;
    s32 TextureBlend = 0;
    core::stringc TextureName;
    core::stringc LightmapName;
};

struct SDMFCorner
{
    core::vector3df Position;
    core::vector2df TCoords;
    core::vector2df LightmapCoords;
};

struct SDMFFace
{
    u32 FirstCorner;
    u32 CornerCount;
    u32 Material;
};

// One object's lines: its object line, V vertex lines and F face lines after a count line.
struct SDMFObject
{
    u32 Line;
    u32 VertexCount;
    u32 FaceCount;
    u32 firstVertexLine() const { return Line + 2; }
    u32 firstFaceLine() const { return Line + 3 + VertexCount; }
};

void trimLine(core::stringc& text)
{
    text.trim(" \t\r\n");
}

// The file cut at every LF, each line trimmed (so a CR before the LF goes too); empty lines
// count. Text after the last LF is a line when anything is left of it. None when the
// allocation owner has no room for the file's text or its lines.
CTexts readDMFLines(io::IReadFile* file)
{
    CTexts lines;
    const s32 size = file->getSize();
    if (size <= 0 || !roomForWholeFile(file))
        return lines;
    std::vector<c8> text(static_cast<size_t>(size));
    text.resize(static_cast<size_t>(std::max(file->read(text.data(), static_cast<u32>(size)), 0)));
    // Each line is a text of its own, its characters and a zero.
    const u32 lineCount = static_cast<u32>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!core::CAllocationOwner::allows(u64(lineCount) * (sizeof(core::stringc) + 1) + text.size()))
        return lines;
    lines.reallocate(lineCount);
    size_t lineStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n')
            continue;
        core::stringc line(text.data() + lineStart, static_cast<u32>(i - lineStart));
        trimLine(line);
        if (i < text.size() || line.size())
            lines.push_back(line);
        lineStart = i + 1;
    }
    return lines;
}

// What a token takes at most beside its characters: its text and the smallest block.
const u64 TOKEN_BYTES = sizeof(core::stringc) + 32;

// Trimmed tokens between separators; no token after a separator at the very end. None when
// the allocation owner has no room for them.
CTexts splitDMFLine(const core::stringc& text, c8 separator)
{
    CTexts tokens;
    const u32 count = static_cast<u32>(std::count(text.c_str(), text.c_str() + text.size(), separator)) + 1;
    if (!core::CAllocationOwner::allows(count * TOKEN_BYTES + text.size()))
        return tokens;
    tokens.reallocate(count);
    u32 position = 0;
    while (position < text.size()) {
        u32 end = position;
        while (end < text.size() && text[end] != separator)
            ++end;
        core::stringc token = text.subString(position, static_cast<s32>(end - position));
        trimLine(token);
        tokens.push_back(token);
        position = end + 1;
    }
    return tokens;
}

// The field at index, empty when the line has no such field.
const core::stringc& fieldOf(const CTexts& fields, s64 index)
{
    static const core::stringc none;
    return index >= 0 && index < static_cast<s64>(fields.size()) ? fields[static_cast<u32>(index)] : none;
}

s32 intOf(const core::stringc& text)
{
    return core::atoiSaturating(text.c_str());
}

// As the C runtime's atof in the C locale, correctly rounded: the leading number of the
// text, 0 when there is none.
f32 floatOf(const core::stringc& text)
{
    const c8* begin = text.c_str();
    if (*begin == '+')
        ++begin;
    double value = 0;
    std::from_chars(begin, text.c_str() + text.size(), value);
    return static_cast<f32>(value);
}

// Hexadecimal digits, with an optional "0x", as the C runtime's "%x" reads them.
u32 hexOf(const core::stringc& text)
{
    const c8* p = text.c_str();
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    u32 value = 0;
    for (;; ++p) {
        const c8 c = *p;
        const s32 digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return value;
        value = value << 4 | static_cast<u32>(digit);
    }
}

core::stringc withSlashes(const core::stringc& name)
{
    core::stringc result = name;
    return result.replace('\\', '/');
}

// The file's lines with their meaning. A count that names lines the file does not have
// makes the whole file unreadable.
class CDMFMap
{
public:
    explicit CDMFMap(CTexts lines) : Lines(std::move(lines)) {}

    bool readHeader(SDMFHeader& header)
    {
        if (Lines.size() < 5 || fieldOf(splitDMFLine(Lines[0], ';'), 0) != FORMAT_NAME)
            return false;
        const core::stringc versionField = fieldOf(splitDMFLine(Lines[1], ' '), 1);
        const s32 semicolon = versionField.findFirst(';');
        header.Version = floatOf(semicolon < 0 ? versionField : versionField.subString(0, semicolon));
        if (header.Version < OLDEST_VERSION)
            return false;
        const CTexts scene = splitDMFLine(Lines[2], ';');
        header.AmbientColor = video::SColor(hexOf(fieldOf(scene, 1)));
        header.Shadow = floatOf(fieldOf(scene, 2));
        header.MaterialCount = intOf(Lines[3]);
        if (header.MaterialCount < 0 || 4 + s64(header.MaterialCount) >= Lines.size())
            return false;
        return readObjects(static_cast<u32>(4 + header.MaterialCount));
    }

    void readMaterials(const SDMFHeader& header, bool keepLightmapFolders, core::array<SDMFMaterial>& materials) const
    {
        materials.reallocate(static_cast<u32>(header.MaterialCount));
        for (s32 i = 0; i < header.MaterialCount; ++i)
            materials.push_back(readMaterial(Lines[static_cast<u32>(4 + i)], keepLightmapFolders));
    }

    // The faces of every object that is not water, skipping those with fewer than three
    // corners, too few fields, or a corner or material the file does not have.
    void readFaces(u32 materialCount, core::array<SDMFCorner>& corners, core::array<SDMFFace>& faces) const
    {
        for (u32 o = 0; o < Objects.size(); ++o) {
            const SDMFObject& object = Objects[o];
            if (isWater(object))
                continue;
            core::array<core::vector3df> positions(object.VertexCount);
            for (u32 v = 0; v < object.VertexCount; ++v) {
                const CTexts fields = splitDMFLine(Lines[object.firstVertexLine() + v], ';');
                positions.push_back(core::vector3df(floatOf(fieldOf(fields, 0)), floatOf(fieldOf(fields, 1)),
                                                    -floatOf(fieldOf(fields, 2))));
            }
            for (u32 f = 0; f < object.FaceCount; ++f)
                readFace(splitDMFLine(Lines[object.firstFaceLine() + f], ';'), positions, materialCount, corners, faces);
        }
    }

private:
    bool readObjects(u32 countLine)
    {
        const s32 count = intOf(Lines[countLine]);
        if (count < 0)
            return false;
        u32 line = countLine + 1;
        for (s32 o = 0; o < count; ++o) {
            if (line + s64(1) >= Lines.size())
                return false;
            const s32 vertices = intOf(Lines[line + 1]);
            if (vertices < 0 || line + 2 + s64(vertices) >= Lines.size())
                return false;
            const s32 faces = intOf(Lines[static_cast<u32>(line + 2 + vertices)]);
            if (faces < 0 || line + 3 + s64(vertices) + faces > Lines.size())
                return false;
            Objects.push_back(SDMFObject{line, static_cast<u32>(vertices), static_cast<u32>(faces)});
            line = Objects.getLast().firstFaceLine() + static_cast<u32>(faces);
        }
        return true;
    }

    // Water: an object whose name begins "water_" (or is "water") with field 2 set to 0.
    bool isWater(const SDMFObject& object) const
    {
        const CTexts fields = splitDMFLine(Lines[object.Line], ';');
        const core::stringc& name = fieldOf(fields, 0);
        const s32 underscore = name.findFirst('_');
        const core::stringc kind = underscore < 0 ? name : name.subString(0, underscore);
        return kind == "water" && fieldOf(fields, 2) == "0";
    }

    static SDMFMaterial readMaterial(const core::stringc& line, bool keepLightmapFolders)
    {
        const CTexts fields = splitDMFLine(line, ';');
        SDMFMaterial material;
        material.TextureLayers = intOf(fieldOf(fields, 3));
        const CTexts texture = splitDMFLine(fieldOf(fields, 5), ',');
        material.TextureFlag = intOf(fieldOf(texture, 0));
        material.TextureName = withSlashes(fieldOf(texture, 1));
        material.TextureBlend = intOf(fieldOf(texture, 2));
        if (fields.size() >= 9) {
            const CTexts lightmap = splitDMFLine(fields.getLast(), ',');
            material.LightmapFlag = intOf(fieldOf(lightmap, 0));
            material.LightmapName = fieldOf(lightmap, 1);
            if (!keepLightmapFolders) {
                const CTexts parts = splitDMFLine(material.LightmapName, '\\');
                material.LightmapName = fieldOf(parts, static_cast<s64>(parts.size()) - 1);
            }
        }
        return material;
    }

    static void readFace(const CTexts& fields, const core::array<core::vector3df>& positions, u32 materialCount,
                         core::array<SDMFCorner>& corners, core::array<SDMFFace>& faces)
    {
        const s32 n = intOf(fieldOf(fields, 0));
        const s32 material = intOf(fieldOf(fields, 1));
        if (n < 3 || static_cast<u32>(n) > MAX_16BIT_INDEX || fields.size() < 2 + 5 * s64(n) || material < 0
            || static_cast<u32>(material) >= materialCount)
            return;
        for (s32 i = 0; i < n; ++i) {
            const s32 vertex = intOf(fields[static_cast<u32>(2 + i)]);
            if (vertex < 0 || static_cast<u32>(vertex) >= positions.size())
                return;
        }
        faces.push_back(SDMFFace{corners.size(), static_cast<u32>(n), static_cast<u32>(material)});
        const s64 lightmapStart = static_cast<s64>(fields.size()) - 2 * n;
        for (s32 i = 0; i < n; ++i) {
            SDMFCorner corner;
            corner.Position = positions[static_cast<u32>(intOf(fields[static_cast<u32>(2 + i)]))];
            corner.TCoords = core::vector2df(floatOf(fieldOf(fields, 2 + n + 2 * i)), floatOf(fieldOf(fields, 3 + n + 2 * i)));
            corner.LightmapCoords = core::vector2df(floatOf(fieldOf(fields, lightmapStart + 2 * i)),
                                                    floatOf(fieldOf(fields, lightmapStart + 2 * i + 1)));
            corners.push_back(corner);
        }
    }

    CTexts Lines;
    core::array<SDMFObject> Objects;
};

// The buffers of one material: a buffer that would pass 16-bit indices continues in the next.
typedef std::vector<std::vector<SMeshBufferLightMap*>> CMaterialBuffers;

SMeshBufferLightMap* bufferWithRoomFor(std::vector<SMeshBufferLightMap*>& buffers, u32 vertices)
{
    if (buffers.empty() || buffers.back()->Vertices.size() + vertices > MAX_16BIT_INDEX) {
        SMeshBufferLightMap* buffer = new SMeshBufferLightMap();
        buffer->Material.MaterialType = video::EMT_LIGHTMAP_LIGHT;
        buffer->Material.Wireframe = false;
        buffer->Material.Lighting = true;
        buffers.push_back(buffer);
    }
    return buffers.back();
}

// A polygon of n corners as n - 2 triangles zig-zagging between its two ends.
void addFace(SMeshBufferLightMap* buffer, const SDMFFace& face, const core::array<SDMFCorner>& corners, bool flipV)
{
    const SDMFCorner* corner = &corners[face.FirstCorner];
    core::vector3df normal = (corner[1].Position - corner[0].Position).crossProduct(corner[2].Position - corner[0].Position);
    normal.normalize();
    const u32 base = buffer->Vertices.size();
    for (u32 i = 0; i < face.CornerCount; ++i) {
        video::S3DVertex2TCoords vertex;
        vertex.Pos = corner[i].Position;
        vertex.Normal = normal;
        vertex.Color = video::SColor(0xFFFFFFFF);
        vertex.TCoords = corner[i].TCoords;
        if (flipV)
            vertex.TCoords.Y = -vertex.TCoords.Y;
        vertex.TCoords2 = corner[i].LightmapCoords;
        buffer->Vertices.push_back(vertex);
    }
    appendZigZagIndices(buffer->Indices, base, face.CornerCount);
}

void flipVertically(video::ITexture* texture)
{
    const video::E_COLOR_FORMAT format = texture->getColorFormat();
    const u32 pixelSize = format == video::ECF_A1R5G5B5 ? 2 : format == video::ECF_A8R8G8B8 ? 4 : 0;
    u8* pixels = static_cast<u8*>(texture->lock());
    if (pixels && pixelSize) {
        const core::dimension2d<s32>& size = texture->getSize();
        const u32 rowBytes = static_cast<u32>(size.Width) * pixelSize;
        const u32 pitch = texture->getPitch();
        for (s32 y = 0; y < size.Height / 2; ++y) {
            u8* row = pixels + static_cast<size_t>(y) * pitch;
            u8* mirror = pixels + static_cast<size_t>(size.Height - 1 - y) * pitch;
            std::swap_ranges(row, row + rowBytes, mirror);
        }
    }
    texture->unlock();
    texture->regenerateMipMapLevels();
}

// Resolves the textures of the materials and dresses their buffers.
class CDMFMaterialDresser
{
public:
    CDMFMaterialDresser(ISceneManager* sceneManager, io::IFileSystem* fileSystem, const SDMFHeader& header,
                        const core::stringc& folder)
        : Driver(sceneManager->getVideoDriver()), FileSystem(fileSystem), Header(header), Folder(folder),
          AlphaRef(sceneManager->getParameters()->getAttributeAsFloat("DMF_AlphaRef"))
    {
    }

    void dress(const SDMFMaterial& source, const std::vector<SMeshBufferLightMap*>& buffers)
    {
        const bool blended = source.TextureBlend == 4;
        video::ITexture* texture = firstTexture(source, blended);
        video::ITexture* lightmap = source.LightmapFlag == 0 ? Driver->getTexture((Folder + source.LightmapName).c_str()) : nullptr;
        if (Header.Version < UNFLIPPED_VERSION) {
            flipOnce(texture);
            flipOnce(lightmap);
        }
        for (SMeshBufferLightMap* buffer : buffers) {
            video::SMaterial& material = buffer->Material;
            if (!lightmap) {
                material.MaterialType = video::EMT_SOLID;
                material.AmbientColor = Header.AmbientColor.getInterpolated(video::SColor(255, 0, 0, 0),
                                                                             (100.f - Header.Shadow) / 100.f);
            }
            if (blended) {
                material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
                material.MaterialTypeParam = AlphaRef;
            }
            material.setTexture(0, texture);
            material.setTexture(1, lightmap);
        }
    }

private:
    video::ITexture* firstTexture(const SDMFMaterial& source, bool blended)
    {
        if (source.TextureFlag == 0) {
            if (blended)
                Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
            const core::stringc baseName = FileSystem->getFileBasename(source.TextureName, true);
            for (const core::stringc& name : {Folder + source.TextureName, Folder + baseName, source.TextureName, baseName})
                if (FileSystem->existFile(name))
                    return Driver->getTexture(name);
            return nullptr;
        }
        if (source.TextureFlag == 1) {
            const video::SColor color(hexOf(source.TextureName));
            if (color.getAlpha() != 255 && blended)
                Driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
            video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8,
                                                       core::dimension2d<s32>(SOLID_TEXTURE_SIZE, SOLID_TEXTURE_SIZE));
            image->fill(color);
            video::ITexture* texture = Driver->addTexture("", image);
            image->drop();
            return texture;
        }
        return nullptr;
    }

    // A texture shared by several materials is turned over only once.
    void flipOnce(video::ITexture* texture)
    {
        if (texture && Flipped.insert(texture).second)
            flipVertically(texture);
    }

    video::IVideoDriver* Driver;
    io::IFileSystem* FileSystem;
    const SDMFHeader& Header;
    core::stringc Folder;
    f32 AlphaRef;
    std::set<video::ITexture*> Flipped;
};

} // namespace

CDMFLoader::CDMFLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
}

bool CDMFLoader::acceptsFileName(const c8* fileName) const
{
    return std::strstr(fileName, ".dmf") != nullptr;
}

IAnimatedMesh* CDMFLoader::createMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    const u64 refusedBefore = core::CAllocationOwner::refusals();
    CTexts lines = readDMFLines(file);
    if (lines.empty())
        return nullptr;
    CDMFMap map(std::move(lines));
    SDMFHeader header;
    if (!map.readHeader(header))
        return nullptr;
    SceneManager->setAmbientLight(video::SColorf(header.AmbientColor));

    io::IAttributes* parameters = SceneManager->getParameters();
    core::array<SDMFMaterial> materials;
    map.readMaterials(header, parameters->getAttributeAsBool("DMF_MaterialsDir"), materials);
    core::array<SDMFCorner> corners;
    core::array<SDMFFace> faces;
    map.readFaces(materials.size(), corners, faces);
    // A line whose fields the owner had no room for.
    if (core::CAllocationOwner::refusals() != refusedBefore)
        return nullptr;

    const bool flipAlpha = parameters->getAttributeAsBool("DMF_FlipAlpha");
    CMaterialBuffers buffers(materials.size());
    for (u32 f = 0; f < faces.size(); ++f) {
        const SDMFFace& face = faces[f];
        addFace(bufferWithRoomFor(buffers[face.Material], face.CornerCount), face, corners,
                flipAlpha && materials[face.Material].TextureBlend == 4);
    }

    core::stringc folder = parameters->existsAttribute("DMF_TexturePath")
                               ? parameters->getAttributeAsString("DMF_TexturePath")
                               : FileSystem->getFileDir(file->getFileName());
    folder += "/";
    CDMFMaterialDresser dresser(SceneManager, FileSystem, header, folder);
    SMesh* mesh = new SMesh();
    for (u32 m = 0; m < materials.size(); ++m) {
        dresser.dress(materials[m], buffers[m]);
        for (SMeshBufferLightMap* buffer : buffers[m]) {
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
    }
    return wrapAsAnimatedMesh(mesh, EAMT_UNKNOWN);
}

} // namespace scene
} // namespace tarn
