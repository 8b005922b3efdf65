// Removes a node from its scene once the delay has passed, at the end of a later draw pass.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_DELETE_SCENE_NODE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_DELETE_SCENE_NODE_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

class CVQActionDeleteSceneNode : public CVQActionBase<CVQActionDeleteSceneNode, EACT_DELETE_SCENE_NODE>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Node reference, delay, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    SVQNodeReference Node;
    // Milliseconds of virtual time; a negative delay counts as 0.
    tarn::s32 TimeUntilDeletion = 0;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_DELETE_SCENE_NODE_H
