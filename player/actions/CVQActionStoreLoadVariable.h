// Saves a variable to the user's persistent storage or loads it from there. Loading
// creates a missing variable; saving a missing one saves nothing.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_STORE_LOAD_VARIABLE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_STORE_LOAD_VARIABLE_H

#include "engine/core/tarnString.h"
#include "player/actions/CVQActionBase.h"

class CVQActionStoreLoadVariable : public CVQActionBase<CVQActionStoreLoadVariable, EACT_STORE_LOAD_VARIABLE>
{
public:
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // Reserved word, variable name, load flag.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::core::stringc VariableName;
    // False saves.
    bool Load = true;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_STORE_LOAD_VARIABLE_H
