#include "player/script/createScriptEngine.h"

#include "player/script/CScriptContext.h"
#include "player/script/CSpidermonkeyScriptEngine.h"
#include "player/script/shellCommand.h"

namespace tarn {

IScriptEngine* createScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine, bool flag,
                                  bool registerNatives, bool printResults)
{
    return new CSpidermonkeyScriptEngine(device, soundEngine, flag, registerNatives, printResults);
}

bool thisBuildRunsScripts()
{
    return true;
}

void endScriptRuns()
{
    CScriptContext::endRuns();
}

void endSystemCommandAtOnce()
{
    endCommandAtOnce();
}

void setNativeWaitEndCheck(bool (*isEndRequested)())
{
    CScriptContext::setEndCheck(isEndRequested);
}

bool isScriptRunGoingHere()
{
    return CScriptContext::isRunGoingHere();
}

void setBlockedScriptRunHandler(void (*handler)())
{
    CScriptContext::setBlockedRunHandler(handler);
}

} // namespace tarn
