// The authored dummy transformation node: its stored matrix places its children, whatever
// its own position says.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/CEmptySceneNode.h"
#include "player/nodes/CQueltDummyTransformationSceneNode.h"
#include "tests/player/nodes/nodeTestSupport.h"

using namespace tarn;
using namespace doctest;

namespace {

class DummyTransformationSceneNodeTest : public NodeTest
{
protected:
    CQueltDummyTransformationSceneNode* addDummy()
    {
        CQueltDummyTransformationSceneNode* dummy
            = new CQueltDummyTransformationSceneNode(nullptr, Root, SceneManager, 5);
        dummy->drop();
        return dummy;
    }

    // An empty child at (0, 0, 1) below parent; its world position.
    static core::vector3df childPosition(scene::ISceneNode* parent)
    {
        scene::ISceneNode* child = parent->getChildren().empty() ? nullptr : *parent->getChildren().begin();
        if (!child) {
            child = new scene::CEmptySceneNode(parent, parent->getSceneManager(), -1);
            child->setPosition(core::vector3df(0, 0, 1));
            child->drop();
        }
        parent->updateAbsolutePosition();
        child->updateAbsolutePosition();
        return child->getAbsolutePosition();
    }
};

TEST_F(DummyTransformationSceneNodeTest, StoredMatrixPlacesTheChildrenNotThePosition)
{
    CQueltDummyTransformationSceneNode* source = addDummy();
    source->getRelativeTransformationMatrix().setTranslation(core::vector3df(10, 0, 0));
    const Bytes moved = payloadOf(*source);

    CQueltDummyTransformationSceneNode* identity = addDummy();
    identity->setPosition(core::vector3df(50, 50, 50));
    const Bytes stored = payloadOf(*identity);
    EXPECT_FALSE(identity->getRelativeTransformationMatrix().getIdentityFlag()) << "writing clears the hint";
    readPayload(*identity, stored, Device);
    EXPECT_EQ(childPosition(identity), core::vector3df(0, 0, 1)) << "the header position plays no part";

    readPayload(*identity, moved, Device);
    EXPECT_EQ(childPosition(identity), core::vector3df(10, 0, 1));
    EXPECT_EQ(payloadOf(*identity), moved);

    scene::ISceneNode* clone = identity->clone();
    EXPECT_EQ(clone->getParent(), Root);
    EXPECT_EQ(childPosition(clone), core::vector3df(10, 0, 1)) << "the clone carries the matrix and its child";
}

TEST_F(DummyTransformationSceneNodeTest, ShortPayloadAndAttributes)
{
    CQueltDummyTransformationSceneNode* dummy = addDummy();
    readPayload(*dummy, ByteBuilder().f32le(1).f32le(2).Data, Device);
    EXPECT_EQ(childPosition(dummy), core::vector3df(0, 0, 1));

    dummy->setName("group");
    io::CAttributes attributes;
    dummy->serializeAttributes(&attributes);
    ASSERT_EQ(attributes.getAttributeCount(), 2u);
    EXPECT_STREQ(attributes.getAttributeName(0), "Name");
    EXPECT_STREQ(attributes.getAttributeName(1), "Visible");
}

} // namespace
