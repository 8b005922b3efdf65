// Asks the player to make the named scene current; an empty name is asked for too.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SWITCH_TO_SCENE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SWITCH_TO_SCENE_H

#include "player/actions/sceneNameAttribute.h"

class CVQActionSwitchToScene : public CVQSceneNameAction<CVQActionSwitchToScene, EACT_SWITCH_TO_SCENE>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    // Scene name, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SWITCH_TO_SCENE_H
