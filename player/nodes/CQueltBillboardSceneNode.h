// The document's billboard ("qbll"): the engine billboard that can also stay upright (its
// vertical edge along the world Y axis whatever the camera's pitch), with an OccludesLight
// authoring flag and a binary form. The shade colours are not stored.
#ifndef PLAYER_NODES_C_QUELT_BILLBOARD_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_BILLBOARD_SCENE_NODE_H

#include "engine/scene/nodes/CBillboardSceneNode.h"
#include "player/document/IQueltSerializationSupport.h"

class CQueltBillboardSceneNode : public tarn::scene::CBillboardSceneNode, public IQueltSerializationSupport
{
public:
    CQueltBillboardSceneNode(tarn::scene::ISceneChangeListener* listener, tarn::scene::ISceneNode* parent,
                             tarn::scene::ISceneManager* manager, tarn::s32 id,
                             const tarn::core::vector3df& position, const tarn::core::dimension2d<tarn::f32>& size,
                             tarn::video::SColor colorTop = 0xFFFFFFFF, tarn::video::SColor colorBottom = 0xFFFFFFFF);

    void render() override;
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    // An upright billboard gets a narrower box; a listener is told of the box corners and
    // the size before they change.
    void setSize(const tarn::core::dimension2d<tarn::f32>& size,
                 tarn::scene::ISceneChangeListener* listener = nullptr) override;

    bool isVertical() const { return IsVertical; }
    void setVertical(bool vertical) { IsVertical = vertical; }
    bool isOccludingLight() const { return OccludesLight; }
    void setOccludingLight(bool occludes) { OccludesLight = occludes; }

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    bool OccludesLight;
    bool IsVertical;
};

#endif // PLAYER_NODES_C_QUELT_BILLBOARD_SCENE_NODE_H
