// Sets a node's rotation or turns it by a vector of degrees, at once or, animated, over Time
// milliseconds through a timed rotation behaviour.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_ROTATION_H
#define PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_ROTATION_H

#include "engine/core/vector3d.h"
#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

enum E_ROTATION_CHANGE
{
    ERC_SET_ABSOLUTE = 0,
    ERC_ROTATE_BY = 1
};

class CVQActionChangeSceneNodeRotation
    : public CVQActionBase<CVQActionChangeSceneNodeRotation, EACT_CHANGE_SCENE_NODE_ROTATION>
{
public:
    // An unknown rotation type turns the node to (0, 0, 0).
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Type, node reference, vector, animated word, and only when animated the time.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // E_ROTATION_CHANGE.
    tarn::s32 RotationType = ERC_SET_ABSOLUTE;
    SVQNodeReference Node;
    tarn::core::vector3df Vector;
    bool Animated = false;
    tarn::s32 TimeMs = 1000;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_ROTATION_H
