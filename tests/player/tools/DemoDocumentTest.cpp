// The demo document published into a copy of runvale and played: in this process on
// headless OpenGL with its own script, through real frames under posted clicks and keys,
// reading its pixels back; and as a process of its own that a SIGTERM ends. Also: the
// document reads and writes back byte for byte.
#include "tests/player/tools/publishedPlay.h"
#include "tests/player/tools/publishedProcess.h"

#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIListBox.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/video/ITexture.h"
#include "player/document/IVQVariable.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/fontDescriptor.h"
#include "player/tools/demoDocument.h"
#include "sound/ISoundEngine.h"

#include "engine/io/IWriteFile.h"
#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/collision/COctTreeTriangleSelector.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDocument.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/script/CNativeArguments.h"
#include "player/shell/playerCreationTable.h"
#include "tests/player/document/documentDevice.h"
#include "tests/player/nodes/systemFontInk.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarn;
using namespace tarn::playertest;

namespace {

const s32 TOUR_WIDTH = 320;
const s32 TOUR_HEIGHT = 240;

// The engine's window device (its offscreen window counts as active) whose message loop is
// the test's frame clock: each turn moves the clock on by one frame of the given length and
// first hands the turn's number (from 1) to the test.
class CSteppedDevice : public CTarnDeviceSDL
{
public:
    CSteppedDevice(const SDeviceCreationParameters& params, u32 frameMs, const std::function<void(u32)>& onTurn)
        : CTarnDeviceSDL(params), FrameMs(frameMs), OnTurn(onTurn)
    {
    }

    bool run() override
    {
        testClock() += FrameMs;
        OnTurn(++Turns);
        return CTarnDeviceSDL::run();
    }

private:
    u32 FrameMs;
    std::function<void(u32)> OnTurn;
    u32 Turns = 0;
};

void postMouseButton(CPlayer& player, core::position2d<s32> at, bool pressed)
{
    SDL_Event event = {};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(static_cast<CTarnDeviceSDL*>(player.getDevice())->getWindow());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = at.X;
    event.button.y = at.Y;
    SDL_PushEvent(&event);
}

// A left click where the node's centre lies on the screen of the current scene.
void clickOn(CPlayer& player, s32 id)
{
    scene::ISceneManager* manager = player.getCurrentSceneManager();
    scene::ISceneNode* node = manager->getSceneNodeFromId(id);
    const core::position2d<s32> at = manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
        node->getTransformedBoundingBox().getCenter(), manager->getActiveCamera());
    postMouseButton(player, at, true);
    postMouseButton(player, at, false);
}

CQuelt2DOverlayNode* overlay(CPlayer& player, s32 id)
{
    return dynamic_cast<CQuelt2DOverlayNode*>(player.getCurrentSceneManager()->getSceneNodeFromId(id));
}

// The overlay's on-screen rectangle, just inside its upper left corner: its panel colour.
core::position2d<s32> panelCorner(CPlayer& player, s32 id)
{
    return overlay(player, id)->getScreenRectangle(true).UpperLeftCorner + core::position2d<s32>(1, 1);
}

void clickOnOverlay(CPlayer& player, s32 id)
{
    const core::rect<s32> button = overlay(player, id)->getScreenRectangle(true);
    const core::position2d<s32> at((button.UpperLeftCorner.X + button.LowerRightCorner.X) / 2,
                                   (button.UpperLeftCorner.Y + button.LowerRightCorner.Y) / 2);
    postMouseButton(player, at, true);
    postMouseButton(player, at, false);
}

std::string currentSceneName(CPlayer& player)
{
    CQueltDocument* document = player.getDocument();
    for (s32 i = 0; i < document->getSceneCount(); ++i)
        if (document->getScene(i)->getSceneManager() == player.getCurrentSceneManager())
            return document->getScene(i)->getName().c_str();
    return "";
}

video::SColor pixelAt(video::IImage& shot, core::position2d<s32> at)
{
    return shot.getPixel(static_cast<u32>(at.X), static_cast<u32>(at.Y));
}

// What the tour saw of a scene.
struct SScenePicture
{
    std::string Scene;
    video::SColor Top, Bottom, Corner, Panel, Object;
};

// A text of the demo and the panel it lies on: its overlay's background, or one of its own.
struct SDemoPanel
{
    s32 Text;
    s32 Panel;
};

const SDemoPanel GARDEN_PANELS[] = {{EDN_HELP_OVERLAY, EDN_HELP_PANEL}, {EDN_COUNTER_OVERLAY, EDN_COUNTER_OVERLAY}};
const SDemoPanel GALLERY_PANELS[] = {{EDN_GALLERY_OVERLAY, EDN_GALLERY_PANEL}, {EDN_BACK_BUTTON, EDN_BACK_BUTTON}};

class DemoTour : public PublishedPlayTest
{
protected:
    // Plays the published demo with its own script engine until the last turn; onTurn runs
    // at the start of every turn, when the previous frame is on the screen.
    std::string publishDemo(const SDemoDocumentOptions& options, video::E_DRIVER_TYPE driver = video::DRIVER_OPENGL)
    {
        std::string error;
        const std::string document = Folder.file("demo.qelt");
        EXPECT_TRUE(writeDemoDocument(document, options, error)) << error;
        return publishDocument(document, WindowSize.Width, WindowSize.Height, driver);
    }

    void tour(const SDemoDocumentOptions& options, u32 lastTurn, const std::function<void(CPlayer&, u32)>& onTurn,
              video::E_DRIVER_TYPE driver = video::DRIVER_OPENGL)
    {
        useProgram(publishDemo(options, driver));
        CPlayer* playing = nullptr;
        SPlayerFactories factories;
        factories.CreateSoundEngine = [this] { return Sound = SPlayerFactories().CreateSoundEngine(); };
        factories.CreateDevice = [&](const SDeviceCreationParameters& params) -> TarnwickDevice* {
            CSteppedDevice* device = new CSteppedDevice(params, FrameMs, [&](u32 turn) {
                if (!playing)
                    return;
                onTurn(*playing, turn);
                if (turn == lastTurn)
                    postQuit();
            });
            return device;
        };
        CPlayer player(Debug, true, nullptr, factories);
        ASSERT_NE(nullptr, player.getCurrentSceneManager()) << "the demo did not start";
        playing = &player;
        player.run();
    }

    // The demo's panels as a newcomer sees them, in frames of 100 ms that bring the timer's praise
    // soon: the garden's as it starts and after five clicks, then the gallery's; look sees each
    // scene's panels.
    void tourThePanels(video::E_DRIVER_TYPE driver,
                       const std::function<void(CPlayer&, const std::vector<SDemoPanel>&)>& look)
    {
        FrameMs = 100;
        const std::vector<SDemoPanel> garden(std::begin(GARDEN_PANELS), std::end(GARDEN_PANELS));
        const std::vector<SDemoPanel> gallery(std::begin(GALLERY_PANELS), std::end(GALLERY_PANELS));
        std::string praise;
        tour(SDemoDocumentOptions(), 18, [&](CPlayer& player, u32 turn) {
            if (turn == 2)
                look(player, garden);
            if (turn >= 3 && turn <= 7)
                clickOn(player, EDN_CRATE);
            if (turn == 14) {
                praise = overlay(player, EDN_HELP_OVERLAY)->getText().c_str();
                look(player, garden);
                postKey(player, SDLK_2, SDL_SCANCODE_2, true);
            }
            if (turn == 15)
                postKey(player, SDLK_2, SDL_SCANCODE_2, false);
            if (turn == 18)
                look(player, gallery);
        }, driver);
        EXPECT_NE(std::string::npos, praise.find("well done")) << praise;
    }

    // The player's own, playing into SDL's dummy audio driver.
    wavrel::ISoundEngine* Sound = nullptr;
    // How far the clock moves on from one frame to the next.
    u32 FrameMs = 16;
    // Whether the player runs with "-debug".
    bool Debug = false;
    core::dimension2d<s32> WindowSize{TOUR_WIDTH, TOUR_HEIGHT};

    // The picture on the screen now: the top and bottom middle, the lower left corner, the
    // panel of the overlay and the object's centre.
    static SScenePicture picture(CPlayer& player, s32 panelId, s32 objectId)
    {
        video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
        scene::ISceneManager* manager = player.getCurrentSceneManager();
        const core::position2d<s32> object = manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
            manager->getSceneNodeFromId(objectId)->getAbsolutePosition(), manager->getActiveCamera());
        SScenePicture seen{currentSceneName(player),
                           pixelAt(*shot, {TOUR_WIDTH / 2, 2}),
                           pixelAt(*shot, {TOUR_WIDTH / 2, TOUR_HEIGHT - 3}),
                           pixelAt(*shot, {2, TOUR_HEIGHT - 3}),
                           pixelAt(*shot, panelCorner(player, panelId)),
                           pixelAt(*shot, object)};
        shot->drop();
        return seen;
    }
};

bool isBluish(video::SColor c)
{
    return c.getBlue() > c.getRed() + 20 && c.getBlue() > 100;
}

bool isGreenish(video::SColor c)
{
    return c.getGreen() > c.getRed() + 10 && c.getGreen() > c.getBlue() + 10;
}

bool isGolden(video::SColor c)
{
    return c.getRed() > c.getBlue() + 60 && c.getGreen() > c.getBlue() + 40;
}

std::string textureOf(scene::ISceneNode* node)
{
    video::ITexture* texture = node->getMaterial(0).getTexture(0);
    return texture ? texture->getName().c_str() : "";
}

// The tour as a newcomer takes it: the garden shows its sky, grass and panels; five clicks
// on the crate count and are praised by the timer's If action; a click gilds the sphere;
// the script turns the spinner; the key 2 leads to the gallery, whose backdrop, statue and
// button show; the button leads back.
TEST_F(DemoTour, ClicksCountKeysAndButtonsSwitchScenesAndEachSceneShowsItsColours)
{
    std::vector<SScenePicture> pictures;
    std::vector<f32> spinnerTurns;
    std::string counterText, helpText, sphereTexture, caption;
    bool fountainPlays = false;
    IVQVariable* clicks = nullptr;
    std::string sceneAfterButton;
    tour(SDemoDocumentOptions(), 160, [&](CPlayer& player, u32 turn) {
        if (turn == 30) {
            pictures.push_back(picture(player, EDN_COUNTER_OVERLAY, EDN_CRATE));
            caption = SDL_GetWindowTitle(static_cast<CTarnDeviceSDL*>(player.getDevice())->getWindow());
            fountainPlays = Sound && Sound->isFilePlaying(DEMO_FOUNTAIN_SOUND);
        }
        if (turn >= 30 && turn <= 46 && turn % 4 == 2)
            clickOn(player, EDN_CRATE);
        if (turn == 50)
            clickOn(player, EDN_SPHERE);
        if (turn == 60 || turn == 61)
            spinnerTurns.push_back(player.getCurrentSceneManager()->getSceneNodeFromId(EDN_SPINNER)->getRotation().Y);
        if (turn == 60) {
            counterText = overlay(player, EDN_COUNTER_OVERLAY)->getText().c_str();
            sphereTexture = textureOf(player.getCurrentSceneManager()->getSceneNodeFromId(EDN_SPHERE));
        }
        if (turn == 120) {
            helpText = overlay(player, EDN_HELP_OVERLAY)->getText().c_str();
            postKey(player, SDLK_2, SDL_SCANCODE_2, true);
        }
        if (turn == 122)
            postKey(player, SDLK_2, SDL_SCANCODE_2, false);
        if (turn == 130) {
            pictures.push_back(picture(player, EDN_BACK_BUTTON, EDN_STATUE));
            clickOnOverlay(player, EDN_BACK_BUTTON);
        }
        if (turn == 140)
            sceneAfterButton = currentSceneName(player);
        if (turn == 150)
            clicks = player.getVariable(DEMO_CLICKS_VARIABLE, false);
    });

    ASSERT_NE(nullptr, clicks);
    EXPECT_EQ(5, clicks->getInt());
    clicks->drop();
    EXPECT_EQ("Clicks: 5", counterText);
    EXPECT_NE(std::string::npos, helpText.find("well done")) << helpText;
    EXPECT_EQ("#demo_gold.ppm", sphereTexture);
    EXPECT_NE(std::string::npos, caption.find(" - FPS:")) << caption;
    EXPECT_TRUE(fountainPlays) << "the 3D sound node plays its embedded sound";
    ASSERT_EQ(2u, spinnerTurns.size());
    EXPECT_NE(spinnerTurns[0], spinnerTurns[1]) << "the script's frame handler turns the spinner";

    ASSERT_EQ(2u, pictures.size());
    const SScenePicture& garden = pictures[0];
    EXPECT_EQ(DEMO_GARDEN_SCENE, garden.Scene);
    EXPECT_TRUE(isBluish(garden.Top)) << std::hex << garden.Top.color;
    EXPECT_TRUE(isGreenish(garden.Bottom)) << std::hex << garden.Bottom.color;
    EXPECT_EQ(DEMO_PANEL_COLOUR, garden.Panel);
    EXPECT_GT(garden.Object.getRed(), garden.Object.getBlue() + 30) << "the crate " << std::hex << garden.Object.color;

    const SScenePicture& gallery = pictures[1];
    EXPECT_EQ(DEMO_GALLERY_SCENE, gallery.Scene) << "the key 2 leads to the gallery";
    EXPECT_EQ(DEMO_GARDEN_SCENE, sceneAfterButton) << "the button leads back";
    EXPECT_EQ(DEMO_BACKDROP_COLOUR, gallery.Corner);
    EXPECT_EQ(DEMO_BUTTON_COLOUR, gallery.Panel);
    EXPECT_TRUE(isGolden(gallery.Object)) << std::hex << gallery.Object.color;
}

// The garden on every driver of this platform: on Cinder and OpenGL the sky at the top, the
// grass at the bottom and the counter's panel. The first software renderer leaves out every
// triangle that reaches out of the view, as the sky box's and the ground's do, and draws text
// without alpha blending, its glyph cells covering the panels: there the tour only has to run.
// (The Direct3D drivers fall back to OpenGL on this platform.)
TEST_F(DemoTour, TheGardenPlaysOnEveryDriver)
{
    for (video::E_DRIVER_TYPE driver : {video::DRIVER_SOFTWARE, video::DRIVER_CINDER, video::DRIVER_OPENGL}) {
        SScenePicture garden = {};
        tour(SDemoDocumentOptions(), 12, [&](CPlayer& player, u32 turn) {
            if (turn == 10) {
                EXPECT_EQ(driver, player.getDevice()->getVideoDriver()->getDriverType());
                garden = picture(player, EDN_COUNTER_OVERLAY, EDN_CRATE);
            }
        }, driver);
        EXPECT_EQ(DEMO_GARDEN_SCENE, garden.Scene) << "driver " << driver;
        if (driver == video::DRIVER_SOFTWARE)
            continue;
        EXPECT_TRUE(isBluish(garden.Top)) << "driver " << driver << ": " << std::hex << garden.Top.color;
        EXPECT_TRUE(isGreenish(garden.Bottom)) << "driver " << driver << ": " << std::hex << garden.Bottom.color;
        EXPECT_EQ(DEMO_PANEL_COLOUR, garden.Panel) << "driver " << driver;
    }
}

// The rotor turns with the clock, slowly and smoothly: every frame moves it on by a small
// part of a frame of its loop (one turn of the rotor takes seconds, not milliseconds).
TEST_F(DemoTour, TheWindmillTurnsSlowlyAndSmoothly)
{
    std::vector<f32> frames;
    tour(SDemoDocumentOptions(), 40, [&](CPlayer& player, u32 turn) {
        scene::ISceneNode* rotor = player.getCurrentSceneManager()->getSceneNodeFromId(EDN_WINDMILL);
        if (turn >= 10)
            frames.push_back(static_cast<scene::IAnimatedMeshSceneNode*>(rotor)->getFrameNr());
    });
    ASSERT_EQ(31u, frames.size());
    for (size_t i = 1; i < frames.size(); ++i) {
        const f32 step = frames[i] - frames[i - 1];
        EXPECT_GT(step, 0.f) << "frame " << i << " at " << frames[i];
        EXPECT_LT(step, 0.25f) << "frame " << i << " at " << frames[i];
    }
}

// A second of walking goes a few steps, not across half the yard.
TEST_F(DemoTour, WalkingGoesAtAPaceToAimWith)
{
    core::vector3df start, end;
    tour(SDemoDocumentOptions(), 64, [&](CPlayer& player, u32 turn) {
        const core::vector3df at = player.getCurrentSceneManager()->getActiveCamera()->getPosition();
        if (turn == 2) {
            start = at;
            postKey(player, SDLK_UP, SDL_SCANCODE_UP, true);
        }
        if (turn == 64)
            end = at;
    });
    const f32 perSecond = core::vector3df(end.X - start.X, 0, end.Z - start.Z).getLength() * 1000.f / (62 * 16);
    EXPECT_GT(perSecond, 15.f);
    EXPECT_LT(perSecond, 30.f);
}

// With "-debug" the console in the upper right corner shows the script's lines; the click
// counter, the help and the gallery's text lie elsewhere and show their panels, at 320 x 240
// (where the console spans the window's width) as at 800 x 600.
TEST_F(DemoTour, TheDebugConsoleLeavesThePanelsInSight)
{
    Debug = true;
    for (const core::dimension2d<s32> size : {core::dimension2d<s32>(320, 240), core::dimension2d<s32>(800, 600)}) {
        WindowSize = size;
        std::vector<std::pair<s32, core::rect<s32>>> panels;
        core::rect<s32> console;
        const auto look = [&](CPlayer& player, s32 id) {
            ASSERT_TRUE(player.getDebugConsole() && player.getDebugConsole()->isVisible())
                << "the script's welcome shows";
            console = player.getDebugConsole()->getAbsolutePosition();
            panels.push_back({id, overlay(player, id)->getScreenRectangle(true)});
            video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
            EXPECT_EQ(DEMO_PANEL_COLOUR, pixelAt(*shot, panelCorner(player, id))) << id;
            shot->drop();
        };
        tour(SDemoDocumentOptions(), 16, [&](CPlayer& player, u32 turn) {
            if (turn == 12) {
                look(player, EDN_COUNTER_OVERLAY);
                look(player, EDN_HELP_PANEL);
                postKey(player, SDLK_2, SDL_SCANCODE_2, true);
            }
            if (turn == 13)
                postKey(player, SDLK_2, SDL_SCANCODE_2, false);
            if (turn == 16)
                look(player, EDN_GALLERY_PANEL);
        });
        ASSERT_EQ(panels.size(), 3u);
        for (const auto& panel : panels) {
            core::rect<s32> covered = panel.second;
            covered.clipAgainst(console);
            EXPECT_TRUE(covered.getWidth() == 0 || covered.getHeight() == 0)
                << size.Width << ": the console covers " << covered.getWidth() << " x " << covered.getHeight()
                << " of panel " << panel.first;
        }
    }
}

// The counter's panel at 320 x 240 holds up to 99 clicks in the widest face that stands in
// for its font here.
TEST_F(DemoTour, TheCounterHoldsNinetyNineClicksInTheWidestFace)
{
    core::rect<s32> counter;
    s32 size = 0;
    tour(SDemoDocumentOptions(), 2, [&](CPlayer& player, u32 turn) {
        if (turn != 2)
            return;
        CQuelt2DOverlayNode* node = overlay(player, EDN_COUNTER_OVERLAY);
        counter = node->getScreenRectangle(false);
        SFontDescriptor face;
        ASSERT_TRUE(parseFontDescriptor(node->getFontDescriptor().c_str(), face));
        size = face.Size;
    });
    SFontDescriptor widest;
    widest.Size = size;
    widest.Face = "DejaVu Sans";
    const fonttest::SInk ink = fonttest::renderedAlone(widest, L"Clicks: 99");
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.Right + 1, counter.getWidth()) << "\"Clicks: 99\" is " << ink.Right + 1 << " pixels wide";
    EXPECT_GE(ink.Top, 0);
    EXPECT_LE(ink.Bottom + 1, counter.getHeight());
}

// Each line of the overlay's text stands whole inside its panel, and the text's pixels of at
// least half coverage (half as bright again as the panel) lie, within a pixel, where the
// system font renders its lines alone on the overlay's lines, descenders reaching into the
// next line as the face's do.
void expectLinesWhole(CPlayer& player, const SDemoPanel& shown)
{
    CQuelt2DOverlayNode* node = overlay(player, shown.Text);
    SFontDescriptor face;
    ASSERT_TRUE(parseFontDescriptor(node->getFontDescriptor().c_str(), face));
    const core::rect<s32> area = node->getScreenRectangle(false);
    const core::rect<s32> panel = overlay(player, shown.Panel)->getScreenRectangle(false);
    const bool multiline = node->getAlignment() == EOTA_MULTILINE;
    core::array<core::stringw> single;
    single.push_back(core::stringw(node->getText().c_str()));
    const core::array<core::stringw>& lines = multiline ? node->getLines() : single;
    fonttest::SInk expected;
    s32 lineTop = area.UpperLeftCorner.Y;
    for (u32 i = 0; i < lines.size(); ++i) {
        const core::dimension2d<s32> size = node->getFont()->getDimension(lines[i].c_str());
        const core::position2d<s32> pen = multiline ? core::position2d<s32>(area.UpperLeftCorner.X, lineTop)
                                                    : area.UpperLeftCorner
                + core::position2d<s32>((area.getWidth() - size.Width) >> 1, (area.getHeight() - size.Height) >> 1);
        lineTop += size.Height;
        const fonttest::SInk line = fonttest::renderedAlone(face, lines[i].c_str()).movedBy(pen.X, pen.Y);
        EXPECT_TRUE(panel.isPointInside({line.Left, line.Top}) && panel.isPointInside({line.Right, line.Bottom}))
            << "\"" << core::stringc(lines[i]).c_str() << "\" at " << line << " is not whole in the panel "
            << panel.UpperLeftCorner.X << ", " << panel.UpperLeftCorner.Y << " - " << panel.LowerRightCorner.X << ", "
            << panel.LowerRightCorner.Y;
        expected.add(line.Left, line.Top);
        expected.add(line.Right, line.Bottom);
    }

    video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
    const video::SColor back = pixelAt(*shot, panel.LowerRightCorner - core::position2d<s32>(2, 2));
    const u32 backLevel = back.getRed() + back.getGreen() + back.getBlue();
    fonttest::SInk drawn;
    for (s32 y = panel.UpperLeftCorner.Y; y < panel.LowerRightCorner.Y; ++y) {
        for (s32 x = panel.UpperLeftCorner.X; x < panel.LowerRightCorner.X; ++x) {
            const video::SColor p = pixelAt(*shot, {x, y});
            if (2 * (p.getRed() + p.getGreen() + p.getBlue()) >= backLevel + 3 * 255)
                drawn.add(x, y);
        }
    }
    shot->drop();
    EXPECT_TRUE(fonttest::near(drawn, expected)) << "\"" << node->getText().c_str() << "\" drawn at " << drawn
                                                 << ", not " << expected;
}

// The panel keeps its colour for DEMO_PANEL_MARGIN pixels inside its edges and shows the text
// within, every line of it, none broken or left out; it leaves the scene's other panels free.
void expectMarginAround(CPlayer& player, const SDemoPanel& shown, const std::vector<SDemoPanel>& scene)
{
    CQuelt2DOverlayNode* text = overlay(player, shown.Text);
    CQuelt2DOverlayNode* panel = overlay(player, shown.Panel);
    const core::rect<s32> area = panel->getScreenRectangle(true);
    video::IImage* shot = player.getDevice()->getVideoDriver()->createScreenShot();
    u32 inside = 0;
    std::string stray;
    for (s32 y = area.UpperLeftCorner.Y; y < area.LowerRightCorner.Y; ++y) {
        for (s32 x = area.UpperLeftCorner.X; x < area.LowerRightCorner.X; ++x) {
            if (pixelAt(*shot, {x, y}) == panel->getBackgroundColor())
                continue;
            const s32 fromSide = std::min(x - area.UpperLeftCorner.X, area.LowerRightCorner.X - 1 - x);
            const s32 fromTopOrBottom = std::min(y - area.UpperLeftCorner.Y, area.LowerRightCorner.Y - 1 - y);
            const bool inMargin = std::min(fromSide, fromTopOrBottom) < DEMO_PANEL_MARGIN;
            if (!inMargin)
                ++inside;
            else if (stray.empty())
                stray = std::to_string(x) + ", " + std::to_string(y);
        }
    }
    shot->drop();
    const std::string said = text->getText().c_str();
    EXPECT_EQ("", stray) << "\"" << said << "\" reaches into the margin of " << area.getWidth() << " x "
                         << area.getHeight() << " at " << area.UpperLeftCorner.X << ", " << area.UpperLeftCorner.Y;
    EXPECT_GT(inside, 0u) << said;
    if (text->getAlignment() == EOTA_MULTILINE) {
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n') + 1, static_cast<s64>(text->getLines().size())) << said;
    }
    for (const SDemoPanel& other : scene) {
        core::rect<s32> shared = overlay(player, other.Panel)->getScreenRectangle(true);
        shared.clipAgainst(area);
        EXPECT_TRUE(other.Panel == shown.Panel || shared.getWidth() == 0 || shared.getHeight() == 0)
            << "panels " << shown.Panel << " and " << other.Panel;
    }
}

// The demo's texts at 320 x 240, 640 x 480 and 800 x 600, on the software renderers and on
// OpenGL (the Direct3D drivers fall back to it here).
TEST_F(DemoTour, TextsStandWholeInTheirPanelsAtEverySize)
{
    for (const core::dimension2d<s32> size : {core::dimension2d<s32>(320, 240), core::dimension2d<s32>(640, 480),
                                              core::dimension2d<s32>(800, 600)}) {
        WindowSize = size;
        for (video::E_DRIVER_TYPE driver : {video::DRIVER_SOFTWARE, video::DRIVER_CINDER, video::DRIVER_OPENGL}) {
            SCOPED_TRACE("driver " + std::to_string(driver) + " at " + std::to_string(size.Width));
            tourThePanels(driver, [](CPlayer& player, const std::vector<SDemoPanel>& panels) {
                for (const SDemoPanel& panel : panels)
                    expectLinesWhole(player, panel);
            });
        }
    }
}

// The panels are sized to their texts in the face that fontconfig gives (so that they keep the
// margin in another face too, see below), in the smallest window, where it is narrowest, and in
// one of another shape.
TEST_F(DemoTour, ThePanelsKeepAMarginAroundTheirTexts)
{
    for (const core::dimension2d<s32> size : {core::dimension2d<s32>(320, 240), core::dimension2d<s32>(700, 300)}) {
        WindowSize = size;
        SCOPED_TRACE("at " + std::to_string(size.Width) + " x " + std::to_string(size.Height));
        tourThePanels(video::DRIVER_OPENGL, [](CPlayer& player, const std::vector<SDemoPanel>& panels) {
            for (const SDemoPanel& panel : panels)
                expectMarginAround(player, panel, panels);
        });
    }
}

// The family of the face that fontconfig gives for the family asked for under the
// configuration file; empty when it gives none.
std::string familyUnder(const std::string& configuration, const c8* family)
{
    FcConfig* config = FcConfigCreate();
    std::string given;
    if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configuration.c_str()), FcTrue)
        && FcConfigBuildFonts(config)) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* name = nullptr;
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
            given = reinterpret_cast<const c8*>(name);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return given;
}

// The panels' margin again, in a process of this program whose fontconfig has the URW faces
// stand in for the common ones (Nimbus Sans for Arial, whose capitals reach the top of its
// line), as it does on a machine that has them.
TEST_F(DemoTour, ThePanelsKeepTheirMarginInTheURWFaces)
{
    const std::string configuration = std::string(TARN_TEST_DATA_FOLDER) + "/fontconfig/urw.conf";
    ASSERT_EQ("Nimbus Sans", familyUnder(configuration, "Arial"))
        << "the URW fonts are missing: scripts/install-deps.sh installs them (fonts-urw-base35)";
    std::vector<char> self(4096);
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    const int output = ::open(Folder.file("output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(output, 0);
    const pid_t child = spawnHeadless(
        std::string(self.data(), static_cast<size_t>(length)),
        {"--gtest_filter=DemoTour.ThePanelsKeepAMarginAroundTheirTexts"},
        Folder.file("errors.txt"), {"FONTCONFIG_FILE=" + configuration}, nullptr, output);
    ::close(output);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    const std::string said = Folder.read("output.txt");
    const bool passed = said.find("[  PASSED  ] 1 test.") != std::string::npos;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && passed)
        << "status " << status << "\n" << said << Folder.read("errors.txt");
}

std::vector<std::string> linesOf(gui::IGUIListBox* console)
{
    std::vector<std::string> lines;
    for (u32 i = 0; i < console->getItemCount(); ++i)
        lines.push_back(core::stringc(console->getListItem(i)).c_str());
    return lines;
}

// The console shows the start's lines, then the script's lines and the keys in the garden and
// in the gallery, and nothing about the garden's nodes while the gallery plays.
TEST_F(DemoTour, TheDebugConsoleShowsTheKeysInBothScenes)
{
    Debug = true;
    std::vector<std::string> garden, gallery;
    std::string galleryScene;
    tour(SDemoDocumentOptions(), 80, [&](CPlayer& player, u32 turn) {
        if (turn == 10 || turn == 50)
            postKey(player, SDLK_a, SDL_SCANCODE_A, true);
        if (turn == 12 || turn == 52)
            postKey(player, SDLK_a, SDL_SCANCODE_A, false);
        if (turn == 30)
            garden = linesOf(player.getDebugConsole());
        if (turn == 32)
            postKey(player, SDLK_2, SDL_SCANCODE_2, true);
        if (turn == 34)
            postKey(player, SDLK_2, SDL_SCANCODE_2, false);
        if (turn == 80) {
            galleryScene = currentSceneName(player);
            gallery = linesOf(player.getDebugConsole());
        }
    });
    EXPECT_EQ(DEMO_GALLERY_SCENE, galleryScene);
    // The lines logged while the player started come first, the engine's version among them.
    const auto welcome = std::find(garden.begin(), garden.end(), "Welcome to the demo. Keys pressed show here.");
    ASSERT_NE(garden.end(), welcome);
    const std::vector<std::string> startLines(garden.begin() + 1, welcome);
    EXPECT_NE(startLines.end(), std::find_if(startLines.begin(), startLines.end(), [](const std::string& line) {
                  return line.rfind("Tarnwick Engine version", 0) == 0;
              }));
    std::vector<std::string> gardenLines = {"Velquard Debug Console"};
    gardenLines.insert(gardenLines.end(), startLines.begin(), startLines.end());
    for (const char* line : {"Welcome to the demo. Keys pressed show here.", "key down: 65", "key up: 65"})
        gardenLines.push_back(line);
    EXPECT_EQ(gardenLines, garden);
    std::vector<std::string> galleryLines = gardenLines;
    for (const char* line : {"key down: 50", "key up: 50", "key down: 65", "key up: 65"})
        galleryLines.push_back(line);
    EXPECT_EQ(galleryLines, gallery);
}

// Walking into each wall, two corners, the gate, the windmill's pole and the basin with the
// jump key held, on a steady clock and on the long frames of a struggling machine, the
// walker stays in the yard, above the ground; and were it ever to leave, there is ground
// beyond the walls to land on.
TEST_F(DemoTour, TheWalkerStaysInTheYardWhateverItJumpsInto)
{
    const struct
    {
        const char* name;
        f32 x, z;
    } walks[] = {
        {"north, into the gate", 0, 90}, {"east", 90, 0},
        {"south", 0, -90},               {"west", -90, 0},
        {"north-east corner", 90, 90},   {"the windmill's pole", 45, 40},
        {"the basin", -45, 40},          {"south-west corner", -90, -90},
    };
    const u32 walkCount = sizeof(walks) / sizeof(walks[0]);
    const f32 innerFace = 79.f;
    const u32 walkMs = 8000;
    // The walk does not hang on the picture, which a small window draws at little cost.
    WindowSize = core::dimension2d<s32>(80, 60);
    for (u32 frameMs : {16u, 150u}) {
        FrameMs = frameMs;
        const u32 turnsPerWalk = walkMs / frameMs;
        std::string escape;
        std::vector<bool> groundBeyond;
        tour(SDemoDocumentOptions(), turnsPerWalk * walkCount, [&](CPlayer& player, u32 turn) {
            scene::ICameraSceneNode* walker = player.getCurrentSceneManager()->getActiveCamera();
            if (turn == 1) {
                postKey(player, SDLK_UP, SDL_SCANCODE_UP, true);
                postKey(player, SDLK_SPACE, SDL_SCANCODE_SPACE, true);
                for (const core::vector3df beyond : {core::vector3df(100, 0, 0), core::vector3df(0, 0, -100),
                                                     core::vector3df(-100, 0, 100)}) {
                    core::triangle3df ground;
                    core::vector3df hit;
                    groundBeyond.push_back(player.getCurrentSceneManager()->getSceneCollisionManager()->getCollisionPoint(
                        core::line3df(beyond + core::vector3df(0, 50, 0), beyond - core::vector3df(0, 50, 0)),
                        player.getCurrentWorldSelector(), hit, ground, false));
                }
            }
            const auto& walk = walks[(turn - 1) / turnsPerWalk];
            const core::vector3df at = walker->getPosition();
            walker->setTarget(at + core::vector3df(walk.x - at.X, 0, walk.z - at.Z).normalize());
            const bool inside = std::fabs(at.X) < innerFace && std::fabs(at.Z) < innerFace && at.Y > 0 && at.Y < 100;
            if (!inside && escape.empty())
                escape = std::string(walk.name) + ": " + std::to_string(at.X) + ", " + std::to_string(at.Y) + ", "
                    + std::to_string(at.Z) + " on turn " + std::to_string(turn);
        });
        EXPECT_EQ("", escape) << frameMs << " ms a frame";
        EXPECT_EQ(std::vector<bool>(3, true), groundBeyond);
    }
}

// Runs the published copy with its output on a pipe; once it reports its sound engine, which
// it starts after its window, SIGTERM ends it.
TEST_F(DemoTour, PublishedCopyRunsAsAProcessAndEndsWithZeroOnSigterm)
{
    const std::string program = publishDemo(SDemoDocumentOptions());
    std::vector<std::string> settings = headlessEnvironment();
    std::vector<char*> environment = pointersTo(settings);

    int output[2];
    ASSERT_EQ(0, pipe(output));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    char windowed[] = "-windowed";
    std::string programName = program;
    char* arguments[] = {&programName[0], windowed, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    ASSERT_EQ(0, spawned);

    FILE* lines = fdopen(output[0], "r");
    char line[512];
    bool started = false;
    while (!started && std::fgets(line, sizeof(line), lines))
        started = std::strstr(line, "Using ") != nullptr;
    kill(child, SIGTERM);
    while (std::fgets(line, sizeof(line), lines)) {
    }
    std::fclose(lines);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(started);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
}

class DemoDocumentFile : public doctest::NullDeviceTest
{
protected:
    // One reference for the caller, or null when the file does not load. The document is read
    // as the player reads it, through a window named "archive", so that file names are not
    // taken relative to the file's folder.
    CQueltDocument* load(const std::string& path)
    {
        CQueltDocument* document = new CQueltDocument(Device, nullptr);
        document->setCreationTable(&getPlayerCreationTable());
        io::IReadFile* file = io::createReadFile(path.c_str());
        io::IReadFile* window = file ? io::createLimitReadFile("archive", file, file->getSize()) : nullptr;
        const s32 result = window ? document->load(window) : -1;
        if (window)
            window->drop();
        if (file)
            file->drop();
        EXPECT_EQ(ELR_OK, result) << path;
        return document;
    }

    void write(const std::string& path, CQueltDocument* document, const EmbeddedFileBytes& files)
    {
        SDocumentContent content{document->getPublishSettings().Title.c_str(), {}, 0, &files};
        for (s32 i = 0; i < document->getSceneCount(); ++i)
            content.Scenes.push_back(document->getScene(i));
        content.MeshCache = Device->getSceneManager()->getMeshCache();
        content.Script = document->getScript().c_str();
        content.ShowFrameRate = (document->getPublishSettings().Flags & 1) != 0;
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        ASSERT_NE(nullptr, file);
        writeDocumentFile(file, content);
        file->drop();
    }

    // One line per node: type code, id, name, position and material count, indented by depth.
    static void describe(scene::ISceneNode* node, std::ostream& out, int depth = 0)
    {
        const u32 type = node->getType();
        out << std::string(depth, ' ') << std::string(reinterpret_cast<const char*>(&type), 4) << " " << node->getID()
            << " " << node->getName() << " " << node->getPosition().X << "," << node->getPosition().Y << ","
            << node->getPosition().Z << " " << node->getMaterialCount() << "\n";
        for (scene::ISceneNode* child : node->getChildren())
            describe(child, out, depth + 1);
    }

    static std::string treeOf(CQueltDocument* document)
    {
        std::ostringstream out;
        for (s32 i = 0; i < document->getSceneCount(); ++i)
            describe(document->getScene(i)->getSceneManager()->getRootSceneNode(), out);
        return out.str();
    }

    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder Folder;
};

TEST_F(DemoDocumentFile, ReadWrittenAndReadAgainGivesEqualBytesAndNodeTrees)
{
    const std::string original = Folder.file("demo.qelt");
    std::string error;
    ASSERT_TRUE(writeDemoDocument(original, SDemoDocumentOptions(), error)) << error;

    CQueltDocument* first = load(original);
    ASSERT_EQ(2, first->getSceneCount());
    EXPECT_STREQ(DEMO_GARDEN_SCENE, first->getStartScene()->getName().c_str());
    EXPECT_EQ(1, first->getPublishSettings().Flags & 1) << "the frame rate in the caption";
    EXPECT_NE(std::string::npos, std::string(first->getScript().c_str()).find("vqbRegisterOnFrameEvent"));
    const std::string again = Folder.file("again.qelt");
    write(again, first, makeDemoFiles());
    EXPECT_EQ(bytesOf(original), bytesOf(again));

    CQueltDocument* second = load(again);
    const std::string tree = treeOf(second);
    EXPECT_EQ(treeOf(first), tree);
    for (const char* code : {"qsky", "qmsh", "qlgh", "qbll", "qcam", "qanm", "qptc", "q3ds", "qpth", "q2do"})
        EXPECT_NE(std::string::npos, tree.find(code)) << code;
    ASSERT_NE(nullptr, second->getScene(0)->findActiveCamera());
    EXPECT_STREQ("walker", second->getScene(0)->findActiveCamera()->getName());
    first->drop();
    second->drop();

    SDemoDocumentOptions still;
    still.WithScript = false;
    ASSERT_TRUE(writeDemoDocument(original, still, error)) << error;
    CQueltDocument* unscripted = load(original);
    EXPECT_EQ(0u, unscripted->getScript().size());
    unscripted->drop();
}

// The angle in degrees between a blade tip's direction at frame 0 and at the frame.
f32 bladeTurnAt(scene::IAnimatedMesh* mesh, s32 frame)
{
    const u32 tip = 1;
    const core::vector3df start = mesh->getMesh(0)->getMeshBuffer(0)->getPosition(tip);
    const core::vector3df now = mesh->getMesh(frame)->getMeshBuffer(0)->getPosition(tip);
    const f64 cosine = core::clamp(start.dotProduct(now) / (start.getLength() * now.getLength()), -1.f, 1.f);
    return static_cast<f32>(std::acos(cosine) * core::RADTODEG64);
}

// The windmill's loop, as the player plays it, is one turn in eight seconds whose last frame
// has the first frame's pose: no jump where it starts again.
TEST_F(DemoDocumentFile, TheWindmillTurnsOnceInEightSecondsWithoutAJump)
{
    const std::string path = Folder.file("demo.qelt");
    std::string error;
    ASSERT_TRUE(writeDemoDocument(path, SDemoDocumentOptions(), error)) << error;
    CQueltDocument* document = load(path);
    auto* rotor = dynamic_cast<scene::IAnimatedMeshSceneNode*>(
        document->getScene(0)->getSceneManager()->getSceneNodeFromId(EDN_WINDMILL));
    ASSERT_NE(nullptr, rotor);
    const s32 start = rotor->getStartFrame();
    const s32 end = rotor->getEndFrame();
    EXPECT_NEAR(8000.f, static_cast<f32>(end - start) / rotor->getAnimationSpeed(), 1.f);

    scene::IAnimatedMesh* mesh = rotor->getMesh();
    const f32 step = 360.f / static_cast<f32>(end - start);
    EXPECT_NEAR(90.f, bladeTurnAt(mesh, start + (end - start) / 4), 0.1f);
    EXPECT_NEAR(step, bladeTurnAt(mesh, end - 1), 0.1f) << "the frame before the loop's end";
    EXPECT_NEAR(0.f, bladeTurnAt(mesh, end), 0.1f) << "the loop's end, frame " << end;
    document->drop();
}

// A generated mesh of one buffer with the given number of triangles.
scene::SMesh* meshOfTriangles(u32 triangles)
{
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    for (u32 i = 0; i < 3; ++i)
        buffer->Vertices.push_back(video::S3DVertex(static_cast<f32>(i), static_cast<f32>(i % 2), 0, 0, 0, -1,
                                                    video::SColor(0xFFFFFFFF), 0, 0));
    for (u32 i = 0; i < triangles * 3; ++i)
        buffer->Indices.push_back(static_cast<u16>(i % 3));
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

TEST_F(DemoDocumentFile, StoredMeshesGetPlainOrOctreeSelectorsAndTheFirstActiveCameraStarts)
{
    scene::ISceneManager* manager = Device->getSceneManager()->createNewSceneManager(false);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    // Node ids: 1 and 2 with 64 triangles, 3 with 65.
    const u32 triangleCounts[] = {64, 64, 65};
    for (s32 id = 1; id <= 3; ++id) {
        CQueltMeshSceneNode* node
            = new CQueltMeshSceneNode(nullptr, nullptr, manager->getRootSceneNode(), manager, id);
        scene::SMesh* mesh = meshOfTriangles(triangleCounts[id - 1]);
        node->setGeneratedMesh(mesh);
        mesh->drop();
        node->drop();
    }
    for (const char* name : {"idle", "first", "second"}) {
        CQueltCameraSceneNode* camera
            = new CQueltCameraSceneNode(nullptr, manager->getRootSceneNode(), manager, 9);
        camera->setName(name);
        camera->setActive(std::strcmp(name, "idle") != 0);
        camera->drop();
    }
    const std::string path = Folder.file("selectors.qelt");
    {
        const EmbeddedFileBytes none;
        SDocumentContent content{"", {scene}, 0, &none};
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        writeDocumentFile(file, content);
        file->drop();
    }
    scene->drop();
    manager->drop();

    CQueltDocument* document = load(path);
    CQueltScene* loaded = document->getScene(0);
    ASSERT_NE(nullptr, loaded);
    scene::ISceneManager* read = loaded->getSceneManager();
    scene::ISceneNode* owner = read->getSceneNodeFromId(1);
    scene::ISceneNode* small = read->getSceneNodeFromId(2);
    scene::ISceneNode* large = read->getSceneNodeFromId(3);
    ASSERT_TRUE(owner && small && large);
    scene::ITriangleSelector* own = read->createTriangleSelectorFromBoundingBox(owner);
    owner->setTriangleSelector(own);

    scene::IMetaTriangleSelector* world = loaded->createWorldSelector(true);
    ASSERT_NE(nullptr, world);
    EXPECT_EQ(64 + 64 + 65, world->getTriangleCount()) << "the world still gets a selector of the owner";
    EXPECT_EQ(own, owner->getTriangleSelector()) << "a node keeps its own selector";
    ASSERT_NE(nullptr, small->getTriangleSelector());
    EXPECT_EQ(nullptr, dynamic_cast<scene::COctTreeTriangleSelector*>(small->getTriangleSelector()));
    EXPECT_NE(nullptr, dynamic_cast<scene::COctTreeTriangleSelector*>(large->getTriangleSelector()));
    ASSERT_NE(nullptr, loaded->findActiveCamera());
    EXPECT_STREQ("first", loaded->findActiveCamera()->getName());
    world->drop();
    own->drop();
    document->drop();
}

// The texts of the natives that name a node's type and count a mesh buffer's indices, for
// every node of a scene: one line per node, "<type name>:<index count>,..." in tree order.
const c8 NodeListScript[] = R"(
function describe(node) {
    var line = vqbGetSceneNodeType(node) + ':';
    for (var b = 0; b < vqbGetSceneNodeMeshBufferCount(node); ++b)
        line += vqbGetMeshBufferIndexCount(node, b) + ',';
    var text = line + '\n';
    for (var i = 0; i < vqbGetSceneNodeChildCount(node); ++i)
        text += describe(vqbGetChildSceneNode(node, i));
    return text;
}
record(describe(vqbGetRootSceneNode()));
)";

std::string& recordedText()
{
    static std::string text;
    return text;
}

// The same lines from the nodes themselves.
void describeTypesAndIndexCounts(scene::ISceneManager* manager, scene::ISceneNode* node, std::string& text)
{
    const c8* typeName = manager->getSceneNodeTypeName(node->getType());
    text += std::string(typeName ? typeName : "") + ":";
    const u32 type = node->getType();
    if (type == scene::ESNT_MESH || type == scene::makeSceneNodeTypeCode('q', 'm', 's', 'h')) {
        scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(node)->getMesh();
        for (u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
            text += std::to_string(mesh->getMeshBuffer(b)->getIndexCount()) + ",";
    }
    text += "\n";
    for (scene::ISceneNode* child : node->getChildren())
        describeTypesAndIndexCounts(manager, child, text);
}

// Runs the node list script in the engine on the manager's scene and compares what the
// natives said with the nodes.
void expectNativesSeeTheNodes(IScriptEngine* engine, scene::ISceneManager* manager)
{
    engine->registerFunction(
        [](IScriptEngine* scripts) -> s32 {
            recordedText() = CNativeArguments(scripts).text(0).c_str();
            return 0;
        },
        "record");
    recordedText().clear();
    ASSERT_TRUE(engine->executeCode(NodeListScript));
    std::string expected;
    describeTypesAndIndexCounts(manager, manager->getRootSceneNode(), expected);
    EXPECT_EQ(expected, recordedText());
    EXPECT_NE(std::string::npos, expected.find_first_of("123456789")) << "the scene has indexed buffers";
    EXPECT_EQ(std::string::npos, expected.find(":0,")) << "no first buffer is empty";
    EXPECT_EQ(std::string::npos, expected.find(",0,")) << "no later buffer is empty";
}

// The scripts of the played demo see its nodes as they are: authored nodes have no type name
// (the engine's node factory names only its own types), and mesh buffers count their indices.
TEST_F(DemoTour, NativesNameTypesAndCountIndicesOfThePlayedNodes)
{
    tour(SDemoDocumentOptions(), 3, [](CPlayer& player, u32 turn) {
        if (turn == 2)
            expectNativesSeeTheNodes(player.getScriptEngine(), player.getCurrentSceneManager());
    });
}

} // namespace
