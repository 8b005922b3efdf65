#include "player/shell/CPlayer.h"

#include "engine/core/ITimer.h"
#include "engine/core/tarnDebugOutput.h"
#include "engine/core/tarnLog.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/CFileWait.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDocument.h"
#include "player/memory/heapReturn.h"
#include "player/script/createScriptEngine.h"
#include "player/shell/CRepeatedSoundLines.h"
#include "player/shell/debugConsoleLines.h"
#include "player/shell/documentStartCheck.h"
#include "player/shell/playerCreationTable.h"
#include "player/shell/playerNatives.h"
#include "player/shell/playerPlatform.h"
#include "sound/wavrel.h"
#include "sound/wavrelLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace tarn;

namespace {

std::atomic<CPlayer*> ThePlayer{nullptr};

// The player whose stores an end at once writes, until its release has written them. Whoever
// writes them holds the lock until they are written and those not written named, so that an
// end at once never cuts that short.
std::mutex HeldEndLock;
CPlayer* HeldEndPlayer = nullptr;

// The end check of the natives that wait.
bool isPlayerEndRequested()
{
    CPlayer* player = CPlayer::getPlayer();
    return player && player->isEndRequested();
}

// The debug console shows this many lines, the last printed.
const u32 DEBUG_CONSOLE_LINES = 31;

// At most one frame per 16 ms; an inactive window, or a still picture once drawn, is looked
// at every 100 ms.
const u32 FRAME_INTERVAL_MS = 16;
const u32 IDLE_SLEEP_MS = 100;

// Names the file that gets the loop's counts at every idle sleep (see writeLoopCounts).
const c8 LOOP_COUNTS_VARIABLE[] = "RUNVALE_LOOP_COUNTS";

const c8 LOADING_CAPTION[] = "Velquard Engine, Loading...";
const c8 NO_DOCUMENT_CAPTION[] = "runvale: no document";
const c8 PROGRAM_NAME[] = "runvale";
const c8 TESTING_CAPTION[] = " - Testing. Press ESCAPE to close";
const c8 FPS_CAPTION[] = " - FPS:";
const c8 SCRIPT_FILE_WARNING[] = "Warning: could not open script file ";
const c8 NO_DEVICE_FAILURE[] = "The player could not open its window with any video driver.";
// How the device's reason begins when there is no display.
const c8 NO_DISPLAY[] = "No display";
const c8 OWN_PROGRAM_FAILURE[] = "The player cannot read its own program file, which holds its document: ";
const c8 NULL_DRIVER_NOTE[] = "The null driver (0) draws nothing: this program shows no window.";
// A published program cut short has lost its settings record, which names its document.
const c8 NO_DOCUMENT_NOTE[] = "This program holds no document (or its end was cut short), so its window stays "
                              "empty: publish a document into a copy of runvale" TARN_PROGRAM_SUFFIX
                              " with runvale_publish (runvale_publish --help lists its options).";

// The engine logs through the logger published when it is made (see wavrelLog.h): the player's
// own, which filters repeated lines, unless another engine published one before.
wavrel::ISoundEngine* createPlayerSoundEngine()
{
    const auto create = [] {
        const u32 options = wavrel::MULTI_THREADED | wavrel::LOAD_PLUGINS | wavrel::USE_3D_BUFFERS
            | wavrel::DEBUG_OUTPUT_TO_DEBUGGER | wavrel::DEBUG_OUTPUT_TO_STDOUT;
        return wavrel::createSoundEngine(wavrel::EOD_AUTO_DETECT, options, nullptr, "1.1.3");
    };
    if (wavrel::getProcessLogger())
        return create();
    CRepeatedSoundLines* lines = new CRepeatedSoundLines();
    wavrel::setProcessLogger(lines);
    wavrel::ISoundEngine* engine = create();
    // The engine holds the logger now, or nothing does.
    wavrel::releaseProcessLogger(lines);
    return engine;
}

void appendDecimal(std::string& text, s32 value)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), value);
    text.append(digits, end.ptr);
}

std::string describeDamage(const CQueltDocument& document)
{
    return std::string("The document is damaged: ") + document.getDamage().c_str() + ".";
}

// Why a document loaded with the result cannot be played; empty when it can.
std::string describePlayRefusal(s32 result, const CQueltDocument& document)
{
    switch (result) {
    case ELR_OK:
        return describeStartRefusal(document);
    case ELR_TOO_NEW:
        return "The document was made for a newer player.";
    case ELR_BAD_HEADER:
        return "The document is damaged: it is not a scene document.";
    default:
        return "The document could not be read from the program file.";
    }
}

// Without a display that alone is the reason, as every driver needs one.
std::string describeDeviceFailure(const std::string& deviceErrors)
{
    const bool noDisplay = deviceErrors.compare(0, std::strlen(NO_DISPLAY), NO_DISPLAY) == 0
        && deviceErrors.find('\n') == deviceErrors.size() - 1;
    return noDisplay ? deviceErrors : std::string(NO_DEVICE_FAILURE) + "\n" + deviceErrors;
}

wavrel::vector3df toSoundVector(const core::vector3df& v)
{
    return wavrel::vector3df(v.X, v.Y, v.Z);
}

} // namespace

IScriptEngine* createPlayerScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine)
{
    return createScriptEngine(device, soundEngine, true, true, false);
}

SPlayerFactories::SPlayerFactories()
    : CreateDevice(tarn::createDevice), CreateSoundEngine(createPlayerSoundEngine),
      CreateScriptEngine(createPlayerScriptEngine), CreationTable(&getPlayerCreationTable())
{
}

CPlayer::CPlayer(bool debug, bool windowed, const char* scriptFile, const SPlayerFactories& factories)
    : Device(nullptr), Settings(), ExecutableFile(nullptr), SoundEngine(nullptr), ScriptEngine(nullptr),
      Document(nullptr), Services(nullptr), CloseOnEscape(false), DebugMode(debug), InFrameHandler(false),
      CurrentSceneManager(nullptr), CurrentWorldSelector(nullptr), PendingCamera(nullptr)
{
    const std::size_t freeBeforeLoad = freeHeapBytes();
    ThePlayer = this;
    {
        const std::lock_guard<std::mutex> hold(HeldEndLock);
        HeldEndPlayer = this;
    }
    setNativeWaitEndCheck(isPlayerEndRequested);
    // Only a script run bounds a wait for a file: elsewhere a FIFO or a device would hold the
    // frame, and is refused.
    io::setFileWaitAllowance(isScriptRunGoingHere);
    if (const c8* countsPath = std::getenv(LOOP_COUNTS_VARIABLE))
        LoopCountsPath = countsPath;
    if (!readSettingsTrailer())
        return;
    player::platform::holdVideoOutput();
    video::E_DRIVER_TYPE driver = video::DRIVER_NULL;
    const CreateDeviceFunction& createDevice = factories.CreateDevice;
    Device = createPlayerDevice(
        buildCreationParameters(windowed),
        [this, &createDevice](const SDeviceCreationParameters& params) {
            PassLines.clear();
            return createDevice(params);
        },
        &driver);
    player::platform::releaseVideoOutput();
    if (!Device) {
        StartFailure = describeDeviceFailure(DeviceErrors);
        return;
    }
    // A later pass made up for the earlier ones.
    DeviceErrors.clear();
    for (const std::string& line : PassLines)
        tellStartLine(line);
    PassLines.clear();
    noteDriver(driver);

    showLoadingScreen();
    updateWindowCaption(true);
    SoundEngine = factories.CreateSoundEngine();
    createDocumentAndServices(factories.CreationTable);
    if (!loadEmbeddedDocument())
        return;
    if (!hasEmbeddedDocument())
        tellUser(NO_DOCUMENT_NOTE);
    connectServices();
    if (debug) {
        createDebugConsole();
        CloseOnEscape = true;
    }
    logPendingNotes();
    reportDocumentDamage();
    updateWindowCaption(false);
    ScriptEngine = factories.CreateScriptEngine(Device, SoundEngine);
    registerPlayerNatives();
    enterStartScene();
    if (scriptFile)
        replaceScriptFromFile(scriptFile);
    runDocumentScript();
    // What the load let go goes back to the system.
    returnFreedHeapMemory(freeBeforeLoad);
}

CPlayer::~CPlayer()
{
    {
        const std::lock_guard<std::mutex> hold(HeldEndLock);
        finishStoredVariables();
        HeldEndPlayer = nullptr;
    }
    releaseSceneData();
    releaseVariables();
    if (SoundEngine)
        SoundEngine->drop();
    if (CurrentSceneManager)
        CurrentSceneManager->drop();
    if (ScriptEngine)
        ScriptEngine->drop();
    // The document's scene managers hold the device's driver: they go before the device.
    releaseDocument();
    // The console goes with the device's GUI, and the device still logs while it goes.
    DebugConsole = nullptr;
    if (Device)
        Device->drop();
    releaseServices();
    if (ExecutableFile)
        ExecutableFile->drop();
    CPlayer* self = this;
    ThePlayer.compare_exchange_strong(self, nullptr);
    io::setFileWaitAllowance(nullptr);
}

CPlayer* CPlayer::getPlayer()
{
    return ThePlayer;
}

bool CPlayer::ownProgramHoldsDocument()
{
    player::SOwnProgram program;
    std::string failure;
    if (!player::openOwnProgram(program, failure) || !program.File)
        return false;
    SPlayerSettingsTrailer settings;
    ::readSettingsTrailer(program.File, settings);
    program.File->drop();
    return settings.hasMagic() && settings.DocumentSize != 0;
}

void CPlayer::finishStoredVariablesAtOnce()
{
    const std::lock_guard<std::mutex> hold(HeldEndLock);
    if (HeldEndPlayer)
        HeldEndPlayer->finishOwnStoredVariablesAtOnce();
}

void CPlayer::requestEnd()
{
    noteEnd();
    if (Device)
        Device->closeDevice();
}

bool CPlayer::isEndRequested()
{
    if (!EndRequested && player::platform::isWindowCloseWaiting())
        noteEnd();
    return EndRequested;
}

// The end is bounded as a request's is.
void CPlayer::noteEnd()
{
    EndRequested = true;
    player::platform::startEndGrace();
}

// A program file that cannot be opened may hold a document all the same: the player does not
// start without it.
bool CPlayer::readSettingsTrailer()
{
    Settings.setDefaults();
    // The file stays open for the player's life: the document window reads from it.
    player::SOwnProgram program;
    std::string failure;
    if (!player::openOwnProgram(program, failure))
        return failStart((OWN_PROGRAM_FAILURE + failure + ".").c_str());
    ExecutableFile = program.File;
    ExecutableFileOffset = program.FileOffset;
    if (ExecutableFile)
        ::readSettingsTrailer(ExecutableFile, Settings);
    return true;
}

SDeviceCreationParameters CPlayer::buildCreationParameters(bool windowed)
{
    SDeviceCreationParameters params;
    params.DriverType = static_cast<video::E_DRIVER_TYPE>(Settings.DriverType);
    params.WindowSize = core::dimension2d<s32>(Settings.WindowWidth, Settings.WindowHeight);
    params.Bits = Settings.ColorBits;
    params.ZBufferBits = Settings.ZBufferBits;
    params.Fullscreen = Settings.Fullscreen != 0 && !windowed;
    params.Stencilbuffer = Settings.StencilBuffer != 0;
    params.Vsync = Settings.Vsync != 0;
    params.AntiAlias = Settings.AntiAlias != 0;
    params.HighPrecisionFPU = false;
    params.WithAlphaChannel = false;
    params.PreserveFPUPrecision = false;
    params.EventReceiver = this;
    params.WindowId = nullptr;
    params.SDKVersion = "1.5";
    return params;
}

void CPlayer::showLoadingScreen()
{
    video::IVideoDriver* driver = Device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(Settings.LoadingColor));
    drawLoadingText(driver);
    driver->endScene();
}

// The recorded text in white, centred on the screen, in the GUI's built-in font.
void CPlayer::drawLoadingText(video::IVideoDriver* driver)
{
    gui::IGUIEnvironment* environment = Device->getGUIEnvironment();
    gui::IGUIFont* font = environment ? environment->getBuiltInFont() : nullptr;
    if (!font)
        return;
    const core::dimension2d<s32>& screen = driver->getScreenSize();
    font->draw(getLoadingScreenText(Settings).c_str(), core::rect<s32>(0, 0, screen.Width, screen.Height),
               video::SColor(0xFFFFFFFF), true, true, nullptr);
}

// Says when the device draws with another driver than the recorded one, or draws nothing.
void CPlayer::noteDriver(video::E_DRIVER_TYPE driver)
{
    const std::string fallback = describeDriverFallback(Settings.DriverType, driver);
    if (!fallback.empty())
        tellUser(fallback);
    if (driver == video::DRIVER_NULL)
        tellUser(NULL_DRIVER_NOTE);
}

// The standard error has the note at once; the log (and so the debug console) has it once
// the console exists, as earlier log lines go nowhere.
void CPlayer::tellUser(const std::string& note)
{
    std::fprintf(stderr, "%s\n", note.c_str());
    if (NotesLogged)
        logText(note.c_str(), LOG_WARNING);
    else
        PendingNotes.push_back(note);
}

void CPlayer::logPendingNotes()
{
    NotesLogged = true;
    for (const std::string& line : StartLines)
        printToDebugConsole(core::stringw(line.c_str()).c_str());
    StartLines.clear();
    for (const std::string& note : PendingNotes)
        logText(note.c_str(), LOG_WARNING);
    PendingNotes.clear();
}

// The file's text replaces the document's script; an empty file replaces nothing. A file
// that cannot be opened is reported to the user with the system's reason.
void CPlayer::replaceScriptFromFile(const char* path)
{
    errno = 0;
    io::IReadFile* file = io::createReadFile(path);
    if (!file) {
        const int error = errno;
        tellUser(SCRIPT_FILE_WARNING + std::string(path) + (error ? std::string(": ") + std::strerror(error) : ""));
        return;
    }
    std::string text(static_cast<size_t>(file->getSize()), '\0');
    file->seek(0);
    text.resize(static_cast<size_t>(std::max(0, file->read(&text[0], static_cast<u32>(text.size())))));
    file->drop();
    if (!text.empty())
        replaceDocumentScript(text.c_str());
}

void CPlayer::updateWindowCaption(bool loading)
{
    CaptionScratch = loading || hasEmbeddedDocument() ? getDocumentTitle() : NO_DOCUMENT_CAPTION;
    if (loading)
        CaptionScratch += LOADING_CAPTION;
    else if (CloseOnEscape)
        CaptionScratch += TESTING_CAPTION;
    if (Device && !loading && showsFramesPerSecond()) {
        CaptionScratch += FPS_CAPTION;
        appendDecimal(CaptionScratch, Device->getVideoDriver()->getFPS());
    }
    if (!Device || CaptionScratch == LastCaption)
        return;
    LastCaption = CaptionScratch;
    Device->setWindowCaption(core::stringw(LastCaption.c_str()).c_str());
}

std::string CPlayer::getMessageTitle() const
{
    const std::string title = getDocumentTitle();
    return title.empty() ? PROGRAM_NAME : title;
}

bool CPlayer::hasEmbeddedDocument() const
{
    return Settings.hasMagic() && Settings.DocumentSize != 0;
}

// A program without a record, or whose record names an empty document, plays none; one
// whose document does not load, or has no scene to start with, cannot run.
bool CPlayer::loadEmbeddedDocument()
{
    if (!hasEmbeddedDocument())
        return true;
    io::IReadFile* file = openEmbeddedDocument();
    const s32 result = file ? Document->load(file) : ELR_NO_FILE;
    if (file)
        file->drop();
    const std::string refusal = describePlayRefusal(result, *Document);
    if (refusal.empty())
        return true;
    if (Document->getDamage().size() > 0)
        failStart(describeDamage(*Document).c_str());
    return failStart(refusal.c_str());
}

std::string CPlayer::getDocumentDamage() const
{
    return Document && Document->getDamage().size() > 0 ? describeDamage(*Document) : "";
}

// A damaged document plays what could be read, and says so.
void CPlayer::reportDocumentDamage()
{
    const std::string damage = getDocumentDamage();
    if (damage.empty())
        return;
    std::fprintf(stderr, "%s\n", damage.c_str());
    logText(damage.c_str(), LOG_ERROR);
}

bool CPlayer::failStart(const c8* reason)
{
    LoggingFailure = true;
    logText(reason, LOG_ERROR);
    LoggingFailure = false;
    StartFailure += std::string(reason) + "\n";
    return false;
}

io::IReadFile* CPlayer::openEmbeddedDocument()
{
    return ExecutableFile ? createDocumentWindow(ExecutableFile, Settings, ExecutableFileOffset) : nullptr;
}

void CPlayer::registerPlayerNatives()
{
    if (ScriptEngine)
        registerPlayerScriptNatives(ScriptEngine);
}

void CPlayer::setCloseOnEscapePressed(bool closeOnEscape)
{
    CloseOnEscape = closeOnEscape;
    updateWindowCaption(false);
}

void CPlayer::replaceDocumentScript(const char* text)
{
    Document->setScript(text);
}

void CPlayer::runDocumentScript()
{
    if (ScriptEngine && Document->getScript().size() > 0)
        ScriptEngine->executeCode(Document->getScript().c_str());
}

void CPlayer::setScriptHandler(E_PLAYER_SCRIPT_HANDLER handler, const char* functionName)
{
    ScriptHandlers[handler] = functionName ? functionName : "";
}

void CPlayer::run()
{
    if (!Device || !StartFailure.empty())
        return;
    video::IVideoDriver* driver = Device->getVideoDriver();
    ITimer* timer = Device->getTimer();
    // Unsigned arithmetic throughout, as the clock wraps.
    u32 lastFrame = timer->getRealTime() - FRAME_INTERVAL_MS;
    // A request to end also ends the loop where the device's events missed it (one that came
    // while the window was being made).
    while (Device->run() && !player::platform::isEndRequested()) {
        ++LoopCounts.Turns;
        if (!Device->isWindowActive()) {
            // Once active again, the window may need its picture anew.
            StillPictureShown = false;
            sleepIdle();
            continue;
        }
        if (StillPictureShown && showsStillPicture()) {
            sleepIdle();
            continue;
        }
        const u32 now = timer->getRealTime();
        if (now < lastFrame + FRAME_INTERVAL_MS) {
            Device->sleep(1, false);
            continue;
        }
        lastFrame = now;
        drawFrame(driver);
        ++LoopCounts.Frames;
        StillPictureShown = showsStillPicture();
    }
}

// Stores still reach the registry while no frame is drawn.
void CPlayer::sleepIdle()
{
    ++LoopCounts.IdleSleeps;
    writeLoopCounts();
    writeStoredVariables();
    Device->sleep(IDLE_SLEEP_MS, false);
}

// "turns T frames F idle I": what tells a sleeping player from a drawing one without a clock.
void CPlayer::writeLoopCounts() const
{
    if (LoopCountsPath.empty())
        return;
    if (FILE* file = std::fopen(LoopCountsPath.c_str(), "w")) {
        std::fprintf(file, "turns %u frames %u idle %u\n", LoopCounts.Turns, LoopCounts.Frames,
                     LoopCounts.IdleSleeps);
        std::fclose(file);
    }
}

// Without a scene and a per-frame script handler a frame shows the clear colour and the
// GUI (the debug console) alone, which change only with events.
bool CPlayer::showsStillPicture() const
{
    return !CurrentSceneManager && (!ScriptEngine || ScriptHandlers[EPSH_FRAME].empty());
}

void CPlayer::drawFrame(video::IVideoDriver* driver)
{
    const video::SColor clearColor = getFrameClearColor();
    // An action or a script may switch scenes while the frame draws: the manager being
    // drawn lives on until the frame ends.
    scene::ISceneManager* frameScene = CurrentSceneManager;
    if (frameScene)
        frameScene->grab();

    driver->beginScene(true, true, clearColor);
    if (frameScene)
        frameScene->drawAll();
    callFrameHandler();
    if (gui::IGUIEnvironment* environment = Device->getGUIEnvironment())
        environment->drawAll();
    driver->endScene();

    updateSoundListener();
    activatePendingCamera();
    if (showsFramesPerSecond())
        updateWindowCaption(false);
    writeStoredVariables();
    if (frameScene)
        frameScene->drop();
}

void CPlayer::callFrameHandler()
{
    if (!ScriptEngine || ScriptHandlers[EPSH_FRAME].empty())
        return;
    CalledHandler = ScriptHandlers[EPSH_FRAME];
    InFrameHandler = true;
    ScriptEngine->callFunction(CalledHandler.c_str());
    InFrameHandler = false;
}

void CPlayer::updateSoundListener()
{
    if (!CurrentSceneManager || !SoundEngine)
        return;
    scene::ICameraSceneNode* camera = CurrentSceneManager->getActiveCamera();
    if (!camera)
        return;
    const core::vector3df position = camera->getAbsolutePosition();
    SoundEngine->setListener(toSoundVector(position), toSoundVector(camera->getTarget() - position),
                             wavrel::vector3df(0, 0, 0), wavrel::vector3df(0, 1, 0));
}

bool CPlayer::OnEvent(const SEvent& event)
{
    // Input may change what the GUI shows, and a window event asks for the picture anew. A
    // log line changes the picture only on the debug console, which asks for it itself.
    if (event.EventType != EVENT_LOG_TEXT)
        StillPictureShown = false;
    switch (event.EventType) {
    case EVENT_LOG_TEXT:
        // Consumed, console or not.
        if (event.LogEvent.Text)
            takeLogLine(event.LogEvent);
        return true;
    case EVENT_KEY_INPUT:
        if (CloseOnEscape && event.KeyInput.Key == KEY_ESCAPE) {
            requestEnd();
            return true;
        }
        callKeyHandler(event.KeyInput);
        break;
    case EVENT_MOUSE_INPUT:
        callMouseHandler(event.MouseInput);
        break;
    default:
        break;
    }
    // The handlers' answers do not matter: the scene gets the event all the same.
    return CurrentSceneManager && CurrentSceneManager->postEventFromUser(event);
}

// A log line goes to the debugger output where the system has one, and with the console to
// the standard output as well. Before the console could exist, the standard error has it at
// once (a device pass's once the pass succeeded: a failed pass's errors are told only when no
// pass succeeds) and the console once it is there.
void CPlayer::takeLogLine(const SEvent::SLogEvent& log)
{
    const bool passError = !Device && log.Level == LOG_ERROR;
    if (passError)
        noteDeviceError(log.Text);
    if (DebugConsole) {
        printToDebugConsole(core::stringw(log.Text).c_str());
        return;
    }
    printDebuggerLine(log.Text);
    if (NotesLogged || passError || LoggingFailure)
        return;
    if (Device)
        tellStartLine(log.Text);
    else
        PassLines.push_back(log.Text);
}

void CPlayer::tellStartLine(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    StartLines.push_back(line);
}

// Each failed device pass says why; a reason is kept once.
void CPlayer::noteDeviceError(const c8* text)
{
    const std::string line = std::string(text) + "\n";
    if (DeviceErrors.find(line) == std::string::npos)
        DeviceErrors += line;
}

// The console keeps the last 31 lines, shows the newest and appears with the first one. A
// line too wide for it is wrapped there, and written whole where the log goes. Its pieces are
// made first: a failed allocation (std::bad_alloc) on the way shows none of it.
void CPlayer::printToDebugConsole(const wchar_t* line)
{
    if (!DebugConsole)
        return;
    const core::stringc written(line);
    const std::vector<core::stringw> pieces = consoleLinesOf(line);
    printDebugLine(written.c_str());
    const u32 shown = DebugConsole->getItemCount();
    try {
        for (const core::stringw& piece : pieces)
            DebugConsole->addItem(piece.c_str());
    } catch (...) {
        while (DebugConsole->getItemCount() > shown)
            DebugConsole->removeItem(DebugConsole->getItemCount() - 1);
        throw;
    }
    while (DebugConsole->getItemCount() > DEBUG_CONSOLE_LINES)
        DebugConsole->removeItem(0);
    DebugConsole->setSelected(static_cast<s32>(DebugConsole->getItemCount()) - 1);
    DebugConsole->setVisible(true);
    StillPictureShown = false;
}

// The list box's text starts 7 pixels in and ends at the scroll bar.
std::vector<core::stringw> CPlayer::consoleLinesOf(const wchar_t* line) const
{
    const gui::IGUISkin* skin = Device->getGUIEnvironment()->getSkin();
    gui::IGUIFont* font = skin ? skin->getFont() : nullptr;
    if (!font)
        return {core::stringw(line)};
    const s32 width = DebugConsole->getAbsolutePosition().getWidth() - 7 - skin->getSize(gui::EGDS_SCROLLBAR_SIZE);
    return wrapConsoleLine(line, *font, width, DEBUG_CONSOLE_LINES);
}

// A list box in the upper right corner of at most 400 x 100 pixels, hidden until the first
// line; it belongs to the GUI environment.
void CPlayer::createDebugConsole()
{
    gui::IGUIEnvironment* environment = Device->getGUIEnvironment();
    if (!environment)
        return;
    const s32 width = Settings.WindowWidth;
    const s32 height = Settings.WindowHeight;
    const core::rect<s32> area(width - std::min(width, 400), 0, width, std::min(height, 100));
    DebugConsole = environment->addListBox(area, nullptr, -1, true);
    if (!DebugConsole)
        return;
    DebugConsole->addItem(L"Velquard Debug Console");
    DebugConsole->setVisible(false);
    DebugConsole->setAutoScrollEnabled(true);
}

void CPlayer::callKeyHandler(const SEvent::SKeyInput& key)
{
    callScriptHandler(key.PressedDown ? EPSH_KEY_DOWN : EPSH_KEY_UP, key.Key);
}

// A release goes to the up handler, a press to the down handler; moves and the wheel go to
// neither.
void CPlayer::callMouseHandler(const SEvent::SMouseInput& mouse)
{
    const s32 kind = mouse.Event;
    if (!ScriptHandlers[EPSH_MOUSE_UP].empty() && kind >= MOUSE_LEFT_RELEASED && kind <= MOUSE_MIDDLE_RELEASED)
        callScriptHandler(EPSH_MOUSE_UP, kind - MOUSE_LEFT_RELEASED);
    else if (kind >= MOUSE_LEFT_PRESSED && kind <= MOUSE_MIDDLE_PRESSED)
        callScriptHandler(EPSH_MOUSE_DOWN, kind);
}

void CPlayer::callScriptHandler(E_PLAYER_SCRIPT_HANDLER handler, s32 value)
{
    if (!ScriptEngine || ScriptHandlers[handler].empty())
        return;
    CalledHandler = ScriptHandlers[handler];
    ScriptEngine->callFunction(CalledHandler.c_str(), value);
}
