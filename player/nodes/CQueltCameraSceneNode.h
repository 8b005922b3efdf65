// The document's camera ("qcam"): the engine camera with an Active flag that selects the
// camera a scene starts with, an aspect ratio that follows the screen unless a preset is
// chosen, and an icon with a line to its target that only the authoring tool draws.
#ifndef PLAYER_NODES_C_QUELT_CAMERA_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_CAMERA_SCENE_NODE_H

#include "engine/core/dimension2d.h"
#include "engine/scene/nodes/CCameraSceneNode.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SMaterial.h"
#include "player/document/IQueltSerializationSupport.h"
#include "player/document/IQueltStartCamera.h"

class CQueltCameraSceneNode : public tarn::scene::CCameraSceneNode,
                              public IQueltSerializationSupport,
                              public IQueltStartCamera
{
public:
    CQueltCameraSceneNode(tarn::scene::ISceneChangeListener* listener, tarn::scene::ISceneNode* parent,
                          tarn::scene::ISceneManager* manager, tarn::s32 id,
                          const tarn::core::vector3df& position = tarn::core::vector3df(0, 0, 0),
                          const tarn::core::vector3df& lookat = tarn::core::vector3df(0, 0, 100));
    ~CQueltCameraSceneNode() override;

    bool isActive() const override { return Active; }
    void setActive(bool active) { Active = active; }
    bool isAutomaticAspect() const { return AutomaticAspect; }

    // Zero components become 1 in the icon; the box follows the given size.
    virtual void setIconSize(const tarn::core::dimension2d<tarn::f32>& size);
    const tarn::core::dimension2d<tarn::f32>& getIconSize() const { return IconSize; }
    // The aspect ratio of the driver's render target (kept when its height is 0); a ratio
    // of 0 becomes 4:3.
    void recalculateAutomaticAspect();

    void onRegisterSceneNode() override;
    void render() override;
    const tarn::core::aabbox3df& getBoundingBox() const override { return Box; }
    tarn::video::SMaterial& getMaterial(tarn::u32 /*index*/) override { return IconMaterial; }
    tarn::u32 getMaterialCount() const override { return 0; }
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

private:
    bool isEditorShowing() const;
    void loadIconOnce();
    // Index of the "AspectRatio" preset that the camera shows.
    tarn::s32 aspectPresetIndex() const;
    // Takes a preset index; others change nothing.
    void applyAspectPreset(tarn::s32 index);
    // Automatic aspect when set, then projection and view area.
    void refreshProjection();
    void drawIcon();
    void buildIconQuad(tarn::scene::ICameraSceneNode* viewer);

    tarn::core::aabbox3df Box;
    tarn::video::S3DVertex IconVertices[4];
    tarn::u16 IconIndices[6];
    tarn::core::dimension2d<tarn::f32> IconSize;
    tarn::video::ITexture* IconTexture;
    bool IconLoadTried;
    tarn::video::SMaterial IconMaterial;
    bool Active;
    bool AutomaticAspect;
};

#endif // PLAYER_NODES_C_QUELT_CAMERA_SCENE_NODE_H
