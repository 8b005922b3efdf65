#include "player/script/engineNatives.h"

#include "player/script/IScriptEngine.h"

namespace tarn {

namespace {

struct SEngineNative
{
    ScriptNativeFunction Function;
    const c8* Name;
};

// In the order scripts have always seen them defined.
const SEngineNative ENGINE_NATIVES[] = {
    {vqbGetSceneNodeFromName, "vqbGetSceneNodeFromName"},
    {vqbSetSceneNodeProperty, "vqbSetSceneNodeProperty"},
    {vqbGetSceneNodeProperty, "vqbGetSceneNodeProperty"},
    {vqbGetRootSceneNode, "vqbGetRootSceneNode"},
    {vqbGetSceneNodeChildCount, "vqbGetSceneNodeChildCount"},
    {vqbGetChildSceneNode, "vqbGetChildSceneNode"},
    {vqbRemoveSceneNode, "vqbRemoveSceneNode"},
    {vqbLoadTexture, "vqbLoadTexture"},
    {vqbGetSceneNodeMaterialCount, "vqbGetSceneNodeMaterialCount"},
    {vqbGetSceneNodeMaterialProperty, "vqbGetSceneNodeMaterialProperty"},
    {vqbSetSceneNodeMaterialProperty, "vqbSetSceneNodeMaterialProperty"},
    {vqbPlaySound, "vqbPlaySound"},
    {vqbGetSceneNodeType, "vqbGetSceneNodeType"},
    {vqbSetWorkingDirectory, "vqbSetWorkingDirectory"},
    {vqbSetSceneNodePositionWithoutCollision, "vqbSetSceneNodePositionWithoutCollision"},
    {vqbSetSceneNodeAnimation, "vqbSetSceneNodeAnimation"},
    {vqbSetSceneNodeAnimationLoop, "vqbSetSceneNodeAnimationLoop"},
    {vqbSetSceneNodeAnimationSpeed, "vqbSetSceneNodeAnimationSpeed"},
    {vqbWriteFileContent, "vqbWriteFileContent"},
    {vqbReadFileContent, "vqbReadFileContent"},
    {system, "system"},
    {vqbGetSceneNodeMeshBufferCount, "vqbGetSceneNodeMeshBufferCount"},
    {vqbRemoveMeshBuffer, "vqbRemoveMeshBuffer"},
    {vqbAddMeshBuffer, "vqbAddMeshBuffer"},
    {vqbGetMeshBufferVertexCount, "vqbGetMeshBufferVertexCount"},
    {vqbGetMeshBufferIndexCount, "vqbGetMeshBufferIndexCount"},
    {vqbAddMeshBufferIndex, "vqbAddMeshBufferIndex"},
    {vqbAddMeshBufferVertex, "vqbAddMeshBufferVertex"},
    {vqbGetMeshBufferIndexValue, "vqbGetMeshBufferIndexValue"},
    {vqbSetMeshBufferIndexValue, "vqbSetMeshBufferIndexValue"},
    {vqbGetMeshBufferVertexPosition, "vqbGetMeshBufferVertexPosition"},
    {vqbSetMeshBufferVertexPosition, "vqbSetMeshBufferVertexPosition"},
    {vqbGetMeshBufferVertexTextureCoord, "vqbGetMeshBufferVertexTextureCoord"},
    {vqbSetMeshBufferVertexTextureCoord, "vqbSetMeshBufferVertexTextureCoord"},
    {vqbGetMeshBufferVertexNormal, "vqbGetMeshBufferVertexNormal"},
    {vqbSetMeshBufferVertexNormal, "vqbSetMeshBufferVertexNormal"},
    {vqbGetMeshBufferVertexColor, "vqbGetMeshBufferVertexColor"},
    {vqbSetMeshBufferVertexColor, "vqbSetMeshBufferVertexColor"},
    {vqbUpdateSceneNodeBoundingBox, "vqbUpdateSceneNodeBoundingBox"},
};

} // namespace

void registerEngineNatives(IScriptEngine* engine)
{
    for (const SEngineNative& native : ENGINE_NATIVES)
        engine->registerFunction(native.Function, native.Name, 0, 0);
}

} // namespace tarn
