// The script engine of a build without a JavaScript library: an engine whose runtime could
// not be created. Every run, call and registration fails (false), natives get no arguments
// and results go nowhere; only the scene manager binding works. Its construction logs that
// this build runs no scripts.
#ifndef TARN_PLAYER_SCRIPT_C_UNAVAILABLE_SCRIPT_ENGINE_H
#define TARN_PLAYER_SCRIPT_C_UNAVAILABLE_SCRIPT_ENGINE_H

#include "player/memory/CDocumentMemory.h"
#include "player/script/IScriptEngine.h"

namespace tarn {

class CUnavailableScriptEngine : public IScriptEngine
{
public:
    // The device is kept without a reference; it may be null.
    explicit CUnavailableScriptEngine(TarnwickDevice* device);
    ~CUnavailableScriptEngine() override;

    void setSceneManager(scene::ISceneManager* sceneManager) override;
    scene::ISceneManager* getSceneManager() override;
    TarnwickDevice* getDevice() override { return Device; }
    bool reserved(void*, void*) override { return false; }
    bool executeCode(const c8*) override { return false; }
    bool executeFile(io::IReadFile*) override { return false; }
    bool executeFile(const c8*) override { return false; }
    bool callFunction(const c8*) override { return false; }
    void registerFunction(ScriptNativeFunction, const c8*) override {}
    io::IAttributes* getArguments() override;
    void returnVector3d(f32, f32, f32) override {}
    void returnInt(s32) override {}
    void returnBool(bool) override {}
    void returnString(const wchar_t*) override {}
    void returnString(const c8*) override {}
    void returnFloat(f32) override {}
    void returnSceneNode(scene::ISceneNode*) override {}
    bool callFunction(const c8*, s32) override { return false; }
    bool registerFunction(ScriptNativeFunction, const c8*, u32, u32) override { return false; }
    u32 getArgumentCount() override { return 0; }
    SScriptArgument getArgument(u32) override { return SScriptArgument(); }
    core::stringc getArgumentText(u32) override { return core::stringc(); }
    void undoIfRunStops(std::function<void()>) override {}
    CDocumentMemory& getDocumentMemory() override { return Memory; }
    void failCall(const c8*) override {}
    // No native runs, so nothing logs or answers through the engine.
    void logLine(const c8*) override {}
    void returnText(u32, const std::function<s32(c8*)>&) override {}

private:
    TarnwickDevice* Device;
    scene::ISceneManager* SceneManager = nullptr;
    CDocumentMemory Memory;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_UNAVAILABLE_SCRIPT_ENGINE_H
