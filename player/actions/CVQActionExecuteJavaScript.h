// Runs its script text through the player's script engine.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_EXECUTE_JAVA_SCRIPT_H
#define PLAYER_ACTIONS_C_VQ_ACTION_EXECUTE_JAVA_SCRIPT_H

#include "engine/core/tarnString.h"
#include "player/actions/CVQActionBase.h"

class CVQActionExecuteJavaScript : public CVQActionBase<CVQActionExecuteJavaScript, EACT_EXECUTE_JAVASCRIPT>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // Reserved word, script text.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::core::stringc Script;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_EXECUTE_JAVA_SCRIPT_H
