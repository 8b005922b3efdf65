// Asks the player to read the named scene again from the document.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_RELOAD_SCENE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_RELOAD_SCENE_H

#include "player/actions/sceneNameAttribute.h"

class CVQActionReloadScene : public CVQSceneNameAction<CVQActionReloadScene, EACT_RELOAD_SCENE>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    // Reserved word, scene name.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_RELOAD_SCENE_H
