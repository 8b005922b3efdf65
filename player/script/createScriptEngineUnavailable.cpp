#include "player/script/createScriptEngine.h"

#include "player/script/CUnavailableScriptEngine.h"

namespace tarn {

IScriptEngine* createScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine*, bool, bool, bool)
{
    return new CUnavailableScriptEngine(device);
}

bool thisBuildRunsScripts()
{
    return false;
}

void endScriptRuns()
{
}

void endSystemCommandAtOnce()
{
}

void setBlockedScriptRunHandler(void (*)())
{
}

void setNativeWaitEndCheck(bool (*)())
{
}

bool isScriptRunGoingHere()
{
    return false;
}

} // namespace tarn
