// Moves a node to a point: fixed, offset, relative to another node, along its facing
// direction, at random in a box or relative to where the last shot struck; at once or,
// animated, along a straight line over the time.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_POSITION_H
#define PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_POSITION_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQMoveSettings.h"

class CVQActionChangeSceneNodePosition
    : public CVQActionBase<CVQActionChangeSceneNodePosition, EACT_CHANGE_SCENE_NODE_POSITION>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Move.replaceId(oldId, newId); }
    // Type, node reference, vector, for type 4 the second vector, then the timing.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    SVQMoveSettings Move;
    // The area's other corner (type 4).
    tarn::core::vector3df SecondVector;

private:
    tarn::core::vector3df targetOf(tarn::scene::ISceneNode* node, tarn::scene::ISceneNode* currentNode,
                                   tarn::scene::ISceneManager* sceneManager) const;
    tarn::core::vector3df facingMove(tarn::scene::ISceneNode* node) const;
    tarn::core::vector3df randomInArea() const;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_POSITION_H
