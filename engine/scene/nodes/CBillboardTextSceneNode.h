// Builds its text from the sprite bank of a bitmap font: one quad per character, one mesh
// buffer per bank texture. Each frame the quads are laid out in world space along the
// camera's horizontal axis, so the line spans the node's width centred on the node.
#ifndef TARN_SCENE_C_BILLBOARD_TEXT_SCENE_NODE_H
#define TARN_SCENE_C_BILLBOARD_TEXT_SCENE_NODE_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/scene/nodes/IBillboardTextSceneNode.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace gui {
class IGUIFont;
class IGUIFontBitmap;
} // namespace gui
namespace scene {

class SMesh;

class CBillboardTextSceneNode : public IBillboardTextSceneNode
{
public:
    // A character's quad: its rectangle's width and height in texels, and the room between its
    // right edge and the next quad's left edge (the end of the line after the last), as the
    // font spaces its glyphs.
    struct SSymbolInfo
    {
        u32 bufNo;
        f32 Width;
        f32 Height;
        f32 Kerning;
        u32 firstInd;
        u32 firstVert;
    };

    CBillboardTextSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, gui::IGUIFont* font,
                            const wchar_t* text, const core::vector3df& position, const core::dimension2d<f32>& size,
                            video::SColor colorTop, video::SColor colorBottom);
    ~CBillboardTextSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return BBox; }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override;
    E_SCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }
    ISceneNode* clone(ISceneNode*, ISceneManager*, ISceneChangeListener*) override { return nullptr; }

    void setSize(const core::dimension2d<f32>& size, ISceneChangeListener* listener = nullptr) override;
    const core::dimension2d<f32>& getSize() const override { return Size; }
    void setColor(const video::SColor& topColor, const video::SColor& bottomColor) override;
    void setColor(const video::SColor& overallColor) override;
    void getColor(video::SColor& topColor, video::SColor& bottomColor) const override;
    void setText(const wchar_t* text) override;
    void setTextColor(video::SColor color) override { Color = color; }

    // The quads' mesh (null without a bitmap font) and their symbols, for inspection.
    const SMesh* getMesh() const { return Mesh; }
    const core::array<SSymbolInfo>& getSymbols() const { return Symbol; }


private:
    CBillboardTextSceneNode(const CBillboardTextSceneNode&) = delete;
    CBillboardTextSceneNode& operator=(const CBillboardTextSceneNode&) = delete;

    // One buffer for each texture of the font's bank that has none yet.
    void addMeshBuffers();
    void addSymbol(u32 index);
    void layOutSymbols(const core::vector3df& horizontalAxis, const core::vector3df& down,
                       const core::vector3df& normal, f32 lineLength);
    // How far below the billboard's middle the symbol's quad starts and ends.
    void spanOf(const SSymbolInfo& info, f32 lineHeight, f32& top, f32& bottom) const;
    void colourSymbols(video::SColor top, video::SColor bottom);

    core::stringw Text;
    video::SColor Color;
    gui::IGUIFontBitmap* Font = nullptr;
    core::dimension2d<f32> Size;
    core::aabbox3df BBox;
    video::SMaterial Material;
    video::SColor ColorTop;
    video::SColor ColorBottom;
    core::array<SSymbolInfo> Symbol;
    // From the start of the line to the first quad's left edge: the first glyph's underhang.
    f32 Lead = 0.f;
    SMesh* Mesh = nullptr;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_BILLBOARD_TEXT_SCENE_NODE_H
