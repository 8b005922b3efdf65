#include "player/script/CUnavailableScriptEngine.h"

#include "engine/core/ILogger.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/CAttributes.h"
#include "engine/scene/ISceneManager.h"

namespace tarn {

CUnavailableScriptEngine::CUnavailableScriptEngine(TarnwickDevice* device) : Device(device)
{
    if (Device && Device->getLogger())
        Device->getLogger()->log("This build of the player runs no scripts.", LOG_INFORMATION);
}

CUnavailableScriptEngine::~CUnavailableScriptEngine()
{
    if (SceneManager)
        SceneManager->drop();
}

void CUnavailableScriptEngine::setSceneManager(scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->grab();
    if (SceneManager)
        SceneManager->drop();
    SceneManager = sceneManager;
}

scene::ISceneManager* CUnavailableScriptEngine::getSceneManager()
{
    if (SceneManager)
        return SceneManager;
    return Device ? Device->getSceneManager() : nullptr;
}

io::IAttributes* CUnavailableScriptEngine::getArguments()
{
    return new io::CAttributes();
}

} // namespace tarn
