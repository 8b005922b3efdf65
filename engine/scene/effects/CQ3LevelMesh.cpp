#include "engine/scene/effects/CQ3LevelMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnLog.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/effects/quake3ShaderValues.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IImage.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

enum E_LUMP
{
    EL_ENTITIES = 0,
    EL_TEXTURES = 1,
    EL_VERTICES = 10,
    EL_MESH_VERTICES = 11,
    EL_EFFECTS = 12,
    EL_FACES = 13,
    EL_LIGHTMAPS = 14,
    EL_COUNT = 17
};

enum E_FACE_TYPE
{
    EFT_POLYGON = 1,
    EFT_PATCH = 2,
    EFT_MESH = 3,
    EFT_BILLBOARD = 4
};

const u32 HeaderSize = 8;
const u32 DirectorySize = EL_COUNT * 8;
const u32 TextureRecordSize = 72;
const u32 NameSize = 64;
const u32 VertexRecordSize = 44;
const u32 FaceRecordSize = 104;
const u32 EffectRecordSize = 72;
const s32 LightmapSide = 128;
const u32 LightmapRecordSize = LightmapSide * LightmapSide * 3;
const u32 BufferVertexLimit = MAX_16BIT_INDEX + 1;

// The zero-padded name at the start of a record.
core::stringc recordName(const u8* record)
{
    u32 length = 0;
    while (length < NameSize && record[length])
        ++length;
    return core::stringc(reinterpret_cast<const c8*>(record), length);
}

// Whether first .. first + count lies within 0 .. size.
bool rangeFits(s32 first, s64 count, u32 size)
{
    return first >= 0 && count >= 0 && static_cast<s64>(first) + count <= static_cast<s64>(size);
}

// A vertex colour channel as the level brightens it.
u32 brightened(u8 channel)
{
    return core::min_<u32>(channel * 4u, 255u);
}

} // namespace

CQ3LevelMesh::CQ3LevelMesh(io::IFileSystem* fileSystem, ISceneManager* sceneManager)
    : PatchLevel(8), LightmapCount(0), Driver(sceneManager ? sceneManager->getVideoDriver() : nullptr),
      FileSystem(fileSystem), SceneManager(sceneManager), ScriptData(nullptr), ScriptSize(0), ScriptPos(0),
      TokenType(EST_NONE)
{
    for (SMesh*& mesh : Meshes)
        mesh = nullptr;
    if (FileSystem)
        FileSystem->grab();
    if (Driver)
        Driver->grab();
    resetShaders();
}

CQ3LevelMesh::~CQ3LevelMesh()
{
    for (s32 slot = 0; slot < Q3LM_COUNT; ++slot)
        dropMesh(slot);
    if (Driver)
        Driver->drop();
    if (FileSystem)
        FileSystem->drop();
    forgetShaders();
    forgetEntities();
}

const core::aabbox3df& CQ3LevelMesh::getBoundingBox() const
{
    static const core::aabbox3df NoBox(0, 0, 0, 0, 0, 0);
    return Meshes[Q3LM_GEOMETRY] ? Meshes[Q3LM_GEOMETRY]->getBoundingBox() : NoBox;
}

void CQ3LevelMesh::setBoundingBox(const core::aabbox3df& box)
{
    if (Meshes[Q3LM_GEOMETRY])
        Meshes[Q3LM_GEOMETRY]->setBoundingBox(box);
}

IMesh* CQ3LevelMesh::getMesh(s32 frame, s32, s32, s32)
{
    return frame >= 0 && frame < Q3LM_COUNT ? Meshes[frame] : nullptr;
}

void CQ3LevelMesh::dropMesh(s32 slot)
{
    if (slot < 0 || slot >= Q3LM_COUNT || !Meshes[slot])
        return;
    Meshes[slot]->drop();
    Meshes[slot] = nullptr;
}

bool CQ3LevelMesh::loadFile(io::IReadFile* file)
{
    if (!file)
        return false;
    LevelFile = file->getFileName();

    u8 header[HeaderSize + DirectorySize];
    if (file->read(header, HeaderSize) != static_cast<s32>(HeaderSize) || std::memcmp(header, "IBSP", 4) != 0
        || readLittleEndian32(header + 4) != 46) {
        logTextWithHint("Could not load .bsp file, unknown header.", file->getFileName(), LOG_ERROR);
        return false;
    }
    const u32 fileSize = file->getSize() > 0 ? static_cast<u32>(file->getSize()) : 0;
    if (file->read(header + HeaderSize, DirectorySize) != static_cast<s32>(DirectorySize)
        || !readLumps(file, header + HeaderSize) || !core::CAllocationOwner::allows(facesBytes(fileSize)))
        return false;

    PatchLevel = 8;
    for (s32 slot = 0; slot < Q3LM_COUNT; ++slot) {
        dropMesh(slot);
        Meshes[slot] = new SMesh;
    }
    loadTextures();
    buildMeshes(fileSize);
    pruneBuffers();
    computeBoundingBoxes();
    return true;
}

// Reads the used lumps; false when one does not lie inside the file.
bool CQ3LevelMesh::readLumps(io::IReadFile* file, const u8* directory)
{
    const u32 fileSize = file->getSize() > 0 ? static_cast<u32>(file->getSize()) : 0;
    core::array<u8> lumps[EL_COUNT];
    const E_LUMP used[] = {EL_TEXTURES, EL_LIGHTMAPS, EL_VERTICES, EL_FACES, EL_ENTITIES, EL_MESH_VERTICES, EL_EFFECTS};
    u64 lumpBytes = 0;
    for (E_LUMP lump : used) {
        const s32 offset = readLittleEndian32(directory + lump * 8);
        const s32 length = readLittleEndian32(directory + lump * 8 + 4);
        if (!rangeFits(offset, length, fileSize))
            return false;
        lumpBytes += static_cast<u32>(length);
    }
    if (!core::CAllocationOwner::allows(lumpBytes))
        return false;
    for (E_LUMP lump : used) {
        const s32 length = readLittleEndian32(directory + lump * 8 + 4);
        if (readZeroFilled(file, readLittleEndian32(directory + lump * 8), static_cast<u32>(length), lumps[lump])
            != length)
            return false;
    }

    forgetEntities();
    const core::array<u8>& textures = lumps[EL_TEXTURES];
    TextureNames.clear();
    for (u32 at = 0; at + TextureRecordSize <= textures.size(); at += TextureRecordSize) {
        TextureNames.push_back(recordName(textures.const_pointer() + at));
        logTextWithHint("Loaded texture", TextureNames.getLast().c_str(), LOG_INFORMATION);
    }

    LightmapCount = lumps[EL_LIGHTMAPS].size() / LightmapRecordSize;
    LightmapData = lumps[EL_LIGHTMAPS];

    const core::array<u8>& vertices = lumps[EL_VERTICES];
    Vertices.clear();
    for (u32 at = 0; at + VertexRecordSize <= vertices.size(); at += VertexRecordSize) {
        const u8* record = vertices.const_pointer() + at;
        SBSPVertex vertex;
        f32* fields[] = {vertex.Position, vertex.TexCoord, vertex.LightmapCoord, vertex.Normal};
        const u32 fieldCounts[] = {3, 2, 2, 3};
        for (u32 f = 0; f < 4; ++f)
            for (u32 i = 0; i < fieldCounts[f]; ++i, record += 4)
                fields[f][i] = readLittleEndianFloat(record);
        std::memcpy(vertex.Color, record, 4);
        Vertices.push_back(vertex);
    }

    const core::array<u8>& faces = lumps[EL_FACES];
    Faces.clear();
    for (u32 at = 0; at + FaceRecordSize <= faces.size(); at += FaceRecordSize) {
        const u8* record = faces.const_pointer() + at;
        SBSPFace face;
        face.Texture = readLittleEndian32(record);
        face.Type = readLittleEndian32(record + 8);
        face.FirstVertex = readLittleEndian32(record + 12);
        face.VertexCount = readLittleEndian32(record + 16);
        face.FirstMeshVertex = readLittleEndian32(record + 20);
        face.MeshVertexCount = readLittleEndian32(record + 24);
        face.Lightmap = readLittleEndian32(record + 28);
        face.PatchSize[0] = readLittleEndian32(record + 96);
        face.PatchSize[1] = readLittleEndian32(record + 100);
        Faces.push_back(face);
    }

    readEntities(lumps[EL_ENTITIES]);

    const core::array<u8>& meshVertices = lumps[EL_MESH_VERTICES];
    MeshVertIndices.clear();
    for (u32 at = 0; at + 4 <= meshVertices.size(); at += 4)
        MeshVertIndices.push_back(readLittleEndian32(meshVertices.const_pointer() + at));

    const core::array<u8>& effects = lumps[EL_EFFECTS];
    for (u32 at = 0; at + EffectRecordSize <= effects.size(); at += EffectRecordSize)
        getShader(recordName(effects.const_pointer() + at).c_str(), true);
    return true;
}

void CQ3LevelMesh::readEntities(const core::array<u8>& text)
{
    core::array<c8> script;
    script.set_used(text.size() + 2);
    for (u32 i = 0; i < script.size(); ++i)
        script[i] = i < text.size() ? static_cast<c8>(text[i]) : 0;
    parseScript(script.const_pointer(), text.size(), [this](quake3::SVarGroupList* blocks) { addEntity(blocks); });
}

void CQ3LevelMesh::loadTextures()
{
    TexShaders.clear();
    Lightmaps.clear();
    if (!Driver)
        return;

    for (u32 i = 0; i < LightmapCount; ++i) {
        video::IImage* image =
            Driver->createImageFromData(video::ECF_R8G8B8, core::dimension2d<s32>(LightmapSide, LightmapSide),
                                        LightmapData.pointer() + i * LightmapRecordSize, true, false);
        c8 name[1024];
        std::snprintf(name, sizeof(name), "%s.lightmap.%u", LevelFile.c_str(), i);
        Lightmaps.push_back(image ? Driver->addTexture(name, image) : nullptr);
        if (image)
            image->drop();
    }
    Lightmaps.push_back(nullptr);

    for (u32 i = 0; i < TextureNames.size(); ++i)
        getShader(TextureNames[i].c_str(), false);
    for (u32 i = 0; i < TextureNames.size(); ++i)
        TexShaders.push_back(textureShader(TextureNames[i], getShader(TextureNames[i].c_str(), false)));
    findShadersOfBareTextures();
    TexShaders.push_back(STexShader());
}

// The texture and shader of one BSP texture: the shader's first stage texture when it
// names the texture itself, the second when the first is the lightmap; without a shader
// the texture's own image.
CQ3LevelMesh::STexShader CQ3LevelMesh::textureShader(const core::stringc& name, const quake3::SShader* shader)
{
    STexShader entry;
    core::stringc list;
    if (shader) {
        entry.ShaderIndex = static_cast<s32>(shader->Index);
        if (shader->groupCount() > 2) {
            const core::stringc firstMap = quake3::stripExtension(shader->group(2)->entryText("map"));
            if (firstMap == name)
                list = firstMap;
            else if (firstMap == "$lightmap" && shader->groupCount() > 3)
                list = shader->group(3)->entryText("map");
        }
    } else {
        list = name;
    }
    core::array<video::ITexture*> textures;
    u32 pos = 0;
    quake3::loadStageTextures(LevelFile, textures, list, pos, FileSystem, Driver);
    entry.Image = textures.empty() ? nullptr : textures[0];
    return entry;
}

// The faces of a texture with neither an image nor a shader would be dropped. Its shader
// may live in another script than its folder's, or differ from the name in case, so the
// name is looked up once more, without regard to case, in every script under scripts/:
// first those of the archives added to the file system, in the order it searches them
// (zip, pak, then folder archives, each kind in the order added), then those on the disk,
// each source's scripts by name without regard to case. The scripts read so far come
// first, so the folder's own script wins; then the next script in that order that defines
// the name. What stays bare is named in one warning.
void CQ3LevelMesh::findShadersOfBareTextures()
{
    core::array<core::stringc> scripts;
    bool listed = false;
    u32 nextScript = 0;
    core::stringc bare;
    for (u32 i = 0; i < TextureNames.size(); ++i) {
        if (TexShaders[i].Image || TexShaders[i].ShaderIndex >= 0)
            continue;
        if (!listed) {
            scripts = listShaderScripts();
            listed = true;
        }
        core::stringc name = TextureNames[i];
        if (const quake3::SShader* shader = findShaderInAnyScript(name, scripts, nextScript)) {
            TexShaders[i] = textureShader(name.makeLower(), shader);
            continue;
        }
        if (bare.size() != 0)
            bare.append(", ");
        bare.append(TextureNames[i]);
    }
    if (bare.size() != 0)
        logTextWithHint("Level textures with neither an image nor a shader", bare.c_str(), LOG_WARNING);
}

s32 CQ3LevelMesh::setFaceMaterial(video::SMaterial& material, const SBSPFace& face)
{
    material.MaterialType = video::EMT_SOLID;
    material.Wireframe = false;
    material.Lighting = false;
    material.BackfaceCulling = true;
    for (video::SMaterialLayer& layer : material.TextureLayer)
        layer.setTexture(nullptr);
    material.MaterialTypeParam = 0.0f;
    material.ZBuffer = 1;
    material.ZWriteEnable = true;

    s32 state = -1;
    if (face.Texture >= 0 && static_cast<u32>(face.Texture) < TexShaders.size()) {
        material.TextureLayer[0].setTexture(TexShaders[face.Texture].Image);
        state = TexShaders[face.Texture].ShaderIndex;
    }
    if (face.Lightmap >= 0) {
        if (static_cast<u32>(face.Lightmap) < LightmapCount && static_cast<u32>(face.Lightmap) < Lightmaps.size())
            material.TextureLayer[1].setTexture(Lightmaps[face.Lightmap]);
        material.MaterialType = video::EMT_LIGHTMAP_M4;
    }
    material.MaterialTypeParam2 = static_cast<f32>(state);
    const quake3::SShader* shader = getShader(static_cast<u32>(state));
    if (!shader)
        return state;
    applyShaderBlocks(material, *shader, state);
    material.MaterialTypeParam2 = static_cast<f32>(state);
    return state;
}

void CQ3LevelMesh::applyShaderBlocks(video::SMaterial& material, const quake3::SShader& shader, s32& state) const
{
    if (const quake3::SVarGroup* own = shader.group(1)) {
        material.BackfaceCulling = quake3::cullingFromText(own->entryText("cull"));
        if (own->hasEntry("surfaceparm", "nolightmap")) {
            material.MaterialType = video::EMT_SOLID;
            material.TextureLayer[1].setTexture(nullptr);
        }
    }
    for (u32 g = 2; g <= 3; ++g) {
        const quake3::SVarGroup* stage = shader.group(g);
        if (!stage)
            break;
        quake3::SBlendSetting blend;
        quake3::blendFromText(stage->entryText("blendfunc"), blend);
        quake3::blendFromText(stage->entryText("alphafunc"), blend);
        material.MaterialTypeParam = blend.Param;
        material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(blend.MaterialType);
        if (blend.MaterialType == video::EMT_SOLID)
            state |= SHADER_SOLID_STAGE;
    }
    if (shader.groupCount() <= 4)
        state |= SHADER_FEW_STAGES;
}

bool CQ3LevelMesh::faceIsUsable(const SBSPFace& face) const
{
    if (face.Texture < -1 || face.Texture >= static_cast<s32>(TextureNames.size()))
        return false;
    switch (face.Type) {
    case EFT_POLYGON:
    case EFT_MESH:
        if (!rangeFits(face.FirstVertex, face.VertexCount, Vertices.size())
            || !rangeFits(face.FirstMeshVertex, face.MeshVertexCount, MeshVertIndices.size()))
            return false;
        for (s32 k = 0; k < face.MeshVertexCount; ++k) {
            const s32 offset = MeshVertIndices[face.FirstMeshVertex + k];
            if (offset < 0 || offset >= face.VertexCount)
                return false;
        }
        return true;
    case EFT_PATCH:
        return face.PatchSize[0] >= 0 && face.PatchSize[1] >= 0
            && rangeFits(face.FirstVertex, static_cast<s64>(face.PatchSize[0]) * face.PatchSize[1], Vertices.size());
    default: return true;
    }
}

// Takes what the face reads from the records out of the budget; false, taking nothing, when
// the budget cannot cover it. A patch's control points count as its vertices.
bool CQ3LevelMesh::takeFromBudget(const SBSPFace& face, SFaceBudget& budget)
{
    u64 vertices = 0;
    u64 indices = 0;
    if (face.Type == EFT_POLYGON || face.Type == EFT_MESH) {
        vertices = face.VertexCount > 0 ? static_cast<u64>(face.VertexCount) : 0;
        indices = face.MeshVertexCount > 0 ? static_cast<u64>(face.MeshVertexCount) : 0;
    } else if (face.Type == EFT_PATCH && face.PatchSize[0] > 0 && face.PatchSize[1] > 0) {
        vertices = static_cast<u64>(face.PatchSize[0]) * static_cast<u64>(face.PatchSize[1]);
    }
    if (vertices > budget.Vertices || indices > budget.Indices)
        return false;
    budget.Vertices -= vertices;
    budget.Indices -= indices;
    return true;
}

// What the faces' vertices and indices take at most, within the budget.
u64 CQ3LevelMesh::facesBytes(u32 fileSize) const
{
    const SFaceBudget whole{Vertices.size(), sharedRecordBudget(fileSize)};
    SFaceBudget budget = whole;
    for (u32 f = 0; f < Faces.size(); ++f) {
        SFaceBudget left = budget;
        if (takeFromBudget(Faces[f], left))
            budget = left;
    }
    return (whole.Vertices - budget.Vertices) * sizeof(video::S3DVertex2TCoords)
           + (whole.Indices - budget.Indices) * sizeof(u16);
}

// The plain geometry buffers are made as faces need them and join the mesh in number order.
void CQ3LevelMesh::buildMeshes(u32 fileSize)
{
    tGeometryBuffers geometry;
    SFaceBudget budget{Vertices.size(), sharedRecordBudget(fileSize)};
    video::SMaterial material;
    for (u32 f = 0; f < Faces.size(); ++f) {
        SBSPFace& face = Faces[f];
        SFaceBudget left = budget;
        if (!takeFromBudget(face, left) || !faceIsUsable(face))
            continue;
        budget = left;
        const s32 state = setFaceMaterial(material, face);
        const bool shaded = getShader(static_cast<u32>(state)) != nullptr;
        SToBuffer target;
        switch (face.Type) {
        case EFT_POLYGON:
        case EFT_PATCH:
        case EFT_MESH:
            if (shaded)
                target = {1, Q3LM_SHADED};
            else
                target = {!material.getTexture(0) || !material.getTexture(1) ? 1 : 0, Q3LM_GEOMETRY};
            break;
        case EFT_BILLBOARD: target = {1, Q3LM_SHADED}; break;
        default: continue;
        }
        tLevelBuffer* buffer = targetBuffer(target.MeshSlot, face, material, geometry);
        if (face.Type == EFT_POLYGON || face.Type == EFT_MESH)
            addPolygonFace(buffer, face, target.UseVertexColor != 0);
        else if (face.Type == EFT_PATCH)
            buildPatchFace(buffer, face, PatchLevel, target.UseVertexColor != 0);
    }
    for (auto& numbered : geometry) {
        Meshes[Q3LM_GEOMETRY]->addMeshBuffer(numbered.second);
        numbered.second->drop();
    }
}

// The buffer of the plain geometry for the face's lightmap and texture, or the shaded
// buffer with an equal material, made when there is none.
CQ3LevelMesh::tLevelBuffer* CQ3LevelMesh::targetBuffer(u32 slot, SBSPFace& face, const video::SMaterial& material,
                                                       tGeometryBuffers& geometry)
{
    SMesh* mesh = Meshes[slot];
    if (slot == Q3LM_GEOMETRY) {
        if (face.Lightmap < -1 || face.Lightmap >= static_cast<s32>(LightmapCount))
            face.Lightmap = -1;
        const u64 number =
            static_cast<u64>(face.Lightmap + 1) * (TextureNames.size() + 1) + static_cast<u32>(face.Texture + 1);
        tLevelBuffer*& buffer = geometry[number];
        if (!buffer)
            buffer = new tLevelBuffer;
        buffer->Material = material;
        return buffer;
    }
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        if (mesh->getMeshBuffer(i)->getMaterial() == material)
            return static_cast<tLevelBuffer*>(mesh->getMeshBuffer(i));
    tLevelBuffer* buffer = new tLevelBuffer;
    buffer->Material = material;
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    return buffer;
}

void CQ3LevelMesh::addPolygonFace(tLevelBuffer* buffer, const SBSPFace& face, bool useVertexColor)
{
    const u32 base = buffer->Vertices.size();
    if (base + static_cast<u32>(face.VertexCount) > BufferVertexLimit)
        return;
    for (s32 k = 0; k < face.MeshVertexCount; ++k)
        buffer->Indices.push_back(static_cast<u16>(MeshVertIndices[face.FirstMeshVertex + k] + base));
    for (s32 v = 0; v < face.VertexCount; ++v)
        buffer->Vertices.push_back(convertVertex(Vertices[face.FirstVertex + v], useVertexColor));
}

// Y and Z swapped, positions rounded to whole units.
video::S3DVertex2TCoords CQ3LevelMesh::convertVertex(const SBSPVertex& vertex, bool useVertexColor) const
{
    video::S3DVertex2TCoords out;
    out.Pos.set(std::floor(vertex.Position[0] + 0.5f), std::floor(vertex.Position[2] + 0.5f),
                std::floor(vertex.Position[1] + 0.5f));
    out.Normal.set(vertex.Normal[0], vertex.Normal[2], vertex.Normal[1]);
    out.Normal.normalize();
    out.TCoords = core::vector2df(vertex.TexCoord[0], vertex.TexCoord[1]);
    out.TCoords2 = core::vector2df(vertex.LightmapCoord[0], vertex.LightmapCoord[1]);
    out.Color = useVertexColor ? video::SColor(brightened(vertex.Color[3]), brightened(vertex.Color[0]),
                                               brightened(vertex.Color[1]), brightened(vertex.Color[2]))
                               : video::SColor(0xFFFFFFFF);
    return out;
}

void CQ3LevelMesh::pruneBuffers()
{
    for (s32 slot = 0; slot < Q3LM_COUNT; ++slot) {
        SMesh* mesh = Meshes[slot];
        for (u32 i = mesh->getMeshBufferCount(); i-- > 0;) {
            const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
            if (buffer->getVertexCount() == 0 || buffer->getIndexCount() == 0
                || (slot == Q3LM_GEOMETRY && !buffer->getMaterial().getTexture(0)))
                mesh->removeMeshBuffer(i);
        }
    }
}

void CQ3LevelMesh::computeBoundingBoxes()
{
    for (SMesh* mesh : Meshes) {
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
            mesh->getMeshBuffer(i)->recalculateBoundingBox();
        mesh->recalculateBoundingBox();
    }
}

} // namespace scene
} // namespace tarn
