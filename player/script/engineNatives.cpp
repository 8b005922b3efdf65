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
};

} // namespace

void registerEngineNatives(IScriptEngine* engine)
{
    for (const SEngineNative& native : ENGINE_NATIVES)
        engine->registerFunction(native.Function, native.Name, 0, 0);
}

} // namespace tarn
