// The player's one application object. Construction does everything before the first
// frame: it reads the settings record from the program's own file, creates the device
// (falling back to other drivers and simpler settings), shows the loading screen and
// creates the sound engine. run() is the frame loop; the player is also the device's event
// receiver. Exactly one player exists at a time; getPlayer() finds it.
#ifndef TARN_PLAYER_SHELL_C_PLAYER_H
#define TARN_PLAYER_SHELL_C_PLAYER_H

#include "engine/core/IEventReceiver.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/SColor.h"
#include "player/script/IScriptEngine.h"
#include "player/shell/SPlayerSettingsTrailer.h"

#include <functional>
#include <string>

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

// How the player creates the objects it owns. The defaults are the engine's and the sound
// library's factories; tests put recording or failing ones in their place.
struct SPlayerFactories
{
    SPlayerFactories();

    typedef std::function<tarn::TarnwickDevice*(const tarn::SDeviceCreationParameters&)> CreateDeviceFunction;

    // Null when the requested driver cannot be created.
    CreateDeviceFunction CreateDevice;
    // Null is accepted: the player then runs without sound.
    std::function<wavrel::ISoundEngine*()> CreateSoundEngine;
    // Given the device and the sound engine (or null); null means no scripts run.
    std::function<tarn::IScriptEngine*(tarn::TarnwickDevice*, wavrel::ISoundEngine*)> CreateScriptEngine;
};

// The script functions that scripts register for the player's events.
enum E_PLAYER_SCRIPT_HANDLER
{
    EPSH_KEY_DOWN = 0,
    EPSH_KEY_UP,
    EPSH_MOUSE_DOWN,
    EPSH_MOUSE_UP,
    EPSH_FRAME,
    EPSH_COUNT
};

class CPlayer : public tarn::IEventReceiver
{
public:
    // scriptFile is null when no script file was given.
    CPlayer(bool debug, bool windowed, const char* scriptFile, const SPlayerFactories& factories = SPlayerFactories());
    ~CPlayer() override;

    // The player under construction or running; null when none exists.
    static CPlayer* getPlayer();

    // The frame loop: returns when the device's message loop reports the window closed, at
    // once when there is no device.
    void run();

    // Log lines go to the debug console and are always consumed. In close-on-Escape mode
    // Escape closes the device and goes no further. Other events go on to the current scene.
    bool OnEvent(const tarn::SEvent& event) override;

    // Adds the line to the debug console, which keeps the last 31 lines; nothing happens
    // without a console.
    void printToDebugConsole(const wchar_t* line);

    // Sets the caption from the document title and the player's state; an unchanged caption
    // is not passed to the window again.
    void updateWindowCaption(bool loading);

    // A new window (count 1, owned by the caller) onto the document appended to the player's
    // own file, or null when the settings record names none.
    tarn::io::IReadFile* openEmbeddedDocument();

    // Escape closes the player while this is on; "-debug" turns it on.
    void setCloseOnEscapePressed(bool closeOnEscape);

    // Names the script function called for the event; null or "" calls none. Key handlers
    // get the key code, mouse handlers 0, 1 or 2 for the left, right and middle button.
    void setScriptHandler(E_PLAYER_SCRIPT_HANDLER handler, const char* functionName);

    // True exactly while the per-frame script handler runs; drawing from scripts is only
    // allowed then.
    bool isInFrameHandler() const { return InFrameHandler; }

    // Null when every driver failed.
    tarn::TarnwickDevice* getDevice() const { return Device; }
    const SPlayerSettingsTrailer& getSettings() const { return Settings; }

private:
    friend class CPlayerInspector;

    void readSettingsTrailer();
    tarn::SDeviceCreationParameters buildCreationParameters(bool windowed);
    void createDeviceWithFallbacks(tarn::SDeviceCreationParameters params,
                                   const SPlayerFactories::CreateDeviceFunction& createDevice);
    void showLoadingScreen();
    void drawLoadingText(tarn::video::IVideoDriver* driver);
    void replaceScriptFromFile(const char* path);
    void drawFrame(tarn::video::IVideoDriver* driver);
    void callFrameHandler();
    void updateSoundListener();
    void callKeyHandler(const tarn::SEvent::SKeyInput& key);
    void callMouseHandler(const tarn::SEvent::SMouseInput& mouse);
    void callScriptHandler(E_PLAYER_SCRIPT_HANDLER handler, tarn::s32 value);

    // The scene document, its scenes and the editor services are not part of this build
    // yet. These steps keep their places in construction, frame and teardown and do
    // nothing; without a document there is no start scene and no title. The script a
    // document would hold is kept by the player meanwhile.
    void createDocumentAndServices() {}
    void loadDocument(tarn::io::IReadFile*) {}
    void registerPlayerNatives() {}
    void enterStartScene() {}
    void replaceDocumentScript(const char* text) { DocumentScript = text; }
    void runDocumentScript();
    void activatePendingCamera() {}
    void releaseSceneData() {}
    void releaseVariables() {}
    void releaseDocument() {}
    void releaseServices() {}
    tarn::video::SColor getFrameClearColor() const { return tarn::video::SColor(0xFF000000); }
    const char* getDocumentTitle() const { return ""; }
    bool showsFramesPerSecond() const { return false; }

    tarn::TarnwickDevice* Device;
    SPlayerSettingsTrailer Settings;
    tarn::io::IReadFile* ExecutableFile;
    wavrel::ISoundEngine* SoundEngine;
    tarn::IScriptEngine* ScriptEngine;
    bool CloseOnEscape;
    bool DebugMode;
    bool InFrameHandler;
    // The caption last passed to the device, and the one being composed (both keep their
    // storage, so a frame that recomputes an unchanged caption allocates nothing).
    std::string LastCaption;
    std::string CaptionScratch;
    // Grabbed.
    tarn::scene::ISceneManager* CurrentSceneManager;
    std::string ScriptHandlers[EPSH_COUNT];
    // The name of the handler being called: a handler may register another one while it
    // runs, and the engine must not see its name change under it.
    std::string CalledHandler;
    std::string DocumentScript;
};

#endif // TARN_PLAYER_SHELL_C_PLAYER_H
