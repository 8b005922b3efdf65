// A clickable spot of a panorama scene ("hspt"): an image of a fixed pixel size drawn
// centred on the screen projection of the node's position. It carries a caption and three
// on-click options (go to a scene, open a website, run a script text) that are stored and
// edited but not acted on by the player. Hotspots cannot be cloned.
#ifndef PLAYER_NODES_C_QUELT_HOTSPOT_NODE_H
#define PLAYER_NODES_C_QUELT_HOTSPOT_NODE_H

#include "engine/core/dimension2d.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"
#include "engine/core/tarnString.h"
#include "engine/core/vector2d.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/IQueltSerializationSupport.h"

namespace tarn {
namespace scene {
class ICameraSceneNode;
class ISceneCollisionManager;
} // namespace scene
namespace video {
class ITexture;
} // namespace video
} // namespace tarn

struct SHotspotData
{
    // The extra fields are kept and written back; they mean nothing to the player.
    tarn::core::vector2df ExtraPoint;
    tarn::s32 ExtraNumber = -1;
    tarn::core::stringc Caption;
    bool OnClickOpenWebsite = false;
    bool OnClickExecuteJScript = false;
    bool OnClickGotoScene = false;
    tarn::core::stringc Website;
    tarn::core::stringc Target;
    tarn::core::stringc JScript;
    tarn::core::stringc Scene;
    tarn::core::stringc ExtraText;
    bool ExtraFlag = false;
};

class CQueltHotspotNode : public tarn::scene::ISceneNode, public IQueltSerializationSupport
{
public:
    // The collision manager is not used.
    CQueltHotspotNode(tarn::scene::ISceneNode* parent, tarn::scene::ISceneManager* manager, tarn::s32 id,
                      tarn::scene::ISceneCollisionManager* collisionManager, const tarn::core::vector3df& position);
    ~CQueltHotspotNode() override;

    tarn::core::dimension2d<tarn::s32> getSize() const { return tarn::core::dimension2d<tarn::s32>(Width, Height); }
    const SHotspotData& getData() const { return Data; }
    SHotspotData& getData() { return Data; }
    tarn::video::ITexture* getImage() const { return Image; }
    void setImage(tarn::video::ITexture* image);

    // The point's screen position scaled by screen over viewport size (the viewport's
    // origin not added); (-10000, -10000) without a camera or behind it. A null camera
    // means the active one.
    tarn::core::position2d<tarn::s32> getScreenPosition(tarn::f32 x, tarn::f32 y, tarn::f32 z,
                                                        tarn::scene::ICameraSceneNode* camera = nullptr) const;
    // Where render draws the image, edges included; false when the node's position has no
    // screen position.
    bool getDrawnRectangle(tarn::core::rect<tarn::s32>& out) const;

    void onRegisterSceneNode() override;
    // Nothing without an image.
    void render() override;
    const tarn::core::aabbox3df& getBoundingBox() const override { return Box; }
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Nothing in the engine form, either way.
    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    void writeHotspotData(CQueltSerializer* writer) const;
    void readHotspotData(CQueltDeserializer* reader);

    tarn::core::aabbox3df Box;
    tarn::s32 Width;
    tarn::s32 Height;
    SHotspotData Data;
    tarn::video::ITexture* Image;
};

#endif // PLAYER_NODES_C_QUELT_HOTSPOT_NODE_H
