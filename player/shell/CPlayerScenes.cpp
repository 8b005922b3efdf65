// The player's document, editor services and scenes: entering a scene with its world
// selector and camera, switching and reloading scenes by name, and the pending camera.
#include "player/shell/CPlayer.h"

#include "engine/device/ICursorControl.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/scene/nodes/ISceneNodeAnimatorCollisionResponse.h"
#include "engine/scene/collision/IMetaTriangleSelector.h"
#include "player/behaviours/IQueltWorldSelectorUser.h"
#include "player/document/CMorvikServices.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDocument.h"
#include "player/document/sceneGraphUtilities.h"
#include "player/memory/heapReturn.h"

using namespace tarn;

namespace {

const c8 SCENE_MISSING[] = "The scene does not exist: ";
const c8 RELOADED_PARAMETER[] = "TARN_Reloaded";

// Behaviours that steer the camera with the mouse, and the animator type receiving the
// world selector in which slot.
enum E_PLAYER_BEHAVIOUR_TYPE
{
    EPBT_COLLISION_RESPONSE = 103,
    EPBT_CAMERA_FPS = 104,
    EPBT_CAMERA_MODEL_VIEWER = 105,
    EPBT_ON_CLICK = 107,
    EPBT_GAME_AI = 113,
    EPBT_THIRD_PERSON_CAMERA = 114
};

// The default camera of a scene without one.
const f32 DEFAULT_CAMERA_ROTATE_SPEED = 300.f;
const f32 DEFAULT_CAMERA_MOVE_SPEED = 0.5f;

} // namespace

void CPlayer::createDocumentAndServices(const SQueltCreationTable* creationTable)
{
    Services = new morvik::CMorvikServices(Device, SoundEngine);
    Document = new CQueltDocument(Device, SoundEngine);
    Document->setCreationTable(creationTable);
}

void CPlayer::connectServices()
{
    Services->setControlInterface(this);
    Services->setDocument(Document);
}

void CPlayer::enterStartScene()
{
    switchToScene(Document ? Document->getStartScene() : nullptr);
}

void CPlayer::releaseSceneData()
{
    for (u32 i = 0; i < SceneData.size(); ++i)
        SceneData[i].worldSelector->drop();
    SceneData.clear();
    CurrentWorldSelector = nullptr;
}

void CPlayer::releaseDocument()
{
    if (Document)
        Document->drop();
    Document = nullptr;
}

void CPlayer::releaseServices()
{
    if (Services)
        Services->drop();
    Services = nullptr;
}

video::SColor CPlayer::getFrameClearColor() const
{
    const CQueltScene* start = Document ? Document->getStartScene() : nullptr;
    return start ? start->getBackgroundColor() : video::SColor(0xFF000000);
}

const char* CPlayer::getDocumentTitle() const
{
    return Document ? Document->getPublishSettings().Title.c_str() : "";
}

bool CPlayer::showsFramesPerSecond() const
{
    return Document && (Document->getPublishSettings().Flags & SPublishSettings::EF_SHOW_FRAME_RATE);
}

void CPlayer::switchToScene(CQueltScene* scene)
{
    if (!scene)
        return;
    if (CurrentSceneManager)
        CurrentSceneManager->drop();
    CurrentSceneManager = scene->getSceneManager();
    if (!CurrentSceneManager)
        return;
    CurrentSceneManager->grab();
    if (ScriptEngine)
        ScriptEngine->setSceneManager(CurrentSceneManager);

    for (u32 i = 0; i < SceneData.size(); ++i) {
        if (SceneData[i].scene == scene) {
            CurrentWorldSelector = SceneData[i].worldSelector;
            scene::ICameraSceneNode* camera = CurrentSceneManager->getActiveCamera();
            setCursorVisible(!camera || !steersWithMouse(camera, true));
            return;
        }
    }
    enterSceneFirstTime(scene);
}

void CPlayer::enterSceneFirstTime(CQueltScene* scene)
{
    CurrentWorldSelector = scene->createWorldSelector(true);
    assignWorldSelectorToBehaviours(CurrentSceneManager->getRootSceneNode());
    if (scene::ICameraSceneNode* camera = scene->findActiveCamera()) {
        const bool hideCursor = steersWithMouse(camera, false);
        camera->bindTargetAndRotation(true);
        CurrentSceneManager->setActiveCamera(camera);
        setCursorVisible(!hideCursor);
    } else {
        addDefaultCamera(scene);
    }
    SceneData.push_back(SInitializedSceneData{scene, CurrentWorldSelector});
}

// A first-person camera that only turns in a panorama; in a 3D scene it starts at the
// stored default placement.
void CPlayer::addDefaultCamera(CQueltScene* scene)
{
    const bool panorama = scene->getSceneKind() == ESK_PANORAMA;
    scene::ICameraSceneNode* camera = CurrentSceneManager->addCameraSceneNodeFPS(
        CurrentSceneManager->getRootSceneNode(), DEFAULT_CAMERA_ROTATE_SPEED,
        panorama ? 0.f : DEFAULT_CAMERA_MOVE_SPEED, -1, nullptr, 0, false, 0.f);
    if (camera) {
        if (const CQuelt3DScene* scene3D = dynamic_cast<CQuelt3DScene*>(scene)) {
            camera->setTarget(scene3D->getDefaultCameraTarget());
            camera->setPosition(scene3D->getDefaultCameraPosition());
        }
        CurrentSceneManager->setActiveCamera(camera);
    }
    setCursorVisible(false);
}

// True when the camera turns with the mouse without a button held: the engine's first-person
// animator (when asked) or a camera behaviour that looks all the time.
bool CPlayer::steersWithMouse(scene::ICameraSceneNode* camera, bool withEngineAnimator)
{
    if (withEngineAnimator && camera->getAnimatorOfType(scene::ESNAT_CAMERA_FPS))
        return true;
    for (s32 type : {EPBT_CAMERA_MODEL_VIEWER, EPBT_CAMERA_FPS}) {
        scene::ISceneNodeAnimator* behaviour = camera->getAnimatorOfType(type);
        if (behaviour && !looksOnlyWhenMouseDown(behaviour))
            return true;
    }
    return false;
}

bool CPlayer::looksOnlyWhenMouseDown(scene::ISceneNodeAnimator* behaviour)
{
    io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
    behaviour->serializeAttributes(attributes);
    const bool onlyWhenDown = attributes->getAttributeAsBool("LookOnlyWhenMouseDown");
    attributes->drop();
    return onlyWhenDown;
}

void CPlayer::setCursorVisible(bool visible)
{
    if (gui::ICursorControl* cursor = Device->getCursorControl())
        cursor->setVisible(visible);
}

void CPlayer::assignWorldSelectorToBehaviours(scene::ISceneNode* node)
{
    if (!node)
        return;
    for (scene::ISceneNodeAnimator* animator : node->getAnimators())
        assignWorldSelector(animator);
    for (scene::ISceneNode* child : node->getChildren())
        assignWorldSelectorToBehaviours(child);
}

// The click trigger, the game actor and the third-person camera pick against the world; the
// collision behaviour collides with it.
void CPlayer::assignWorldSelector(scene::ISceneNodeAnimator* animator)
{
    const s32 type = animator->getType();
    if (type == EPBT_COLLISION_RESPONSE) {
        if (auto* collision = dynamic_cast<scene::ISceneNodeAnimatorCollisionResponse*>(animator))
            collision->setWorld(CurrentWorldSelector);
        return;
    }
    if (type != EPBT_ON_CLICK && type != EPBT_GAME_AI && type != EPBT_THIRD_PERSON_CAMERA)
        return;
    if (IQueltWorldSelectorUser* user = dynamic_cast<IQueltWorldSelectorUser*>(animator))
        user->setWorldTriangleSelector(CurrentWorldSelector);
}

CQueltScene* CPlayer::findScene(const char* sceneName)
{
    if (!Document || !sceneName)
        return nullptr;
    for (s32 i = 0; i < Document->getSceneCount(); ++i)
        if (Document->getScene(i)->getName() == sceneName)
            return Document->getScene(i);
    core::stringw line(SCENE_MISSING);
    line += core::stringw(sceneName);
    printToDebugConsole(line.c_str());
    return nullptr;
}

// What the scene left that others do not hold goes back to the system.
void CPlayer::switchToScene(const char* sceneName)
{
    const scene::ISceneManager* left = CurrentSceneManager;
    const std::size_t freeBefore = freeHeapBytes();
    switchToScene(findScene(sceneName));
    if (CurrentSceneManager != left)
        returnFreedHeapMemory(freeBefore);
}

void CPlayer::reloadScene(const char* sceneName)
{
    CQueltScene* scene = findScene(sceneName);
    if (!scene)
        return;
    io::IReadFile* window = openEmbeddedDocument();
    if (!window)
        return;
    const bool wasCurrent = scene->getSceneManager() == CurrentSceneManager;
    const std::size_t freeBefore = freeHeapBytes();
    const s32 result = Document->reloadScene(window, scene);
    window->drop();
    if (result != ELR_OK)
        return;
    forgetSceneData(scene);
    scene->getSceneManager()->getParameters()->setAttribute(RELOADED_PARAMETER, true);
    if (wasCurrent)
        switchToScene(scene);
    returnFreedHeapMemory(freeBefore);
}

void CPlayer::forgetSceneData(CQueltScene* scene)
{
    for (u32 i = 0; i < SceneData.size(); ++i) {
        if (SceneData[i].scene != scene)
            continue;
        if (CurrentWorldSelector == SceneData[i].worldSelector)
            CurrentWorldSelector = nullptr;
        SceneData[i].worldSelector->drop();
        SceneData.erase(i);
        return;
    }
}

void CPlayer::setActiveCamera(scene::ICameraSceneNode* camera)
{
    if (camera)
        PendingCamera = camera;
}

void CPlayer::activatePendingCamera()
{
    if (!PendingCamera || !CurrentSceneManager || !isSceneNodeInTree(CurrentSceneManager, PendingCamera, nullptr))
        return;
    CurrentSceneManager->setActiveCamera(PendingCamera);
    PendingCamera = nullptr;
}
