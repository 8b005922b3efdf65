#include "engine/scene/nodes/CTextSceneNode.h"

#include "engine/gui/IGUIFont.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneCollisionManager.h"

namespace tarn {
namespace scene {

CTextSceneNode::CTextSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, gui::IGUIFont* font,
                               ISceneCollisionManager* coll, const core::vector3df& position, const wchar_t* text,
                               video::SColor color)
    : ITextSceneNode(parent, manager, id, position), Text(text ? text : L""), Color(color), Font(font), Coll(coll),
      Box()
{
    if (Font)
        Font->grab();
    setAutomaticCulling(EAC_OFF);
}

CTextSceneNode::~CTextSceneNode()
{
    if (Font)
        Font->drop();
}

void CTextSceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_TRANSPARENT);
    ISceneNode::onRegisterSceneNode();
}

void CTextSceneNode::render()
{
    if (!Font || !Coll)
        return;
    const core::position2d<s32> pos =
        Coll->getScreenCoordinatesFrom3DPosition(getAbsolutePosition(), SceneManager->getActiveCamera());
    const core::rect<s32> r(pos, core::dimension2d<s32>(1, 1));
    Font->draw(Text.c_str(), r, Color, true, true, nullptr);
}

} // namespace scene
} // namespace tarn
