// The document's sky box ("qsky"): a mesh node whose generated mesh is a cube of six
// one-quad buffers, drawn around the active camera in the sky pass without depth test, so
// it seems infinitely far away. The face textures live in the buffers' materials and reach
// the document with the embedded mesh. Rotating the node turns the sky; moving it does not.
#ifndef PLAYER_NODES_C_QUELT_SKY_BOX_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_SKY_BOX_SCENE_NODE_H

#include "player/nodes/CQueltMeshSceneNode.h"

namespace tarn {
namespace scene {
class ICameraSceneNode;
} // namespace scene
namespace video {
class IVideoDriver;
} // namespace video
} // namespace tarn

class CQueltSkyBoxSceneNode : public CQueltMeshSceneNode
{
public:
    CQueltSkyBoxSceneNode(tarn::scene::ISceneChangeListener* listener, tarn::scene::ISceneNode* parent,
                          tarn::scene::ISceneManager* manager, tarn::s32 id);

    void onRegisterSceneNode() override;
    void render() override;
    // Always the zero box: the sky is never culled.
    const tarn::core::aabbox3df& getBoundingBox() const override { return Box; }
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    // Also clamps texture layer 0 of every face to the edge, so no seams show.
    void setGeneratedMesh(tarn::scene::SMesh* mesh) override;

    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    void renderAroundCamera(tarn::video::IVideoDriver* driver, const tarn::scene::ICameraSceneNode& camera);
    void renderOrthogonalFace(tarn::video::IVideoDriver* driver, const tarn::scene::ICameraSceneNode& camera);
};

#endif // PLAYER_NODES_C_QUELT_SKY_BOX_SCENE_NODE_H
