#include "engine/scene/loaders/COCTLoader.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/plane3d.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/loaders/loadedMeshes.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const u32 OCT_HEADER_SIZE = 20;
const u32 OCT_VERTEX_SIZE = 28;
const u32 FACE_SIZE = 32;
const u32 OCT_TEXTURE_NAME_SIZE = 64;
const u32 TEXTURE_SIZE = 4 + OCT_TEXTURE_NAME_SIZE;
const u32 LIGHTMAP_SIDE = 128;
const u32 LIGHTMAP_TEXELS_SIZE = LIGHTMAP_SIDE * LIGHTMAP_SIDE * 3;
const u32 LIGHTMAP_SIZE = 4 + LIGHTMAP_TEXELS_SIZE;
const u32 LIGHT_SIZE = 28;

typedef CMeshBuffer<video::S3DVertex2TCoords> COctBuffer;

struct SOctFace
{
    u32 FirstVertex;
    u32 VertexCount;
    s32 Texture;
    s32 Lightmap;
};

// The file's bytes with the offsets of its arrays; the texture and lightmap records are
// found by the id each record carries.
class COctFile
{
public:
    // False when the file is shorter than its counts need.
    bool read(io::IReadFile* file)
    {
        const s32 size = file->getSize();
        if (size < static_cast<s32>(OCT_HEADER_SIZE)
            || readZeroFilled(file, 0, static_cast<u32>(size), Bytes) != size)
            return false;
        VertexCount = count(0);
        FaceCount = count(1);
        TextureCount = count(2);
        LightmapCount = count(3);
        FaceOffset = OCT_HEADER_SIZE + u64(VertexCount) * OCT_VERTEX_SIZE;
        TextureOffset = FaceOffset + u64(FaceCount) * FACE_SIZE;
        LightmapOffset = TextureOffset + u64(TextureCount) * TEXTURE_SIZE;
        const u64 lightsOffset = LightmapOffset + u64(LightmapCount) * LIGHTMAP_SIZE;
        if (lightsOffset + u64(count(4)) * LIGHT_SIZE > Bytes.size())
            return false;
        placeRecords(TextureOffset, TextureCount, TEXTURE_SIZE, TextureRecords);
        placeRecords(LightmapOffset, LightmapCount, LIGHTMAP_SIZE, LightmapRecords);
        return true;
    }

    SOctFace face(u32 i) const
    {
        const u8* record = at(FaceOffset + u64(i) * FACE_SIZE);
        return SOctFace{static_cast<u32>(readLittleEndian32(record)), static_cast<u32>(readLittleEndian32(record + 4)),
                        readLittleEndian32(record + 8), readLittleEndian32(record + 12)};
    }

    // The vertex record's texture coordinates, lightmap coordinates and position.
    void vertex(u32 i, core::vector2df& texture, core::vector2df& lightmap, core::vector3df& position) const
    {
        const u8* record = at(OCT_HEADER_SIZE + u64(i) * OCT_VERTEX_SIZE);
        texture = core::vector2df(readLittleEndianFloat(record), readLittleEndianFloat(record + 4));
        lightmap = core::vector2df(readLittleEndianFloat(record + 8), readLittleEndianFloat(record + 12));
        position.set(readLittleEndianFloat(record + 16), readLittleEndianFloat(record + 20),
                     readLittleEndianFloat(record + 24));
    }

    core::vector3df position(u32 i) const
    {
        core::vector2df texture;
        core::vector2df lightmap;
        core::vector3df p;
        vertex(i, texture, lightmap, p);
        return p;
    }

    // The file name at texture position p, empty when no record has that id.
    core::stringc textureName(u32 p) const
    {
        if (!TextureRecords[p])
            return core::stringc();
        const c8* name = reinterpret_cast<const c8*>(TextureRecords[p] + 4);
        u32 length = 0;
        while (length < OCT_TEXTURE_NAME_SIZE && name[length])
            ++length;
        return core::stringc(name, length);
    }

    // The texels of lightmap position p, null when no record has that id.
    const u8* lightmapTexels(u32 p) const { return LightmapRecords[p] ? LightmapRecords[p] + 4 : nullptr; }

    u64 size() const { return Bytes.size(); }

    u32 VertexCount = 0;
    u32 FaceCount = 0;
    u32 TextureCount = 0;
    u32 LightmapCount = 0;

private:
    u32 count(u32 field) const { return static_cast<u32>(readLittleEndian32(Bytes.const_pointer() + 4 * field)); }
    const u8* at(u64 offset) const { return Bytes.const_pointer() + offset; }

    // Records whose id lies outside the array are skipped; a later record with the same id
    // takes the place.
    void placeRecords(u64 offset, u32 count, u32 recordSize, core::array<const u8*>& records) const
    {
        records.set_used(count);
        for (u32 p = 0; p < count; ++p)
            records[p] = nullptr;
        for (u32 r = 0; r < count; ++r) {
            const u8* record = at(offset + u64(r) * recordSize);
            const u32 id = static_cast<u32>(readLittleEndian32(record));
            if (id < count)
                records[id] = record;
        }
    }

    core::array<u8> Bytes;
    u64 FaceOffset = 0;
    u64 TextureOffset = 0;
    u64 LightmapOffset = 0;
    core::array<const u8*> TextureRecords;
    core::array<const u8*> LightmapRecords;
};

// Column or row of an id: 0 for none (any negative id), else the id, at most the last
// position, plus 1.
u32 slotOf(s32 id, u32 count)
{
    if (id < 0 || count == 0)
        return 0;
    return (static_cast<u32>(id) < count ? static_cast<u32>(id) : count - 1) + 1;
}

// The buffers of one (lightmap row, texture column) pair; a pair whose buffer would pass
// 16-bit indices continues in another one.
struct SOctCell
{
    u32 Row = 0;
    u32 Column = 0;
    core::array<COctBuffer*> Buffers;
};

class COctCells
{
public:
    ~COctCells()
    {
        for (auto& entry : Cells)
            for (u32 i = 0; i < entry.second.Buffers.size(); ++i)
                entry.second.Buffers[i]->drop();
    }

    // A buffer of the pair with room for vertexCount more vertices.
    COctBuffer* bufferFor(u32 row, u32 column, u32 columns, u32 vertexCount)
    {
        SOctCell& cell = Cells[u64(row) * columns + column];
        cell.Row = row;
        cell.Column = column;
        if (cell.Buffers.empty() || cell.Buffers.getLast()->Vertices.size() + vertexCount > MAX_16BIT_INDEX) {
            COctBuffer* buffer = new COctBuffer();
            buffer->Material.MaterialType = video::EMT_LIGHTMAP;
            buffer->Material.Lighting = false;
            cell.Buffers.push_back(buffer);
        }
        return cell.Buffers.getLast();
    }

    // In buffer number order: row by row, column by column.
    std::map<u64, SOctCell> Cells;
};

void addOctFace(const COctFile& file, const SOctFace& face, bool textured, COctBuffer* buffer)
{
    const core::vector3df normal =
        core::plane3df(file.position(face.FirstVertex), file.position(face.FirstVertex + 1),
                       file.position(face.FirstVertex + 2))
            .Normal;
    const u32 base = buffer->Vertices.size();
    for (u32 i = 0; i < face.VertexCount; ++i) {
        video::S3DVertex2TCoords v;
        core::vector2df texture;
        core::vector2df lightmap;
        file.vertex(face.FirstVertex + i, texture, lightmap, v.Pos);
        v.Normal = normal;
        v.Color = video::SColor(0x00FFFFFF);
        v.TCoords = textured ? texture : lightmap;
        v.TCoords2 = textured ? lightmap : core::vector2df(0, 0);
        buffer->Vertices.push_back(v);
    }
    appendZigZagIndices(buffer->Indices, base, face.VertexCount);
}

// Faces of fewer than 3 vertices, of vertices past the array, or of more vertices than a
// buffer can index are skipped. False when the faces, sharing vertex records, would place
// more vertices than the file's size allows, or a face's vertices more than the allocation
// owner has room for.
bool sortFaces(const COctFile& file, COctCells& cells)
{
    const u32 columns = file.TextureCount + 1;
    u64 placeable = sharedRecordBudget(static_cast<s64>(file.size()));
    for (u32 f = 0; f < file.FaceCount; ++f) {
        const SOctFace face = file.face(f);
        if (face.VertexCount < 3 || face.VertexCount > MAX_16BIT_INDEX
            || u64(face.FirstVertex) + face.VertexCount > file.VertexCount)
            continue;
        const u64 faceBytes = face.VertexCount * u64(sizeof(video::S3DVertex2TCoords) + 3 * sizeof(u16));
        if (face.VertexCount > placeable || !core::CAllocationOwner::allows(faceBytes))
            return false;
        placeable -= face.VertexCount;
        const u32 column = slotOf(face.Texture, file.TextureCount);
        const u32 row = slotOf(face.Lightmap, file.LightmapCount);
        addOctFace(file, face, column != 0, cells.bufferFor(row, column, columns, face.VertexCount));
    }
    return true;
}

// Entry 0 stays empty; entry p + 1 is the texture at position p.
void loadTextures(const COctFile& file, io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                  const c8* fileName, core::array<video::ITexture*>& textures)
{
    textures.set_used(file.TextureCount + 1);
    textures[0] = nullptr;
    const core::stringc folder = fileSystem->getFileDir(fileName) + "/";
    for (u32 p = 0; p < file.TextureCount; ++p) {
        core::stringc name = file.textureName(p);
        for (u32 i = 0; i < name.size(); ++i)
            if (name[i] == '\\')
                name[i] = '/';
        textures[p + 1] = nullptr;
        if (name.size() == 0)
            continue;
        textures[p + 1] = fileSystem->existFile(name) ? driver->getTexture(name) : driver->getTexture(folder + name);
    }
}

// Entry 0 stays empty; entry p + 1 is the lightmap at position p, named after the file.
void loadLightmaps(const COctFile& file, video::IVideoDriver* driver, const c8* fileName,
                   core::array<video::ITexture*>& lightmaps)
{
    lightmaps.set_used(file.LightmapCount + 1);
    lightmaps[0] = nullptr;
    if (file.LightmapCount == 0)
        return;
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::IImage* image =
        driver->createImage(video::ECF_R8G8B8, core::dimension2d<s32>(LIGHTMAP_SIDE, LIGHTMAP_SIDE));
    static const u8 none[LIGHTMAP_TEXELS_SIZE] = {};
    for (u32 p = 0; p < file.LightmapCount; ++p) {
        const u8* texels = file.lightmapTexels(p) ? file.lightmapTexels(p) : none;
        for (u32 x = 0; x < LIGHTMAP_SIDE; ++x) {
            for (u32 y = 0; y < LIGHTMAP_SIDE; ++y) {
                const u8* texel = texels + (x * LIGHTMAP_SIDE + y) * 3;
                image->setPixel(x, y, video::SColor(255, texel[2], texel[1], texel[0]));
            }
        }
        c8 suffix[32];
        std::snprintf(suffix, sizeof(suffix), ".lightmap.%u", p + 1);
        lightmaps[p + 1] = driver->addTexture((core::stringc(fileName) + suffix).c_str(), image);
    }
    image->drop();
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
}

void setCellMaterial(video::SMaterial& material, video::ITexture* texture, video::ITexture* lightmap)
{
    material.TextureLayer[0].setTexture(texture ? texture : lightmap);
    material.TextureLayer[1].setTexture(texture ? lightmap : nullptr);
    if (!material.TextureLayer[1].Texture) {
        material.MaterialType = video::EMT_SOLID;
        material.Lighting = true;
    }
}

// The cells' buffers in order, without empty ones and those without a texture.
void fillMesh(COctCells& cells, const core::array<video::ITexture*>& textures,
              const core::array<video::ITexture*>& lightmaps, SMesh* mesh)
{
    for (auto& entry : cells.Cells) {
        const SOctCell& cell = entry.second;
        for (u32 i = 0; i < cell.Buffers.size(); ++i) {
            COctBuffer* buffer = cell.Buffers[i];
            setCellMaterial(buffer->Material, textures[cell.Column], lightmaps[cell.Row]);
            if (buffer->Vertices.empty() || buffer->Indices.empty() || !buffer->Material.TextureLayer[0].Texture)
                continue;
            buffer->recalculateBoundingBox();
            mesh->addMeshBuffer(buffer);
        }
    }
    mesh->recalculateBoundingBox();
}

} // namespace

COCTLoader::COCTLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
}

COCTLoader::~COCTLoader()
{
    if (FileSystem)
        FileSystem->drop();
}

bool COCTLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".oct");
}

IAnimatedMesh* COCTLoader::createMesh(io::IReadFile* file)
{
    if (!file || !roomForWholeFile(file))
        return nullptr;
    COctFile octFile;
    if (!octFile.read(file))
        return nullptr;

    COctCells cells;
    if (!sortFaces(octFile, cells))
        return nullptr;
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    core::array<video::ITexture*> textures;
    loadTextures(octFile, FileSystem, driver, file->getFileName(), textures);
    core::array<video::ITexture*> lightmaps;
    loadLightmaps(octFile, driver, file->getFileName(), lightmaps);

    SMesh* mesh = new SMesh();
    fillMesh(cells, textures, lightmaps, mesh);
    SAnimatedMesh* animatedMesh = new SAnimatedMesh(mesh, EAMT_OCT);
    mesh->drop();
    return animatedMesh;
}

} // namespace scene
} // namespace tarn
