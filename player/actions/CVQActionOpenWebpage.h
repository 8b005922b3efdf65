// Holds a web address and a target window; the player does nothing with them.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_OPEN_WEBPAGE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_OPEN_WEBPAGE_H

#include "engine/core/tarnString.h"
#include "player/actions/CVQActionBase.h"

class CVQActionOpenWebpage : public CVQActionBase<CVQActionOpenWebpage, EACT_OPEN_WEBPAGE>
{
public:
    void execute(tarn::scene::ISceneNode*, tarn::scene::ISceneManager*) override {}
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // Reserved word, URL, target.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::core::stringc Url = "http://";
    tarn::core::stringc Target = "_blank";
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_OPEN_WEBPAGE_H
