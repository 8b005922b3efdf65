// Construction of the player: the device it asks for from the settings record and the
// command line, the fallback passes, the loading screen, the captions and the document
// window onto its own file.
#include "tests/player/shell/playerTestSupport.h"

#include "engine/gui/IGUIListBox.h"
#include "engine/io/IReadFile.h"
#include "tests/player/document/sceneDocumentBytes.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <SDL.h>
#endif

using namespace tarn;
using namespace tarn::playertest;

namespace {

struct SRequest
{
    s32 Driver;
    bool Fullscreen;
    bool Stencil;
};

std::vector<SRequest> summarise(const std::vector<SDeviceCreationParameters>& requests)
{
    std::vector<SRequest> result;
    for (const SDeviceCreationParameters& p : requests)
        result.push_back({p.DriverType, p.Fullscreen, p.Stencilbuffer});
    return result;
}

bool operator==(const SRequest& a, const SRequest& b)
{
    return a.Driver == b.Driver && a.Fullscreen == b.Fullscreen && a.Stencil == b.Stencil;
}

std::ostream& operator<<(std::ostream& out, const SRequest& r)
{
    return out << "(driver " << r.Driver << ", fullscreen " << r.Fullscreen << ", stencil " << r.Stencil << ")";
}

SPlayerSettingsTrailer publishedSettings()
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.WindowWidth = 800;
    settings.WindowHeight = 600;
    settings.DriverType = video::DRIVER_OPENGL;
    settings.Fullscreen = 1;
    settings.StencilBuffer = 1;
    settings.Vsync = 1;
    settings.AntiAlias = 1;
    settings.ZBufferBits = 24;
    settings.ColorBits = 32;
    settings.LoadingColor = 0xFF336699;
    return settings;
}

void expectDevice(const SDeviceCreationParameters& p, s32 driver, s32 width, s32 height, s32 bits, s32 zBits)
{
    EXPECT_EQ(driver, p.DriverType);
    EXPECT_EQ(width, p.WindowSize.Width);
    EXPECT_EQ(height, p.WindowSize.Height);
    EXPECT_EQ(bits, p.Bits);
    EXPECT_EQ(zBits, p.ZBufferBits);
}

bool noOwnProgram(std::string&)
{
    return false;
}

TEST_F(PlayerTest, WithoutRecordOpensTheDefaultWindowAndNoDocument)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    ASSERT_EQ(1u, Factory.Requests.size());
    const SDeviceCreationParameters& p = Factory.Requests[0];
    expectDevice(p, video::DRIVER_DIRECT3D9, 640, 480, 16, 16);
    EXPECT_FALSE(p.Fullscreen || p.Stencilbuffer || p.Vsync || p.AntiAlias);
    EXPECT_FALSE(p.HighPrecisionFPU || p.WithAlphaChannel || p.PreserveFPUPrecision);
    EXPECT_EQ(&player, p.EventReceiver);
    EXPECT_EQ(nullptr, p.WindowId);
    EXPECT_EQ(nullptr, player.openEmbeddedDocument());
    EXPECT_EQ(&player, CPlayer::getPlayer());
}

TEST_F(PlayerTest, WithoutOwnProgramFileTheDefaultsHold)
{
    player::setOwnExecutablePathSource(noOwnProgram);
    CPlayer player(false, false, nullptr, Factory.factories());
    EXPECT_EQ(640, Factory.Requests.at(0).WindowSize.Width);
    EXPECT_EQ(nullptr, player.openEmbeddedDocument());
}

// A program file that cannot be read may hold a document: the player does not start without
// it, and says why.
TEST_F(PlayerTest, AProgramFileThatCannotBeOpenedIsAStartFailure)
{
    const std::string missing = Folder.file("missing");
    useProgram(missing);
    CPlayer player(false, false, nullptr, Factory.factories());
    EXPECT_TRUE(Factory.Requests.empty()) << "no window opens";
    EXPECT_EQ("The player cannot read its own program file, which holds its document: " + missing + ": "
                  + std::strerror(ENOENT) + ".\n",
              player.getStartFailure());
}

TEST_F(PlayerTest, PublishedRecordGivesSizeDriverAndFlags)
{
    useProgram(publish(publishedSettings()));
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "-windowed" : "as recorded");
        Factory.Requests.clear();
        CPlayer player(false, windowed, nullptr, Factory.factories());
        ASSERT_EQ(1u, Factory.Requests.size());
        const SDeviceCreationParameters& p = Factory.Requests[0];
        expectDevice(p, video::DRIVER_OPENGL, 800, 600, 32, 24);
        EXPECT_EQ(!windowed, p.Fullscreen);
        EXPECT_TRUE(p.Stencilbuffer && p.Vsync && p.AntiAlias);
    }
}

TEST_F(PlayerTest, FallbackPassesAccumulateTheirChanges)
{
    useProgram(publish(publishedSettings()));
    Factory.Failing = {video::DRIVER_OPENGL, video::DRIVER_DIRECT3D8};
    CPlayer player(false, false, nullptr, Factory.factories());
    const std::vector<SRequest> expected = {
        {5, true, true},                  // as recorded
        {3, true, true},  {5, true, true}, // pass 0
        {3, false, true}, {5, false, true}, // pass 1: windowed
        {3, false, false}, {5, false, false}, // pass 2: and without stencil buffer
    };
    EXPECT_EQ(expected, summarise(Factory.Requests));
    EXPECT_EQ(nullptr, player.getDevice());
    player.run();
}

#ifndef _WIN32
// A display server whose last client leaves may reset and refuse the next pass's window.
TEST_F(PlayerTest, VideoOutputStaysOpenThroughEveryPass)
{
    std::vector<bool> open;
    SPlayerFactories factories = Factory.factories();
    factories.CreateDevice = [&open](const SDeviceCreationParameters&) -> TarnwickDevice* {
        open.push_back(SDL_WasInit(SDL_INIT_VIDEO) != 0);
        return nullptr;
    };
    CPlayer player(false, false, nullptr, factories);
    EXPECT_EQ(std::vector<bool>(7, true), open);
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO));
}
#endif

TEST_F(PlayerTest, FallbackStopsAtTheFirstDevice)
{
    Factory.Failing = {video::DRIVER_DIRECT3D9, video::DRIVER_DIRECT3D8};
    CPlayer player(false, false, nullptr, Factory.factories());
    const std::vector<SRequest> expected = {{4, false, false}, {3, false, false}, {5, false, false}};
    EXPECT_EQ(expected, summarise(Factory.Requests));
    ASSERT_NE(nullptr, player.getDevice());
    EXPECT_EQ(Factory.Created, player.getDevice());
}

// A device with another driver than the recorded one, or with the null driver, is named on
// the standard error and, with "-debug", in the log's debug console.
TEST_F(PlayerTest, TheUserLearnsWhichDriverDraws)
{
    const struct
    {
        s32 Recorded;
        std::vector<s32> Failing;
        std::string Note;
    } cases[] = {
        {9, {9}, "Driver 9 is unknown: the player falls back to Direct3D 8."},
        {-1, {-1, video::DRIVER_DIRECT3D8}, "Driver -1 is unknown: the player falls back to OpenGL."},
        {video::DRIVER_DIRECT3D9, {video::DRIVER_DIRECT3D9}, "Driver 4 (Direct3D 9) failed: the player falls back to Direct3D 8."},
        {video::DRIVER_NULL, {}, "The null driver (0) draws nothing: this program shows no window."},
        {video::DRIVER_OPENGL, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Recorded);
        SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
        settings.DriverType = static_cast<s8>(c.Recorded);
        useProgram(publish(settings, ""));
        Factory.Failing = c.Failing;
        testing::internal::CaptureStderr();
        CPlayer player(true, false, nullptr, Factory.factories());
        EXPECT_EQ(ENGINE_START_LINE + (c.Note.empty() ? "" : c.Note + "\n") + NO_DOCUMENT_LINE,
                  testing::internal::GetCapturedStderr());
        EXPECT_EQ(!c.Note.empty(), consoleShows(player, c.Note));
    }
}

// Passes log events on to the player after noting their text.
class CTeeReceiver : public IEventReceiver
{
public:
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EVENT_LOG_TEXT && std::string(event.LogEvent.Text).rfind("Could not create", 0) == 0)
            Lines.push_back(event.LogEvent.Text);
        const bool consumed = Player->OnEvent(event);
        AllConsumed = AllConsumed && consumed;
        return consumed;
    }

    IEventReceiver* Player = nullptr;
    bool AllConsumed = true;
    std::vector<std::string> Lines;
};

// Only where the Direct3D drivers fail (on Windows the player device tests try them).
#ifndef _WIN32
TEST_F(PlayerTest, FailedDriversLogInTheOrderTried)
{
    CTeeReceiver tee;
    SPlayerFactories factories = Factory.factories();
    // The engine's own factory for the Direct3D drivers, which fail here and say so; the
    // OpenGL driver fails too.
    factories.CreateDevice = [&tee](const SDeviceCreationParameters& params) -> TarnwickDevice* {
        if (params.DriverType == video::DRIVER_OPENGL)
            return nullptr;
        tee.Player = params.EventReceiver;
        SDeviceCreationParameters teed = params;
        teed.EventReceiver = &tee;
        return createDevice(teed);
    };
    CPlayer player(false, false, nullptr, factories);
    const std::vector<std::string> expected = {"Could not create DIRECT3D9 Driver.", "Could not create DIRECT3D8 Driver.",
                                               "Could not create DIRECT3D8 Driver.",
                                               "Could not create DIRECT3D8 Driver."};
    EXPECT_EQ(expected, tee.Lines);
    EXPECT_TRUE(tee.AllConsumed);
    EXPECT_EQ(nullptr, player.getDevice());
    EXPECT_EQ("The player could not open its window with any video driver.\n"
              "Could not create DIRECT3D9 Driver.\nCould not create DIRECT3D8 Driver.\n",
              player.getStartFailure());
}

TEST_F(PlayerTest, DriversThatFailBeforeOneThatWorksDoNotStopThePlayer)
{
    SPlayerFactories factories = Factory.factories();
    factories.CreateDevice = [this](const SDeviceCreationParameters& params) -> TarnwickDevice* {
        return params.DriverType == video::DRIVER_OPENGL ? Factory.create(params) : createDevice(params);
    };
    CPlayer player(false, false, nullptr, factories);
    ASSERT_NE(nullptr, player.getDevice());
    EXPECT_EQ("", player.getStartFailure());
}
#endif

TEST_F(PlayerTest, LoadingScreenIsClearedWithTheLoadingColour)
{
    useProgram(publish(publishedSettings()));
    CPlayer player(false, false, nullptr, Factory.factories());
    ASSERT_FALSE(Factory.Created->Driver->Frames.empty());
    EXPECT_EQ(0xFF336699u, Factory.Created->Driver->Frames[0].ClearColor.color);
}

TEST_F(PlayerTest, UnchangedCaptionIsNotSetAgain)
{
    CPlayer player(false, false, nullptr, Factory.factories());
    std::vector<std::string>& captions = Factory.Created->Captions;
    captions.clear();
    player.setCloseOnEscapePressed(true);
    player.setCloseOnEscapePressed(true);
    player.updateWindowCaption(false);
    player.setCloseOnEscapePressed(false);
    const std::vector<std::string> expected = {"runvale: no document - Testing. Press ESCAPE to close",
                                               "runvale: no document"};
    EXPECT_EQ(expected, captions);
}

std::string text(const doctest::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A document of one empty 3D scene, with the chunks of more behind it.
std::string oneSceneText(const doctest::ByteBuilder& more = doctest::ByteBuilder())
{
    return text(doctest::oneSceneDocument(more));
}

// The caption goes from loading to the document's title, or says that there is no document;
// the message boxes carry the title, or else the program's name.
TEST_F(PlayerTest, CaptionGoesFromLoadingToTheTitle)
{
    const doctest::ByteBuilder titled = doctest::ByteBuilder()
                                            .chunk(EDC_PUBLISH_SETTINGS, doctest::ByteBuilder().s32le(3).str("Garden"))
                                            .bytes(doctest::startSceneChunk(0).Data);
    const struct
    {
        std::string Program;
        bool Debug;
        std::vector<std::string> Captions;
        std::string MessageTitle;
    } cases[] = {
        {Folder.write("unpublished", std::string(1000, 'x')), false,
         {"Velquard Engine, Loading...", "runvale: no document"}, "runvale"},
        {Folder.write("unpublished", std::string(1000, 'x')), true,
         {"Velquard Engine, Loading...", "runvale: no document - Testing. Press ESCAPE to close"}, "runvale"},
        {publish(publishedSettings(), ""), false, {"Velquard Engine, Loading...", "runvale: no document"}, "runvale"},
        {publish(publishedSettings(), oneSceneText(doctest::startSceneChunk(0))), false,
         {"Velquard Engine, Loading...", ""}, "runvale"},
        {publish(publishedSettings(), oneSceneText(titled)), true,
         {"Velquard Engine, Loading...", "Garden - Testing. Press ESCAPE to close"}, "Garden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Captions.back());
        useProgram(c.Program);
        CPlayer player(c.Debug, false, nullptr, Factory.factories());
        EXPECT_EQ("", player.getStartFailure());
        EXPECT_EQ(c.Captions, Factory.Created->Captions);
        EXPECT_EQ(c.MessageTitle, player.getMessageTitle());
    }
}

// The player says why it cannot run the document and runs no frame.
TEST_F(PlayerTest, DocumentThatCannotRunStopsThePlayerWithItsReason)
{
    const std::string header("qelt0402\0\0\0\0", 12);
    // Cut off in front of its start scene chunk.
    const std::string cutStart = oneSceneText(doctest::startSceneChunk(0)).substr(0, 28);
    const struct
    {
        std::string Document;
        const char* Reason;
    } cases[] = {
        {"not a document", "The document is damaged: it is not a scene document."},
        {std::string("qelt9999\0\0\0\0", 12), "The document was made for a newer player."},
        {header + std::string("\1\0\0\0\0\0", 6), "The document holds no scene."},
        {oneSceneText(), "The document names no start scene."},
        {oneSceneText(doctest::startSceneChunk(-2)), "The document's start scene is -2, which no scene has."},
        {cutStart, "The document is damaged: chunk 1 from byte 12 runs to byte 38, past the end of the document at "
                   "byte 28.\n"
                   "The document names no start scene."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        useProgram(publish(publishedSettings(), c.Document));
        CPlayer player(false, false, nullptr, Factory.factories());
        ASSERT_NE(nullptr, player.getDevice());
        EXPECT_EQ(std::string(c.Reason) + "\n", player.getStartFailure());
        EXPECT_EQ(nullptr, player.getCurrentSceneManager());
        Factory.Created->TurnsLeft = 3;
        player.run();
        EXPECT_EQ(3u, Factory.Created->TurnsLeft) << "the loop ran";
    }
}

// A failure's message box carries the document's title once the document is read; the window
// is made first, so a window that cannot be made is told under the program's name.
TEST_F(PlayerTest, AStartFailureIsTitledWithTheDocumentOnceItIsRead)
{
    const std::string titledWithoutStart = oneSceneText(
        doctest::ByteBuilder().chunk(EDC_PUBLISH_SETTINGS, doctest::ByteBuilder().s32le(3).str("Garden")));
    const std::string titledStart = oneSceneText(
        doctest::ByteBuilder()
            .chunk(EDC_PUBLISH_SETTINGS, doctest::ByteBuilder().s32le(3).str("Garden"))
            .bytes(doctest::startSceneChunk(0).Data));
    const struct
    {
        std::string Document;
        bool WindowOpens;
        const char* Title;
    } cases[] = {
        {titledStart, false, "runvale"},
        {titledWithoutStart, true, "Garden"},
        {oneSceneText(), true, "runvale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        useProgram(publish(publishedSettings(), c.Document));
        SPlayerFactories factories = Factory.factories();
        if (!c.WindowOpens)
            factories.CreateDevice = [](const SDeviceCreationParameters&) -> TarnwickDevice* { return nullptr; };
        CPlayer player(false, false, nullptr, factories);
        EXPECT_NE("", player.getStartFailure());
        EXPECT_EQ(c.Title, player.getMessageTitle());
    }
}

// The damage goes to the standard error and the log, and so to the debug console.
TEST_F(PlayerTest, ADamagedDocumentPlaysWhatCouldBeReadAndSaysSo)
{
    const std::string whole = oneSceneText(doctest::startSceneChunk(0))
        + text(doctest::ByteBuilder().chunk(EDC_EMBEDDED_FILES, doctest::ByteBuilder().text("FILES")).Data);
    const std::string damage
        = "The document is damaged: chunk 12 from byte 38 runs to byte 49, past the end of the document at byte 46.";
    useProgram(publish(publishedSettings(), whole.substr(0, whole.size() - 3)));
    testing::internal::CaptureStderr();
    CPlayer player(true, false, nullptr, Factory.factories());
    EXPECT_EQ(ENGINE_START_LINE + damage + "\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ("", player.getStartFailure());
    EXPECT_NE(nullptr, player.getCurrentSceneManager());
    ASSERT_NE(nullptr, player.getDebugConsole());
    EXPECT_TRUE(consoleShows(player, damage));
}

TEST_F(PlayerTest, EveryCallOpensANewWindowOntoTheDocument)
{
    useProgram(publish(publishedSettings(), "qelt0402 document"));
    CPlayer player(false, false, nullptr, Factory.factories());
    io::IReadFile* first = player.openEmbeddedDocument();
    io::IReadFile* second = player.openEmbeddedDocument();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_STREQ("archive", first->getFileName());
    std::string bytes(static_cast<size_t>(second->getSize()), '\0');
    second->seek(0);
    EXPECT_EQ(static_cast<s32>(bytes.size()), second->read(&bytes[0], static_cast<u32>(bytes.size())));
    EXPECT_EQ("qelt0402 document", bytes);
    first->drop();
    second->drop();
}

} // namespace
