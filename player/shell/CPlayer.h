// The player's one application object. Construction does everything before the first
// frame: it reads the settings record from the program's own file, creates the device
// (falling back to other drivers and simpler settings), shows the loading screen and
// creates the sound engine. run() is the frame loop; the player is also the device's event
// receiver. Exactly one player exists at a time; getPlayer() finds it.
#ifndef TARN_PLAYER_SHELL_C_PLAYER_H
#define TARN_PLAYER_SHELL_C_PLAYER_H

#include "engine/core/IEventReceiver.h"
#include "engine/core/tarnArray.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/video/SColor.h"
#include "player/device/createPlayerDevice.h"
#include "player/document/IVQControlInterface.h"
#include "player/script/IScriptEngine.h"
#include "player/shell/CStoredVariables.h"
#include "player/shell/SPlayerSettingsTrailer.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CQueltDocument;
class CQueltScene;
struct SQueltCreationTable;

namespace tarn {
namespace gui {
class IGUIListBox;
} // namespace gui
namespace morvik {
class CMorvikServices;
} // namespace morvik
namespace scene {
class ICameraSceneNode;
class IMetaTriangleSelector;
class ISceneNodeAnimator;
} // namespace scene
} // namespace tarn

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

// How the player creates the objects it owns. The defaults are the engine's and the sound
// library's factories; tests put recording or failing ones in their place.
struct SPlayerFactories
{
    SPlayerFactories();

    CreateDeviceFunction CreateDevice;
    // Null is accepted: the player then runs without sound.
    std::function<wavrel::ISoundEngine*()> CreateSoundEngine;
    // Given the device and the sound engine (or null); null means no scripts run.
    std::function<tarn::IScriptEngine*(tarn::TarnwickDevice*, wavrel::ISoundEngine*)> CreateScriptEngine;
    // How the document's authored nodes and behaviours are made.
    const SQueltCreationTable* CreationTable;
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

class CPlayer : public tarn::IEventReceiver, public IVQControlInterface
{
public:
    // scriptFile is null when no script file was given.
    CPlayer(bool debug, bool windowed, const char* scriptFile, const SPlayerFactories& factories = SPlayerFactories());
    ~CPlayer() override;

    // The player under construction or running; null when none exists. Any thread may ask.
    static CPlayer* getPlayer();
    // Whether the running program's file holds a document, as a published program's does.
    static bool ownProgramHoldsDocument();

    // The frame loop: returns when the device's message loop reports the window closed, at
    // once when the player cannot run.
    void run();

    // Why the player cannot run, one line each (the first says what failed, the others are
    // the logged reasons); empty when it can.
    const std::string& getStartFailure() const { return StartFailure; }
    // The damage found in a document that plays all the same ("The document is damaged:
    // ..."); empty when there is none.
    std::string getDocumentDamage() const;

    // Log lines go to the debug console and are always consumed. In close-on-Escape mode
    // Escape closes the device and goes no further. Other events go on to the current scene;
    // every one of them, window events among them, has the still picture drawn again.
    bool OnEvent(const tarn::SEvent& event) override;

    // Adds the line to the debug console, which keeps the last 31 lines (a line wider than
    // the console is wrapped into several), and writes it whole where the log goes (the
    // standard output, and the debugger output where the system has one); nothing happens
    // without a console.
    void printToDebugConsole(const wchar_t* line);
    // The console's list box, null without "-debug".
    tarn::gui::IGUIListBox* getDebugConsole() const { return DebugConsole; }

    // Sets the caption from the document title and the player's state; an unchanged caption
    // is not passed to the window again. Once loaded, a player without a document says so in
    // place of the title.
    void updateWindowCaption(bool loading);
    // The title of the player's message boxes: the document's title, else the program's name.
    std::string getMessageTitle() const;

    // A new window (count 1, owned by the caller) onto the document appended to the player's
    // own file, or null when the settings record names none.
    tarn::io::IReadFile* openEmbeddedDocument();

    // Escape closes the player while this is on; "-debug" turns it on.
    void setCloseOnEscapePressed(bool closeOnEscape);

    // Names the script function called for the event; null or "" calls none. Key handlers
    // get the key code, mouse handlers 0, 1 or 2 for the left, right and middle button.
    void setScriptHandler(E_PLAYER_SCRIPT_HANDLER handler, const char* functionName);
    // The function name called for the event; "" for none.
    const std::string& getScriptHandler(E_PLAYER_SCRIPT_HANDLER handler) const { return ScriptHandlers[handler]; }

    // True exactly while the per-frame script handler runs; drawing from scripts is only
    // allowed then.
    bool isInFrameHandler() const { return InFrameHandler; }

    // Closes the device: the player ends after the frame under way, and a command that the
    // system native runs meanwhile is ended (or not started), as at a request to end, and a
    // native that waits meanwhile (to open a pipe, say) returns, failing.
    void requestEnd() override;
    // Whether the player is to end: asked to by a script or Escape, or its window's close or
    // the quit event waiting among the device's events. On the thread that runs the device.
    bool isEndRequested();

    // Null when every driver failed.
    tarn::TarnwickDevice* getDevice() const { return Device; }
    const SPlayerSettingsTrailer& getSettings() const { return Settings; }

    // --- Scenes (the first entry builds the scene's world selector and camera) ---

    // Makes the scene current; nothing for null.
    void switchToScene(CQueltScene* scene);
    void switchToScene(const char* sceneName) override;
    void reloadScene(const char* sceneName) override;
    void setActiveCamera(tarn::scene::ICameraSceneNode* camera) override;
    // Hands the current world selector to the behaviours of the node and its descendants
    // that collide or pick against the world.
    void assignWorldSelectorToBehaviours(tarn::scene::ISceneNode* node);

    // --- Variables ---

    IVQVariable* getVariable(const char* name, bool createIfMissing) override;
    // Gives the variable of the name its value as a script asks: set sets it, its text taking
    // textBytes. A variable of the list counts towards what natives hold for the document;
    // false, changing nothing, when its name and text would pass their bound. A failed
    // allocation (std::bad_alloc) changes nothing either.
    bool setVariableForScript(const char* name, tarn::u64 textBytes, const std::function<void(IVQVariable*)>& set,
                              const tarn::CDocumentMemory& memory);
    void onVariableChanged(IVQVariable* variable) override;
    void storeOrLoadVariable(IVQVariable* variable, bool load) override;
    // "#node.property": true when the node exists in the current scene.
    bool parseNodePropertyVariableName(const tarn::core::stringc& name, tarn::scene::ISceneNode** node,
                                       tarn::core::stringc* property);
    // A temporary variable holding the node's property, or null.
    IVQVariable* createNodePropertyVariable(const char* name);

    // For a process that ends at once, on another thread while the frame loop's is held (a
    // native, a long frame, the player's release): writes the stores of the player, if one
    // exists, that wait and says on the standard error which could not be written. The player
    // is not released meanwhile.
    static void finishStoredVariablesAtOnce();

    tarn::IScriptEngine* getScriptEngine() override { return ScriptEngine; }
    CQueltDocument* getDocument() const { return Document; }
    tarn::scene::ISceneManager* getCurrentSceneManager() const { return CurrentSceneManager; }
    tarn::scene::IMetaTriangleSelector* getCurrentWorldSelector() const { return CurrentWorldSelector; }

private:
    friend class CPlayerInspector;

    struct SInitializedSceneData
    {
        // Not grabbed: the document owns the scene.
        CQueltScene* scene;
        // Owned.
        tarn::scene::IMetaTriangleSelector* worldSelector;
    };

    // False with the start failure when the program file cannot be opened.
    bool readSettingsTrailer();
    tarn::SDeviceCreationParameters buildCreationParameters(bool windowed);
    void showLoadingScreen();
    void createDebugConsole();
    // The console's last lines of a line, as many as it shows.
    std::vector<tarn::core::stringw> consoleLinesOf(const wchar_t* line) const;
    void drawLoadingText(tarn::video::IVideoDriver* driver);
    void replaceScriptFromFile(const char* path);
    void drawFrame(tarn::video::IVideoDriver* driver);
    bool showsStillPicture() const;
    void sleepIdle();
    void writeLoopCounts() const;
    void callFrameHandler();
    void updateSoundListener();
    void callKeyHandler(const tarn::SEvent::SKeyInput& key);
    void callMouseHandler(const tarn::SEvent::SMouseInput& mouse);
    void callScriptHandler(E_PLAYER_SCRIPT_HANDLER handler, tarn::s32 value);
    void noteDeviceError(const tarn::c8* text);
    // Where a log line goes: the console, else the debugger output, and while the player starts
    // the standard error too.
    void takeLogLine(const tarn::SEvent::SLogEvent& log);
    void tellStartLine(const std::string& line);
    void noteDriver(tarn::video::E_DRIVER_TYPE driver);
    // Tells the user on the standard error, in the log and on the debug console.
    void tellUser(const std::string& note);
    // Puts the lines of the start into the console, and logs the notes told before.
    void logPendingNotes();

    void createDocumentAndServices(const SQueltCreationTable* creationTable);
    // False when the player cannot run the document; the failure is logged and kept.
    bool loadEmbeddedDocument();
    // Whether the settings record names a document to play.
    bool hasEmbeddedDocument() const;
    bool failStart(const tarn::c8* reason);
    // On the standard error and in the log, and so in the debug console.
    void reportDocumentDamage();
    // Gives the services the player and the document.
    void connectServices();
    void registerPlayerNatives();
    void enterStartScene();
    void replaceDocumentScript(const char* text);
    void runDocumentScript();
    void activatePendingCamera();
    void releaseSceneData();
    void releaseVariables();
    // The first variable of the list with the name, ASCII case ignored, or null.
    IVQVariable* findListedVariable(const char* name);
    // A new variable of the name in the list and its index; the list holds its reference.
    IVQVariable* addVariable(const char* name);
    void indexVariables();
    void storeVariable(IVQVariable* variable);
    // Now and then a write of the stored variables starts; at the player's end the rest is
    // written. While the player plays, a reason for refused stores is logged the first time
    // only; at its end every store left undone is named on the standard error and in the log.
    void writeStoredVariables();
    void finishStoredVariables();
    void finishOwnStoredVariablesAtOnce();
    // The player is to end: asked to, or its window closed.
    void noteEnd();
    void logRefusedStores(const std::vector<CStoredVariables::SRefusal>& refusals);
    // Logs the line unless a line of the same key was logged before.
    void logStoreLineOnce(const std::string& key, const std::string& line);
    void releaseDocument();
    void releaseServices();
    tarn::video::SColor getFrameClearColor() const;
    const char* getDocumentTitle() const;
    bool showsFramesPerSecond() const;
    void enterSceneFirstTime(CQueltScene* scene);
    void addDefaultCamera(CQueltScene* scene);
    bool steersWithMouse(tarn::scene::ICameraSceneNode* camera, bool withEngineAnimator);
    bool looksOnlyWhenMouseDown(tarn::scene::ISceneNodeAnimator* behaviour);
    void setCursorVisible(bool visible);
    void assignWorldSelector(tarn::scene::ISceneNodeAnimator* animator);
    // The first scene of the name; reports a missing one on the debug console.
    CQueltScene* findScene(const char* sceneName);
    void forgetSceneData(CQueltScene* scene);

    tarn::TarnwickDevice* Device;
    SPlayerSettingsTrailer Settings;
    tarn::io::IReadFile* ExecutableFile;
    // Where the executable file's first byte lies in the program file.
    unsigned ExecutableFileOffset = 0;
    wavrel::ISoundEngine* SoundEngine;
    tarn::IScriptEngine* ScriptEngine;
    CQueltDocument* Document;
    tarn::morvik::CMorvikServices* Services;
    tarn::gui::IGUIListBox* DebugConsole = nullptr; // owned by the GUI environment
    bool CloseOnEscape;
    bool DebugMode;
    bool InFrameHandler;
    // The last frame showed the still picture, and neither input, a window event nor a new
    // debug console line came since: the frame loop sleeps instead of drawing it again.
    bool StillPictureShown = false;
    // Counted by the frame loop; at every idle sleep they are written to the file that the
    // environment variable RUNVALE_LOOP_COUNTS names, when it is set. Tests read them.
    struct SLoopCounts
    {
        tarn::u32 Turns = 0;
        tarn::u32 Frames = 0;
        tarn::u32 IdleSleeps = 0;
    } LoopCounts;
    std::string LoopCountsPath;
    // The ends of frames write the stored variables, at most about once a second.
    static const tarn::u32 STORE_INTERVAL_MS = 1000;
    CStoredVariables StoredVariables{STORE_INTERVAL_MS};
    std::unordered_set<std::string> LoggedStoreLines;
    // The caption last passed to the device, and the one being composed (both keep their
    // storage, so a frame that recomputes an unchanged caption allocates nothing).
    std::string LastCaption;
    std::string CaptionScratch;
    // Grabbed.
    tarn::scene::ISceneManager* CurrentSceneManager;
    // The current entry's world selector, not grabbed.
    tarn::scene::IMetaTriangleSelector* CurrentWorldSelector;
    // In the order of first entry.
    tarn::core::array<SInitializedSceneData> SceneData;
    // Not grabbed; activated once it is part of the current scene.
    tarn::scene::ICameraSceneNode* PendingCamera;
    // Each holds one reference, in creation order.
    tarn::core::array<IVQVariable*> Variables;
    // The first variable of each folded name; rebuilt once a variable was renamed.
    std::unordered_map<std::string, IVQVariable*> VariableIndex;
    tarn::u32 IndexedRenames = 0;
    std::string FoldedName;
    std::string ScriptHandlers[EPSH_COUNT];
    // The name of the handler being called: a handler may register another one while it
    // runs, and the engine must not see its name change under it.
    std::string CalledHandler;
    std::string StartFailure;
    // The distinct error lines of the failed device passes.
    std::string DeviceErrors;
    bool EndRequested = false;
    // Told before they could be logged.
    std::vector<std::string> PendingNotes;
    bool NotesLogged = false;
    // Logged while the player starts, before the console could show them; those of the
    // device pass under way, which go with it when it fails.
    std::vector<std::string> StartLines;
    std::vector<std::string> PassLines;
    // A start failure is logged, and told on its own.
    bool LoggingFailure = false;
};

#endif // TARN_PLAYER_SHELL_C_PLAYER_H
