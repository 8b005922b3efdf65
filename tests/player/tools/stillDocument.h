// Documents whose picture does not change from frame to frame, for comparing the players of
// the platforms at known pixels: a red and a green unlit square before a dark background,
// and a line of white system-font text on a black overlay in the upper left corner. The
// counter document, without picture, adds one to a variable stored in the user's registry
// on its first frame; the scripted one runs a script then.
#ifndef TARN_TESTS_PLAYER_TOOLS_STILL_DOCUMENT_H
#define TARN_TESTS_PLAYER_TOOLS_STILL_DOCUMENT_H

#include "engine/io/CAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IImage.h"
#include "player/actions/CVQActionExecuteJavaScript.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionStoreLoadVariable.h"
#include "player/behaviours/CQueltActionTrigger.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQuelt3DScene.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/tools/documentFile.h"
#include "tests/player/tools/quadMesh.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace tarn {
namespace playertest {

const s32 STILL_SCREEN_WIDTH = 320;
const s32 STILL_SCREEN_HEIGHT = 240;

// A pixel of the still picture, in screen pixels, and the colour both players show there.
struct SKnownPixel
{
    const c8* Name;
    s32 X;
    s32 Y;
    video::SColor Colour;
};

// The camera sees 266 x 200 units of the plane z = 0, so the squares' centres land at x 100
// and 220 on the 320 x 240 screen.
const SKnownPixel STILL_PIXELS[] = {
    {"background", 160, 210, video::SColor(0xFF203040)},
    {"red square", 100, 120, video::SColor(0xFFFF0000)},
    {"green square", 220, 120, video::SColor(0xFF00FF00)},
};

// The overlay with the text: its rectangle in screen pixels and the text's colour on black.
const s32 STILL_TEXT_LEFT = 4;
const s32 STILL_TEXT_TOP = 4;
const s32 STILL_TEXT_WIDTH = 150;
const s32 STILL_TEXT_HEIGHT = 30;
const c8 STILL_TEXT_FONT[] = "16;Default;Arial;Normal;Bold;False";

// Channel differences up to this much count as the same colour (filtering, dithering).
const s32 STILL_COLOUR_TOLERANCE = 24;

inline bool isNear(video::SColor shown, video::SColor expected)
{
    auto within = [](u32 a, u32 b) { return (a > b ? a - b : b - a) <= static_cast<u32>(STILL_COLOUR_TOLERANCE); };
    return within(shown.getRed(), expected.getRed()) && within(shown.getGreen(), expected.getGreen())
        && within(shown.getBlue(), expected.getBlue());
}

// How many pixels of the overlay's rectangle are nearly white; readPixel gives the picture's
// colour at a screen position.
inline u32 countTextPixels(const std::function<video::SColor(s32, s32)>& readPixel)
{
    u32 count = 0;
    for (s32 y = STILL_TEXT_TOP; y < STILL_TEXT_TOP + STILL_TEXT_HEIGHT; ++y)
        for (s32 x = STILL_TEXT_LEFT; x < STILL_TEXT_LEFT + STILL_TEXT_WIDTH; ++x)
            if (isNear(readPixel(x, y), video::SColor(0xFFFFFFFF)))
                ++count;
    return count;
}

// A few glyphs of a 16-point font cover far more than this.
const u32 STILL_TEXT_PIXELS_AT_LEAST = 40;

// The variable that the counter document adds one to, and where the player stores it.
const c8 COUNTER_VARIABLE[] = "tarnwickRuns";
const c8 COUNTER_STORE_KEY[] = "Software\\Kestrane\\VelquardApp";

// Builds scenes on a null driver and writes them as one-scene documents.
class CStillDocumentWriter
{
public:
    CStillDocumentWriter()
        : FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, {640, 480})),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
        Manager->setBackgroundColor(STILL_PIXELS[0].Colour);
    }

    ~CStillDocumentWriter()
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    CStillDocumentWriter(const CStillDocumentWriter&) = delete;
    CStillDocumentWriter& operator=(const CStillDocumentWriter&) = delete;

    void writeStill(const std::string& path)
    {
        addCamera();
        addSquare(-90, -10, STILL_PIXELS[1].Colour);
        addSquare(10, 90, STILL_PIXELS[2].Colour);
        addText();
        write(path, "Still");
    }

    void writeCounter(const std::string& path)
    {
        scene::ISceneNode* camera = addCamera();
        CVQActionStoreLoadVariable* load = new CVQActionStoreLoadVariable();
        load->VariableName = COUNTER_VARIABLE;
        CVQActionSetOrChangeAVariable* add = new CVQActionSetOrChangeAVariable();
        add->Terms.VariableName = COUNTER_VARIABLE;
        add->Terms.Choice = EVO_ADD;
        add->Terms.Value = "1";
        CVQActionStoreLoadVariable* store = new CVQActionStoreLoadVariable();
        store->VariableName = COUNTER_VARIABLE;
        store->Load = false;
        onFirstFrame(camera, {load, add, store});
        write(path, "Counter");
    }

    void writeScripted(const std::string& path, const c8* script)
    {
        scene::ISceneNode* camera = addCamera();
        CVQActionExecuteJavaScript* run = new CVQActionExecuteJavaScript();
        run->Script = script;
        onFirstFrame(camera, {run});
        write(path, "Scripted");
    }

private:
    // The actions are given over.
    void onFirstFrame(scene::ISceneNode* node, std::initializer_list<IVQAction*> actions)
    {
        CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
        for (IVQAction* action : actions) {
            list->addAction(action);
            action->drop();
        }
        scene::ISceneNodeAnimator* trigger
            = createBehaviorAnimator(scene::EBT_ON_FIRST_FRAME, Manager, nullptr, nullptr);
        static_cast<scene::CQueltActionTrigger*>(trigger)->setAction(list);
        list->drop();
        node->addAnimator(trigger);
        trigger->drop();
    }

    scene::ISceneNode* addCamera()
    {
        CQueltCameraSceneNode* camera = new CQueltCameraSceneNode(nullptr, Manager->getRootSceneNode(), Manager, 1,
                                                                  core::vector3df(0, 0, -100), core::vector3df());
        camera->setFOV(1.5707964f);
        camera->setActive(true);
        camera->drop();
        return camera;
    }

    // An unlit square from left to right, 80 units high.
    void addSquare(f32 left, f32 right, video::SColor colour)
    {
        scene::SMesh* mesh = quad(core::vector3df(left, -40, 0), core::vector3df(left, 40, 0),
                                  core::vector3df(right, 40, 0), core::vector3df(right, -40, 0), colour);
        CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, Manager->getRootSceneNode(), Manager, -1);
        node->setGeneratedMesh(mesh);
        mesh->drop();
        node->drop();
    }

    void addText()
    {
        CQuelt2DOverlayNode* overlay = new CQuelt2DOverlayNode(Manager->getRootSceneNode(), Manager, -1, nullptr,
                                                               nullptr, core::vector3df());
        overlay->drop();
        const c8* const modes[] = {"absolute (pixels)", "relative (percent)", nullptr};
        // Some attributes are read only once the one before them is on.
        changeAttributes(overlay, [&](io::IAttributes& a) {
            a.setAttribute("Position Mode", "absolute (pixels)", modes);
            a.setAttribute("Draw Background", true);
            a.setAttribute("Draw Text", true);
        });
        changeAttributes(overlay, [](io::IAttributes& a) {
            a.setAttribute("Pos X (pixels)", STILL_TEXT_LEFT);
            a.setAttribute("Pos Y (pixels)", STILL_TEXT_TOP);
            a.setAttribute("Width (pixels)", STILL_TEXT_WIDTH);
            a.setAttribute("Height (pixels)", STILL_TEXT_HEIGHT);
            a.setAttribute("Background Color", video::SColor(0xFF000000));
            a.setAttribute("Alpha", 255);
            a.setAttribute("Text", "Tarnwick HHH");
            a.setAttribute("TextColor", video::SColor(0xFFFFFFFF));
            a.setAttribute("Font", STILL_TEXT_FONT);
        });
    }

    static void changeAttributes(scene::ISceneNode* node, const std::function<void(io::IAttributes&)>& change)
    {
        io::CAttributes attributes;
        node->serializeAttributes(&attributes);
        change(attributes);
        node->deserializeAttributes(&attributes);
    }

    void write(const std::string& path, const c8* title)
    {
        CQuelt3DScene* scene = new CQuelt3DScene(Manager);
        const EmbeddedFileBytes files;
        SDocumentContent content{title, {scene}, 0, &files};
        io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
        writeDocumentFile(file, content);
        file->drop();
        scene->drop();
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    scene::ISceneManager* Manager;
};

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_STILL_DOCUMENT_H
