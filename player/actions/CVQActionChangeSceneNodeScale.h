// Sets a node's scale or multiplies it by a vector, component by component.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_SCALE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_SCALE_H

#include "engine/core/vector3d.h"
#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

enum E_SCALE_CHANGE
{
    ESC_SET_ABSOLUTE = 0,
    ESC_SCALE_BY = 1
};

class CVQActionChangeSceneNodeScale : public CVQActionBase<CVQActionChangeSceneNodeScale, EACT_CHANGE_SCENE_NODE_SCALE>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Type, node reference, vector, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // E_SCALE_CHANGE; other values change nothing.
    tarn::s32 ScaleType = ESC_SET_ABSOLUTE;
    SVQNodeReference Node;
    tarn::core::vector3df Vector;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_SCALE_H
