// Draws its text with a GUI font, centred on the node's screen position, always upright and
// of constant pixel size.
#ifndef TARN_SCENE_C_TEXT_SCENE_NODE_H
#define TARN_SCENE_C_TEXT_SCENE_NODE_H

#include "engine/core/tarnString.h"
#include "engine/scene/nodes/ITextSceneNode.h"

namespace tarn {
namespace gui {
class IGUIFont;
}
namespace scene {

class ISceneCollisionManager;

class CTextSceneNode : public ITextSceneNode
{
public:
    CTextSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, gui::IGUIFont* font,
                   ISceneCollisionManager* coll, const core::vector3df& position, const wchar_t* text,
                   video::SColor color);
    ~CTextSceneNode() override;

    void onRegisterSceneNode() override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    E_SCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }
    ISceneNode* clone(ISceneNode*, ISceneManager*, ISceneChangeListener*) override { return nullptr; }

    void setText(const wchar_t* text) override { Text = text ? text : L""; }
    void setTextColor(video::SColor color) override { Color = color; }

private:
    CTextSceneNode(const CTextSceneNode&) = delete;
    CTextSceneNode& operator=(const CTextSceneNode&) = delete;

    core::stringw Text;
    video::SColor Color;
    gui::IGUIFont* Font;
    ISceneCollisionManager* Coll;
    core::aabbox3df Box;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_TEXT_SCENE_NODE_H
