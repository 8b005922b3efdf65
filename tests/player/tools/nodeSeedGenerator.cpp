// Writes the document fuzzer's seeds of the authored node types, one small document per
// type, into the folder named by the first argument (tests/data/fuzz/document).
#include "engine/io/IFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/video/CNullDriver.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/CVQActionShoot.h"
#include "player/actions/IVQAction.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/CQueltAnimatorFollowPath.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQuelt3DScene.h"
#include "player/nodes/CQuelt3DSoundSceneNode.h"
#include "player/nodes/CQueltAnimatedMeshSceneNode.h"
#include "player/nodes/CQueltBillboardSceneNode.h"
#include "player/nodes/CQueltCameraSceneNode.h"
#include "player/nodes/CQueltDummyTransformationSceneNode.h"
#include "player/nodes/CQueltLightSceneNode.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/nodes/CQueltParticleSystemSceneNode.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/CQueltSkyBoxSceneNode.h"
#include "player/tools/documentFile.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace tarn;

namespace {

typedef std::function<void(scene::ISceneNode* root, scene::ISceneManager* manager)> NodeMaker;

// A document of one scene holding what make puts below its root.
void writeSeed(const std::string& path, const NodeMaker& make)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, {64, 64});
    scene::ISceneManager* manager = scene::createSceneManager(driver, fileSystem, nullptr, nullptr);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    make(manager->getRootSceneNode(), manager);

    const EmbeddedFileBytes none;
    SDocumentContent content{"seed", {scene}, 0, &none};
    io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
    if (file) {
        writeDocumentFile(file, content);
        file->drop();
    }
    scene->drop();
    manager->drop();
    driver->drop();
    fileSystem->drop();
}

void addMesh(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltMeshSceneNode* node = new CQueltMeshSceneNode(nullptr, nullptr, root, manager, 1);
    scene::SMesh* mesh = scene::createSphereMesh(1.f, 3, 2);
    node->setGeneratedMesh(mesh);
    node->setMeshFileName("meshes/ball.x");
    mesh->drop();
    node->drop();
}

void addBillboard(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltBillboardSceneNode* node = new CQueltBillboardSceneNode(nullptr, root, manager, 2, core::vector3df(1, 2, 3),
                                                                  core::dimension2d<f32>(4, 5));
    node->setVertical(true);
    node->drop();
}

void addCamera(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltCameraSceneNode* node = new CQueltCameraSceneNode(nullptr, root, manager, 3);
    node->setActive(true);
    node->drop();
}

void addDummyWithChild(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltDummyTransformationSceneNode* dummy = new CQueltDummyTransformationSceneNode(nullptr, root, manager, 4);
    dummy->getRelativeTransformationMatrix().setTranslation(core::vector3df(5, 0, 0));
    (new CQueltLightSceneNode(dummy, manager, 5, core::vector3df(0, 1, 0), video::SColorf(1, 0, 0), 250.f))->drop();
    dummy->drop();
}

void addPath(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltPathSceneNode* path = new CQueltPathSceneNode(root, manager, 7, core::vector3df(0, 1, 0));
    path->setClosedCircle(true);
    path->getPoints().push_back(core::vector3df(5, 5, 5));
    path->drop();
}

void addSound(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQuelt3DSoundSceneNode* sound = new CQuelt3DSoundSceneNode(nullptr, root, manager, 8);
    sound->setSoundFileName("#sounds/rain.wav");
    sound->setPlayMode(CQuelt3DSoundSceneNode::EPM_RANDOM);
    sound->drop();
}

void addParticles(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltParticleSystemSceneNode* node = new CQueltParticleSystemSceneNode(nullptr, root, manager, 9,
                                                                            core::vector3df(0, 2, 0));
    SQueltParticleSettings settings;
    settings.FadeOut = settings.Gravity = settings.ChangeScale = true;
    settings.EmittArea = core::vector3df(2, 0, 2);
    node->setSettings(settings);
    node->drop();
}

// The node names a skinned mesh the reader's cache does not hold.
void addAnimatedMesh(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    scene::CQueltAnimatedMeshSceneNode* node
        = new scene::CQueltAnimatedMeshSceneNode(nullptr, nullptr, root, manager, 10, core::vector3df(1, 0, 0));
    node->setLoopMode(false);
    node->drop();
}

// The behaviour of the type on the node, its settings changed by the attributes given.
scene::ISceneNodeAnimator* addBehaviour(scene::ISceneNode* node, scene::ISceneManager* manager, s32 type,
                                        const std::function<void(io::IAttributes*)>& change = nullptr)
{
    scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, manager, nullptr, nullptr);
    if (change) {
        io::IFileSystem* fileSystem = io::createFileSystem();
        io::IAttributes* attributes = fileSystem->createEmptyAttributes();
        fileSystem->drop();
        behaviour->serializeAttributes(attributes);
        change(attributes);
        behaviour->deserializeAttributes(attributes);
        attributes->drop();
    }
    node->addAnimator(behaviour);
    behaviour->drop();
    return behaviour;
}

// The camera and movement behaviours on the root (where the fuzz target reads them) and on a
// camera; the character has animation names and acceleration, the viewer zooms.
void addMovementBehaviours(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltCameraSceneNode* camera = new CQueltCameraSceneNode(nullptr, root, manager, 12);
    camera->setActive(true);
    for (scene::ISceneNode* node : {root, static_cast<scene::ISceneNode*>(camera)}) {
        addBehaviour(node, manager, 103, [](io::IAttributes* in) { in->setAttribute("EnableInclination", true); });
        addBehaviour(node, manager, 104, [](io::IAttributes* in) { in->setAttribute("LookOnlyWhenMouseDown", true); });
        addBehaviour(node, manager, 105, [](io::IAttributes* in) { in->setAttribute("AllowZooming", true); });
        addBehaviour(node, manager, 114);
    }
    addBehaviour(root, manager, 114, [](io::IAttributes* in) { in->setAttribute("Object to Follow", "12"); });
    addBehaviour(root, manager, 115, [](io::IAttributes* in) {
        in->setAttribute("WalkAnimation", "walk");
        in->setAttribute("RunAnimation", "run");
        in->setAttribute("UseAcceleration", true);
    });
    camera->drop();
}

// The motion behaviours on the root, where the fuzz target reads them: a line run in no time,
// a path followed with a list that clones and deletes, and two texture frames.
void addMotionBehaviours(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltPathSceneNode* path = new CQueltPathSceneNode(root, manager, 11, core::vector3df(0, 1, 0));
    path->setName("track");
    path->drop();
    addBehaviour(root, manager, 100);
    addBehaviour(root, manager, 101, [](io::IAttributes* in) { in->setAttribute("TimeForWay", 0); });
    addBehaviour(root, manager, 102);
    auto* follow = static_cast<scene::CQueltAnimatorFollowPath*>(addBehaviour(root, manager, 106));
    follow->PathToFollow = "track";
    follow->WhenEndReached = scene::EPER_START_AGAIN_AND_DO_ACTION;
    follow->TimeDisplacement = 250;
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    for (s32 type : {EACT_CLONE_SCENE_NODE, EACT_DELETE_SCENE_NODE}) {
        IVQAction* action = list->createActionByType(type);
        list->addAction(action);
        action->drop();
    }
    follow->setAction(list);
    list->drop();
    auto* textures = static_cast<scene::CQueltAnimatorAnimateTextures*>(addBehaviour(root, manager, 109));
    video::IVideoDriver* driver = manager->getVideoDriver();
    for (const char* name : {"frame0.png", "frame1.png"})
        textures->addTexture(driver->addTexture(core::dimension2d<s32>(2, 2), name));
}

// Game actors on the root, where the fuzz target reads them, and on a mesh: a path walker that
// turns at once, with a hit list and an attack list firing bullets, and a flyer.
void addGameActors(scene::ISceneNode* root, scene::ISceneManager* manager)
{
    CQueltPathSceneNode* path = new CQueltPathSceneNode(root, manager, 13, core::vector3df(0, 0, 0));
    path->setName("patrol");
    path->drop();
    auto* walker = static_cast<scene::CQueltAnimatorGameAI*>(addBehaviour(root, manager, 113));
    walker->Mode = scene::EAM_FOLLOW_PATH;
    walker->PathToFollow = 13;
    walker->TurnTimeMs = 0;
    walker->Tags = "red";
    walker->AttacksActorsWithTags = "blue";
    walker->Animations[scene::CQueltAnimatorGameAI::EAA_DIE] = "die";
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    IVQAction* action = list->createActionByType(EACT_SET_OR_CHANGE_A_VARIABLE);
    list->addAction(action);
    action->drop();
    walker->setActionList(scene::CQueltAnimatorGameAI::EAL_ON_HIT, list);
    list->drop();
    list = new CVQActionHandler(nullptr, nullptr);
    CVQActionShoot* shoot = new CVQActionShoot();
    shoot->BulletType = CVQActionShoot::EBT_SCENE_NODE_CLONE;
    shoot->BulletNodeId = 1;
    shoot->ShootPositionDisplacement = core::vector3df(0, 5, 0);
    list->addAction(shoot);
    shoot->drop();
    walker->setActionList(scene::CQueltAnimatorGameAI::EAL_ON_ATTACK, list);
    list->drop();
    addMesh(root, manager);
    auto* flyer = static_cast<scene::CQueltAnimatorGameAI*>(addBehaviour(manager->getSceneNodeFromId(1), manager, 113));
    flyer->CanFly = true;
    flyer->Tags = "blue";
}

// A copy of the file without its last bytes.
void writeCutCopy(const std::string& path, const std::string& cutPath, std::size_t cutBytes)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(cutPath, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() > cutBytes ? bytes.size() - cutBytes : 0));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const std::string folder = std::string(argv[1]) + "/";
    writeSeed(folder + "meshNode.qelt", addMesh);
    writeSeed(folder + "skyBoxNode.qelt", [](scene::ISceneNode* root, scene::ISceneManager* manager) {
        (new CQueltSkyBoxSceneNode(nullptr, root, manager, 6))->drop();
    });
    writeSeed(folder + "billboardNode.qelt", addBillboard);
    writeSeed(folder + "cameraNode.qelt", addCamera);
    writeSeed(folder + "dummyAndLightNodes.qelt", addDummyWithChild);
    writeSeed(folder + "pathNode.qelt", addPath);
    writeSeed(folder + "soundNode.qelt", addSound);
    writeSeed(folder + "particleNode.qelt", addParticles);
    writeSeed(folder + "animatedMeshNode.qelt", addAnimatedMesh);
    writeSeed(folder + "movementBehaviours.qelt", addMovementBehaviours);
    writeSeed(folder + "motionBehaviours.qelt", addMotionBehaviours);
    writeSeed(folder + "gameActors.qelt", addGameActors);
    writeCutCopy(folder + "gameActors.qelt", folder + "gameActorsCut.qelt", 40);
    return 0;
}
