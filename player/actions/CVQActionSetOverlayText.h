// Sets the text of a 2D overlay node; each $name$ in the text becomes the text of the
// player's variable of that name.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SET_OVERLAY_TEXT_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SET_OVERLAY_TEXT_H

#include "engine/core/tarnString.h"
#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

class CVQActionSetOverlayText : public CVQActionBase<CVQActionSetOverlayText, EACT_SET_OVERLAY_TEXT>
{
public:
    // Nothing unless the reference names a 2D overlay node; without player the text is set
    // as written.
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Overlay.replaceId(oldId, newId); }
    // Reserved word, overlay reference, text.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // "Change which Overlay".
    SVQNodeReference Overlay;
    tarn::core::stringc Text;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SET_OVERLAY_TEXT_H
