// Copies a node under the same parent, shows the copy, gives it a fresh random id from 10 to
// 9999, makes the copy's own behaviours name the copy where they named the source by id,
// and runs the nested list with the copy as current node.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_CLONE_SCENE_NODE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_CLONE_SCENE_NODE_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

class IVQActionHandler;

class CVQActionCloneSceneNode : public CVQActionBase<CVQActionCloneSceneNode, EACT_CLONE_SCENE_NODE>
{
public:
    CVQActionCloneSceneNode() = default;
    // The copy holds a clone of the nested list.
    CVQActionCloneSceneNode(const CVQActionCloneSceneNode& other);
    ~CVQActionCloneSceneNode() override;

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // The nested list keeps its ids.
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Node reference, reserved word, nested list.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    IVQActionHandler* getActionList() const { return Actions; }
    // Grabs the list; null removes it.
    void setActionList(IVQActionHandler* list);

    SVQNodeReference Node;

private:
    IVQActionHandler* Actions = nullptr;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_CLONE_SCENE_NODE_H
