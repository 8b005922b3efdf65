// The natives the script engine registers itself: the scene graph of the engine's current
// scene, node properties and animations, node materials, textures, sound, text files, the
// working folder and the command processor, and the mesh buffers of mesh nodes.
#ifndef TARN_PLAYER_SCRIPT_ENGINE_NATIVES_H
#define TARN_PLAYER_SCRIPT_ENGINE_NATIVES_H

#include "engine/core/tarnTypes.h"

namespace tarn {

class IScriptEngine;

s32 vqbGetSceneNodeFromName(IScriptEngine* engine);
s32 vqbGetRootSceneNode(IScriptEngine* engine);
s32 vqbGetSceneNodeChildCount(IScriptEngine* engine);
s32 vqbGetChildSceneNode(IScriptEngine* engine);
s32 vqbRemoveSceneNode(IScriptEngine* engine);
s32 vqbGetSceneNodeType(IScriptEngine* engine);
s32 vqbSetSceneNodeProperty(IScriptEngine* engine);
s32 vqbGetSceneNodeProperty(IScriptEngine* engine);
s32 vqbSetSceneNodePositionWithoutCollision(IScriptEngine* engine);
s32 vqbSetSceneNodeAnimation(IScriptEngine* engine);
s32 vqbSetSceneNodeAnimationLoop(IScriptEngine* engine);
s32 vqbSetSceneNodeAnimationSpeed(IScriptEngine* engine);

s32 vqbGetSceneNodeMaterialCount(IScriptEngine* engine);
s32 vqbGetSceneNodeMaterialProperty(IScriptEngine* engine);
s32 vqbSetSceneNodeMaterialProperty(IScriptEngine* engine);
s32 vqbLoadTexture(IScriptEngine* engine);
s32 vqbPlaySound(IScriptEngine* engine);
s32 vqbSetWorkingDirectory(IScriptEngine* engine);
s32 vqbReadFileContent(IScriptEngine* engine);
s32 vqbWriteFileContent(IScriptEngine* engine);
// Hands the text to the operating system's command processor.
s32 system(IScriptEngine* engine);

s32 vqbGetSceneNodeMeshBufferCount(IScriptEngine* engine);
s32 vqbRemoveMeshBuffer(IScriptEngine* engine);
s32 vqbAddMeshBuffer(IScriptEngine* engine);
s32 vqbGetMeshBufferVertexCount(IScriptEngine* engine);
s32 vqbGetMeshBufferIndexCount(IScriptEngine* engine);
s32 vqbAddMeshBufferIndex(IScriptEngine* engine);
s32 vqbAddMeshBufferVertex(IScriptEngine* engine);
s32 vqbGetMeshBufferIndexValue(IScriptEngine* engine);
s32 vqbSetMeshBufferIndexValue(IScriptEngine* engine);
s32 vqbGetMeshBufferVertexPosition(IScriptEngine* engine);
s32 vqbSetMeshBufferVertexPosition(IScriptEngine* engine);
s32 vqbGetMeshBufferVertexTextureCoord(IScriptEngine* engine);
s32 vqbSetMeshBufferVertexTextureCoord(IScriptEngine* engine);
s32 vqbGetMeshBufferVertexNormal(IScriptEngine* engine);
s32 vqbSetMeshBufferVertexNormal(IScriptEngine* engine);
s32 vqbGetMeshBufferVertexColor(IScriptEngine* engine);
s32 vqbSetMeshBufferVertexColor(IScriptEngine* engine);
s32 vqbUpdateSceneNodeBoundingBox(IScriptEngine* engine);

// Registers the engine's natives in their fixed order.
void registerEngineNatives(IScriptEngine* engine);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_ENGINE_NATIVES_H
