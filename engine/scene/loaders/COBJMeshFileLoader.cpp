#include "engine/scene/loaders/COBJMeshFileLoader.h"

#include <cstring>

#include "engine/core/numberParsing.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const u32 NAME_LENGTH = 512;
const u32 NUMBER_LENGTH = 256;
const u32 MTL_NUMBER_LENGTH = 16;
const f32 BUMP_AMPLITUDE = 6.0f;
const f32 BUMP_PARAMETER = 0.035f;

bool isWhitespace(c8 c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// A record's key: its name and group, apart.
std::string nameAndGroup(const core::stringc& name, const core::stringc& group)
{
    return std::string(name.c_str()) + '\0' + group.c_str();
}

bool startsWithDigit(const core::stringc& word)
{
    return word.size() && word[0] >= '0' && word[0] <= '9';
}

bool startsWith(const core::stringc& word, const c8* prefix)
{
    return std::strncmp(word.c_str(), prefix, std::strlen(prefix)) == 0;
}

// The next '\n' or '\r' at or after p, or end.
const c8* lineEndOf(const c8* p, const c8* end)
{
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

// A word of a line, pointing into the text.
struct SWord
{
    const c8* Start;
    u32 Length;

    const c8* end() const { return Start + Length; }
};

// The words of one line, each read after the one before (the first is the keyword).
class CLineWords
{
public:
    CLineWords(const c8* lineStart, const c8* lineEnd) : P(lineStart), End(lineEnd) {}

    // The next word, cut to maxLength - 1 characters; empty at the end of the line. A word
    // ends at whitespace or a zero byte.
    SWord nextWord(u32 maxLength)
    {
        while (P != End && *P && !isWhitespace(*P))
            ++P;
        while (P != End && (!*P || isWhitespace(*P)))
            ++P;
        const c8* wordEnd = P;
        while (wordEnd != End && *wordEnd && !isWhitespace(*wordEnd))
            ++wordEnd;
        const u32 length = static_cast<u32>(wordEnd - P);
        return {P, length < maxLength ? length : maxLength - 1};
    }

    core::stringc next(u32 maxLength)
    {
        const SWord word = nextWord(maxLength);
        return core::stringc(word.Start, word.Length);
    }

    // A whole word is read where it lies: the whitespace, zero byte or line end after it
    // ends the number as the end of a copy would. A cut word is read from its copy.
    f32 nextFloat(u32 maxLength)
    {
        f32 value = 0;
        const SWord word = nextWord(maxLength);
        if (word.Length + 1 < maxLength)
            core::parseFloatMove(word.Start, value);
        else
            core::parseFloatMove(core::stringc(word.Start, word.Length).c_str(), value);
        return value;
    }

    core::vector3df nextVector()
    {
        core::vector3df v;
        v.X = -nextFloat(NUMBER_LENGTH);
        v.Y = nextFloat(NUMBER_LENGTH);
        v.Z = nextFloat(NUMBER_LENGTH);
        return v;
    }

private:
    const c8* P;
    const c8* End;
};

// Reads a whole file into bytes with a terminating zero; false when it is empty, does not
// open or its owner has no room for it.
bool readWhole(io::IReadFile* file, core::array<c8>& bytes)
{
    const s32 size = file ? file->getSize() : 0;
    if (size <= 0 || !roomForWholeFile(file))
        return false;
    bytes.set_used(static_cast<u32>(size) + 1);
    const s32 got = file->read(bytes.pointer(), static_cast<u32>(size));
    bytes.set_used(static_cast<u32>(got > 0 ? got : 0) + 1);
    bytes[bytes.size() - 1] = 0;
    return got > 0;
}

// Calls f(lineStart, lineEnd) for every line of the text; lines start at their first
// character that is not whitespace.
template <class F>
void forEachLine(const core::array<c8>& text, F&& f)
{
    const c8* p = text.const_pointer();
    const c8* end = p + text.size() - 1;
    while (p != end) {
        const c8* lineEnd = lineEndOf(p, end);
        f(p, lineEnd);
        p = lineEnd;
        while (p != end && isWhitespace(*p))
            ++p;
    }
}

// A corner such as "7", "7/3", "7//2" or "-1/-1/-1" into 0-based position, texture and
// normal indices; -1 where a field is empty. A negative field counts back from the end of
// its list. Fields keep at most 15 characters.
void retrieveVertexIndices(const SWord& word, s64 index[3], const u32 counts[3])
{
    c8 field[16];
    u32 length = 0;
    u32 kind = 0;
    index[1] = index[2] = -1;
    for (const c8* p = word.Start;; ++p) {
        const c8 c = p == word.end() ? 0 : *p;
        if (c == '/' || c == ' ' || c == 0) {
            field[length] = 0;
            const s64 value = core::parseDecimalInt(field);
            index[kind] = field[0] == '-' ? value + counts[kind] : value - 1;
            length = 0;
            if (c != '/') {
                for (u32 k = kind + 1; k < 3; ++k)
                    index[k] = -1;
                return;
            }
            kind = (kind + 1) % 3;
        } else if (((c >= '0' && c <= '9') || c == '-') && length < sizeof(field) - 1) {
            field[length++] = c;
        }
    }
}

template <class T>
bool inList(s64 index, const core::array<T>& list)
{
    return index >= 0 && index < static_cast<s64>(list.size());
}

u32 colorChannel(f32 value)
{
    return static_cast<u32>(core::truncateToS32(value * 255.f)) & 255;
}

// Opaque, with the next three words as red, green and blue from 0 to 1.
void readColor(CLineWords& words, video::SColor& color)
{
    const u32 red = colorChannel(words.nextFloat(MTL_NUMBER_LENGTH));
    const u32 green = colorChannel(words.nextFloat(MTL_NUMBER_LENGTH));
    const u32 blue = colorChannel(words.nextFloat(MTL_NUMBER_LENGTH));
    color.set(255, red, green, blue);
}

// A dissolve value d sets the diffuse alpha; below 1 the material becomes transparent.
void applyDissolve(video::SMaterial& material, f32 d)
{
    material.DiffuseColor.setAlpha(colorChannel(d));
    if (d < 1.0f)
        material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
}

enum E_TEXTURE_KIND
{
    ETK_DIFFUSE,
    ETK_BUMP,
    ETK_OPACITY,
    ETK_REFLECTION
};

E_TEXTURE_KIND textureKindOf(const core::stringc& keyword)
{
    if (startsWith(keyword, "map_bump") || startsWith(keyword, "bump"))
        return ETK_BUMP;
    if (startsWith(keyword, "map_d"))
        return ETK_OPACITY;
    if (startsWith(keyword, "map_refl"))
        return ETK_REFLECTION;
    return ETK_DIFFUSE;
}

// Passes over the options before a texture file name; "-bm" sets the bump strength and
// "-clamp" the wrap mode. Returns the word after the options.
core::stringc skipTextureOptions(CLineWords& words, core::stringc word, video::SMaterial& material, bool& clamp)
{
    const c8* const oneValue[] = {"-blendu", "-blendv", "-cc", "-texres"};
    while (word.size() && word[0] == '-') {
        if (startsWith(word, "-bm")) {
            material.MaterialTypeParam = words.nextFloat(MTL_NUMBER_LENGTH);
        } else if (startsWith(word, oneValue[0]) || startsWith(word, oneValue[1]) || startsWith(word, oneValue[2])
                   || startsWith(word, oneValue[3])) {
            words.next(MTL_NUMBER_LENGTH);
        } else if (startsWith(word, "-clamp")) {
            clamp = !(words.next(MTL_NUMBER_LENGTH) == "off");
        } else if (startsWith(word, "-type")) {
            words.next(MTL_NUMBER_LENGTH);
        } else if (startsWith(word, "-mm")) {
            words.next(MTL_NUMBER_LENGTH);
            words.next(MTL_NUMBER_LENGTH);
        } else if (startsWith(word, "-o") || startsWith(word, "-s") || startsWith(word, "-t")) {
            // One to three values; a word that is no number already follows them.
            words.next(MTL_NUMBER_LENGTH);
            core::stringc value = words.next(NAME_LENGTH);
            if (startsWithDigit(value))
                value = words.next(NAME_LENGTH);
            if (!startsWithDigit(value)) {
                word = value;
                continue;
            }
        }
        word = words.next(NAME_LENGTH);
    }
    return word;
}

} // namespace

// ---- vertex keys and material records ----------------------------------------------------

COBJMeshFileLoader::SVertexKey::SVertexKey(const video::S3DVertex& vertex)
{
    const f32 values[8] = {vertex.Pos.X,    vertex.Pos.Y,    vertex.Pos.Z,       vertex.Normal.X,
                           vertex.Normal.Y, vertex.Normal.Z, vertex.TCoords.X,   vertex.TCoords.Y};
    for (u32 i = 0; i < 8; ++i) {
        const f32 value = values[i] == 0.f ? 0.f : values[i]; // -0 and 0 are one corner
        std::memcpy(&Bits[i], &value, sizeof(u32));
    }
    Bits[8] = vertex.Color.color;
}

bool COBJMeshFileLoader::SVertexKey::operator==(const SVertexKey& other) const
{
    return std::memcmp(Bits, other.Bits, sizeof(Bits)) == 0;
}

size_t COBJMeshFileLoader::SVertexKey::SHash::operator()(const SVertexKey& key) const
{
    u64 hash = 14695981039346656037ull;
    for (u32 bits : key.Bits)
        hash = (hash ^ bits) * 1099511628211ull;
    return static_cast<size_t>(hash ^ (hash >> 32));
}

COBJMeshFileLoader::SObjMtl::SObjMtl() : Meshbuffer(new CMeshBuffer<video::S3DVertex>()), RecalculateNormals(false)
{
    video::SMaterial& material = Meshbuffer->Material;
    material.Shininess = 0.0f;
    material.AmbientColor.set(255, 51, 51, 51);
    material.DiffuseColor.set(255, 204, 204, 204);
    material.SpecularColor.set(255, 255, 255, 255);
}

COBJMeshFileLoader::SObjMtl::SObjMtl(const SObjMtl& source)
    : Meshbuffer(new CMeshBuffer<video::S3DVertex>()), Name(source.Name), Group(source.Group),
      RecalculateNormals(false)
{
    Meshbuffer->Material = source.Meshbuffer->Material;
}

COBJMeshFileLoader::SObjMtl::~SObjMtl()
{
    Meshbuffer->drop();
    for (u32 i = 0; i < FullBuffers.size(); ++i)
        FullBuffers[i]->drop();
}

void COBJMeshFileLoader::SObjMtl::startNextBuffer()
{
    FullBuffers.push_back(Meshbuffer);
    CMeshBuffer<video::S3DVertex>* next = new CMeshBuffer<video::S3DVertex>();
    next->Material = Meshbuffer->Material;
    Meshbuffer = next;
    VertexMap.clear();
}

// ---- the loader ---------------------------------------------------------------------------

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
}

COBJMeshFileLoader::~COBJMeshFileLoader()
{
    clearMaterials();
    if (FileSystem)
        FileSystem->drop();
}

bool COBJMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".obj");
}

IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile* file)
{
    const CRefusalWatch refusals;
    core::array<c8> text;
    if (!file || !readWhole(file, text))
        return nullptr;
    addMaterial(new SObjMtl());
    SObjMtl* current = Materials[0];
    const core::stringc relativePath =
        (FileSystem ? FileSystem->getFileDir(file->getFileName()) : core::stringc(".")) + "/";
    const bool ignoreGroups =
        SceneManager && SceneManager->getParameters()->getAttributeAsBool("OBJ_IgnoreGroups");
    core::stringc groupName;
    SObjLists lists;

    forEachLine(text, [&](const c8* lineStart, const c8* lineEnd) {
        CLineWords words(lineStart, lineEnd);
        const c8 second = lineStart + 1 != lineEnd ? lineStart[1] : 0;
        switch (lineStart[0]) {
        case 'v':
            if (second == ' ')
                lists.Positions.push_back(words.nextVector());
            else if (second == 'n')
                lists.Normals.push_back(words.nextVector());
            else if (second == 't') {
                const f32 u = words.nextFloat(NUMBER_LENGTH);
                const f32 v = words.nextFloat(NUMBER_LENGTH);
                lists.TCoords.push_back(core::vector2df(u, 1.f - v));
            }
            break;
        case 'g': {
            const core::stringc group = words.next(NAME_LENGTH);
            if (!ignoreGroups)
                groupName = group.size() ? group : core::stringc("default");
            break;
        }
        case 'm':
            readMTL(words.next(NAME_LENGTH).c_str(), relativePath);
            break;
        case 'u':
            if (SObjMtl* found = findMtl(words.next(NAME_LENGTH), groupName))
                current = found;
            break;
        case 'f':
            readFace(lineStart, lineEnd, lists, current);
            break;
        default:
            break;
        }
    });

    SMesh* mesh = buildMesh();
    clearMaterials();
    SAnimatedMesh* result = nullptr;
    if (mesh->getMeshBufferCount() && !refusals.refused()) {
        mesh->recalculateBoundingBox();
        result = new SAnimatedMesh(nullptr, EAMT_OBJ);
        result->addMesh(mesh);
        result->recalculateBoundingBox();
    }
    mesh->drop();
    return result;
}

void COBJMeshFileLoader::readFace(const c8* lineStart, const c8* lineEnd, const SObjLists& lists, SObjMtl* current)
{
    const u32 counts[3] = {lists.Positions.size(), lists.TCoords.size(), lists.Normals.size()};
    core::array<video::S3DVertex>& corners = FaceCorners;
    corners.set_used(0);
    video::S3DVertex vertex(0, 0, 0, 0, 0, 0, current->Meshbuffer->Material.DiffuseColor, 0, 0);
    bool withoutNormal = false;

    CLineWords words(lineStart, lineEnd);
    for (SWord word = words.nextWord(NAME_LENGTH); word.Length; word = words.nextWord(NAME_LENGTH)) {
        s64 index[3];
        retrieveVertexIndices(word, index, counts);
        // A corner naming a position or texture coordinates that do not exist drops the face.
        if (!inList(index[0], lists.Positions) || (index[1] != -1 && !inList(index[1], lists.TCoords)))
            return;
        vertex.Pos = lists.Positions[static_cast<u32>(index[0])];
        vertex.TCoords = index[1] == -1 ? core::vector2df(0, 0) : lists.TCoords[static_cast<u32>(index[1])];
        if (index[2] == -1) {
            vertex.Normal.set(0, 0, 0);
            withoutNormal = true;
        } else if (inList(index[2], lists.Normals)) {
            vertex.Normal = lists.Normals[static_cast<u32>(index[2])];
        }
        corners.push_back(vertex);
    }
    // Each corner may add a vertex, its entry in the vertex map and three indices.
    const u64 faceBytes = corners.size() * u64(2 * sizeof(video::S3DVertex) + 3 * sizeof(u16));
    if (corners.size() < 3 || corners.size() > MAX_16BIT_INDEX || !core::CAllocationOwner::allows(faceBytes))
        return;
    if (current->Meshbuffer->Vertices.size() + corners.size() > MAX_16BIT_INDEX)
        current->startNextBuffer();

    CMeshBuffer<video::S3DVertex>* buffer = current->Meshbuffer;
    core::array<u16>& cornerIndices = FaceCornerIndices;
    cornerIndices.set_used(0);
    for (u32 i = 0; i < corners.size(); ++i) {
        const auto inserted =
            current->VertexMap.emplace(SVertexKey(corners[i]), static_cast<u16>(buffer->Vertices.size()));
        if (inserted.second)
            buffer->Vertices.push_back(corners[i]);
        cornerIndices.push_back(inserted.first->second);
    }
    for (u32 i = 1; i + 1 < cornerIndices.size(); ++i) {
        buffer->Indices.push_back(cornerIndices[i + 1]);
        buffer->Indices.push_back(cornerIndices[i]);
        buffer->Indices.push_back(cornerIndices[0]);
    }
    if (withoutNormal)
        current->RecalculateNormals = true;
}

COBJMeshFileLoader::SObjMtl* COBJMeshFileLoader::findMtl(const core::stringc& materialName,
                                                          const core::stringc& groupName)
{
    const auto found = MaterialsByNameAndGroup.find(nameAndGroup(materialName, groupName));
    if (found != MaterialsByNameAndGroup.end())
        return found->second;
    const auto ungrouped = UngroupedMaterials.find(materialName.c_str());
    if (ungrouped == UngroupedMaterials.end())
        return nullptr;
    SObjMtl* copy = new SObjMtl(*ungrouped->second);
    copy->Group = groupName;
    addMaterial(copy);
    return copy;
}

void COBJMeshFileLoader::addMaterial(SObjMtl* material)
{
    Materials.push_back(material);
    MaterialsByNameAndGroup.emplace(nameAndGroup(material->Name, material->Group), material);
    if (material->Group.size() == 0)
        UngroupedMaterials[material->Name.c_str()] = material;
}

void COBJMeshFileLoader::readMTL(const c8* fileName, const core::stringc& relativePath)
{
    if (!FileSystem)
        return;
    io::IReadFile* file = FileSystem->existFile(fileName) ? FileSystem->createAndOpenFile(fileName)
                                                          : FileSystem->createAndOpenFile((relativePath + fileName).c_str());
    core::array<c8> text;
    const bool read = readWhole(file, text);
    if (file)
        file->drop();
    if (!read)
        return;

    SObjMtl* current = nullptr;
    forEachLine(text, [&](const c8* lineStart, const c8* lineEnd) {
        CLineWords words(lineStart, lineEnd);
        const c8 second = lineStart + 1 != lineEnd ? lineStart[1] : 0;
        if (lineStart[0] == 'n') {
            if (current)
                addMaterial(current);
            current = new SObjMtl();
            current->Name = words.next(NAME_LENGTH);
            return;
        }
        if (!current)
            return;
        video::SMaterial& material = current->Meshbuffer->Material;
        switch (lineStart[0]) {
        case 'K':
            if (second == 'a')
                readColor(words, material.AmbientColor);
            else if (second == 'd')
                readColor(words, material.DiffuseColor);
            else if (second == 'e')
                readColor(words, material.EmissiveColor);
            else if (second == 's')
                readColor(words, material.SpecularColor);
            break;
        case 'N':
            if (second == 's')
                material.Shininess = words.nextFloat(MTL_NUMBER_LENGTH) * 0.128f;
            break;
        case 'd':
            applyDissolve(material, words.nextFloat(MTL_NUMBER_LENGTH));
            break;
        case 'T':
            if (second == 'f') {
                const f32 sum = words.nextFloat(MTL_NUMBER_LENGTH) + words.nextFloat(MTL_NUMBER_LENGTH)
                                + words.nextFloat(MTL_NUMBER_LENGTH);
                applyDissolve(material, sum / 3.f);
            }
            break;
        case 'b':
        case 'm':
            readTextures(lineStart, lineEnd, current, relativePath);
            break;
        default:
            break;
        }
    });
    if (current)
        addMaterial(current);
}

void COBJMeshFileLoader::readTextures(const c8* lineStart, const c8* lineEnd, SObjMtl* current,
                                       const core::stringc& relativePath)
{
    video::SMaterial& material = current->Meshbuffer->Material;
    CLineWords words(lineStart, lineEnd);
    const E_TEXTURE_KIND kind = textureKindOf(core::stringc(lineStart, static_cast<u32>(lineEnd - lineStart)));
    bool clamp = false;
    core::stringc word = skipTextureOptions(words, words.next(NAME_LENGTH), material, clamp);
    if (kind == ETK_BUMP && startsWithDigit(word)) {
        core::parseFloatMove(word.c_str(), material.MaterialTypeParam);
        word = words.next(NAME_LENGTH);
    }
    if (clamp)
        for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
            material.TextureLayer[i].TextureWrap = video::ETC_CLAMP;

    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || word.size() == 0)
        return;
    for (u32 i = 0; i < word.size(); ++i)
        if (word[i] == '\\')
            word[i] = '/';
    video::ITexture* texture =
        FileSystem->existFile(word) ? driver->getTexture(word) : driver->getTexture(relativePath + word);
    if (!texture)
        return;
    switch (kind) {
    case ETK_DIFFUSE:
        material.setTexture(0, texture);
        break;
    case ETK_BUMP:
        driver->makeNormalMapTexture(texture, BUMP_AMPLITUDE);
        material.setTexture(1, texture);
        material.MaterialType = video::EMT_PARALLAX_MAP_SOLID;
        material.MaterialTypeParam = BUMP_PARAMETER;
        break;
    case ETK_OPACITY:
        material.setTexture(0, texture);
        material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
        break;
    case ETK_REFLECTION:
        break;
    }
    material.DiffuseColor.set(material.DiffuseColor.getAlpha(), 255, 255, 255);
}

SMesh* COBJMeshFileLoader::buildMesh()
{
    SMesh* mesh = new SMesh();
    for (u32 i = 0; i < Materials.size(); ++i) {
        SObjMtl* record = Materials[i];
        for (u32 b = 0; b < record->FullBuffers.size(); ++b)
            addBufferTo(mesh, record->FullBuffers[b], record->RecalculateNormals);
        addBufferTo(mesh, record->Meshbuffer, record->RecalculateNormals);
    }
    return mesh;
}

void COBJMeshFileLoader::addBufferTo(SMesh* mesh, CMeshBuffer<video::S3DVertex>* buffer, bool recalculateNormals)
{
    if (buffer->Indices.empty())
        return;
    buffer->recalculateBoundingBox();
    IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : nullptr;
    if (recalculateNormals && manipulator)
        manipulator->recalculateNormals(buffer, false, false);
    if (buffer->Material.MaterialType != video::EMT_PARALLAX_MAP_SOLID || !manipulator) {
        mesh->addMeshBuffer(buffer);
        return;
    }
    SMesh single;
    single.addMeshBuffer(buffer);
    SMesh* withTangents = manipulator->copyMeshWithTangents(&single, false, false, false);
    if (withTangents && withTangents->getMeshBufferCount())
        mesh->addMeshBuffer(withTangents->getMeshBuffer(0u));
    if (withTangents)
        withTangents->drop();
}

void COBJMeshFileLoader::clearMaterials()
{
    for (u32 i = 0; i < Materials.size(); ++i)
        delete Materials[i];
    Materials.clear();
    MaterialsByNameAndGroup.clear();
    UngroupedMaterials.clear();
}

} // namespace scene
} // namespace tarn
