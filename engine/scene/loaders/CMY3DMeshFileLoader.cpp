#include "engine/scene/loaders/CMY3DMeshFileLoader.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/tarnLog.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/CByteCursor.h"
#include "engine/scene/loaders/loadedMeshes.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const u32 FILE_SIGNATURE = 0x4D593344;
const u16 FILE_VERSION = 3;

const u16 MY3D_SCENE_HEADER_ID = 0x1000;
const u16 MY3D_MAT_LIST_ID = 0x2000;
const u16 MY3D_MAT_HEADER_ID = 0x2100;
const u16 MY3D_TEXTURE_NAME_ID = 0x2101;
const u16 MY3D_TEXDATA_HEADER_ID = 0x2501;
const u16 MY3D_TEXDATA_RLE_HEADER_ID = 0x2502;
const u16 MY3D_MESH_LIST_ID = 0x3000;
const u16 MY3D_MESH_HEADER_ID = 0x3100;
const u16 MY3D_VERTS_ID = 0x3101;
const u16 MY3D_FACES_ID = 0x3102;
const u16 MY3D_TVERTS_ID = 0x3103;
const u16 MY3D_TFACES_ID = 0x3104;
const u16 MY3D_FILE_END_ID = 0xFFFF;

const u32 MY3D_NAME_SIZE = 256;
const u32 MATERIAL_RECORD_SIZE = 336;
const u32 MY3D_VERTEX_RECORD_SIZE = 40;
const u32 FACE_RECORD_SIZE = 12;
const u32 TVERTEX_RECORD_SIZE = 8;

const u32 PIXEL_FORMAT_24 = 0x5F32345F;
const u32 PIXEL_FORMAT_16 = 0x5F31365F;
const u32 COMPRESSION_NONE = 0x4E4F4E45;
const u32 COMPRESSION_RLE = 0x20524C45;
const u32 COMPRESSION_RUNS = 0x53494D50;

// Embedded images larger than this are refused: a run-length stream could otherwise ask
// for any amount of memory.
const u64 MAX_EMBEDDED_PIXELS = 8192 * 8192;
// One control byte and one data byte give at most 128 bytes.
const u64 RLE_MAX_EXPANSION = 64;

// The count of embedded images over the whole process: each gets a name of its own.
s32 EmbeddedTextureCount = 0;

bool endsBeforeDotWith(const core::stringc& name, s32 dot, const c8* suffix)
{
    const s32 length = static_cast<s32>(std::strlen(suffix));
    return dot >= length && name.subString(static_cast<u32>(dot - length), length) == suffix;
}

// "...LightingMap.ext" and "..._lm.ext" (case-sensitive); a name without a dot is none.
bool isLightmapName(const core::stringc& name)
{
    const s32 dot = name.findLast('.');
    return dot >= 0 && (endsBeforeDotWith(name, dot, "LightingMap") || endsBeforeDotWith(name, dot, "_lm"));
}

bool beginsWith(const core::stringc& text, const c8* prefix)
{
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool expectId(u16 id, u16 expected, const c8* message)
{
    if (id == expected)
        return true;
    logText(message, LOG_ERROR);
    return false;
}

core::vector3df readVector(CByteCursor& bytes)
{
    core::vector3df v;
    v.X = bytes.readFloat();
    v.Y = bytes.readFloat();
    v.Z = bytes.readFloat();
    return v;
}

core::stringc channelMessage(const c8* what, u32 channel)
{
    core::stringc message = "Can not find ";
    message += what;
    message += " (";
    message += static_cast<s32>(channel);
    message += "texture channel), loading failed!";
    return message;
}

// Runs of a u32 count and one pixel that must cover the image exactly; with pixels null
// they are only measured. The cursor ends after the runs.
bool readRuns(CByteCursor& bytes, u8* pixels, u64 pixelCount, u32 pixelSize)
{
    u64 written = 0;
    while (written < pixelCount && !bytes.atEnd()) {
        const u32 count = bytes.readU32();
        if (written + count > pixelCount)
            break;
        u8 pixel[3];
        bytes.read(pixel, pixelSize);
        for (u32 i = 0; pixels && i < count; ++i)
            std::memcpy(pixels + (written + i) * pixelSize, pixel, pixelSize);
        written += count;
    }
    return written == pixelCount;
}

} // namespace

// The vertices of one mesh record as read.
struct CMY3DMeshFileLoader::SMyMeshData
{
    u32 MaterialIndex = 0;
    u32 ChannelCount = 0;
    core::array<core::vector3df> Positions;
    core::array<core::vector3df> Normals;
    core::array<SMyFace> Faces;
    core::array<core::vector2df> TVertices[2];
    core::array<SMyFace> TFaces[2];
};

video::SColor CMY3DMeshFileLoader::SMyColor::toSColor() const
{
    return video::SColor(static_cast<u32>(Alpha) & 0xFF, static_cast<u32>(Red) & 0xFF, static_cast<u32>(Green) & 0xFF,
                         static_cast<u32>(Blue) & 0xFF);
}

CMY3DMeshFileLoader::CMY3DMeshFileLoader(ISceneManager* sceneManager, io::IFileSystem* fileSystem)
    : SceneManager(sceneManager), FileSystem(fileSystem)
{
    if (FileSystem)
        FileSystem->grab();
}

CMY3DMeshFileLoader::~CMY3DMeshFileLoader()
{
    dropMeshBuffers();
    if (FileSystem)
        FileSystem->drop();
}

bool CMY3DMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return std::strstr(fileName, ".my3d") != nullptr;
}

s32 CMY3DMeshFileLoader::decodeRLE(const u8* in, s32 inSize, u8* out, s32 outSize)
{
    s32 inPosition = 0;
    s32 outCount = 0;
    auto emit = [&](u8 value) {
        if (outCount < outSize)
            out[outCount] = value;
        ++outCount;
    };
    while (inPosition < inSize) {
        const u8 control = in[inPosition++];
        if (control > 127) {
            if (inPosition >= inSize)
                break;
            const u8 value = in[inPosition++];
            for (s32 i = 0; i < control - 127; ++i)
                emit(value);
        } else {
            for (s32 i = 0; i <= control && inPosition < inSize; ++i)
                emit(in[inPosition++]);
        }
    }
    return outCount;
}

IAnimatedMesh* CMY3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file || !roomForWholeFile(file))
        return nullptr;
    MaterialEntries.clear();
    dropMeshBuffers();
    Folder = FileSystem->getFileDir(file->getFileName());
    Folder = Folder == "." ? core::stringc() : Folder + "/";

    CByteCursor bytes(file);
    const u32 signature = bytes.readU32();
    if (signature != FILE_SIGNATURE || bytes.readU16() != FILE_VERSION) {
        logText("Bad MY3D file header, loading failed!", LOG_ERROR);
        return nullptr;
    }
    if (!expectId(bytes.readU16(), MY3D_SCENE_HEADER_ID, "Cannot find MY3D_SCENE_HEADER_ID, loading failed!"))
        return nullptr;
    bytes.skip(32);
    const s32 materialCount = bytes.readS32();
    const s32 meshCount = bytes.readS32();
    if (!expectId(bytes.readU16(), MY3D_MAT_LIST_ID, "Can not find MY3D_MAT_LIST_ID, loading failed!"))
        return nullptr;
    TexturePath = SceneManager->getParameters()->getAttributeAsString("MY3D_TexturePath");
    u16 id = bytes.readU16();
    if (!readMaterials(bytes, materialCount, id))
        return nullptr;
    if (!expectId(id, MY3D_MESH_LIST_ID, "Can not find MY3D_MESH_LIST_ID, loading failed!"))
        return nullptr;
    id = bytes.readU16();
    if (!readMeshes(bytes, meshCount, id)) {
        dropMeshBuffers();
        return nullptr;
    }

    SMesh* mesh = new SMesh();
    for (u32 i = 0; i < MeshBufferEntries.size(); ++i)
        mesh->addMeshBuffer(MeshBufferEntries[i].MeshBuffer);
    dropMeshBuffers();
    if (id != MY3D_FILE_END_ID)
        logText("Loading finished, but can not find MY3D_FILE_END_ID token.", LOG_WARNING);
    return wrapAsAnimatedMesh(mesh, EAMT_UNKNOWN);
}

bool CMY3DMeshFileLoader::readMaterials(CByteCursor& bytes, s32 materialCount, u16& id)
{
    if (materialCount > 0 && !bytes.holds(materialCount, MATERIAL_RECORD_SIZE))
        return false;
    for (s32 m = 0; m < materialCount; ++m) {
        if (!expectId(id, MY3D_MAT_HEADER_ID, "Cannot find MY3D_MAT_HEADER_ID, loading failed!"))
            return false;
        MaterialEntries.push_back(SMyMaterialEntry());
        SMyMaterialEntry& entry = MaterialEntries.getLast();
        SMyMaterialRecord& record = entry.Header;
        record.Name = bytes.readFixedText(MY3D_NAME_SIZE);
        record.Index = bytes.readU32();
        for (SMyColor* color : {&record.Ambient, &record.Diffuse, &record.Emissive, &record.Specular}) {
            color->Red = bytes.readS32();
            color->Green = bytes.readS32();
            color->Blue = bytes.readS32();
            color->Alpha = bytes.readS32();
        }
        bytes.skip(4);
        record.Transparency = bytes.readFloat();
        record.TextureCount = bytes.readU32();
        id = bytes.readU16();

        bool lightmapFound = false;
        bool firstMapFound = false;
        for (u32 t = 0; t < record.TextureCount && !bytes.atEnd(); ++t) {
            core::stringc name;
            if (id == MY3D_TEXTURE_NAME_ID) {
                name = bytes.readFixedText(MY3D_NAME_SIZE);
            } else {
                entry.Texture2 = readEmbeddedTexture(bytes);
                if (!entry.Texture2)
                    return false;
                lightmapFound = true;
            }
            readTextureName(entry, name, lightmapFound, firstMapFound);
            id = bytes.readU16();
        }
        if (beginsWith(record.Name, "AlphaChannel-"))
            entry.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        else if (beginsWith(record.Name, "SphereMap-"))
            entry.MaterialType = video::EMT_SPHERE_MAP;
    }
    return true;
}

// The role of one texture of a material: the first ordinary map, a lightmap (searched in a
// "Lightmaps" folder), or a second ordinary map for reflection.
void CMY3DMeshFileLoader::readTextureName(SMyMaterialEntry& entry, const core::stringc& name, bool& lightmapFound,
                                          bool& firstMapFound)
{
    const core::stringc& secondFolder = TexturePath.size() ? TexturePath : Folder;
    if (lightmapFound) {
        entry.MaterialType = video::EMT_LIGHTMAP_M2;
    } else if (isLightmapName(name)) {
        entry.Texture2FileName = secondFolder + "Lightmaps/" + name;
        if (name.size())
            entry.Texture2 = getTextureWithoutMipMaps(entry.Texture2FileName);
        entry.MaterialType = video::EMT_LIGHTMAP_M2;
        lightmapFound = true;
    } else if (!firstMapFound) {
        entry.Texture1FileName = Folder + name;
        if (name.size())
            entry.Texture1 = SceneManager->getVideoDriver()->getTexture(entry.Texture1FileName);
        entry.MaterialType = video::EMT_SOLID;
        firstMapFound = true;
    } else {
        entry.Texture2FileName = secondFolder + name;
        if (name.size())
            entry.Texture2 = SceneManager->getVideoDriver()->getTexture(entry.Texture2FileName);
        entry.MaterialType = video::EMT_REFLECTION_2_LAYER;
    }
}

video::ITexture* CMY3DMeshFileLoader::getTextureWithoutMipMaps(const core::stringc& name) const
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::ITexture* texture = driver->getTexture(name);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    return texture;
}

video::ITexture* CMY3DMeshFileLoader::readEmbeddedTexture(CByteCursor& bytes) const
{
    if (!expectId(bytes.readU16(), MY3D_TEXDATA_HEADER_ID, "Can not find MY3D_TEXDATA_HEADER_ID, loading failed!"))
        return nullptr;
    bytes.skip(MY3D_NAME_SIZE);
    const u32 compression = bytes.readU32();
    const u32 format = bytes.readU32();
    const u32 width = bytes.readU32();
    const u32 height = bytes.readU32();
    core::stringc name = "My3D.Lightmap.";
    name += ++EmbeddedTextureCount;

    if (format != PIXEL_FORMAT_24 && format != PIXEL_FORMAT_16) {
        logText((core::stringc("Unknown format of image data (") + name + "), loading failed!").c_str(), LOG_ERROR);
        return nullptr;
    }
    if (compression != COMPRESSION_NONE && compression != COMPRESSION_RLE && compression != COMPRESSION_RUNS) {
        logText("Unknown method of compression image data, loading failed!", LOG_ERROR);
        return nullptr;
    }
    const u32 pixelSize = format == PIXEL_FORMAT_24 ? 3 : 2;
    const u64 pixelCount = u64(width) * height;
    const u64 dataSize = pixelCount * pixelSize;
    if (pixelCount == 0 || pixelCount > MAX_EMBEDDED_PIXELS)
        return nullptr;

    // The data is measured against the bytes left before the pixels are allocated.
    const u32 dataStart = bytes.position();
    u32 encodedSize = 0;
    if (compression == COMPRESSION_NONE) {
        if (!bytes.holds(1, static_cast<s64>(dataSize)))
            return nullptr;
    } else if (compression == COMPRESSION_RLE) {
        if (!expectId(bytes.readU16(), MY3D_TEXDATA_RLE_HEADER_ID,
                      "Can not find MY3D_TEXDATA_RLE_HEADER_ID, loading failed!"))
            return nullptr;
        encodedSize = bytes.readU32();
        const u32 decodedSize = bytes.readU32();
        if (!bytes.holds(1, encodedSize) || u64(encodedSize) * RLE_MAX_EXPANSION < dataSize || decodedSize != dataSize) {
            logText("Error extracting data from RLE compression, loading failed!", LOG_ERROR);
            return nullptr;
        }
    } else if (!readRuns(bytes, nullptr, pixelCount, pixelSize)) {
        logText("Image data seems to be corrupted, loading failed!", LOG_ERROR);
        return nullptr;
    }

    // Runs can claim far more pixels than their bytes.
    if (!core::CAllocationOwner::allows(dataSize))
        return nullptr;
    u8* pixels = new u8[dataSize];
    bool read = true;
    if (compression == COMPRESSION_NONE) {
        bytes.read(pixels, static_cast<u32>(dataSize));
    } else if (compression == COMPRESSION_RLE) {
        read = decodeRLE(bytes.here(), static_cast<s32>(encodedSize), pixels, static_cast<s32>(dataSize))
               == static_cast<s32>(dataSize);
        if (!read)
            logText("Error extracting data from RLE compression, loading failed!", LOG_ERROR);
        bytes.skip(encodedSize);
    } else {
        bytes.moveTo(dataStart);
        readRuns(bytes, pixels, pixelCount, pixelSize);
    }
    if (!read) {
        delete[] pixels;
        return nullptr;
    }

    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    video::IImage* image = driver->createImageFromData(format == PIXEL_FORMAT_24 ? video::ECF_R8G8B8 : video::ECF_A1R5G5B5,
                                                       core::dimension2d<s32>(static_cast<s32>(width), static_cast<s32>(height)),
                                                       pixels, true, true);
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    video::ITexture* texture = driver->addTexture(name.c_str(), image);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
    image->drop();
    return texture;
}

bool CMY3DMeshFileLoader::readMeshes(CByteCursor& bytes, s32 meshCount, u16& id)
{
    for (s32 m = 0; m < meshCount && id == MY3D_MESH_HEADER_ID; ++m) {
        SMyMeshData data;
        // Each face becomes three vertices of its own, six when it shows both sides.
        if (!readMeshData(bytes, data)
            || !core::CAllocationOwner::allows(data.Faces.size()
                                               * u64(6 * (sizeof(video::S3DVertex2TCoords) + sizeof(u16)))))
            return false;
        addMesh(data);
        id = bytes.readU16();
    }
    return true;
}

bool CMY3DMeshFileLoader::readMeshData(CByteCursor& bytes, SMyMeshData& data) const
{
    bytes.skip(MY3D_NAME_SIZE);
    data.MaterialIndex = bytes.readU32();
    data.ChannelCount = bytes.readU32();
    if (!expectId(bytes.readU16(), MY3D_VERTS_ID, "Can not find MY3D_VERTS_ID, loading failed!"))
        return false;
    const u32 vertexCount = bytes.readU32();
    if (!bytes.holds(vertexCount, MY3D_VERTEX_RECORD_SIZE))
        return false;
    for (u32 v = 0; v < vertexCount; ++v) {
        data.Positions.push_back(readVector(bytes));
        bytes.skip(16);
        data.Normals.push_back(readVector(bytes));
    }
    auto readFaces = [&bytes](core::array<SMyFace>& faces) {
        const u32 count = bytes.readU32();
        if (!bytes.holds(count, FACE_RECORD_SIZE))
            return false;
        faces.set_used(count);
        for (u32 f = 0; f < count; ++f) {
            faces[f].A = bytes.readU32();
            faces[f].B = bytes.readU32();
            faces[f].C = bytes.readU32();
        }
        return true;
    };
    if (!expectId(bytes.readU16(), MY3D_FACES_ID, "Can not find MY3D_FACES_ID, loading failed!") || !readFaces(data.Faces))
        return false;

    for (u32 channel = 0; channel < data.ChannelCount; ++channel) {
        const bool kept = channel < 2;
        if (!expectId(bytes.readU16(), MY3D_TVERTS_ID, channelMessage("MY3D_TVERTS_ID", channel).c_str()))
            return false;
        const u32 count = bytes.readU32();
        if (!bytes.holds(count, TVERTEX_RECORD_SIZE))
            return false;
        if (kept) {
            data.TVertices[channel].set_used(count);
            for (u32 t = 0; t < count; ++t) {
                data.TVertices[channel][t].X = bytes.readFloat();
                data.TVertices[channel][t].Y = bytes.readFloat();
            }
        } else {
            bytes.skip(count * TVERTEX_RECORD_SIZE);
        }
        if (!expectId(bytes.readU16(), MY3D_TFACES_ID, channelMessage("MY3D_TFACES_ID", channel).c_str()))
            return false;
        core::array<SMyFace> skipped;
        if (!readFaces(kept ? data.TFaces[channel] : skipped))
            return false;
    }
    return true;
}

CMY3DMeshFileLoader::SMyMaterialEntry* CMY3DMeshFileLoader::findMaterialEntry(s32 index)
{
    for (u32 i = 0; i < MaterialEntries.size(); ++i)
        if (static_cast<s32>(MaterialEntries[i].Header.Index) == index)
            return &MaterialEntries[i];
    return nullptr;
}

SMeshBufferLightMap* CMY3DMeshFileLoader::findMeshBuffer(s32 materialIndex)
{
    for (u32 i = 0; i < MeshBufferEntries.size(); ++i)
        if (MeshBufferEntries[i].MaterialIndex == materialIndex)
            return MeshBufferEntries[i].MeshBuffer;
    return nullptr;
}

void CMY3DMeshFileLoader::dropMeshBuffers()
{
    for (u32 i = 0; i < MeshBufferEntries.size(); ++i)
        MeshBufferEntries[i].MeshBuffer->drop();
    MeshBufferEntries.clear();
}

// A new buffer for the material index, dressed from its entry (or plainly without one).
SMeshBufferLightMap* CMY3DMeshFileLoader::addMeshBuffer(s32 materialIndex, const SMyMaterialEntry* entry)
{
    SMeshBufferLightMap* buffer = new SMeshBufferLightMap();
    MeshBufferEntries.push_back(SMyMeshBufferEntry{materialIndex, buffer});
    video::SMaterial& material = buffer->Material;
    material.MaterialType = video::EMT_LIGHTMAP_M2;
    material.Wireframe = false;
    material.Lighting = false;
    if (entry) {
        material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(entry->MaterialType);
        if (material.MaterialType == video::EMT_REFLECTION_2_LAYER) {
            material.Lighting = true;
            material.setTexture(0, entry->Texture2);
            material.setTexture(1, entry->Texture1);
        } else {
            material.setTexture(0, entry->Texture1);
            material.setTexture(1, entry->Texture2);
        }
        if (material.MaterialType == video::EMT_TRANSPARENT_ALPHA_CHANNEL)
            material.BackfaceCulling = true;
        if (material.MaterialType == video::EMT_TRANSPARENT_ALPHA_CHANNEL || material.MaterialType == video::EMT_SPHERE_MAP)
            material.Lighting = true;
        material.AmbientColor = entry->Header.Ambient.toSColor();
        material.DiffuseColor = entry->Header.Diffuse.toSColor();
        material.EmissiveColor = entry->Header.Emissive.toSColor();
        material.SpecularColor = entry->Header.Specular.toSColor();
        if (entry->Header.Transparency != 0) {
            if (material.MaterialType == video::EMT_REFLECTION_2_LAYER) {
                material.MaterialType = video::EMT_TRANSPARENT_REFLECTION_2_LAYER;
                material.BackfaceCulling = true;
                material.Lighting = true;
            } else {
                material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
                material.Lighting = false;
                material.BackfaceCulling = false;
            }
        }
    } else {
        material.AmbientColor = video::SColor(0xFFFFFFFF);
        material.DiffuseColor = video::SColor(0xFFFFFFFF);
        material.EmissiveColor = video::SColor(0);
        material.SpecularColor = video::SColor(0);
    }
    const bool opaque = !entry || entry->Header.Transparency == 0;
    if (opaque && !material.getTexture(1) && material.MaterialType != video::EMT_TRANSPARENT_ALPHA_CHANNEL
        && material.MaterialType != video::EMT_SPHERE_MAP) {
        material.MaterialType = video::EMT_SOLID;
        material.Lighting = true;
    }
    return buffer;
}

// Three vertices of their own per face, corners in the order C, B, A; alpha-channel faces
// are also built from behind. Faces naming missing vertices are left out, and missing
// texture corners give zero coordinates.
void CMY3DMeshFileLoader::addMesh(const SMyMeshData& data)
{
    const s32 materialIndex = static_cast<s32>(data.MaterialIndex);
    const SMyMaterialEntry* entry = findMaterialEntry(materialIndex);
    const u32 vertexCount = data.Positions.size();
    const u32 maximum = SceneManager->getVideoDriver()->getMaximalPrimitiveCount();
    SMeshBufferLightMap* buffer = findMeshBuffer(materialIndex);
    if (!buffer || buffer->Vertices.size() + u64(vertexCount) > maximum)
        buffer = addMeshBuffer(materialIndex, entry);

    const u32 type = buffer->Material.MaterialType;
    const bool twoSided = type == video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    video::SColor color = buffer->Material.DiffuseColor;
    if (entry && (type == video::EMT_TRANSPARENT_VERTEX_ALPHA || type == video::EMT_TRANSPARENT_REFLECTION_2_LAYER)) {
        const video::SColor diffuse = entry->Header.Diffuse.toSColor();
        const f32 kept = 1.f - entry->Header.Transparency;
        color = video::SColor(static_cast<u32>(diffuse.getAlpha() * kept), static_cast<u32>(diffuse.getRed() * kept),
                              static_cast<u32>(diffuse.getGreen() * kept), static_cast<u32>(diffuse.getBlue() * kept));
    }
    auto tcoords = [&data](u32 channel, u32 face, u32 corner) {
        const core::array<SMyFace>& faces = data.TFaces[channel];
        const core::array<core::vector2df>& vertices = data.TVertices[channel];
        if (face >= faces.size())
            return core::vector2df(0, 0);
        const u32 index = corner == 0 ? faces[face].A : corner == 1 ? faces[face].B : faces[face].C;
        return index < vertices.size() ? vertices[index] : core::vector2df(0, 0);
    };
    const u32 perFace = twoSided ? 6 : 3;
    for (u32 f = 0; f < data.Faces.size(); ++f) {
        const SMyFace& face = data.Faces[f];
        if (face.A >= vertexCount || face.B >= vertexCount || face.C >= vertexCount)
            continue;
        if (buffer->Vertices.size() + perFace > MAX_16BIT_INDEX)
            buffer = addMeshBuffer(materialIndex, entry);
        const u32 corners[3] = {face.A, face.B, face.C};
        auto append = [&](u32 corner, f32 side) {
            video::S3DVertex2TCoords vertex;
            vertex.Pos = data.Positions[corners[corner]];
            vertex.Normal = data.Normals[corners[corner]] * side;
            vertex.Color = color;
            vertex.TCoords = tcoords(0, f, corner);
            vertex.TCoords2 = tcoords(1, f, corner);
            buffer->Indices.push_back(static_cast<u16>(buffer->Vertices.size()));
            buffer->Vertices.push_back(vertex);
        };
        for (u32 corner : {2u, 1u, 0u})
            append(corner, 1.f);
        if (twoSided)
            for (u32 corner : {0u, 1u, 2u})
                append(corner, -1.f);
    }
}

} // namespace scene
} // namespace tarn
