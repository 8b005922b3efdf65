// Plays a named animation of an animated mesh node's skinned mesh, "All" of its frames or
// "None" (names compared without regard to case), in the loop mode given.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SET_SCENE_NODE_ANIMATION_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SET_SCENE_NODE_ANIMATION_H

#include "engine/core/tarnString.h"
#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

class CVQActionSetSceneNodeAnimation
    : public CVQActionBase<CVQActionSetSceneNodeAnimation, EACT_SET_SCENE_NODE_ANIMATION>
{
public:
    // Nothing for other nodes, meshes that are not skinned and unknown names.
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    // "Animation Name" lists the animations of the referenced node's skinned mesh, when there
    // is one; it is read back as text.
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Node reference, loop, name, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    SVQNodeReference Node;
    tarn::core::stringc AnimationName = "All";
    bool Loop = false;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SET_SCENE_NODE_ANIMATION_H
