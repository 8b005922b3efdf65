#include "player/tools/demoDocument.h"

#include "engine/io/CAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/io/wholeFile.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IImage.h"
#include "player/actions/CVQActionChangeSceneNodeTexture.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/CVQActionIf.h"
#include "player/actions/CVQActionPlaySound.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionSetOverlayText.h"
#include "player/actions/CVQActionSwitchToScene.h"
#include "player/behaviours/CQueltAnimatorCameraFPS.h"
#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/behaviours/CQueltAnimatorOnClick.h"
#include "player/behaviours/CQueltAnimatorOnKeyPress.h"
#include "player/behaviours/CQueltAnimatorTimer.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"
#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontBitmapFile.h"
#include "player/nodes/fontDescriptor.h"
#include "player/tools/CByteWriteFile.h"
#include "player/tools/demoAssets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace tarn;

const c8* const DEMO_GARDEN_SCENE = "Garden";
const c8* const DEMO_GALLERY_SCENE = "Gallery";
const c8* const DEMO_CLICKS_VARIABLE = "clicks";
// Sound names are absolute paths, as the editor stores them; the tools' document writer keeps
// them as given on every platform.
const c8* const DEMO_FOUNTAIN_SOUND = "/#demo_fountain.wav";
const video::SColor DEMO_BACKDROP_COLOUR(0xFF1E2836);
const video::SColor DEMO_PANEL_COLOUR(0xFF203048);
const video::SColor DEMO_BUTTON_COLOUR(0xFF3A6EA5);
const s32 DEMO_PANEL_MARGIN = 3;

namespace {

// Texture names.
const c8* const GRASS_TEXTURE = "#demo_grass.ppm";
const c8* const STONE_TEXTURE = "#demo_stone.ppm";
const c8* const GOLD_TEXTURE = "#demo_gold.ppm";
const c8* const CRATE_TEXTURE = "#demo_crate.ppm";
const c8* const BIRD_TEXTURE = "#demo_bird.ppm";
const c8* const SPARK_TEXTURE = "#demo_spark.ppm";
const c8* const CLICK_SOUND = "/#demo_click.wav";
// The windmill's name in the mesh cache and in the document.
const c8* const WINDMILL_MESH = "#demo_windmill";

const video::SColor SKY_ZENITH(0xFF2A5A9C);
const video::SColor SKY_HORIZON(0xFFD2E4F0);
const video::SColor UNDER_GROUND(0xFF3C4A2C);
const video::SColor WHITE(0xFFFFFFFF);

// The garden: a square yard of this half side, walled higher than the walker jumps (even
// on the long frames of a slow machine), on ground that reaches beyond the walls.
const f32 YARD_HALF_SIDE = 80.f;
const f32 WALL_HALF_HEIGHT = 30.f;
const f32 GROUND_TILE_SIDE = 10.f;
const u32 GROUND_TILES = 32;
// The walker: units per millisecond, and how hard a jump pushes.
const f32 WALKING_SPEED = 0.025f;
const f32 JUMP_SPEED = 2.f;
const f32 QUARTER_TURN = 1.5707964f;
const s32 TEXTURE_SIDE = 16;
const s32 CHECKER_SIDE = 4;

const c8 DEMO_SCRIPT[] = R"(// Turns the spinner a little every frame while the garden plays; prints keys to the log
// ("-debug" shows it).
var turn = 0;
function demoFrame() {
    var spinner = vqbGetSceneNodeFromName('spinner');
    if (!spinner)
        return;
    turn = (turn + 3) % 360;
    vqbSetSceneNodeProperty(spinner, 'Rotation', new vector3d(0, turn, 0));
}
function demoKeyDown(key) {
    print('key down: ' + key);
}
function demoKeyUp(key) {
    print('key up: ' + key);
}
vqbRegisterOnFrameEvent('demoFrame');
vqbRegisterKeyDownEvent('demoKeyDown');
vqbRegisterKeyUpEvent('demoKeyUp');
print('Welcome to the demo. Keys pressed show here.');
)";

// Lines short enough for the panels of a 320 x 240 window, which hold them whole.
const c8 HELP_TEXT[] = "Walk: arrows or W A S D.\n"
                       "Drag to look; click the sphere.\n"
                       "Clicks on the crate count.\n"
                       "Key 2 or the gate: gallery.";
const c8 DONE_TEXT[] = "Five clicks: well done!\nKey 2 or the gate: gallery.";
const c8 GALLERY_TEXT[] = "The gallery: drag to look.\n"
                          "Key 1 or Back: the garden.";

std::string skyTextureName(u32 face)
{
    return "#demo_sky_" + std::to_string(face) + ".ppm";
}

// Sky box faces by buffer: four sides, then the zenith and the nadir.
std::vector<u8> makeSkyImage(u32 face)
{
    if (face == 4)
        return makeCheckerImage(SKY_ZENITH, SKY_ZENITH, TEXTURE_SIDE, TEXTURE_SIDE);
    if (face == 5)
        return makeCheckerImage(UNDER_GROUND, UNDER_GROUND, TEXTURE_SIDE, TEXTURE_SIDE);
    return makeGradientImage(SKY_ZENITH, SKY_HORIZON);
}

// A list of the actions; the list holds them.
CVQActionHandler* listOf(std::initializer_list<IVQAction*> actions)
{
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    for (IVQAction* action : actions) {
        list->addAction(action);
        action->drop();
    }
    return list;
}

IVQAction* playClick()
{
    CVQActionPlaySound* play = new CVQActionPlaySound(nullptr);
    play->FileName = CLICK_SOUND;
    return play;
}

IVQAction* switchTo(const c8* scene)
{
    CVQActionSwitchToScene* action = new CVQActionSwitchToScene();
    action->SceneName = scene;
    return action;
}

IVQAction* setOverlayText(s32 overlay, const c8* text)
{
    CVQActionSetOverlayText* action = new CVQActionSetOverlayText();
    action->Overlay.Id = overlay;
    action->Text = text;
    return action;
}

// What an overlay shows: its background (none when transparent) and its text (none when null).
struct SOverlayLook
{
    video::SColor Background;
    const c8* Text;
    const c8* Alignment;
};

// The panels are laid out in pixels of the smallest window the demo plays in, and stored in
// percent of the window: in a larger one they grow and the text does not, so that the margins
// widen. Values are stored half a pixel on, so that they come back whole.
const s32 LAYOUT_WIDTH = 320;
const s32 LAYOUT_HEIGHT = 240;
// The panels' distance from the window's sides and from its lower edge.
const s32 PANEL_SIDE_GAP = 6;
const s32 PANEL_BOTTOM_GAP = 5;
// The Back button is at least this large, to be easy to hit.
const core::dimension2d<s32> SMALLEST_BUTTON(56, 24);
// Without a system font an overlay shows the built-in font, taken as this many pixels a
// character and a line.
const s32 ASSUMED_ADVANCE = 8;
const s32 ASSUMED_LINE_HEIGHT = 16;

// Where a text puts its pixels as an overlay draws it, from the pen on the top of its first line
// (the rows and columns of the first and last pixels; empty while Right < Left), the advance of
// its widest line and the height of its lines.
struct STextExtent
{
    s32 Left = 1 << 30;
    s32 Top = 1 << 30;
    s32 Right = -1;
    s32 Bottom = -1;
    s32 Advance = 0;
    s32 Height = 0;

    void add(s32 x, s32 y)
    {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x);
        Bottom = std::max(Bottom, y);
    }

    void add(const STextExtent& other)
    {
        if (other.Right >= other.Left) {
            add(other.Left, other.Top);
            add(other.Right, other.Bottom);
        }
        Advance = std::max(Advance, other.Advance);
        Height = std::max(Height, other.Height);
    }
};

std::vector<std::wstring> linesOf(const c8* text)
{
    std::vector<std::wstring> lines(1);
    for (const c8* c = text; *c; ++c) {
        if (*c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    }
    return lines;
}

// The extent the built-in font is taken to give the text.
STextExtent assumedExtent(const c8* text)
{
    const std::vector<std::wstring> lines = linesOf(text);
    STextExtent extent;
    for (const std::wstring& line : lines)
        extent.Advance = std::max(extent.Advance, static_cast<s32>(line.size()) * ASSUMED_ADVANCE);
    extent.Height = static_cast<s32>(lines.size()) * ASSUMED_LINE_HEIGHT;
    extent.add(0, 0);
    extent.add(extent.Advance - 1, extent.Height - 1);
    return extent;
}

// The text drawn by the font as the overlay's font draws it (its lines the font's line height
// apart, each glyph at its pen and its cell raised above the line), with every pixel it touches
// in the picture that the font's bitmap gives the driver.
STextExtent renderedExtent(ISystemFontRasterizer& font, video::IVideoDriver& driver, const c8* text)
{
    const std::vector<std::wstring> lines = linesOf(text);
    const SFontLine line = font.getLine();
    STextExtent extent;
    extent.Height = static_cast<s32>(lines.size()) * line.Height;
    for (const std::wstring& characters : lines) {
        s32 advance = 0;
        for (wchar_t c : characters)
            advance += font.getCharacterExtent(c).Width;
        extent.Advance = std::max(extent.Advance, advance);
    }
    // Room on every side for glyphs that reach beyond their cells' lines and advances.
    const s32 room = 2 * font.getCharacterExtent(L' ').Height;
    // A bitmap file's rows take whole groups of eight pixels (see describeBitmap).
    const s32 width = (extent.Advance + 2 * room + 7) / 8 * 8;
    if (!font.createBitmap(width, extent.Height + 2 * room))
        return assumedExtent(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        s32 pen = room;
        for (wchar_t c : lines[i]) {
            font.drawCharacter(c, pen, room + static_cast<s32>(i) * line.Height - line.CellRaise);
            pen += font.getCharacterExtent(c).Width;
        }
    }
    SFontBitmapPixels pixels;
    std::vector<u8> bitmap = font.readPixels(pixels) ? buildBitmapFile(pixels) : std::vector<u8>();
    font.releaseBitmap();
    io::IReadFile* file
        = io::createMemoryReadFile(bitmap.data(), static_cast<s32>(bitmap.size()), "#text extent.bmp", false);
    video::IImage* picture = driver.createImageFromFile(file);
    file->drop();
    if (!picture)
        return assumedExtent(text);
    const core::dimension2d<s32> size = picture->getDimension();
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < size.Width; ++x) {
            if ((picture->getPixel(static_cast<u32>(x), static_cast<u32>(y)).color & 0xFFFFFF) != 0)
                extent.add(x - room, y - room);
        }
    }
    picture->drop();
    return extent;
}

// The extent of each text in the system font of the descriptor, or as the built-in font is
// taken to show it where that font cannot be made.
std::vector<STextExtent> measureTexts(video::IVideoDriver& driver, const core::stringc& descriptor,
                                      std::initializer_list<const c8*> texts)
{
    SFontDescriptor face;
    std::unique_ptr<ISystemFontRasterizer> font;
    if (parseFontDescriptor(descriptor.c_str(), face))
        font = createSystemFontRasterizer(face.Size, face.Face.c_str(), face.isBold(), face.isItalic());
    std::vector<STextExtent> extents;
    for (const c8* text : texts)
        extents.push_back(font ? renderedExtent(*font, driver, text) : assumedExtent(text));
    return extents;
}

// The smallest length from the least on that holds each text centred on it (the overlay puts
// the pen half the length less the advance in) with the margin on both sides of its pixels.
// The pixels' first row or column is at first, their last at last, from the pen.
struct SCentredText
{
    s32 Advance, First, Last;
};

s32 centredLength(s32 least, const std::vector<SCentredText>& texts)
{
    const auto holds = [&texts](s32 length) {
        return std::all_of(texts.begin(), texts.end(), [length](const SCentredText& text) {
            const s32 pen = (length - text.Advance) >> 1;
            return pen + text.First >= DEMO_PANEL_MARGIN && length - 1 - (pen + text.Last) >= DEMO_PANEL_MARGIN;
        });
    };
    s32 length = least;
    while (!holds(length))
        ++length;
    return length;
}

// One scene being built, on the shared null driver that holds the textures.
class CDemoSceneBuilder
{
public:
    CDemoSceneBuilder(scene::ISceneManager* manager, const c8* name)
        : Manager(manager), Scene(new CQuelt3DScene(manager))
    {
        Scene->setName(name);
        Manager->setBackgroundColor(DEMO_BACKDROP_COLOUR);
        Manager->setAmbientLight(video::SColorf(0.25f, 0.25f, 0.25f));
    }

    ~CDemoSceneBuilder() { Scene->drop(); }

    CQuelt3DScene* getScene() const { return Scene; }
    scene::ISceneNode* root() const { return Manager->getRootSceneNode(); }

    // A mesh node showing the mesh with the texture on every buffer; not part of the world
    // unless it collides.
    CQueltMeshSceneNode* addMesh(scene::SMesh* mesh, video::ITexture* texture, s32 id, const c8* name,
                                 const core::vector3df& position, bool collides)
    {
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
            mesh->getMeshBuffer(i)->getMaterial().setTexture(0, texture);
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, root(), Manager, id, position);
        node->setName(name);
        node->setGeneratedMesh(mesh);
        node->setCollisionEnabled(collides);
        mesh->drop();
        node->drop();
        return node;
    }

    CQueltCameraSceneNode* addCamera(s32 id, const c8* name, const core::vector3df& position,
                                     const core::vector3df& target)
    {
        CQueltCameraSceneNode* camera = new CQueltCameraSceneNode(nullptr, root(), Manager, id, position, target);
        camera->setName(name);
        camera->setFOV(QUARTER_TURN);
        camera->setActive(true);
        camera->drop();
        return camera;
    }

    // The behaviour of the type with its defaults, attached to the node.
    template <class Behaviour>
    Behaviour* attach(scene::ISceneNode* node, s32 type)
    {
        scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, Manager, nullptr, nullptr);
        node->addAnimator(behaviour);
        behaviour->drop();
        return static_cast<Behaviour*>(behaviour);
    }

    void onClick(scene::ISceneNode* node, CVQActionHandler* list)
    {
        auto* click = attach<scene::CQueltAnimatorOnClick>(node, scene::EBT_ON_CLICK);
        click->setBoundingBoxTestOnly(true);
        click->setAction(list);
        list->drop();
    }

    void onKeyDown(scene::ISceneNode* node, s32 key, CVQActionHandler* list)
    {
        auto* press = attach<scene::CQueltAnimatorOnKeyPress>(node, scene::EBT_ON_KEY_PRESS);
        press->setKey(key);
        press->setAction(list);
        list->drop();
    }

    // Lines from the upper left of an overlay without background, on a panel of their own along
    // the lower edge from the left. The panel holds each of the texts the overlay shows (the
    // first at the start) with the margin around its pixels; the pen lies a pixel further in, and
    // the panel's far sides two pixels further out, for the rounding in larger windows.
    CQuelt2DOverlayNode* addLines(s32 id, s32 panelId, const c8* name, std::initializer_list<const c8*> texts)
    {
        CQuelt2DOverlayNode* panel
            = addOverlay(panelId, (std::string(name) + " panel").c_str(), {DEMO_PANEL_COLOUR, nullptr, "top left"});
        CQuelt2DOverlayNode* lines = addOverlay(id, name, {video::SColor(0), *texts.begin(), "multiline"});
        STextExtent extent;
        for (const STextExtent& text : measureTexts(*Manager->getVideoDriver(), lines->getFontDescriptor(), texts))
            extent.add(text);
        const core::position2d<s32> pen(std::max(DEMO_PANEL_MARGIN + 1 - extent.Left, 0),
                                        std::max(DEMO_PANEL_MARGIN + 1 - extent.Top, 0));
        const core::position2d<s32> size(pen.X + extent.Right + 1 + DEMO_PANEL_MARGIN + 2,
                                         pen.Y + extent.Bottom + 1 + DEMO_PANEL_MARGIN + 2);
        const core::position2d<s32> corner(PANEL_SIDE_GAP, LAYOUT_HEIGHT - PANEL_BOTTOM_GAP - size.Y);
        place(panel, core::rect<s32>(corner, corner + size));
        // The lines' overlay is wide enough to keep them as they are, and high enough to show them all.
        const core::position2d<s32> linesSize(extent.Advance + OVERLAY_MULTILINE_MARGIN + 1,
                                              std::max(extent.Height, extent.Bottom + 1) + 1);
        place(lines, core::rect<s32>(corner + pen, corner + pen + linesSize));
        return lines;
    }

    // A text centred on its overlay's background in the lower right corner, the overlay as large
    // as holds each of the texts it shows (the first at the start) with the margin around its
    // pixels, and at least as large as given.
    CQuelt2DOverlayNode* addCentred(s32 id, const c8* name, video::SColor colour,
                                    std::initializer_list<const c8*> texts, core::dimension2d<s32> least)
    {
        CQuelt2DOverlayNode* overlay = addOverlay(id, name, {colour, *texts.begin(), "center"});
        std::vector<SCentredText> across, down;
        for (const STextExtent& text : measureTexts(*Manager->getVideoDriver(), overlay->getFontDescriptor(), texts)) {
            across.push_back({text.Advance, text.Left, text.Right});
            down.push_back({text.Height, text.Top, text.Bottom});
        }
        const core::position2d<s32> size(centredLength(least.Width, across), centredLength(least.Height, down));
        const core::position2d<s32> corner(LAYOUT_WIDTH - PANEL_SIDE_GAP - size.X,
                                           LAYOUT_HEIGHT - PANEL_BOTTOM_GAP - size.Y);
        place(overlay, core::rect<s32>(corner, corner + size));
        return overlay;
    }

    void addLight(bool withLight, const core::vector3df& position)
    {
        if (withLight)
            (new CQueltLightSceneNode(root(), Manager, -1, position, video::SColorf(1, 1, 1), 250.f))->drop();
    }

private:
    CQuelt2DOverlayNode* addOverlay(s32 id, const c8* name, const SOverlayLook& look)
    {
        static const c8* const POSITION_MODES[] = {"absolute (pixels)", "relative (percent)", nullptr};
        static const c8* const ALIGNMENTS[] = {"top left", "center", "multiline", nullptr};
        CQuelt2DOverlayNode* overlay
            = new CQuelt2DOverlayNode(root(), Manager, id, nullptr, nullptr, core::vector3df(0, 0, 0));
        io::CAttributes attributes;
        overlay->serializeAttributes(&attributes);
        attributes.setAttribute("Name", name);
        attributes.setAttribute("Position Mode", "relative (percent)", POSITION_MODES);
        attributes.setAttribute("Draw Background", look.Background.getAlpha() != 0);
        attributes.setAttribute("Draw Text", look.Text != nullptr);
        overlay->deserializeAttributes(&attributes);
        overlay->serializeAttributes(&attributes);
        if (look.Background.getAlpha() != 0) {
            attributes.setAttribute("Background Color", look.Background);
            attributes.setAttribute("Alpha", static_cast<s32>(look.Background.getAlpha()));
        }
        if (look.Text) {
            attributes.setAttribute("Text", look.Text);
            attributes.setAttribute("Alignment", look.Alignment, ALIGNMENTS);
            attributes.setAttribute("TextColor", WHITE);
        }
        overlay->deserializeAttributes(&attributes);
        overlay->drop();
        return overlay;
    }

    // Puts the overlay on the rectangle of the layout's window.
    static void place(CQuelt2DOverlayNode* overlay, const core::rect<s32>& at)
    {
        const auto percent = [](s32 pixels, s32 window) {
            return 100.f * (static_cast<f32>(pixels) + 0.5f) / static_cast<f32>(window);
        };
        io::CAttributes attributes;
        overlay->serializeAttributes(&attributes);
        attributes.setAttribute("Pos X (percent)", percent(at.UpperLeftCorner.X, LAYOUT_WIDTH));
        attributes.setAttribute("Pos Y (percent)", percent(at.UpperLeftCorner.Y, LAYOUT_HEIGHT));
        attributes.setAttribute("Width (percent)", percent(at.getWidth(), LAYOUT_WIDTH));
        attributes.setAttribute("Height (percent)", percent(at.getHeight(), LAYOUT_HEIGHT));
        overlay->deserializeAttributes(&attributes);
    }

    scene::ISceneManager* Manager;
    CQuelt3DScene* Scene;
};

// The whole document: both scenes on one null driver and the files they embed.
class CDemoDocument
{
public:
    CDemoDocument()
        : FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, {640, 480})),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr)),
          GalleryManager(Manager->createNewSceneManager(false)), Files(makeDemoFiles()),
          Garden(Manager, DEMO_GARDEN_SCENE), Gallery(GalleryManager, DEMO_GALLERY_SCENE)
    {
    }

    ~CDemoDocument()
    {
        GalleryManager->drop();
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    void build(const SDemoDocumentOptions& options)
    {
        buildGarden(options);
        buildGallery(options);
    }

    void write(io::IWriteFile* file, const SDemoDocumentOptions& options) const
    {
        SDocumentContent content{"Runvale demo", {Garden.getScene(), Gallery.getScene()}, 0, &Files};
        content.MeshCache = Manager->getMeshCache();
        content.Script = !options.WithScript ? "" : options.Script ? *options.Script : DEMO_SCRIPT;
        content.ShowFrameRate = true;
        writeDocumentFile(file, content);
    }

private:
    // A read file over the bytes the document embeds under the name.
    io::IReadFile* openEmbedded(const std::string& name) const
    {
        const std::vector<u8>& bytes = Files.at(name);
        u8* copy = new u8[bytes.size()];
        std::memcpy(copy, bytes.data(), bytes.size());
        return io::createMemoryReadFile(copy, static_cast<s32>(bytes.size()), name.c_str(), true);
    }

    // The texture as the player will load it: from the bytes the document embeds.
    video::ITexture* loadTexture(const std::string& name)
    {
        io::IReadFile* file = openEmbedded(name);
        video::ITexture* texture = Driver->getTexture(file);
        file->drop();
        return texture;
    }

    // The windmill as the player will read it, in the mesh cache under its document name.
    scene::IAnimatedMesh* loadWindmill()
    {
        io::IReadFile* file = openEmbedded(WINDMILL_MESH);
        CQueltDeserializer* reader = new CQueltDeserializer(file, nullptr, nullptr);
        scene::CSkinnedMesh* mesh = reader->readSkinnedMesh(file->getSize());
        reader->drop();
        file->drop();
        Manager->getMeshCache()->addMesh(WINDMILL_MESH, mesh);
        mesh->drop();
        return mesh;
    }

    void buildGarden(const SDemoDocumentOptions& options)
    {
        addSkyBox();
        addYard();
        Garden.addLight(options.WithLight, core::vector3df(0, 40, -10));
        addClickables();
        addWindmill();
        addFountain();
        addBird();
        addGardenCamera();
        addGardenOverlays();
    }

    void addSkyBox()
    {
        CQueltSkyBoxSceneNode* sky = new CQueltSkyBoxSceneNode(nullptr, Garden.root(), Manager, -1);
        sky->setName("sky");
        for (u32 face = 0; face < 6; ++face)
            sky->getMaterial(face).setTexture(0, loadTexture(skyTextureName(face)));
        sky->drop();
    }

    // The textured ground and the four walls on it, all part of the collision world.
    void addYard()
    {
        const f32 repeats = static_cast<f32>(GROUND_TILES);
        scene::SMesh* ground = scene::createHillPlaneMesh(
            core::dimension2d<f32>(GROUND_TILE_SIDE, GROUND_TILE_SIDE), core::dimension2d<u32>(GROUND_TILES, GROUND_TILES),
            nullptr, 0, core::dimension2d<f32>(0, 0), core::dimension2d<f32>(repeats, repeats));
        Garden.addMesh(ground, loadTexture(GRASS_TEXTURE), -1, "ground", core::vector3df(0, 0, 0), true);
        video::ITexture* stone = loadTexture(STONE_TEXTURE);
        const f32 side = YARD_HALF_SIDE;
        const f32 height = WALL_HALF_HEIGHT;
        Garden.addMesh(createBoxMesh(core::vector3df(side, height, 1), 4), stone, -1, "north wall",
                       core::vector3df(0, height, side), true);
        Garden.addMesh(createBoxMesh(core::vector3df(side, height, 1), 4), stone, -1, "south wall",
                       core::vector3df(0, height, -side), true);
        Garden.addMesh(createBoxMesh(core::vector3df(1, height, side), 4), stone, -1, "east wall",
                       core::vector3df(side, height, 0), true);
        Garden.addMesh(createBoxMesh(core::vector3df(1, height, side), 4), stone, -1, "west wall",
                       core::vector3df(-side, height, 0), true);
    }

    // The crate counts clicks, the sphere turns to gold, the gate leads to the gallery; the
    // spinner is what the script turns.
    void addClickables()
    {
        scene::ISceneNode* crate = Garden.addMesh(createBoxMesh(core::vector3df(5, 5, 5), 10),
                                                  loadTexture(CRATE_TEXTURE), EDN_CRATE, "crate",
                                                  core::vector3df(18, 5, 0), false);
        CVQActionSetOrChangeAVariable* count = new CVQActionSetOrChangeAVariable();
        count->Terms.VariableName = DEMO_CLICKS_VARIABLE;
        count->Terms.Choice = EVO_ADD;
        count->Terms.Value = "1";
        Garden.onClick(crate, listOf({count, setOverlayText(EDN_COUNTER_OVERLAY, "Clicks: $clicks$"), playClick()}));

        scene::ISceneNode* sphere = Garden.addMesh(scene::createSphereMesh(7, 24, 24), loadTexture(STONE_TEXTURE),
                                                   EDN_SPHERE, "sphere", core::vector3df(-18, 7, 0), false);
        CVQActionChangeSceneNodeTexture* gild = new CVQActionChangeSceneNodeTexture();
        gild->Node.CurrentNode = true;
        gild->setTexture(loadTexture(GOLD_TEXTURE));
        Garden.onClick(sphere, listOf({gild, playClick()}));

        // The gate stands against the wall without colliding: it would be a step for a jump over it.
        scene::ISceneNode* gate = Garden.addMesh(createBoxMesh(core::vector3df(8, 10, 1), 4), loadTexture(GOLD_TEXTURE),
                                                 EDN_GATE, "gate", core::vector3df(0, 10, YARD_HALF_SIDE - 2), false);
        Garden.onClick(gate, listOf({switchTo(DEMO_GALLERY_SCENE)}));

        Garden.addMesh(createBoxMesh(core::vector3df(3, 3, 3), 6), loadTexture(CRATE_TEXTURE), EDN_SPINNER, "spinner",
                       core::vector3df(0, 3, 25), false);
    }

    // A pole with the turning rotor on top.
    void addWindmill()
    {
        const core::vector3df base(45, 0, 40);
        Garden.addMesh(createBoxMesh(core::vector3df(1, 15, 1), 4), loadTexture(STONE_TEXTURE), -1, "windmill pole",
                       base + core::vector3df(0, 15, 0), true);
        auto* rotor = new scene::CQueltAnimatedMeshSceneNode(nullptr, loadWindmill(), Garden.root(), Manager,
                                                            EDN_WINDMILL);
        rotor->setName("windmill");
        rotor->setPosition(base + core::vector3df(0, 30, -1.5f));
        rotor->getMaterial(0).Lighting = false;
        rotor->getMaterial(0).BackfaceCulling = false;
        rotor->drop();
    }

    // A basin with sparks rising and falling, and the rushing sound of water, louder near.
    void addFountain()
    {
        const core::vector3df base(-45, 0, 40);
        Garden.addMesh(createBoxMesh(core::vector3df(6, 1.5f, 6), 4), loadTexture(STONE_TEXTURE), -1, "basin",
                       base + core::vector3df(0, 1.5f, 0), true);
        CQueltParticleSystemSceneNode* sparks
            = new CQueltParticleSystemSceneNode(nullptr, Garden.root(), Manager, EDN_FOUNTAIN, base);
        sparks->setName("fountain");
        SQueltParticleSettings settings;
        settings.Direction = core::vector3df(0, 0.05f, 0);
        settings.MaxAngleDegrees = 15;
        settings.MinParticlesPerSecond = 60;
        settings.MaxParticlesPerSecond = 90;
        settings.MinLifeTime = 1400;
        settings.MaxLifeTime = 1800;
        settings.MinStartColor = video::SColor(0xFF6090FF);
        settings.MaxStartColor = video::SColor(0xFFE0F0FF);
        settings.MinStartSize = settings.MaxStartSize = core::dimension2df(1.2f, 1.2f);
        settings.Gravity = true;
        settings.GravityAffectingTime = 900;
        settings.GravityForce = core::vector3df(0, -0.05f, 0);
        sparks->setSettings(settings);
        sparks->getMaterial(0).Lighting = false;
        sparks->getMaterial(0).setTexture(0, loadTexture(SPARK_TEXTURE));
        sparks->drop();

        CQuelt3DSoundSceneNode* sound = new CQuelt3DSoundSceneNode(nullptr, Garden.root(), Manager, EDN_FOUNTAIN_SOUND);
        sound->setName("fountain sound");
        sound->setPosition(base);
        sound->setSoundFileName(DEMO_FOUNTAIN_SOUND);
        sound->setPlayMode(CQuelt3DSoundSceneNode::EPM_LOOPING);
        sound->setPlayAs2D(false);
        sound->setDistances(10, 200);
        sound->drop();
    }

    // A bird that flies round a circle of eight points in eight seconds.
    void addBird()
    {
        CQueltPathSceneNode* path = new CQueltPathSceneNode(Garden.root(), Manager, EDN_FLIGHT_PATH,
                                                            core::vector3df(0, 0, 0));
        path->setName("flight");
        path->getPoints().clear();
        for (u32 point = 0; point <= 8; ++point) {
            const f32 angle = QUARTER_TURN * static_cast<f32>(point) / 2.f;
            path->getPoints().push_back(core::vector3df(35 * std::cos(angle), 28, 30 + 35 * std::sin(angle)));
        }
        path->drop();

        CQueltBillboardSceneNode* bird = new CQueltBillboardSceneNode(nullptr, Garden.root(), Manager, EDN_BIRD,
                                                                      core::vector3df(35, 28, 30),
                                                                      core::dimension2d<f32>(4, 4));
        bird->setName("bird");
        bird->getMaterial(0).Lighting = false;
        bird->getMaterial(0).setTexture(0, loadTexture(BIRD_TEXTURE));
        auto* flight = Garden.attach<scene::CQueltAnimatorFollowPath>(bird, scene::EBT_FOLLOW_PATH);
        flight->PathToFollow = "flight";
        flight->TimeNeeded = 8000;
        flight->WhenEndReached = scene::EPER_START_AGAIN;
        bird->drop();
    }

    // The walking camera: first-person control that looks while the left button is held
    // (so the cursor stays free for clicks), collision with the yard, and the key 2.
    void addGardenCamera()
    {
        CQueltCameraSceneNode* camera = Garden.addCamera(EDN_GARDEN_CAMERA, "walker", core::vector3df(0, 15, -55),
                                                         core::vector3df(0, 12, 0));
        auto* walk = Garden.attach<scene::CQueltAnimatorCameraFPS>(camera, scene::EBT_CAMERA_FPS);
        walk->setLookOnlyWhenMouseDown(true);
        walk->setMoveSpeed(WALKING_SPEED);
        walk->setJumpSpeed(JUMP_SPEED);
        walk->setVerticalMovement(false);
        Garden.attach<scene::ISceneNodeAnimator>(camera, scene::EBT_COLLISION_RESPONSE);
        Garden.onKeyDown(camera, '2', listOf({switchTo(DEMO_GALLERY_SCENE)}));
    }

    // The instructions, and the counter with the timer that checks it. Both lie along the
    // lower edge, the counter in the right corner, clear of the debug console (the upper right
    // corner, up to 100 pixels high).
    void addGardenOverlays()
    {
        CQuelt2DOverlayNode* help = Garden.addLines(EDN_HELP_OVERLAY, EDN_HELP_PANEL, "help", {HELP_TEXT, DONE_TEXT});
        Garden.addCentred(EDN_COUNTER_OVERLAY, "counter", DEMO_PANEL_COLOUR, {"Clicks: 0", "Clicks: 99"},
                          core::dimension2d<s32>(0, 0));

        CVQActionIf* fiveClicks = new CVQActionIf();
        fiveClicks->Terms.VariableName = DEMO_CLICKS_VARIABLE;
        fiveClicks->Terms.Choice = EVC_BIGGER;
        fiveClicks->Terms.Value = "4";
        CVQActionHandler* praise = listOf({setOverlayText(EDN_HELP_OVERLAY, DONE_TEXT)});
        fiveClicks->setActionList(praise);
        praise->drop();
        auto* timer = Garden.attach<scene::CQueltAnimatorTimer>(help, scene::EBT_TIMER);
        timer->setInterval(1000);
        CVQActionHandler* check = listOf({fiveClicks});
        timer->setAction(check);
        check->drop();
    }

    // A lit statue of gold under the model-viewer camera, the explanation and the way back.
    void buildGallery(const SDemoDocumentOptions& options)
    {
        Gallery.addLight(options.WithLight, core::vector3df(20, 30, -30));
        video::ITexture* gold = loadTexture(GOLD_TEXTURE);
        Gallery.addMesh(createBoxMesh(core::vector3df(10, 2, 10), 4), loadTexture(STONE_TEXTURE), -1, "plinth",
                        core::vector3df(0, -14, 0), true);
        Gallery.addMesh(scene::createSphereMesh(12, 32, 32), gold, EDN_STATUE, "statue", core::vector3df(0, 0, 0),
                        true);
        CQueltCameraSceneNode* camera = Gallery.addCamera(EDN_GALLERY_CAMERA, "viewer", core::vector3df(0, 4, -30),
                                                          core::vector3df(0, 0, 0));
        Gallery.attach<scene::ISceneNodeAnimator>(camera, scene::EBT_CAMERA_MODEL_VIEWER);
        Gallery.onKeyDown(camera, '1', listOf({switchTo(DEMO_GARDEN_SCENE)}));

        Gallery.addLines(EDN_GALLERY_OVERLAY, EDN_GALLERY_PANEL, "gallery help", {GALLERY_TEXT});
        CQuelt2DOverlayNode* back
            = Gallery.addCentred(EDN_BACK_BUTTON, "back", DEMO_BUTTON_COLOUR, {"Back"}, SMALLEST_BUTTON);
        Gallery.onClick(back, listOf({switchTo(DEMO_GARDEN_SCENE)}));
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    scene::ISceneManager* Manager;
    scene::ISceneManager* GalleryManager;
    EmbeddedFileBytes Files;
    CDemoSceneBuilder Garden;
    CDemoSceneBuilder Gallery;
};

} // namespace

EmbeddedFileBytes makeDemoFiles()
{
    EmbeddedFileBytes files;
    for (u32 face = 0; face < 6; ++face)
        files[skyTextureName(face)] = makeSkyImage(face);
    files[GRASS_TEXTURE] = makeCheckerImage(0xFF4C8C3C, 0xFF447F36, TEXTURE_SIDE, CHECKER_SIDE);
    files[STONE_TEXTURE] = makeCheckerImage(0xFFE0C8A0, 0xFFB09070, TEXTURE_SIDE, CHECKER_SIDE);
    files[GOLD_TEXTURE] = makeCheckerImage(0xFFF0C848, 0xFFD8A830, TEXTURE_SIDE, CHECKER_SIDE);
    files[CRATE_TEXTURE] = makeCheckerImage(0xFFC0503C, 0xFFE8D8C0, TEXTURE_SIDE, CHECKER_SIDE);
    files[BIRD_TEXTURE] = makeCheckerImage(0xFFF0A028, 0xFFF0A028, TEXTURE_SIDE, TEXTURE_SIDE);
    files[SPARK_TEXTURE] = makeCheckerImage(WHITE, WHITE, TEXTURE_SIDE, TEXTURE_SIDE);
    files[CLICK_SOUND] = makeToneWave({880, 0.12f, true, false});
    files[DEMO_FOUNTAIN_SOUND] = makeToneWave({110, 2.f, false, true});
    files[WINDMILL_MESH] = makeWindmillMeshBytes();
    return files;
}

bool writeDemoDocument(const std::string& path, const SDemoDocumentOptions& options, std::string& error,
                       std::string* warning)
{
    CByteWriteFile* file = new CByteWriteFile();
    CDemoDocument demo;
    demo.build(options);
    demo.write(file, options);
    const std::vector<u8>& bytes = file->getBytes();
    const bool written = tarn::io::writeWholeFile(path, {{bytes.data(), bytes.size()}}, error, false, warning);
    file->drop();
    return written;
}
