// A small command that a behaviour runs when it triggers. Actions live in action lists
// (IVQActionHandler); the list writes each action's type in front of its payload.
#ifndef PLAYER_ACTIONS_I_VQ_ACTION_H
#define PLAYER_ACTIONS_I_VQ_ACTION_H

#include "engine/core/IReferenceCounted.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace io {
class IAttributes;
struct SAttributeExchangeOptions;
} // namespace io
namespace scene {
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace tarn

// Action type ids: stored in front of every action in a document.
enum E_ACTION_TYPE
{
    EACT_MAKE_SCENE_NODE_INVISIBLE = 0,
    EACT_CHANGE_SCENE_NODE_POSITION = 1,
    EACT_CHANGE_SCENE_NODE_ROTATION = 2,
    EACT_CHANGE_SCENE_NODE_SCALE = 3,
    EACT_CHANGE_SCENE_NODE_TEXTURE = 4,
    EACT_PLAY_SOUND = 5,
    EACT_STOP_SOUND = 6,
    EACT_EXECUTE_JAVASCRIPT = 7,
    EACT_OPEN_WEBPAGE = 8,
    EACT_SET_SCENE_NODE_ANIMATION = 9,
    EACT_SWITCH_TO_SCENE = 10,
    EACT_SET_ACTIVE_CAMERA = 11,
    EACT_SET_CAMERA_TARGET = 12,
    EACT_SHOOT = 13,
    EACT_QUIT_APPLICATION = 14,
    EACT_SET_OVERLAY_TEXT = 15,
    EACT_SET_OR_CHANGE_A_VARIABLE = 16,
    EACT_IF = 17,
    EACT_RESTART_BEHAVIORS = 18,
    EACT_STORE_LOAD_VARIABLE = 19,
    EACT_RELOAD_SCENE = 20,
    EACT_DO_IN_THE_FUTURE = 21,
    EACT_CLONE_SCENE_NODE = 22,
    EACT_DELETE_SCENE_NODE = 23
};

class IVQAction : public tarn::IReferenceCounted, public IQueltSerializationSupport
{
public:
    virtual tarn::s32 getType() const = 0;
    // A copy with every setting, reference count 1; a nested action list is cloned too.
    virtual IVQAction* clone() const = 0;
    // currentNode is the node the list runs for; sceneManager the scene it belongs to.
    virtual void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) = 0;
    // The editor's properties; the scene manager only names referenced nodes.
    virtual void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                                     tarn::io::SAttributeExchangeOptions* options = nullptr) const = 0;
    virtual void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                                       tarn::io::SAttributeExchangeOptions* options = nullptr) = 0;
    // Replaces stored node ids equal to oldId, after a node was cloned under a new id.
    virtual void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId)
    {
        (void)oldId;
        (void)newId;
    }
};

#endif // PLAYER_ACTIONS_I_VQ_ACTION_H
