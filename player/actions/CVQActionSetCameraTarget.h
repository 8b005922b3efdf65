// Points a camera at a fixed point, at its own position plus a vector or at another node
// plus a vector; at once or, animated, moving the target along a straight line over the
// time. Nodes that are not cameras are left alone.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SET_CAMERA_TARGET_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SET_CAMERA_TARGET_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQMoveSettings.h"

class CVQActionSetCameraTarget : public CVQActionBase<CVQActionSetCameraTarget, EACT_SET_CAMERA_TARGET>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Move.replaceId(oldId, newId); }
    // Type, camera reference, vector, then the timing.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Types 0 to 2 of E_POSITION_CHANGE; Node is the camera.
    SVQMoveSettings Move;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SET_CAMERA_TARGET_H
