#include "player/shell/playerNatives.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/device/ICursorControl.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/document/IVQVariable.h"
#include "player/memory/CDocumentMemory.h"
#include "player/script/CNativeArguments.h"
#include "player/script/IScriptEngine.h"
#include "player/script/nativeHoldings.h"
#include "player/shell/CPlayer.h"

#include <string>
#include <vector>

using namespace tarn;

namespace {

// The natives reach the one player; a call with another argument count than theirs does
// nothing, and they log nothing but a node argument they cannot use.
CPlayer* player()
{
    return CPlayer::getPlayer();
}

gui::ICursorControl* cursorControl()
{
    CPlayer* current = player();
    return current && current->getDevice() ? current->getDevice()->getCursorControl() : nullptr;
}

video::IVideoDriver* videoDriver()
{
    CPlayer* current = player();
    return current && current->getDevice() ? current->getDevice()->getVideoDriver() : nullptr;
}

scene::ISceneManager* currentScene()
{
    CPlayer* current = player();
    return current ? current->getCurrentSceneManager() : nullptr;
}

// The node of argument index when it lies in the current scene; otherwise logs so.
scene::ISceneNode* currentSceneNode(IScriptEngine* engine, const CNativeArguments& arguments, u32 index)
{
    scene::ISceneManager* manager = currentScene();
    scene::ISceneNode* node = manager ? arguments.node(index, manager->getRootSceneNode()) : nullptr;
    if (!node)
        logNativeMessage(engine, "Could not use scene node, provided scene node is invalid.");
    return node;
}

bool isCamera(const scene::ISceneNode* node)
{
    return node->getType() == scene::ESNT_CAMERA || node->getType() == static_cast<u32>(ESNT_AUTHORED_CAMERA);
}

core::rect<s32> rectangleOf(const CNativeArguments& arguments, u32 first)
{
    return core::rect<s32>(arguments.integer(first), arguments.integer(first + 1), arguments.integer(first + 2),
                           arguments.integer(first + 3));
}

s32 vqbGetMousePosX(IScriptEngine* engine)
{
    if (gui::ICursorControl* cursor = cursorControl())
        engine->returnInt(cursor->getPosition().X);
    return 0;
}

s32 vqbGetMousePosY(IScriptEngine* engine)
{
    if (gui::ICursorControl* cursor = cursorControl())
        engine->returnInt(cursor->getPosition().Y);
    return 0;
}

s32 vqbEndProgram(IScriptEngine*)
{
    if (player())
        player()->requestEnd();
    return 0;
}

s32 vqbSetCloseOnEscapePressed(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (arguments.count() == 1 && player())
        player()->setCloseOnEscapePressed(arguments.flag(0));
    return 0;
}

s32 vqbSetCursorVisible(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    gui::ICursorControl* cursor = cursorControl();
    if (arguments.count() == 1 && cursor)
        cursor->setVisible(arguments.flag(0));
    return 0;
}

s32 vqbSetActiveCamera(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = arguments.count() == 1 ? currentSceneNode(engine, arguments, 0) : nullptr;
    if (node && isCamera(node))
        currentScene()->setActiveCamera(static_cast<scene::ICameraSceneNode*>(node));
    return 0;
}

// A scene without active camera answers a handle holding null, which every native rejects.
s32 vqbGetActiveCamera(IScriptEngine* engine)
{
    if (scene::ISceneManager* manager = currentScene())
        engine->returnSceneNode(manager->getActiveCamera());
    return 0;
}

// The copy joins the node's parent and keeps its name and id; what it takes counts for the
// document until it is destroyed. A copy, or its place among the parent's children, that would
// take the document's natives past their bound is not made: the call fails and changes
// nothing.
s32 vqbCloneSceneNode(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = arguments.count() == 1 ? currentSceneNode(engine, arguments, 0) : nullptr;
    if (scene::ISceneNode* copy = node ? node->clone(nullptr, nullptr, nullptr) : nullptr)
        engine->returnSceneNode(copy);
    return 0;
}

// A run stopped after registering leaves the handler it found: otherwise a handler that
// registers a new copy of itself before it runs too long would cost a stop every frame.
void registerHandler(IScriptEngine* engine, E_PLAYER_SCRIPT_HANDLER handler, const c8* nativeName)
{
    CNativeArguments arguments(engine);
    if (arguments.count() < 1 || !player())
        return;
    const std::string previous = player()->getScriptHandler(handler);
    const core::stringc name = arguments.text(0);
    // The name is kept, and the name it replaces with the undo.
    if (!engine->getDocumentMemory().hasRoom(static_cast<u64>(name.size()) + previous.size())) {
        refuseForHoldings(engine, nativeName);
        return;
    }
    // The undo comes first: a failed allocation on the way leaves the handler as it was.
    engine->undoIfRunStops([handler, previous] {
        if (CPlayer* current = player())
            current->setScriptHandler(handler, previous.c_str());
    });
    player()->setScriptHandler(handler, name.c_str());
}

s32 vqbRegisterKeyDownEvent(IScriptEngine* engine)
{
    registerHandler(engine, EPSH_KEY_DOWN, "vqbRegisterKeyDownEvent");
    return 0;
}

s32 vqbRegisterKeyUpEvent(IScriptEngine* engine)
{
    registerHandler(engine, EPSH_KEY_UP, "vqbRegisterKeyUpEvent");
    return 0;
}

s32 vqbRegisterMouseDownEvent(IScriptEngine* engine)
{
    registerHandler(engine, EPSH_MOUSE_DOWN, "vqbRegisterMouseDownEvent");
    return 0;
}

s32 vqbRegisterMouseUpEvent(IScriptEngine* engine)
{
    registerHandler(engine, EPSH_MOUSE_UP, "vqbRegisterMouseUpEvent");
    return 0;
}

s32 vqbRegisterOnFrameEvent(IScriptEngine* engine)
{
    registerHandler(engine, EPSH_FRAME, "vqbRegisterOnFrameEvent");
    return 0;
}

s32 vqbSwitchToScene(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    // A scene of the document is the document's, not what its natives keep.
    const core::CAllocationOwner uncounted(NoAllocationAccount);
    if (arguments.count() >= 1 && player())
        player()->switchToScene(arguments.text(0).c_str());
    return 0;
}

// Drawing happens only inside the per-frame handler; elsewhere not even the arguments are read.
bool mayDraw()
{
    return player() && player()->isInFrameHandler() && videoDriver();
}

s32 vqbDrawColoredRectangle(IScriptEngine* engine)
{
    if (!mayDraw())
        return 0;
    CNativeArguments arguments(engine);
    if (arguments.count() == 5)
        videoDriver()->draw2DRectangle(video::SColor(static_cast<u32>(arguments.integer(0))),
                                       rectangleOf(arguments, 1));
    return 0;
}

void drawTextureRectangle(IScriptEngine* engine, bool useAlpha)
{
    if (!mayDraw())
        return;
    CNativeArguments arguments(engine);
    if (arguments.count() != 5)
        return;
    video::IVideoDriver* driver = videoDriver();
    video::ITexture* texture = loadTextureForScript(engine, driver, arguments.text(0).c_str(),
                                                    useAlpha ? "vqbDrawTextureRectangleWithAlpha"
                                                             : "vqbDrawTextureRectangle");
    if (!texture)
        return;
    const core::dimension2d<s32> size = texture->getOriginalSize();
    driver->draw2DImage(texture, rectangleOf(arguments, 1), core::rect<s32>(0, 0, size.Width, size.Height), nullptr,
                        nullptr, useAlpha);
}

s32 vqbDrawTextureRectangle(IScriptEngine* engine)
{
    drawTextureRectangle(engine, false);
    return 0;
}

s32 vqbDrawTextureRectangleWithAlpha(IScriptEngine* engine)
{
    drawTextureRectangle(engine, true);
    return 0;
}

// The far end of the ray from the active camera through the screen position.
s32 vqbGet3DPosFrom2DPos(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneManager* manager = currentScene();
    if (arguments.count() != 2 || !manager)
        return 0;
    const core::line3df ray = manager->getSceneCollisionManager()->getRayFromScreenCoordinates(
        core::position2d<s32>(arguments.integer(0), arguments.integer(1)));
    engine->returnVector3d(ray.end.X, ray.end.Y, ray.end.Z);
    return 0;
}

s32 vqbGet2DPosFrom3DPos(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneManager* manager = currentScene();
    if (arguments.count() != 3 || !manager)
        return 0;
    const core::position2d<s32> position =
        manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(arguments.numbersAsVector(0));
    engine->returnVector3d(static_cast<f32>(position.X), static_cast<f32>(position.Y), 0.f);
    return 0;
}

s32 vqbDoesLineCollideWithBoundingBoxOfSceneNode(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = arguments.count() == 7 ? currentSceneNode(engine, arguments, 0) : nullptr;
    if (!node)
        return 0;
    const core::line3df line(arguments.numbersAsVector(1), arguments.numbersAsVector(4));
    engine->returnBool(node->getTransformedBoundingBox().intersectsWithLine(line));
    return 0;
}

// Only triangles facing the segment count; without a world selector nothing is hit.
s32 vqbGetCollisionPointOfWorldWithLine(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneManager* manager = currentScene();
    scene::ITriangleSelector* world = player() ? player()->getCurrentWorldSelector() : nullptr;
    if (arguments.count() != 6 || !manager || !world)
        return 0;
    core::vector3df point;
    core::triangle3df triangle;
    const core::line3df line(arguments.numbersAsVector(0), arguments.numbersAsVector(3));
    if (manager->getSceneCollisionManager()->getCollisionPoint(line, world, point, triangle, true))
        engine->returnVector3d(point.X, point.Y, point.Z);
    return 0;
}

s32 vqbGetVelquardVariable(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (arguments.count() != 1 || !player())
        return 0;
    IVQVariable* variable = player()->getVariable(arguments.text(0).c_str(), false);
    if (!variable) {
        engine->returnInt(0);
        return 0;
    }
    if (variable->isString())
        engine->returnString(variable->getString());
    else if (variable->isFloat())
        engine->returnFloat(variable->getFloat());
    else
        engine->returnInt(variable->getInt());
    variable->drop();
    return 0;
}

// Script numbers arrive as floats, so they make float variables; other values their text. A
// number's text replaces the text the variable held. A copy of the name or the text that would
// take what natives hold past the bound fails the call, and changes nothing.
s32 vqbSetVelquardVariable(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (arguments.count() != 2 || !player())
        return 0;
    const io::E_ATTRIBUTE_TYPE type = arguments.list()->getAttributeType(1);
    const bool isNumber = type == io::EAT_INT || type == io::EAT_FLOAT;
    const core::stringc text = isNumber ? core::stringc() : arguments.text(1);
    const auto set = [&](IVQVariable* variable) {
        if (!isNumber)
            variable->setString(text.c_str());
        else if (type == io::EAT_INT)
            variable->setInt(arguments.integer(1));
        else
            variable->setFloat(arguments.number(1));
        variable->getString();
    };
    if (!player()->setVariableForScript(arguments.text(0).c_str(), text.size(), set, engine->getDocumentMemory()))
        refuseForHoldings(engine, "vqbSetVelquardVariable");
    return 0;
}

// The console keeps the line's last pieces: a line whose copies on the way there (the argument
// list's, in wide characters, narrow again for the log) would take what natives hold past the
// bound fails the call, and is not shown.
s32 print(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (!player() || !player()->getDebugConsole())
        return 0;
    const core::stringw line = arguments.count() > 0 ? arguments.wideText(0) : core::stringw();
    player()->printToDebugConsole(line.c_str());
    return 0;
}

struct SPlayerNative
{
    ScriptNativeFunction Function;
    const c8* Name;
};

const SPlayerNative PLAYER_NATIVES[] = {
    {vqbCloneSceneNode, "vqbCloneSceneNode"},
    {vqbRegisterKeyDownEvent, "vqbRegisterKeyDownEvent"},
    {vqbRegisterKeyUpEvent, "vqbRegisterKeyUpEvent"},
    {vqbRegisterMouseDownEvent, "vqbRegisterMouseDownEvent"},
    {vqbRegisterMouseUpEvent, "vqbRegisterMouseUpEvent"},
    {vqbRegisterOnFrameEvent, "vqbRegisterOnFrameEvent"},
    {vqbSwitchToScene, "vqbSwitchToScene"},
    {vqbGetMousePosX, "vqbGetMousePosX"},
    {vqbGetMousePosY, "vqbGetMousePosY"},
    {vqbDrawColoredRectangle, "vqbDrawColoredRectangle"},
    {vqbDrawTextureRectangle, "vqbDrawTextureRectangle"},
    {vqbDrawTextureRectangleWithAlpha, "vqbDrawTextureRectangleWithAlpha"},
    {vqbEndProgram, "vqbEndProgram"},
    {vqbSetCloseOnEscapePressed, "vqbSetCloseOnEscapePressed"},
    {vqbSetCursorVisible, "vqbSetCursorVisible"},
    {vqbSetActiveCamera, "vqbSetActiveCamera"},
    {vqbGetActiveCamera, "vqbGetActiveCamera"},
    {vqbGet3DPosFrom2DPos, "vqbGet3DPosFrom2DPos"},
    {vqbGet2DPosFrom3DPos, "vqbGet2DPosFrom3DPos"},
    {vqbDoesLineCollideWithBoundingBoxOfSceneNode, "vqbDoesLineCollideWithBoundingBoxOfSceneNode"},
    {vqbGetCollisionPointOfWorldWithLine, "vqbGetCollisionPointOfWorldWithLine"},
    {vqbGetVelquardVariable, "vqbGetVelquardVariable"},
    {vqbSetVelquardVariable, "vqbSetVelquardVariable"},
    {print, "print"},
};

} // namespace

void registerPlayerScriptNatives(IScriptEngine* engine)
{
    for (const SPlayerNative& native : PLAYER_NATIVES)
        engine->registerFunction(native.Function, native.Name);
}
