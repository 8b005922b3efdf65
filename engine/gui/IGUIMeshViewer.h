// Draws an animated mesh into its rectangle as a viewport.
#ifndef TARN_GUI_I_GUI_MESH_VIEWER_H
#define TARN_GUI_I_GUI_MESH_VIEWER_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {
class IAnimatedMesh;
}
namespace gui {

class IGUIMeshViewer : public IGUIElement
{
public:
    IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle)
    {
    }

    // Null is allowed.
    virtual void setMesh(scene::IAnimatedMesh* mesh) = 0;
    virtual scene::IAnimatedMesh* getMesh() const = 0;
    virtual void setMaterial(const video::SMaterial& material) = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_MESH_VIEWER_H
