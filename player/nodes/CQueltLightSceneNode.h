// The document's light ("qlgh"): the engine light with a fixed culling box, a light record
// whose position moves the node, a payload and a short authoring attribute list (one
// colour, the radius, shadow casting), and an icon only the authoring tool draws.
#ifndef PLAYER_NODES_C_QUELT_LIGHT_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_LIGHT_SCENE_NODE_H

#include "engine/scene/nodes/CLightSceneNode.h"
#include "player/document/IQueltSerializationSupport.h"
#include "player/nodes/CQueltEditorIcon.h"

class CQueltLightSceneNode : public tarn::scene::CLightSceneNode, public IQueltSerializationSupport
{
public:
    CQueltLightSceneNode(tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* manager, tarn::s32 id,
                         const tarn::core::vector3df& position, tarn::video::SColorf color, tarn::f32 radius);

    // Also moves the node to the record's position.
    void setLightData(const tarn::video::SLight& light) override;

    void onRegisterSceneNode() override;
    void render() override;
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // Point and spot lights keep their box; a directional light empties it for good.
    void updateLight() override;

private:
    void drawEditorIcon();

    CQueltEditorIcon EditorIcon;
};

#endif // PLAYER_NODES_C_QUELT_LIGHT_SCENE_NODE_H
