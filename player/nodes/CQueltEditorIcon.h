// The icon an authored node shows only in the authoring tool: a texture of the tool's
// default textures folder, looked up once the scene manager says the tool shows the scene,
// and drawn as a square facing the camera. Also the circle such nodes draw around them.
#ifndef PLAYER_NODES_C_QUELT_EDITOR_ICON_H
#define PLAYER_NODES_C_QUELT_EDITOR_ICON_H

#include "engine/core/tarnString.h"
#include "engine/core/vector3d.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace scene {
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace tarn

class CQueltEditorIcon
{
public:
    // fileName follows the folder given by the scene manager's "TARN_Editor_Defaulttextures".
    explicit CQueltEditorIcon(const tarn::c8* fileName);
    ~CQueltEditorIcon();
    CQueltEditorIcon(const CQueltEditorIcon&) = delete;
    CQueltEditorIcon& operator=(const CQueltEditorIcon&) = delete;

    // The first call while "TARN_Editor" is true looks the texture up (it may be missing).
    void loadOnce(tarn::scene::ISceneManager* manager);
    tarn::video::ITexture* getTexture() const { return Texture; }

    // A square of the side facing the camera around centre, in world coordinates, with the
    // icon in the transparent alpha-channel material without lighting.
    void draw(tarn::video::IVideoDriver* driver, const tarn::scene::ICameraSceneNode& camera,
              const tarn::core::vector3df& centre, tarn::f32 side, tarn::video::SColor colour) const;

private:
    tarn::core::stringc FileName;
    tarn::video::ITexture* Texture;
    bool Tried;
};

// A 16-line outline of the horizontal circle around centre, in the material set.
void drawHorizontalCircle(tarn::video::IVideoDriver* driver, const tarn::core::vector3df& centre, tarn::f32 radius,
                          tarn::video::SColor colour);

#endif // PLAYER_NODES_C_QUELT_EDITOR_ICON_H
