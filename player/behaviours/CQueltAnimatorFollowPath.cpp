#include "player/behaviours/CQueltAnimatorFollowPath.h"

#include <cmath>

#include "engine/core/CMatrix4.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionListFields.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/CQueltPathSceneNode.h"
#include "player/nodes/replaceGrabbed.h"

namespace tarn {
namespace scene {

namespace {

const s32 DEFAULT_TIME_NEEDED = 5000;
const char* const END_RULE_LITERALS[] = {"Start Again", "Stop", "Switch To Camera", "Start Again and do Action",
                                         "Stop and do Action", nullptr};
const char FOLLOW_ACTION_ATTRIBUTE[] = "Action";
const char FOLLOW_PATH_ATTRIBUTE[] = "PathToFollow";
const f32 LOOK_AHEAD = 0.001f;
const f32 LOOK_DISTANCE = 100.f;
const f32 SAME_POINT = 0.000001f;
const s32 HAS_TIME_DISPLACEMENT = 1;

bool isOfType(ISceneNode* node, u32 type)
{
    return node && static_cast<u32>(node->getType()) == type;
}

bool runsActions(s32 rule)
{
    return rule == EPER_START_AGAIN_AND_DO_ACTION || rule == EPER_STOP_AND_DO_ACTION;
}

} // namespace

CQueltAnimatorFollowPath::CQueltAnimatorFollowPath(ISceneManager* sceneManager)
    : TimeNeeded(DEFAULT_TIME_NEEDED), LookIntoMovementDirection(false), OnlyMoveWhenCameraActive(true),
      TimeDisplacement(0), WhenEndReached(EPER_START_AGAIN), SceneManager(sceneManager), Action(nullptr), StartTime(0),
      PathLookupFailed(false), LastNode(nullptr), NodeIsCamera(false), PathNode(nullptr), WasInactive(true),
      CameraSwitched(false), ActionDone(false), LastActionRound(0.f)
{
}

CQueltAnimatorFollowPath::~CQueltAnimatorFollowPath()
{
    setPathNode(nullptr);
    dropActionList(Action);
}

void CQueltAnimatorFollowPath::setAction(IVQActionHandler* action)
{
    replaceActionList(Action, action);
}

void CQueltAnimatorFollowPath::setPathNode(CQueltPathSceneNode* path)
{
    if (path == PathNode)
        return;
    replaceGrabbed(PathNode, path);
    PathToFollow = path ? path->getName() : "";
    if (path)
        StartTime = 0;
}

void CQueltAnimatorFollowPath::resolvePath()
{
    if (PathLookupFailed || PathToFollow.size() == 0 || !SceneManager)
        return;
    ISceneNode* found = SceneManager->getSceneNodeFromName(PathToFollow.c_str());
    if (isOfType(found, ESNT_PATH))
        setPathNode(static_cast<CQueltPathSceneNode*>(found));
    else
        PathLookupFailed = true;
}

void CQueltAnimatorFollowPath::switchToCamera()
{
    if (!SceneManager || Camera.size() == 0)
        return;
    ISceneNode* camera = SceneManager->getSceneNodeFromName(Camera.c_str());
    if (isOfType(camera, ESNT_AUTHORED_CAMERA) && !isShownInEditor(SceneManager))
        SceneManager->setActiveCamera(static_cast<ICameraSceneNode*>(camera));
}

void CQueltAnimatorFollowPath::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || !SceneManager || TimeNeeded == 0)
        return;
    if (node != LastNode) {
        LastNode = node;
        NodeIsCamera = isOfType(node, ESNT_AUTHORED_CAMERA);
        return;
    }
    resolvePath();
    if (!PathNode || !followsNow(node, timeMs))
        return;
    if (StartTime == 0)
        StartTime = SceneManager->getStartTime();
    const u32 elapsed = timeMs + static_cast<u32>(TimeDisplacement) - StartTime;
    f32 t = static_cast<f32>(elapsed) / static_cast<f32>(TimeNeeded);
    if (t > 1.f && !PathNode->isClosedCircle())
        t = applyEndRule(t, node);
    else
        CameraSwitched = false;
    const core::vector3df position = PathNode->getPathPosition(t, false);
    node->setPosition(position);
    if (LookIntoMovementDirection && PathNode->getPointCount() > 0)
        lookAlongPath(node, t, position);
}

bool CQueltAnimatorFollowPath::followsNow(ISceneNode* node, u32 timeMs)
{
    if (!NodeIsCamera || !OnlyMoveWhenCameraActive)
        return true;
    if (SceneManager->getActiveCamera() != node) {
        if (PathNode->getPointCount() > 0)
            node->setPosition(PathNode->getPointAbsolute(0));
        WasInactive = true;
        return false;
    }
    if (StartTime == 0 || WasInactive)
        StartTime = timeMs;
    WasInactive = false;
    return true;
}

f32 CQueltAnimatorFollowPath::applyEndRule(f32 t, ISceneNode* node)
{
    const bool mayRun = Action && !isShownInEditor(SceneManager);
    switch (WhenEndReached) {
    case EPER_START_AGAIN:
        return std::fmod(t, 1.f);
    case EPER_STOP:
        return 1.f;
    case EPER_SWITCH_TO_CAMERA:
        if (!CameraSwitched) {
            switchToCamera();
            CameraSwitched = true;
        }
        return 1.f;
    case EPER_START_AGAIN_AND_DO_ACTION:
        if (t > LastActionRound + 1.f && mayRun) {
            Action->execute(node, SceneManager);
            LastActionRound = t;
        }
        return std::fmod(t, 1.f);
    case EPER_STOP_AND_DO_ACTION:
        if (!ActionDone && mayRun) {
            Action->execute(node, SceneManager);
            ActionDone = true;
        }
        return 1.f;
    default:
        return t;
    }
}

void CQueltAnimatorFollowPath::lookAlongPath(ISceneNode* node, f32 t, const core::vector3df& position)
{
    core::vector3df direction = PathNode->getPathPosition(t + LOOK_AHEAD, false) - position;
    if (direction.getLength() <= SAME_POINT)
        return;
    direction.setLength(LOOK_DISTANCE);
    if (NodeIsCamera) {
        static_cast<ICameraSceneNode*>(node)->setTarget(position + direction);
        return;
    }
    core::matrix4 towards;
    towards.setEulerRotationDegrees(direction.getRotationTowards());
    core::matrix4 additional;
    additional.setEulerRotationDegrees(AdditionalRotation);
    node->setRotation((towards * additional).getRotationDegrees());
}

ISceneNodeAnimator* CQueltAnimatorFollowPath::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    CQueltAnimatorFollowPath* clone = new CQueltAnimatorFollowPath(SceneManager);
    return finishClone(clone, [&] {
        clone->setPathNode(PathNode);
        clone->TimeNeeded = TimeNeeded;
        clone->LookIntoMovementDirection = LookIntoMovementDirection;
        clone->OnlyMoveWhenCameraActive = OnlyMoveWhenCameraActive;
        clone->PathToFollow = PathToFollow;
        clone->TimeDisplacement = TimeDisplacement;
        clone->AdditionalRotation = AdditionalRotation;
        clone->WhenEndReached = WhenEndReached;
        clone->Camera = Camera;
        clone->Action = cloneActionList(Action);
    });
}

s32 CQueltAnimatorFollowPath::getType() const
{
    return EBT_FOLLOW_PATH;
}

IVQAction* CQueltAnimatorFollowPath::findActionByType(s32 type)
{
    return Action ? Action->getActionByType(type) : nullptr;
}

void CQueltAnimatorFollowPath::replaceSceneNodeId(s32 oldId, s32 newId)
{
    if (Action)
        Action->replaceSceneNodeId(oldId, newId);
}

void CQueltAnimatorFollowPath::serializeAttributes(io::IAttributes* out,
                                                   io::SAttributeExchangeOptions* /*options*/) const
{
    if (SceneManager)
        addSceneNodeNameChoices(out, FOLLOW_PATH_ATTRIBUTE, PathToFollow, SceneManager, ESNT_PATH);
    else
        out->addString(FOLLOW_PATH_ATTRIBUTE, PathToFollow.c_str());
    out->addInt("TimeNeeded(ms)", TimeNeeded);
    out->addBool("LookIntoMovementDirection", LookIntoMovementDirection);
    if (LookIntoMovementDirection && !NodeIsCamera)
        out->addVector3d("AdditionalRotation", AdditionalRotation);
    if (NodeIsCamera)
        out->addBool("OnlyMoveWhenCameraActive", OnlyMoveWhenCameraActive);
    if (!NodeIsCamera || !OnlyMoveWhenCameraActive)
        out->addInt("TimeDisplacement", TimeDisplacement);
    if (!PathNode || PathNode->isClosedCircle())
        return;
    out->addEnum("WhenEndReached", WhenEndReached, END_RULE_LITERALS);
    if (WhenEndReached == EPER_SWITCH_TO_CAMERA && SceneManager)
        addSceneNodeNameChoices(out, "Camera", Camera, SceneManager, ESNT_AUTHORED_CAMERA);
    if (runsActions(WhenEndReached))
        serializeActionListAttribute(out, FOLLOW_ACTION_ATTRIBUTE, Action);
}

void CQueltAnimatorFollowPath::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    PathToFollow = in->getAttributeAsString(FOLLOW_PATH_ATTRIBUTE);
    TimeNeeded = in->getAttributeAsInt("TimeNeeded(ms)");
    LookIntoMovementDirection = in->getAttributeAsBool("LookIntoMovementDirection");
    if (NodeIsCamera)
        OnlyMoveWhenCameraActive = in->getAttributeAsBool("OnlyMoveWhenCameraActive");
    if (in->existsAttribute("TimeDisplacement"))
        TimeDisplacement = in->getAttributeAsInt("TimeDisplacement");
    if (in->existsAttribute("AdditionalRotation"))
        AdditionalRotation = in->getAttributeAsVector3d("AdditionalRotation");
    if (in->existsAttribute("WhenEndReached"))
        WhenEndReached = in->getAttributeAsEnumeration("WhenEndReached", END_RULE_LITERALS);
    if (in->existsAttribute("Camera"))
        Camera = in->getAttributeAsString("Camera");
    if (PathToFollow.size() == 0)
        setPathNode(nullptr);
    deserializeActionListAttribute(in, FOLLOW_ACTION_ATTRIBUTE, Action);
    PathLookupFailed = false;
    resolvePath();
}

void CQueltAnimatorFollowPath::serialize(CQueltSerializer* writer)
{
    writer->writeS32(TimeNeeded);
    writer->writeBool(LookIntoMovementDirection);
    writer->writeStringc(PathToFollow);
    writer->writeBool(OnlyMoveWhenCameraActive);
    writer->writeVector3df(AdditionalRotation);
    writer->writeU8(WhenEndReached);
    writer->writeStringc(Camera);
    writer->writeS32(TimeDisplacement != 0 ? HAS_TIME_DISPLACEMENT : 0);
    if (TimeDisplacement != 0)
        writer->writeS32(TimeDisplacement);
    if (runsActions(WhenEndReached))
        writeActionList(writer, Action);
}

void CQueltAnimatorFollowPath::deserialize(CQueltDeserializer* reader)
{
    TimeNeeded = reader->readS32();
    LookIntoMovementDirection = reader->readBool();
    reader->readString(PathToFollow);
    OnlyMoveWhenCameraActive = reader->readBool();
    reader->readVector3df(AdditionalRotation);
    WhenEndReached = static_cast<s8>(reader->readU8());
    reader->readString(Camera);
    if (reader->readS32() & HAS_TIME_DISPLACEMENT)
        TimeDisplacement = reader->readS32();
    if (runsActions(WhenEndReached))
        readActionList(reader, Action);
}

} // namespace scene
} // namespace tarn
