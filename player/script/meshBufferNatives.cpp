// Natives that build and edit the geometry of mesh nodes buffer by buffer: buffers, indices
// and the position, texture coordinates, normal and colour of vertices.
//
// Each logs one text, "Could not call <name>, invalid parameters.", for a wrong argument count
// or a node that is no mesh node; a missing buffer, index or vertex is silent. Indices a
// script writes are not checked against the vertices: drivers drop draws that name a vertex
// a buffer does not have. The buffers, vertices and indices that scripts add count towards
// what natives hold for the mesh, and a buffer removed gives that back.
#include "engine/core/tarnString.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/vertexTypeTraits.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "player/memory/CDocumentMemory.h"
#include "player/script/CNativeArguments.h"
#include "player/script/IScriptEngine.h"
#include "player/script/engineNatives.h"
#include "player/script/nativeHoldings.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace tarn {

namespace {

const u32 AUTHORED_MESH = scene::makeSceneNodeTypeCode('q', 'm', 's', 'h');

void logInvalidParameters(IScriptEngine* engine, const c8* nativeName)
{
    const core::stringc text = core::stringc("Could not call ") + nativeName + ", invalid parameters.";
    logNativeMessage(engine, text.c_str());
}

// The node at position when it is an engine ("mesh") or authored ("qmsh") mesh node with a
// mesh in the engine's scene; the node and its mesh are stored where asked.
bool getMeshNodeArgument(IScriptEngine* engine, const CNativeArguments& arguments, u32 position,
                         scene::ISceneNode** outNode, scene::IMesh** outMesh)
{
    scene::ISceneNode* node = arguments.node(position, sceneRootOf(engine));
    if (!node || (node->getType() != scene::ESNT_MESH && node->getType() != AUTHORED_MESH))
        return false;
    scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(node)->getMesh();
    if (!mesh)
        return false;
    if (outNode)
        *outNode = node;
    if (outMesh)
        *outMesh = mesh;
    return true;
}

// The mesh of the node argument 0 when the call has the expected argument count; otherwise
// logs the native's text and gives null.
scene::IMesh* checkedMesh(IScriptEngine* engine, const CNativeArguments& arguments, u32 expected,
                          const c8* nativeName)
{
    scene::IMesh* mesh = nullptr;
    if (arguments.count() != expected || !getMeshNodeArgument(engine, arguments, 0, nullptr, &mesh)) {
        logInvalidParameters(engine, nativeName);
        return nullptr;
    }
    return mesh;
}

// Only the plain mesh can gain, lose or re-measure buffers.
scene::SMesh* plainMesh(scene::IMesh* mesh)
{
    return mesh && mesh->isSimpleMesh() ? static_cast<scene::SMesh*>(mesh) : nullptr;
}

// The plain mesh of the node argument 0; logs the native's text for any other call.
scene::SMesh* checkedPlainMesh(IScriptEngine* engine, const CNativeArguments& arguments, u32 expected,
                               const c8* nativeName)
{
    scene::IMesh* mesh = nullptr;
    scene::SMesh* plain = nullptr;
    if (arguments.count() == expected && getMeshNodeArgument(engine, arguments, 0, nullptr, &mesh))
        plain = plainMesh(mesh);
    if (!plain)
        logInvalidParameters(engine, nativeName);
    return plain;
}

// The buffer that argument 1 names, or null.
scene::IMeshBuffer* bufferArgument(scene::IMesh* mesh, const CNativeArguments& arguments)
{
    const s32 index = arguments.integer(1);
    if (!mesh || index < 0 || static_cast<u32>(index) >= mesh->getMeshBufferCount())
        return nullptr;
    return mesh->getMeshBuffer(static_cast<u32>(index));
}

// The buffer that arguments 0 and 1 name; null, after logging the native's text for a wrong
// count or a node that is no mesh node, and silently for an index that names no buffer.
scene::IMeshBuffer* checkedBuffer(IScriptEngine* engine, const CNativeArguments& arguments, u32 expected,
                                  const c8* nativeName)
{
    return bufferArgument(checkedMesh(engine, arguments, expected, nativeName), arguments);
}

// Answers with a count of the buffer that arguments 0 and 1 name, 0 when there is no buffer.
s32 answerBufferCount(IScriptEngine* engine, const c8* nativeName, u32 (scene::IMeshBuffer::*count)() const)
{
    CNativeArguments arguments(engine);
    if (scene::IMesh* mesh = checkedMesh(engine, arguments, 2, nativeName)) {
        const scene::IMeshBuffer* buffer = bufferArgument(mesh, arguments);
        engine->returnInt(buffer ? static_cast<s32>((buffer->*count)()) : 0);
    }
    return 0;
}

// Vertex index of the buffer as the standard layout that every layout begins with, or null.
video::S3DVertex* vertexAt(scene::IMeshBuffer* buffer, s32 index)
{
    if (!buffer || index < 0 || static_cast<u32>(index) >= buffer->getVertexCount())
        return nullptr;
    video::S3DVertex* vertex = nullptr;
    scene::withVertexType(buffer->getVertexType(), [&](auto* layout) {
        using Vertex = std::remove_pointer_t<decltype(layout)>;
        vertex = static_cast<Vertex*>(buffer->getVertices()) + index;
    });
    return vertex;
}

// Answers with a field of the vertex that arguments 0 to 2 name.
template <class Answer>
s32 answerVertex(IScriptEngine* engine, const c8* nativeName, Answer answer)
{
    CNativeArguments arguments(engine);
    const s32 index = arguments.integer(2);
    if (video::S3DVertex* vertex = vertexAt(checkedBuffer(engine, arguments, 3, nativeName), index))
        answer(*vertex);
    return 0;
}

// Changes a field of the vertex that arguments 0 to 2 name from argument 3.
template <class Change>
s32 changeVertex(IScriptEngine* engine, const c8* nativeName, Change change)
{
    CNativeArguments arguments(engine);
    const s32 index = arguments.integer(2);
    if (video::S3DVertex* vertex = vertexAt(checkedBuffer(engine, arguments, 4, nativeName), index))
        change(*vertex, arguments);
    return 0;
}

// Position index of the buffer's indices, or null.
u16* indexAt(scene::IMeshBuffer* buffer, s32 position)
{
    if (!buffer || position < 0 || static_cast<u32>(position) >= buffer->getIndexCount())
        return nullptr;
    return buffer->getIndices() + position;
}

// Every other field of the new vertex is 0. The vertex lives in room for the largest layout:
// the compiler may guess a buffer of another layout behind the virtual append.
void appendVertex(scene::IMeshBuffer* buffer, const core::vector3df& position)
{
    scene::withVertexType(buffer->getVertexType(), [&](auto* layout) {
        using Vertex = std::remove_pointer_t<decltype(layout)>;
        alignas(video::S3DVertexTangents) u8 room[sizeof(video::S3DVertexTangents)] = {};
        Vertex* vertex = new (room) Vertex();
        vertex->Pos = position;
        vertex->Color = video::SColor(0);
        buffer->append(vertex, 1, nullptr, 0);
    });
}

// The most that appending vertices or indices to the buffer allocates: the room its arrays
// grow to when they have none left.
u64 appendBytes(const scene::IMeshBuffer* buffer, u32 vertices, u32 indices)
{
    const u64 vertexBytes = static_cast<u64>(scene::appendedCapacity(buffer->getVertexCount() + vertices))
                            * scene::vertexStride(buffer->getVertexType());
    const u64 indexBytes = static_cast<u64>(scene::appendedCapacity(buffer->getIndexCount() + indices)) * sizeof(u16);
    return (vertices > 0 ? vertexBytes : 0) + (indices > 0 ? indexBytes : 0);
}

// Whether the mesh may take bytes more, failing the native's call when it may not.
bool mayTake(IScriptEngine* engine, u64 bytes, const c8* nativeName)
{
    if (engine->getDocumentMemory().hasRoom(bytes))
        return true;
    refuseForHoldings(engine, nativeName);
    return false;
}

// Runs grow, which appends vertices or indices to the buffer, when the document may keep
// what the append may allocate: a buffer that grows takes its new place before it gives back
// the old one.
template <class Grow>
void growBuffer(IScriptEngine* engine, scene::IMeshBuffer* buffer, u32 vertices, u32 indices,
                const c8* nativeName, Grow grow)
{
    if (mayTake(engine, appendBytes(buffer, vertices, indices), nativeName))
        grow();
}

void returnVector(IScriptEngine* engine, const core::vector3df& vector)
{
    engine->returnVector3d(vector.X, vector.Y, vector.Z);
}

} // namespace

s32 vqbGetSceneNodeMeshBufferCount(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (arguments.count() != 1) {
        logInvalidParameters(engine, "vqbGetSceneNodeMeshBufferCount");
        return 0;
    }
    scene::IMesh* mesh = nullptr;
    const bool isMeshNode = getMeshNodeArgument(engine, arguments, 0, nullptr, &mesh);
    engine->returnInt(isMeshNode ? static_cast<s32>(mesh->getMeshBufferCount()) : 0);
    return 0;
}

s32 vqbRemoveMeshBuffer(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (scene::SMesh* mesh = checkedPlainMesh(engine, arguments, 2, "vqbRemoveMeshBuffer")) {
        if (bufferArgument(mesh, arguments))
            mesh->removeMeshBuffer(static_cast<u32>(arguments.integer(1)));
    }
    return 0;
}

// The new buffer has the layout with two texture coordinates, whatever the mesh holds.
s32 vqbAddMeshBuffer(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::SMesh* mesh = checkedPlainMesh(engine, arguments, 1, "vqbAddMeshBuffer");
    if (mesh && mayTake(engine, sizeof(scene::SMeshBufferLightMap), "vqbAddMeshBuffer")) {
        scene::IMeshBuffer* buffer = new scene::SMeshBufferLightMap();
        dropIfThrows(buffer, [&] { mesh->addMeshBuffer(buffer); });
        buffer->drop();
    }
    return 0;
}

s32 vqbGetMeshBufferVertexCount(IScriptEngine* engine)
{
    return answerBufferCount(engine, "vqbGetMeshBufferVertexCount", &scene::IMeshBuffer::getVertexCount);
}

s32 vqbGetMeshBufferIndexCount(IScriptEngine* engine)
{
    return answerBufferCount(engine, "vqbGetMeshBufferIndexCount", &scene::IMeshBuffer::getIndexCount);
}

// The buffer stores the index plus its vertex count, and nothing while it has never held a
// vertex: scripts written for this add their indices that way.
s32 vqbAddMeshBufferIndex(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::IMesh* mesh = checkedMesh(engine, arguments, 3, "vqbAddMeshBufferIndex");
    if (scene::IMeshBuffer* buffer = bufferArgument(mesh, arguments)) {
        const u16 index = static_cast<u16>(arguments.integer(2));
        growBuffer(engine, buffer, 0, 1, "vqbAddMeshBufferIndex",
                   [&] { buffer->append(nullptr, 0, &index, 1); });
    }
    return 0;
}

s32 vqbAddMeshBufferVertex(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::IMesh* mesh = checkedMesh(engine, arguments, 3, "vqbLibAddMeshBufferVertex");
    if (scene::IMeshBuffer* buffer = bufferArgument(mesh, arguments))
        growBuffer(engine, buffer, 1, 0, "vqbAddMeshBufferVertex",
                   [&] { appendVertex(buffer, arguments.vector(2)); });
    return 0;
}

s32 vqbGetMeshBufferIndexValue(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    const s32 position = arguments.integer(2);
    if (const u16* index = indexAt(checkedBuffer(engine, arguments, 3, "vqbGetMeshBufferIndexValue"), position))
        engine->returnInt(*index);
    return 0;
}

s32 vqbSetMeshBufferIndexValue(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    const s32 position = arguments.integer(2);
    if (u16* index = indexAt(checkedBuffer(engine, arguments, 4, "vqbSetMeshBufferIndexValue"), position))
        *index = static_cast<u16>(arguments.integer(3));
    return 0;
}

s32 vqbGetMeshBufferVertexPosition(IScriptEngine* engine)
{
    return answerVertex(engine, "vqbGetMeshBufferVertexPosition",
                        [engine](const video::S3DVertex& vertex) { returnVector(engine, vertex.Pos); });
}

// The bounding box stays as it was; vqbUpdateSceneNodeBoundingBox measures it again.
s32 vqbSetMeshBufferVertexPosition(IScriptEngine* engine)
{
    return changeVertex(engine, "vqbSetMeshBufferVertexPosition",
                        [](video::S3DVertex& vertex, const CNativeArguments& arguments) {
                            vertex.Pos = arguments.vector(3);
                        });
}

s32 vqbGetMeshBufferVertexTextureCoord(IScriptEngine* engine)
{
    return answerVertex(engine, "vqbGetMeshBufferVertexTextureCoord", [engine](const video::S3DVertex& vertex) {
        engine->returnVector3d(vertex.TCoords.X, vertex.TCoords.Y, 0.f);
    });
}

s32 vqbSetMeshBufferVertexTextureCoord(IScriptEngine* engine)
{
    return changeVertex(engine, "vqbSetMeshBufferVertexTextureCoord",
                        [](video::S3DVertex& vertex, const CNativeArguments& arguments) {
                            const core::vector3df coordinates = arguments.vector(3);
                            vertex.TCoords = core::vector2df(coordinates.X, coordinates.Y);
                        });
}

s32 vqbGetMeshBufferVertexNormal(IScriptEngine* engine)
{
    return answerVertex(engine, "vqbGetMeshBufferVertexNormal",
                        [engine](const video::S3DVertex& vertex) { returnVector(engine, vertex.Normal); });
}

s32 vqbSetMeshBufferVertexNormal(IScriptEngine* engine)
{
    return changeVertex(engine, "vqbSetMeshBufferVertexNormal",
                        [](video::S3DVertex& vertex, const CNativeArguments& arguments) {
                            vertex.Normal = arguments.vector(3);
                        });
}

// The ARGB word crosses as a signed integer.
s32 vqbGetMeshBufferVertexColor(IScriptEngine* engine)
{
    return answerVertex(engine, "vqbGetMeshBufferVertexColor", [engine](const video::S3DVertex& vertex) {
        engine->returnInt(static_cast<s32>(vertex.Color.color));
    });
}

s32 vqbSetMeshBufferVertexColor(IScriptEngine* engine)
{
    return changeVertex(engine, "vqbSetMeshBufferVertexColor",
                        [](video::S3DVertex& vertex, const CNativeArguments& arguments) {
                            vertex.Color = video::SColor(static_cast<u32>(arguments.integer(3)));
                        });
}

// Every buffer measures its box, then the mesh joins them. Silent when it cannot.
s32 vqbUpdateSceneNodeBoundingBox(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::IMesh* mesh = nullptr;
    if (arguments.count() != 1 || !getMeshNodeArgument(engine, arguments, 0, nullptr, &mesh))
        return 0;
    scene::SMesh* plain = plainMesh(mesh);
    if (!plain)
        return 0;
    for (u32 i = 0; i < plain->getMeshBufferCount(); ++i)
        plain->getMeshBuffer(i)->recalculateBoundingBox();
    plain->recalculateBoundingBox();
    return 0;
}

} // namespace tarn
