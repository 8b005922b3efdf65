// Text nodes of the scene graph drawn with GUI fonts.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ITextSceneNode.h"

using namespace tarn;
using namespace guitest;

namespace {

class TextNodeFixture : public GUIFixture
{
protected:
    void SetUp() override
    {
        GUIFixture::SetUp();
        Manager = scene::createSceneManager(Driver, FileSystem, nullptr, Environment);
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
    }

    void TearDown() override
    {
        Manager->drop();
        GUIFixture::TearDown();
    }

    scene::ISceneManager* Manager = nullptr;
};

TEST_F(TextNodeFixture, TextIsCentredOnTheNodesScreenPosition)
{
    EXPECT_EQ(Manager->addTextSceneNode(nullptr, L"AB"), nullptr);
    scene::ITextSceneNode* node =
        Manager->addTextSceneNode(Environment->getBuiltInFont(), L"AB", video::SColor(0xFF00FF00));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), scene::ESNT_TEXT);
    EXPECT_EQ(node->clone(), nullptr);

    Driver->forget();
    Manager->drawAll();
    ASSERT_EQ(Driver->Images.size(), 2u);
    // "AB" is 12 x 8 around (320, 240).
    EXPECT_EQ(Driver->Images[0].Position, core::position2d<s32>(314, 236));
    EXPECT_EQ(Driver->Images[0].Color, video::SColor(0xFF00FF00));

    node->setText(L"A");
    node->setTextColor(video::SColor(0xFF0000FF));
    Driver->forget();
    Manager->drawAll();
    ASSERT_EQ(Driver->Images.size(), 1u);
    EXPECT_EQ(Driver->Images[0].Color, video::SColor(0xFF0000FF));
}

TEST_F(TextNodeFixture, TheDefaultFactoryMakesAnExampleInTheBuiltInFontBelowTheRoot)
{
    scene::ISceneNode* parent = Manager->addEmptySceneNode();
    scene::ISceneNode* node = Manager->addSceneNode("text", parent);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), scene::ESNT_TEXT);
    EXPECT_EQ(node->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(node->getID(), -1);

    Driver->forget();
    Manager->drawAll();
    ASSERT_EQ(Driver->Images.size(), 7u); // "example"
    const gui::IGUIFontBitmap* builtIn = static_cast<gui::IGUIFontBitmap*>(Environment->getBuiltInFont());
    EXPECT_EQ(Driver->Images[0].Texture, builtIn->getSpriteBank()->getTexture(0));
    EXPECT_EQ(Driver->Images[0].Color, video::SColor(0x64FFFFFF));
}

} // namespace
