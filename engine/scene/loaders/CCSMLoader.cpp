#include "engine/scene/loaders/CCSMLoader.h"

#include <cstring>
#include <initializer_list>

#include "engine/core/tarnLog.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/CByteCursor.h"
#include "engine/scene/loaders/loadedMeshes.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// The smallest size of each record in a well-formed file (every text at least its zero
// byte): a count needs this many bytes per record left in the file.
const s64 GROUP_MIN_SIZE = 21;
const s64 VISGROUP_MIN_SIZE = 17;
const s64 LIGHTMAP_MIN_SIZE = 8;
const s64 MESH_MIN_SIZE = 37;
const s64 SURFACE_MIN_SIZE = 41;
const s64 VERTEX_SIZE = 60;
const s64 TRIANGLE_SIZE = 12;
const s64 LINE_SIZE = 8;
const s64 ENTITY_MIN_SIZE = 21;
const s64 PIXEL_SIZE = 4;

struct SRGB
{
    s32 Red = 0, Green = 0, Blue = 0;
};

struct SCSMVertex
{
    core::vector3df Position;
    core::vector3df Normal;
    SRGB Color;
    core::vector3df TextureCoords;
    core::vector3df LightmapCoords;
};

struct SCSMTriangle
{
    s32 Corners[3];
};

struct SCSMSurface
{
    s32 Flags = 0;
    core::stringc TextureName;
    s32 LightmapIndex = 0;
    f32 Placement[5] = {};
    core::array<SCSMVertex> Vertices;
    core::array<SCSMTriangle> Triangles;
};

struct SCSMLightmap
{
    s32 Width = 0;
    s32 Height = 0;
    core::array<u32> Pixels;
};

struct SCSMMesh
{
    s32 Flags = 0;
    s32 Group = 0;
    core::stringc Properties;
    SRGB Color;
    core::vector3df Position;
    s32 VisGroup = 0;
    core::array<SCSMSurface> Surfaces;
};

// What the mesh is built from; groups, visgroups, lines, entities and the camera are read
// past and not kept.
struct SCSMFile
{
    s32 Version = 0;
    core::array<SCSMLightmap> Lightmaps;
    core::array<SCSMMesh> Meshes;
};

// Reads a file in the order it is written; any count or size the bytes left cannot hold
// marks the file broken and ends the reading.
class CCSMReader
{
public:
    explicit CCSMReader(io::IReadFile* file) : Bytes(file), Broken(false) {}

    bool read(SCSMFile& csm)
    {
        csm.Version = Bytes.readS32();
        skipRecords(GROUP_MIN_SIZE, [this] { skipGroup(); });
        if (csm.Version == 5)
            skipRecords(VISGROUP_MIN_SIZE, [this] { skipVisGroup(); });
        const s32 lightmaps = readCount(LIGHTMAP_MIN_SIZE);
        for (s32 i = 0; i < lightmaps && !Broken; ++i)
            readLightmap(csm);
        const s32 meshes = readCount(MESH_MIN_SIZE);
        for (s32 i = 0; i < meshes && !Broken; ++i)
            readMesh(csm, csm.Version == 5);
        skipRecords(ENTITY_MIN_SIZE, [this] { skipEntity(); });
        // The camera record (position and two angles) is last and not used.
        return !Broken;
    }

private:
    // The next count, 0 for a negative one; a count beyond the bytes left breaks the file.
    s32 readCount(s64 recordSize)
    {
        const s32 count = Bytes.readS32();
        if (Broken || count <= 0)
            return 0;
        if (!Bytes.holds(count, recordSize)) {
            Broken = true;
            return 0;
        }
        return count;
    }

    template <class TSkip>
    void skipRecords(s64 recordSize, TSkip skipOne)
    {
        const s32 count = readCount(recordSize);
        for (s32 i = 0; i < count && !Broken; ++i)
            skipOne();
    }

    SRGB readColor()
    {
        SRGB color;
        color.Red = Bytes.readS32();
        color.Green = Bytes.readS32();
        color.Blue = Bytes.readS32();
        return color;
    }

    core::vector3df readVector()
    {
        core::vector3df v;
        v.X = Bytes.readFloat();
        v.Y = Bytes.readFloat();
        v.Z = Bytes.readFloat();
        return v;
    }

    void skipGroup()
    {
        Bytes.skip(8);
        Bytes.readZeroTerminated();
        readColor();
    }

    void skipVisGroup()
    {
        Bytes.readZeroTerminated();
        Bytes.skip(4);
        readColor();
    }

    void skipEntity()
    {
        Bytes.skip(8);
        Bytes.readZeroTerminated();
        readVector();
    }

    void readLightmap(SCSMFile& csm)
    {
        SCSMLightmap lightmap;
        lightmap.Width = Bytes.readS32();
        lightmap.Height = Bytes.readS32();
        const s64 pixels = lightmap.Width > 0 && lightmap.Height > 0 ? s64(lightmap.Width) * lightmap.Height : 0;
        if (!Bytes.holds(pixels, PIXEL_SIZE) || !core::CAllocationOwner::allows(u64(pixels) * sizeof(u32))) {
            Broken = true;
            return;
        }
        lightmap.Pixels.set_used(static_cast<u32>(pixels));
        for (u32 p = 0; p < lightmap.Pixels.size(); ++p)
            lightmap.Pixels[p] = Bytes.readU32();
        csm.Lightmaps.push_back(lightmap);
    }

    void readMesh(SCSMFile& csm, bool readVisGroup)
    {
        csm.Meshes.push_back(SCSMMesh());
        SCSMMesh& mesh = csm.Meshes.getLast();
        mesh.Flags = Bytes.readS32();
        mesh.Group = Bytes.readS32();
        mesh.Properties = Bytes.readZeroTerminated();
        mesh.Color = readColor();
        mesh.Position = readVector();
        if (readVisGroup)
            mesh.VisGroup = Bytes.readS32();
        const s32 surfaces = readCount(SURFACE_MIN_SIZE);
        for (s32 i = 0; i < surfaces && !Broken; ++i) {
            mesh.Surfaces.push_back(SCSMSurface());
            readSurface(mesh.Surfaces.getLast());
        }
    }

    void readSurface(SCSMSurface& surface)
    {
        surface.Flags = Bytes.readS32();
        surface.TextureName = Bytes.readZeroTerminated();
        surface.LightmapIndex = Bytes.readS32();
        for (f32& value : surface.Placement)
            value = Bytes.readFloat();
        const s32 vertexField = Bytes.readS32();
        const s32 triangleField = Bytes.readS32();
        const s32 lineField = Bytes.readS32();
        const s32 vertices = vertexField > 0 ? vertexField : 0;
        const s32 triangles = triangleField > 0 ? triangleField : 0;
        const s32 lines = lineField > 0 ? lineField : 0;
        if (!Bytes.holds(s64(vertices) * VERTEX_SIZE + s64(triangles) * TRIANGLE_SIZE + s64(lines) * LINE_SIZE, 1)
            || !core::CAllocationOwner::allows(u64(vertices) * sizeof(SCSMVertex)
                                               + u64(triangles) * sizeof(SCSMTriangle))) {
            Broken = true;
            return;
        }
        surface.Vertices.set_used(static_cast<u32>(vertices));
        for (u32 i = 0; i < surface.Vertices.size(); ++i)
            readVertex(surface.Vertices[i]);
        surface.Triangles.set_used(static_cast<u32>(triangles));
        for (u32 i = 0; i < surface.Triangles.size(); ++i)
            for (s32& corner : surface.Triangles[i].Corners)
                corner = Bytes.readS32();
        Bytes.skip(static_cast<u32>(lines * LINE_SIZE));
    }

    void readVertex(SCSMVertex& vertex)
    {
        vertex.Position = readVector();
        vertex.Normal = readVector();
        vertex.Color = readColor();
        vertex.TextureCoords = readVector();
        vertex.LightmapCoords = readVector();
    }

    CByteCursor Bytes;
    bool Broken;
};

core::stringc lightmapName(const c8* prefix, s32 index)
{
    core::stringc name(prefix);
    name += "LMAP_";
    name += index;
    return name;
}

void addLightmapTextures(video::IVideoDriver* driver, const SCSMFile& csm, const c8* prefix)
{
    for (u32 l = 0; l < csm.Lightmaps.size(); ++l) {
        const SCSMLightmap& lightmap = csm.Lightmaps[l];
        const core::stringc name = lightmapName(prefix, static_cast<s32>(l) + 1);
        logTextWithHint("CCSMLoader loading light map", name.c_str(), LOG_INFORMATION);
        if (lightmap.Pixels.empty())
            continue;
        video::IImage* image = driver->createImageFromData(
            video::ECF_A8R8G8B8, core::dimension2d<s32>(lightmap.Width, lightmap.Height),
            const_cast<u32*>(lightmap.Pixels.const_pointer()), false, true);
        driver->addTexture(name.c_str(), image);
        image->drop();
    }
}

video::S3DVertex2TCoords bufferVertex(const SCSMVertex& record)
{
    video::S3DVertex2TCoords vertex;
    vertex.Pos = record.Position;
    vertex.Normal = record.Normal;
    vertex.Color = video::SColor(255, record.Color.Red & 0xFF, record.Color.Green & 0xFF, record.Color.Blue & 0xFF);
    vertex.TCoords = core::vector2df(record.TextureCoords.X, record.TextureCoords.Y);
    vertex.TCoords2 = core::vector2df(record.LightmapCoords.X, -record.LightmapCoords.Y);
    return vertex;
}

bool namesVertex(s32 index, u32 vertexCount)
{
    return index >= 0 && static_cast<u32>(index) < vertexCount;
}

// One buffer per surface, with the triangles' winding reversed. A surface too large for
// 16-bit indices is left out, and so is a triangle naming a vertex the surface lacks.
void addSurface(SMesh* mesh, video::IVideoDriver* driver, const SCSMSurface& surface,
                const core::stringc& textureRoot, const c8* lightmapPrefix)
{
    const u32 vertexCount = surface.Vertices.size();
    if (vertexCount > MAX_16BIT_INDEX)
        return;
    SMeshBufferLightMap* buffer = new SMeshBufferLightMap();
    video::SMaterial& material = buffer->Material;
    material.setTexture(0, driver->getTexture((textureRoot + "/" + surface.TextureName).c_str()));
    material.setTexture(1, driver->getTexture(lightmapName(lightmapPrefix, surface.LightmapIndex).c_str()));
    material.Lighting = false;
    material.MaterialType = video::EMT_LIGHTMAP_M4;

    buffer->Vertices.reallocate(vertexCount);
    for (u32 i = 0; i < vertexCount; ++i)
        buffer->Vertices.push_back(bufferVertex(surface.Vertices[i]));
    for (u32 t = 0; t < surface.Triangles.size(); ++t) {
        const s32* corners = surface.Triangles[t].Corners;
        if (!namesVertex(corners[0], vertexCount) || !namesVertex(corners[1], vertexCount)
            || !namesVertex(corners[2], vertexCount))
            continue;
        for (s32 corner : {corners[0], corners[2], corners[1]})
            buffer->Indices.push_back(static_cast<u16>(corner));
    }
    buffer->recalculateBoundingBox();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
}

SMesh* buildMesh(ISceneManager* sceneManager, const SCSMFile& csm, const core::stringc& textureRoot,
                 const c8* lightmapPrefix)
{
    SMesh* mesh = new SMesh();
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    addLightmapTextures(driver, csm, lightmapPrefix);
    for (u32 m = 0; m < csm.Meshes.size(); ++m)
        for (u32 s = 0; s < csm.Meshes[m].Surfaces.size(); ++s)
            addSurface(mesh, driver, csm.Meshes[m].Surfaces[s], textureRoot, lightmapPrefix);
    return mesh;
}

} // namespace

CCSMLoader::CCSMLoader(ISceneManager* sceneManager, io::IFileSystem*) : SceneManager(sceneManager) {}

bool CCSMLoader::acceptsFileName(const c8* fileName) const
{
    return std::strstr(fileName, ".csm") != nullptr;
}

IAnimatedMesh* CCSMLoader::createMesh(io::IReadFile* file)
{
    if (!file || !roomForWholeFile(file))
        return nullptr;
    SCSMFile csm;
    if (!CCSMReader(file).read(csm))
        return nullptr;
    const core::stringc textureRoot = SceneManager->getParameters()->getAttributeAsString("CSM_TexturePath");
    SMesh* mesh = buildMesh(SceneManager, csm, textureRoot, file->getFileName());
    return wrapAsAnimatedMesh(mesh, EAMT_CSM);
}

} // namespace scene
} // namespace tarn
