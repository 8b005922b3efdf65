// The mesh viewer: the mesh's frame follows the virtual time, 50 frames a second.
#ifndef TARN_GUI_C_GUI_MESH_VIEWER_H
#define TARN_GUI_C_GUI_MESH_VIEWER_H

#include "engine/gui/IGUIMeshViewer.h"

namespace tarn {
namespace gui {

class CGUIMeshViewer : public IGUIMeshViewer
{
public:
    CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIMeshViewer() override;

    void draw() override;

    void setMesh(scene::IAnimatedMesh* mesh) override;
    scene::IAnimatedMesh* getMesh() const override { return Mesh; }
    void setMaterial(const video::SMaterial& material) override { Material = material; }
    const video::SMaterial& getMaterial() const override { return Material; }

private:
    CGUIMeshViewer(const CGUIMeshViewer&) = delete;
    CGUIMeshViewer& operator=(const CGUIMeshViewer&) = delete;

    void drawFrame();
    void drawMesh(const core::rect<s32>& viewPort);

    video::SMaterial Material;
    scene::IAnimatedMesh* Mesh;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_MESH_VIEWER_H
