// What the triggers share: the scene manager they were made for (not grabbed) and the
// action list "Action" (grabbed, may be null) that they run when their condition is met.
// Action lookups and node id replacements go to the list.
#ifndef PLAYER_BEHAVIOURS_C_QUELT_ACTION_TRIGGER_H
#define PLAYER_BEHAVIOURS_C_QUELT_ACTION_TRIGGER_H

#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/behaviours/IQueltAnimationDrawerSupport.h"
#include "player/document/IQueltSerializationSupport.h"

class IVQActionHandler;

namespace tarn {
namespace scene {

class CQueltActionTrigger : public ISceneNodeAnimator,
                            public IQueltSerializationSupport,
                            public IQueltAnimationDrawerSupport
{
public:
    explicit CQueltActionTrigger(ISceneManager* sceneManager);
    ~CQueltActionTrigger() override;

    CQueltActionTrigger(const CQueltActionTrigger&) = delete;
    CQueltActionTrigger& operator=(const CQueltActionTrigger&) = delete;

    IVQAction* findActionByType(s32 type) override;
    void replaceSceneNodeId(s32 oldId, s32 newId) override;

    ISceneManager* getSceneManager() const { return SceneManager; }
    IVQActionHandler* getAction() const { return Action; }
    // Grabs the list and drops the held one; null removes it.
    void setAction(IVQActionHandler* action);

protected:
    // Runs the list, when there is one, for the node.
    void runAction(ISceneNode* node);
    // Gives the clone a deep copy of the list.
    void cloneActionInto(CQueltActionTrigger& clone) const;

    // The reserved word and the list, after the class's own fields.
    void writeActionTail(CQueltSerializer* writer) const;
    void readActionTail(CQueltDeserializer* reader);
    void serializeActionAttribute(io::IAttributes* out) const;
    void deserializeActionAttribute(io::IAttributes* in);

    ISceneManager* SceneManager;
    IVQActionHandler* Action;
};

} // namespace scene
} // namespace tarn

#endif // PLAYER_BEHAVIOURS_C_QUELT_ACTION_TRIGGER_H
