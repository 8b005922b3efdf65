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

    // Sets the caption from the document title and the player's state; an unchanged caption
    // is not passed to the window again.
    void updateWindowCaption(bool loading);

    // A new window (count 1, owned by the caller) onto the document appended to the player's
    // own file, or null when the settings record names none.
    tarn::io::IReadFile* openEmbeddedDocument();

    // Escape closes the player while this is on; "-debug" turns it on.
    void setCloseOnEscapePressed(bool closeOnEscape);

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
    void drawFrame(tarn::video::IVideoDriver* driver);
    void updateSoundListener();

    // The scene document, its scenes and the editor services are not part of this build
    // yet. These steps keep their places in construction, frame and teardown and do
    // nothing; without a document there is no start scene and no title.
    void createDocumentAndServices() {}
    void loadDocument(tarn::io::IReadFile*) {}
    void enterStartScene() {}
    void runDocumentScript() {}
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
    bool CloseOnEscape;
    bool DebugMode;
    // The caption last passed to the device, and the one being composed (both keep their
    // storage, so a frame that recomputes an unchanged caption allocates nothing).
    std::string LastCaption;
    std::string CaptionScratch;
    // Grabbed.
    tarn::scene::ISceneManager* CurrentSceneManager;
};

#endif // TARN_PLAYER_SHELL_C_PLAYER_H
