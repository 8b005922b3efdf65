// Restarts every behaviour of a node, in the node's order.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_RESTART_BEHAVIORS_H
#define PLAYER_ACTIONS_C_VQ_ACTION_RESTART_BEHAVIORS_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

class CVQActionRestartBehaviors : public CVQActionBase<CVQActionRestartBehaviors, EACT_RESTART_BEHAVIORS>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Node reference, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    SVQNodeReference Node;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_RESTART_BEHAVIORS_H
