// The document reader's file references, materials, meshes and mesh buffers.
#include "player/document/CQueltDeserializer.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/chunkElements.h"

using namespace tarn;

namespace {

// Empty names, '#' names of two or more characters (such as the editor's
// "#internal_lightmap" textures) and names with a drive letter are not resolved.
bool isKeptFileName(const core::stringc& name)
{
    return name.size() == 0 || (name.size() >= 2 && name[0] == '#') || (name.size() >= 3 && name[1] == ':');
}

// The first vertex chunk of a type wins; further ones are skipped.
template <class T>
void readVertexChunk(CQueltDeserializer& reader, scene::CMeshBuffer<T>*& buffer)
{
    if (buffer) {
        reader.skipChunk();
        return;
    }
    buffer = new scene::CMeshBuffer<T>;
    readChunkElements(reader, buffer->Vertices);
}

// The stored box is kept as it is; triangles naming missing vertices are dropped.
template <class T>
scene::IMeshBuffer* completeBuffer(scene::CMeshBuffer<T>* buffer, const core::array<u16>& indices,
                                   const video::SMaterial& material, const core::aabbox3df& box)
{
    buffer->Indices = indices;
    dropTrianglesOutside(buffer->Indices, buffer->Vertices.size());
    buffer->Material = material;
    buffer->BoundingBox = box;
    return buffer;
}

template <class T>
void dropBuffer(scene::CMeshBuffer<T>* buffer)
{
    if (buffer)
        buffer->drop();
}

} // namespace

core::stringc& CQueltDeserializer::readFileName(core::stringc& out)
{
    readString(out);
    if (isKeptFileName(out) || !File)
        return out;
    core::stringc directory = File->getFileName();
    directory.replace('\\', '/');
    const s32 lastSlash = directory.findLast('/');
    if (lastSlash >= 0)
        out = directory.subString(0, lastSlash + 1) + out;
    return out;
}

video::ITexture* CQueltDeserializer::readTextureReference()
{
    core::stringc name;
    readFileName(name);
    video::ITexture* texture = findPicture(name);
    if (texture && PictureNames)
        PictureNames->push_back({texture, name});
    return texture;
}

video::ITexture* CQueltDeserializer::findPicture(const core::stringc& name)
{
    video::IVideoDriver* driver = Device ? Device->getVideoDriver() : nullptr;
    if (name.size() == 0 || !driver)
        return nullptr;
    if (video::ITexture* known = driver->findTexture(name.c_str()))
        return known;
    if (video::ITexture* loaded = driver->getTexture(name))
        return loaded;
    // Names such as "dir//tex.png" are tried again from the second '/' on.
    const s32 doubleSlash = name.find("//");
    video::ITexture* loaded = doubleSlash < 0
        ? nullptr
        : driver->getTexture(name.subString(static_cast<u32>(doubleSlash) + 1, static_cast<s32>(name.size())));
    return loaded || !KeepsUnloadedPictures ? loaded : addUnloadedPicture(driver, name.c_str());
}

video::ITexture* CQueltDeserializer::addUnloadedPicture(video::IVideoDriver* driver, const c8* name)
{
    return driver->addTexture(core::dimension2d<s32>(1, 1), name, video::ECF_A8R8G8B8);
}

scene::IAnimatedMesh* CQueltDeserializer::readMeshReference()
{
    core::stringc name;
    readFileName(name);
    scene::ISceneManager* sceneManager = Device ? Device->getSceneManager() : nullptr;
    if (name.size() == 0 || !sceneManager || !sceneManager->getMeshCache())
        return nullptr;
    return sceneManager->getMeshCache()->findMeshByName(name.c_str());
}

video::SMaterial& CQueltDeserializer::readMaterial(video::SMaterial& out)
{
    out = video::SMaterial();
    out.MaterialType = static_cast<u32>(readS32());
    out.AmbientColor = video::SColor(static_cast<u32>(readS32()));
    out.DiffuseColor = video::SColor(static_cast<u32>(readS32()));
    out.EmissiveColor = video::SColor(static_cast<u32>(readS32()));
    out.SpecularColor = video::SColor(static_cast<u32>(readS32()));
    out.Shininess = readF32();
    out.MaterialTypeParam = readF32();
    out.MaterialTypeParam2 = readF32();
    out.Wireframe = readBool();
    out.GouraudShading = readBool();
    out.Lighting = readBool();
    out.ZWriteEnable = readBool();
    out.ZBuffer = readU8();
    out.BackfaceCulling = readBool();
    out.FrontfaceCulling = readBool();
    out.FogEnable = readBool();
    out.NormalizeNormals = readBool();
    for (video::SMaterialLayer& layer : out.TextureLayer) {
        layer.setTexture(readTextureReference());
        layer.BilinearFilter = readBool();
        layer.TrilinearFilter = readBool();
        layer.AnisotropicFilter = readBool();
        // Stored as s16 and widened with its sign.
        layer.TextureWrap = static_cast<u32>(static_cast<s32>(static_cast<s16>(readU16())));
    }
    return out;
}

scene::IMeshBuffer* CQueltDeserializer::readMeshBuffer()
{
    core::aabbox3df box;
    readBox3df(box);
    video::SMaterial material;
    core::array<u16> indices;
    bool indicesRead = false;
    scene::SMeshBuffer* standard = nullptr;
    scene::SMeshBufferLightMap* twoCoords = nullptr;
    scene::SMeshBufferTangents* tangents = nullptr;

    CQueltChunkWalk walk(*this);
    while (walk.next()) {
        switch (walk.getTag()) {
        case EDC_MATERIAL:
            readMaterial(material);
            break;
        case EDC_INDICES:
            if (indicesRead) {
                skipChunk();
                break;
            }
            readChunkElements(*this, indices);
            indicesRead = true;
            break;
        case EDC_VERTICES_STANDARD:
            readVertexChunk(*this, standard);
            break;
        case EDC_VERTICES_2TCOORDS:
            readVertexChunk(*this, twoCoords);
            break;
        case EDC_VERTICES_TANGENTS:
            readVertexChunk(*this, tangents);
            break;
        default:
            skipChunk();
            break;
        }
    }

    // Standard vertices win over two texture coordinates, which win over tangents.
    if (standard) {
        dropBuffer(twoCoords);
        dropBuffer(tangents);
        return completeBuffer(standard, indices, material, box);
    }
    if (twoCoords) {
        dropBuffer(tangents);
        return completeBuffer(twoCoords, indices, material, box);
    }
    if (tangents)
        return completeBuffer(tangents, indices, material, box);
    return nullptr;
}

scene::SMesh* CQueltDeserializer::readMesh()
{
    scene::SMesh* mesh = new scene::SMesh;
    core::aabbox3df box;
    mesh->setBoundingBox(readBox3df(box));
    CQueltChunkWalk walk(*this);
    while (walk.next()) {
        if (walk.getTag() == EDC_MESH_BUFFER) {
            if (scene::IMeshBuffer* buffer = readMeshBuffer()) {
                mesh->addMeshBuffer(buffer);
                buffer->drop();
            }
        }
        seekTo(walk.getChildEnd());
    }
    return mesh;
}
