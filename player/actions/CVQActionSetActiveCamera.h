// Asks the player to make a camera node active; the camera is named by id only.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SET_ACTIVE_CAMERA_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SET_ACTIVE_CAMERA_H

#include "player/actions/CVQActionBase.h"

class CVQActionSetActiveCamera : public CVQActionBase<CVQActionSetActiveCamera, EACT_SET_ACTIVE_CAMERA>
{
public:
    // Nothing unless the id names an engine or authored camera.
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override;
    // Camera node id, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::s32 CameraId = -1;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SET_ACTIVE_CAMERA_H
