// Puts a texture into texture layer 0 of every material of a node or of one material by
// index; on 2D overlays and on-screen input controls it becomes the image instead. A null
// texture empties the layer.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_TEXTURE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_TEXTURE_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQNodeReference.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video
} // namespace tarn

enum E_TEXTURE_CHANGE
{
    ETC_ALL_TEXTURES = 0,
    ETC_MATERIAL_WITH_INDEX = 1
};

class CVQActionChangeSceneNodeTexture
    : public CVQActionBase<CVQActionChangeSceneNodeTexture, EACT_CHANGE_SCENE_NODE_TEXTURE>
{
public:
    CVQActionChangeSceneNodeTexture() = default;
    // The copy holds the texture too.
    CVQActionChangeSceneNodeTexture(const CVQActionChangeSceneNodeTexture& other);
    ~CVQActionChangeSceneNodeTexture() override;

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override { Node.replaceId(oldId, newId); }
    // Type, node reference, texture reference, the index for type 1, reserved word.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    tarn::video::ITexture* getTexture() const { return Texture; }
    // Grabs the texture and drops the held one; null is allowed.
    void setTexture(tarn::video::ITexture* texture);

    // E_TEXTURE_CHANGE; other values change nothing.
    tarn::s32 ChangeType = ETC_ALL_TEXTURES;
    SVQNodeReference Node;
    tarn::s32 MaterialIndex = 0;

private:
    tarn::video::ITexture* Texture = nullptr;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_CHANGE_SCENE_NODE_TEXTURE_H
