#include "player/document/CMorvikServices.h"

#include "engine/device/TarnwickDevice.h"
#include "player/document/registry.h"
#include "player/physics/IPhysicsSimulation.h"
#include "player/script/createScriptEngine.h"
#include "sound/ISoundEngine.h"

namespace tarn {
namespace morvik {

namespace {

s32 InstanceCount = 0;
MorvikServices* Instance = nullptr;

} // namespace

MorvikServices* getServicesInstance()
{
    return Instance;
}

CMorvikServices::CMorvikServices(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine)
    : Device(device), SoundEngine(soundEngine), Document(nullptr), ControlInterface(nullptr)
{
    if (Device)
        Device->grab();
    if (SoundEngine)
        SoundEngine->grab();
    ++InstanceCount;
    Instance = this;
}

CMorvikServices::~CMorvikServices()
{
    if (Device)
        Device->drop();
    if (SoundEngine)
        SoundEngine->drop();
    --InstanceCount;
    if (InstanceCount == 0)
        Instance = nullptr;
}

physics::IPhysicsSimulation* CMorvikServices::createPhysicsSimulation(bool reserved)
{
    return reserved ? nullptr : physics::createODEPhysicsSimulation(Device);
}

IScriptEngine* CMorvikServices::createScriptEngine(bool flag, bool registerNatives)
{
    return tarn::createScriptEngine(Device, nullptr, flag, registerNatives, true);
}

bool CMorvikServices::readRegistryDword(const c8* subKey, const c8* valueName, u32* value)
{
    return morvik::readRegistryDword(subKey, valueName, value);
}

bool CMorvikServices::readRegistryString(const c8* subKey, const c8* valueName, c8* buffer, u32 bufferSize)
{
    return morvik::readRegistryString(subKey, valueName, buffer, bufferSize);
}

bool CMorvikServices::writeRegistryDword(const c8* subKey, const c8* valueName, u32 value)
{
    return morvik::writeRegistryDword(subKey, valueName, value);
}

bool CMorvikServices::writeRegistryString(const c8* subKey, const c8* valueName, const c8* text)
{
    return morvik::writeRegistryString(subKey, valueName, text);
}

} // namespace morvik
} // namespace tarn
