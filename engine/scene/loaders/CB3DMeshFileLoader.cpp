#include "engine/scene/loaders/CB3DMeshFileLoader.h"

#include <cstring>
#include <utility>

#include "engine/core/plane3d.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/loaders/splitFilePath.h"
#include "engine/scene/meshes/meshFileReading.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

// Deeper nesting is refused: the readers and the skinned mesh recurse per node.
const u32 MAX_CHUNK_DEPTH = 1000;
const u32 MAX_TEXTURE_COORD_SETS = 2;
const u32 MAX_TEXTURE_COORD_SET_SIZE = 3;

const s32 TEXTURE_FLAG_ALPHA = 2;
const s32 TEXTURE_FLAG_MASKED = 4;
const s32 TEXTURE_FLAG_MIP_MAPS = 8;
const s32 TEXTURE_FLAGS_CLAMP = 0x10 | 0x20;
const s32 TEXTURE_FLAGS_SPHERE_MAP = 0x40 | 0x80;
const s32 TEXTURE_FLAG_SECOND_LAYER = 0x10000;
const s32 BLEND_MULTIPLY_2 = 5;
const s32 FX_FULL_BRIGHT = 1;
const s32 FX_FLAT_SHADED = 4;
const s32 FX_TWO_SIDED = 0x10;

bool isChunk(const c8* name, const c8* tag)
{
    return std::strncmp(name, tag, 4) == 0;
}

bool differsFromZero(const core::vector2df& v)
{
    return core::absoluteValue(v.X) > 1e-6f || core::absoluteValue(v.Y) > 1e-6f;
}

} // namespace

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* sceneManager)
    : SceneManager(sceneManager), AnimatedMesh(nullptr), B3DFile(nullptr), Position(0), NormalsInFile(false),
      ShowWarning(true)
{
}

template <class TReadChild>
bool CB3DMeshFileLoader::readChildChunks(TReadChild readChild)
{
    while (insideChunk()) {
        SB3dChunk chunk;
        if (!readChunkHeader(chunk) || !readChild(chunk.name))
            return false;
    }
    popChunk();
    return true;
}

bool CB3DMeshFileLoader::acceptsFileName(const c8* fileName) const
{
    return fileName && std::strstr(fileName, ".b3d");
}

IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile* file)
{
    if (!file || !roomForWholeFile(file))
        return nullptr;
    B3DFile = file;
    AnimatedMesh = new CSkinnedMesh();
    ShowWarning = true;
    CSkinnedMesh* mesh = AnimatedMesh;
    if (loadB3D()) {
        mesh->finishSetup();
    } else {
        mesh->drop();
        mesh = nullptr;
    }
    AnimatedMesh = nullptr;
    B3DFile = nullptr;
    return mesh;
}

bool CB3DMeshFileLoader::loadB3D()
{
    B3dStack.clear();
    NormalsInFile = false;
    Position = 0;
    const s32 size = B3DFile->getSize();
    const bool whole = size > 0 && readZeroFilled(B3DFile, 0, static_cast<u32>(size), Bytes) == size;
    if (!whole)
        Bytes.clear();

    bool loaded = false;
    SB3dChunk header;
    s32 version;
    if (!readChunkHeader(header) || !isChunk(header.name, "BB3D")) {
        logTextWithHint("File is not a b3d file. Loading failed (No header found)", B3DFile->getFileName(),
                        LOG_ERROR);
    } else if (readS32(version)) {
        loaded = readChildChunks([this](const c8* tag) {
            if (isChunk(tag, "TEXS"))
                return readChunkTEXS();
            if (isChunk(tag, "BRUS"))
                return readChunkBRUS();
            if (isChunk(tag, "NODE"))
                return readChunkNODE(nullptr);
            return skipUnknownChunk("Unknown chunk found in mesh base - skipping");
        });
    }

    B3dStack.clear();
    BaseVertices.clear();
    AnimatedVertices_VertexID.clear();
    AnimatedVertices_BufferID.clear();
    Materials.clear();
    Textures.clear();
    Bytes.clear();
    return loaded;
}

bool CB3DMeshFileLoader::readChunkTEXS()
{
    const core::stringc folder = splitFilePath(B3DFile->getFileName(), true);
    while (insideChunk()) {
        Textures.push_back(SB3dTexture());
        SB3dTexture& texture = Textures.getLast();
        texture.TextureName = folder + splitFilePath(readString(), false);
        f32 placement[5];
        if (!readS32(texture.Flags) || !readS32(texture.Blend) || !readFloats(placement, 5))
            return false;
        texture.Xpos = placement[0];
        texture.Ypos = placement[1];
        texture.Xscale = placement[2];
        texture.Yscale = placement[3];
        texture.Angle = placement[4];
    }
    popChunk();
    return true;
}

bool CB3DMeshFileLoader::readChunkBRUS()
{
    s32 textureCount;
    if (!readS32(textureCount) || textureCount < 0)
        return false;
    while (insideChunk()) {
        readString();
        Materials.push_back(SB3dMaterial());
        SB3dMaterial& brush = Materials.getLast();
        brush.red = brush.green = brush.blue = brush.alpha = 1.0f;
        brush.shininess = 0;
        brush.blend = 1;
        brush.fx = 0;
        f32 colour[5];
        if (!readFloats(colour, 5) || !readS32(brush.blend) || !readS32(brush.fx)
            || !readBrushTextures(brush, textureCount))
            return false;
        brush.red = colour[0];
        brush.green = colour[1];
        brush.blue = colour[2];
        brush.alpha = colour[3];
        brush.shininess = colour[4];
        setBrushMaterial(brush);
    }
    popChunk();
    return true;
}

// The first four indices are used, the others read and dropped; then a first texture
// flagged for the second layer swaps places with the second, and the used textures close
// up, keeping their order.
bool CB3DMeshFileLoader::readBrushTextures(SB3dMaterial& brush, s32 textureCount)
{
    for (s32 i = 0; i < textureCount; ++i) {
        s32 index;
        if (!readS32(index))
            return false;
        if (i < 4) {
            brush.Textures[i] = textureAt(index) ? index : -1;
        } else if (ShowWarning && index != -1) {
            logTextWithHint("Too many textures used in one material", B3DFile->getFileName(), LOG_WARNING);
            ShowWarning = false;
        }
    }
    for (s32 i = textureCount; i < 4; ++i)
        brush.Textures[i] = -1;

    const SB3dTexture* first = textureAt(brush.Textures[0]);
    if (first && (first->Flags & TEXTURE_FLAG_SECOND_LAYER))
        std::swap(brush.Textures[0], brush.Textures[1]);
    u32 used = 0;
    for (u32 i = 0; i < 4; ++i)
        if (brush.Textures[i] != -1)
            brush.Textures[used++] = brush.Textures[i];
    for (; used < 4; ++used)
        brush.Textures[used] = -1;
    return true;
}

void CB3DMeshFileLoader::setBrushMaterial(SB3dMaterial& brush) const
{
    video::SMaterial& material = brush.Material;
    const SB3dTexture* first = textureAt(brush.Textures[0]);
    const SB3dTexture* second = textureAt(brush.Textures[1]);
    const s32 firstFlags = first ? first->Flags : 0;
    if (second && brush.alpha != 1.0f) {
        material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
        material.ZWriteEnable = false;
    } else if (second) {
        material.MaterialType = second->Blend == BLEND_MULTIPLY_2 ? video::EMT_LIGHTMAP_M2 : video::EMT_LIGHTMAP;
        material.Lighting = false;
    } else if (firstFlags & TEXTURE_FLAG_ALPHA) {
        material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        material.ZWriteEnable = false;
    } else if (firstFlags & TEXTURE_FLAG_MASKED) {
        material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
    } else if (firstFlags & TEXTURE_FLAGS_SPHERE_MAP) {
        material.MaterialType = video::EMT_SPHERE_MAP;
    } else if (brush.alpha != 1.0f) {
        material.MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
        material.ZWriteEnable = false;
    } else {
        material.MaterialType = video::EMT_SOLID;
    }

    material.DiffuseColor = video::SColorf(brush.red, brush.green, brush.blue, brush.alpha).toSColor();
    if (brush.fx & FX_FULL_BRIGHT) {
        material.AmbientColor = video::SColor(0xFFFFFFFF);
        material.Lighting = false;
    } else {
        material.AmbientColor = material.DiffuseColor;
    }
    if (brush.fx & FX_FLAT_SHADED)
        material.GouraudShading = false;
    if (brush.fx & FX_TWO_SIDED)
        material.BackfaceCulling = false;
    material.Shininess = brush.shininess;
}

void CB3DMeshFileLoader::loadTextures(SB3dMaterial& brush)
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    const bool always32Bit = driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT);
    const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
    for (u32 i = 0; i < 4; ++i) {
        const SB3dTexture* texture = textureAt(brush.Textures[i]);
        video::SMaterialLayer& layer = brush.Material.TextureLayer[i];
        if (!texture || texture->TextureName.size() == 0 || layer.Texture)
            continue;
        driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, (texture->Flags & TEXTURE_FLAG_MIP_MAPS) != 0);
        layer.setTexture(driver->getTexture(texture->TextureName));
        if (texture->Flags & TEXTURE_FLAGS_CLAMP)
            layer.TextureWrap = video::ETC_CLAMP;
    }
    driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, always32Bit);
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
}

bool CB3DMeshFileLoader::readChunkNODE(SJoint* parent)
{
    if (B3dStack.size() > MAX_CHUNK_DEPTH)
        return false;
    const core::stringc name = readString();
    f32 values[10];
    if (!readFloats(values, 10))
        return false;
    const core::vector3df position(values[0], values[1], values[2]);
    const core::vector3df scale(values[3], values[4], values[5]);
    const core::quaternion rotation(values[7], values[8], values[9], values[6]);

    SJoint* joint = AnimatedMesh->createJoint(parent);
    joint->Name = name;
    joint->AnimatedPosition = position;
    joint->AnimatedScale = scale;
    joint->AnimatedRotation = rotation;
    core::matrix4 translationMatrix;
    translationMatrix.setTranslation(position);
    core::matrix4 scaleMatrix;
    scaleMatrix.setScale(scale);
    joint->LocalMatrix = translationMatrix * rotation.getMatrix() * scaleMatrix;
    joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;

    return readChildChunks([this, joint](const c8* tag) {
        if (isChunk(tag, "NODE"))
            return readChunkNODE(joint);
        if (isChunk(tag, "MESH"))
            return readChunkMESH(joint);
        if (isChunk(tag, "BONE"))
            return readChunkBONE(joint);
        if (isChunk(tag, "KEYS"))
            return readChunkKEYS(joint);
        if (isChunk(tag, "ANIM"))
            return readChunkANIM();
        return skipUnknownChunk("Unknown chunk found in node chunk - skipping");
    });
}

bool CB3DMeshFileLoader::readChunkMESH(SJoint* joint)
{
    const u32 meshFirstVertex = BaseVertices.size();
    s32 brushIndex;
    if (!readS32(brushIndex))
        return false;
    NormalsInFile = false;

    return readChildChunks([this, joint, brushIndex, meshFirstVertex](const c8* tag) {
        if (isChunk(tag, "VRTS"))
            return readChunkVRTS(joint);
        if (!isChunk(tag, "TRIS"))
            return skipUnknownChunk("Unknown chunk found in mesh - skipping");
        SSkinMeshBuffer* buffer = AnimatedMesh->createSkinBuffer();
        if (SB3dMaterial* brush = brushAt(brushIndex)) {
            loadTextures(*brush);
            buffer->Material = brush->Material;
        }
        if (!readChunkTRIS(buffer, AnimatedMesh->getSkinBuffers().size() - 1, meshFirstVertex))
            return false;
        if (!NormalsInFile)
            generateNormals(buffer, meshFirstVertex);
        return true;
    });
}

bool CB3DMeshFileLoader::readChunkVRTS(SJoint* joint)
{
    s32 fields[3];
    if (!readS32(fields[0]) || !readS32(fields[1]) || !readS32(fields[2]))
        return false;
    const s32 flags = fields[0];
    const s32 sets = fields[1];
    const s32 setSize = fields[2];
    if (sets < 0 || sets > static_cast<s32>(MAX_TEXTURE_COORD_SETS) || setSize < 0
        || setSize > static_cast<s32>(MAX_TEXTURE_COORD_SET_SIZE)) {
        logTextWithHint("tex_coord_sets or tex_coord_set_size too big", B3DFile->getFileName(), LOG_ERROR);
        return false;
    }
    const bool hasNormals = (flags & 1) != 0;
    const bool hasColours = (flags & 2) != 0;
    const u32 floatsPerVertex = 3 + (hasNormals ? 3 : 0) + (hasColours ? 4 : 0) + sets * setSize;
    const u32 room = (chunkEnd() - Position) / 4 / floatsPerVertex + 1;
    BaseVertices.reallocate(BaseVertices.size() + room);
    AnimatedVertices_VertexID.reallocate(AnimatedVertices_VertexID.size() + room);

    while (insideChunk()) {
        f32 values[3 + 3 + 4 + MAX_TEXTURE_COORD_SETS * MAX_TEXTURE_COORD_SET_SIZE];
        if (!readFloats(values, floatsPerVertex))
            return false;
        const f32* next = values + 3;
        video::S3DVertex2TCoords vertex;
        vertex.Pos.set(values[0], values[1], values[2]);
        if (hasNormals) {
            vertex.Normal.set(next[0], next[1], next[2]);
            next += 3;
            NormalsInFile = true;
        }
        video::SColorf colour(1, 1, 1, 1);
        if (hasColours) {
            colour = video::SColorf(next[0], next[1], next[2], next[3]);
            next += 4;
        }
        if (sets >= 1 && setSize >= 2)
            vertex.TCoords = core::vector2df(next[0], next[1]);
        if (sets >= 2 && setSize >= 2)
            vertex.TCoords2 = core::vector2df(next[setSize], next[setSize + 1]);

        joint->GlobalMatrix.transformVector(vertex.Pos);
        joint->GlobalMatrix.rotateVector(vertex.Normal);
        vertex.Color = colour.toSColor();
        BaseVertices.push_back(vertex);
        AnimatedVertices_VertexID.push_back(-1);
        AnimatedVertices_BufferID.push_back(-1);
    }
    popChunk();
    return true;
}

bool CB3DMeshFileLoader::readChunkTRIS(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 meshFirstVertex)
{
    s32 brushIndex;
    if (!readS32(brushIndex))
        return false;
    SB3dMaterial* brush = brushAt(brushIndex);
    if (brush) {
        loadTextures(*brush);
        buffer->Material = brush->Material;
    }
    buffer->Indices.reallocate(buffer->Indices.size() + (chunkEnd() - Position) / 4 + 1);

    bool sharedVertexMoved = false;
    while (insideChunk()) {
        s32 corners[3];
        if (!readS32(corners[0]) || !readS32(corners[1]) || !readS32(corners[2]))
            return false;
        u32 vertices[3];
        for (u32 i = 0; i < 3; ++i) {
            const s64 vertex = s64(corners[i]) + meshFirstVertex;
            if (vertex < 0 || vertex >= s64(BaseVertices.size())) {
                logTextWithHint("Illegal vertex index found", B3DFile->getFileName(), LOG_ERROR);
                return false;
            }
            vertices[i] = static_cast<u32>(vertex);
            s32& link = AnimatedVertices_VertexID[vertices[i]];
            s32& linkedBuffer = AnimatedVertices_BufferID[vertices[i]];
            if (link != -1 && linkedBuffer != static_cast<s32>(bufferIndex)) {
                link = -1;
                linkedBuffer = -1;
                sharedVertexMoved = true;
            }
            if (link == -1 && !placeVertex(buffer, bufferIndex, vertices[i], brush))
                return false;
        }
        for (u32 vertex : vertices)
            buffer->Indices.push_back(static_cast<u16>(AnimatedVertices_VertexID[vertex]));
    }
    if (sharedVertexMoved)
        logText("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause problems "
                "with animated meshes");
    popChunk();
    return true;
}

// Appends the base vertex to the buffer, adjusted by the triangle chunk's brush; false when
// the buffer is full for 16-bit indices.
bool CB3DMeshFileLoader::placeVertex(SSkinMeshBuffer* buffer, u32 bufferIndex, u32 vertex, const SB3dMaterial* brush)
{
    if (buffer->getVertexCount() > MAX_16BIT_INDEX)
        return false;
    const video::S3DVertex2TCoords& base = BaseVertices[vertex];
    if (buffer->VertexType == video::EVT_STANDARD && differsFromZero(base.TCoords2))
        buffer->convertToTwoTCoords();
    if (buffer->VertexType == video::EVT_STANDARD)
        buffer->Vertices_Standard.push_back(base);
    else
        buffer->Vertices_2TCoords.push_back(base);
    const u32 placed = buffer->getVertexCount() - 1;
    AnimatedVertices_VertexID[vertex] = static_cast<s32>(placed);
    AnimatedVertices_BufferID[vertex] = static_cast<s32>(bufferIndex);
    if (!brush)
        return true;
    video::S3DVertex* added = buffer->getVertex(placed);
    if (added->Color.getAlpha() == 255)
        added->Color.setAlpha(static_cast<u32>(core::truncateToS32(brush->alpha * 255.0f)));
    if (const SB3dTexture* texture = textureAt(brush->Textures[0])) {
        added->TCoords.X *= texture->Xscale;
        added->TCoords.Y *= texture->Yscale;
    }
    return true;
}

bool CB3DMeshFileLoader::readChunkBONE(SJoint* joint)
{
    while (insideChunk()) {
        s32 vertex;
        f32 strength;
        if (!readS32(vertex) || !readFloats(&strength, 1))
            return false;
        ISkinnedMesh::SWeight* weight = AnimatedMesh->createWeight(joint);
        weight->strength = strength;
        const u32 index = static_cast<u32>(vertex);
        if (index >= AnimatedVertices_VertexID.size() || AnimatedVertices_VertexID[index] == -1) {
            logText("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)");
            weight->vertex_id = 0;
            weight->buffer_id = 0;
        } else {
            weight->vertex_id = static_cast<u32>(AnimatedVertices_VertexID[index]);
            weight->buffer_id = static_cast<u16>(AnimatedVertices_BufferID[index]);
        }
    }
    popChunk();
    return true;
}

bool CB3DMeshFileLoader::readChunkKEYS(SJoint* joint)
{
    s32 flags;
    if (!readS32(flags))
        return false;
    while (insideChunk()) {
        s32 frame;
        f32 position[3] = {};
        f32 scale[3] = {};
        f32 rotation[4] = {};
        if (!readS32(frame) || ((flags & 1) && !readFloats(position, 3)) || ((flags & 2) && !readFloats(scale, 3))
            || ((flags & 4) && !readFloats(rotation, 4)))
            return false;
        if (flags & 1) {
            ISkinnedMesh::SPositionKey* key = AnimatedMesh->createPositionKey(joint);
            key->frame = static_cast<f32>(frame);
            key->position.set(position[0], position[1], position[2]);
        }
        if (flags & 2) {
            ISkinnedMesh::SScaleKey* key = AnimatedMesh->createScaleKey(joint);
            key->frame = static_cast<f32>(frame);
            key->scale.set(scale[0], scale[1], scale[2]);
        }
        if (flags & 4) {
            ISkinnedMesh::SRotationKey* key = AnimatedMesh->createRotationKey(joint);
            key->frame = static_cast<f32>(frame);
            key->rotation = core::quaternion(rotation[1], rotation[2], rotation[3], rotation[0]);
        }
    }
    popChunk();
    return true;
}

bool CB3DMeshFileLoader::readChunkANIM()
{
    s32 ignored[3];
    if (!readS32(ignored[0]) || !readS32(ignored[1]) || !readS32(ignored[2]))
        return false;
    popChunk();
    return true;
}

// Smooth normals from the buffer's triangles, written back to the mesh's base vertices.
void CB3DMeshFileLoader::generateNormals(SSkinMeshBuffer* buffer, u32 meshFirstVertex)
{
    const u16* indices = buffer->getIndices();
    for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
        const core::vector3df normal = core::plane3df(buffer->getPosition(indices[i]), buffer->getPosition(indices[i + 1]),
                                                      buffer->getPosition(indices[i + 2]))
                                           .Normal;
        for (u32 corner = 0; corner < 3; ++corner)
            buffer->getNormal(indices[i + corner]) += normal;
    }
    for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
        buffer->getNormal(v).normalize();
        if (meshFirstVertex + v < BaseVertices.size())
            BaseVertices[meshFirstVertex + v].Normal = buffer->getNormal(v);
    }
}

CB3DMeshFileLoader::SB3dMaterial* CB3DMeshFileLoader::brushAt(s32 index)
{
    return index >= 0 && static_cast<u32>(index) < Materials.size() ? &Materials[index] : nullptr;
}

const CB3DMeshFileLoader::SB3dTexture* CB3DMeshFileLoader::textureAt(s32 index) const
{
    return index >= 0 && static_cast<u32>(index) < Textures.size() ? &Textures[index] : nullptr;
}

// ---- reading within the open chunk ------------------------------------------------------

bool CB3DMeshFileLoader::readChunkHeader(SB3dChunk& chunk)
{
    chunk.startposition = Position;
    s32 size;
    if (!readBytes(chunk.name, 4) || !readS32(size))
        return false;
    // A chunk ends at its parent's end at the latest; a negative size gives an empty one.
    const u64 end = u64(Position) + (size > 0 ? static_cast<u32>(size) : 0);
    chunk.length = static_cast<u32>((end < chunkEnd() ? end : chunkEnd()) - chunk.startposition);
    B3dStack.push_back(chunk);
    return true;
}

void CB3DMeshFileLoader::popChunk()
{
    Position = chunkEnd();
    B3dStack.erase(B3dStack.size() - 1);
}

u32 CB3DMeshFileLoader::chunkEnd() const
{
    if (B3dStack.empty())
        return Bytes.size();
    const SB3dChunk& chunk = B3dStack.getLast();
    return chunk.startposition + chunk.length;
}

bool CB3DMeshFileLoader::readBytes(void* out, u32 count)
{
    if (count > chunkEnd() - Position)
        return false;
    std::memcpy(out, Bytes.const_pointer() + Position, count);
    Position += count;
    return true;
}

bool CB3DMeshFileLoader::readS32(s32& value)
{
    u8 bytes[4];
    if (!readBytes(bytes, 4))
        return false;
    value = readLittleEndian32(bytes);
    return true;
}

bool CB3DMeshFileLoader::readFloats(f32* values, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        u8 bytes[4];
        if (!readBytes(bytes, 4))
            return false;
        values[i] = readLittleEndianFloat(bytes);
    }
    return true;
}

core::stringc CB3DMeshFileLoader::readString()
{
    const u32 start = Position;
    const u32 end = chunkEnd();
    while (Position < end && Bytes[Position])
        ++Position;
    const core::stringc text(reinterpret_cast<const c8*>(Bytes.const_pointer()) + start, Position - start);
    if (Position < end)
        ++Position;
    return text;
}

bool CB3DMeshFileLoader::skipUnknownChunk(const c8* message)
{
    logText(message);
    popChunk();
    return true;
}

} // namespace scene
} // namespace tarn
