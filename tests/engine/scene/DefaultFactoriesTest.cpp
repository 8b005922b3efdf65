// The default node and animator factories that every scene manager registers first.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneNodeFactory.h"
#include "tests/engine/scene/engineNodesTestSupport.h"

using namespace tarn;
using namespace scenetest;

namespace {

std::string codeText(u32 code)
{
    return std::string{static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                       static_cast<char>((code >> 16) & 0xFF), static_cast<char>(code >> 24)};
}

TEST_F(EngineNodeFixture, NodeFactoryListsTheEngineTypesInOrder)
{
    scene::ISceneNodeFactory* factory = Manager->getDefaultSceneNodeFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->getCreatableSceneNodeTypeCount(), 18u);
    const char* const names[] = {"cube",  "sphere", "text",  "waterSurface", "terrain", "skyBox",
                                 "shadowVolume", "octTree", "mesh", "light", "empty", "dummyTransformation",
                                 "camera", "billBoard", "animatedMesh", "particleSystem", "cameraMaya", "cameraFPS"};
    const char* const codes[] = {"cube", "sphr", "text", "watr", "terr", "sky_", "shdw", "octt", "mesh",
                                 "lght", "emty", "dmmy", "cam_", "bill", "amsh", "ptcl", "camM", "camF"};
    for (u32 i = 0; i < 18; ++i) {
        EXPECT_STREQ(factory->getCreatableSceneNodeTypeName(i), names[i]);
        EXPECT_EQ(codeText(factory->getCreatableSceneNodeType(i)), codes[i]);
        EXPECT_STREQ(factory->getCreatableSceneNodeTypeName(factory->getCreatableSceneNodeType(i)), names[i]);
    }
    EXPECT_EQ(factory->getCreatableSceneNodeType(18), scene::ESNT_UNKNOWN);
    EXPECT_EQ(factory->getCreatableSceneNodeTypeName(18u), nullptr);
    EXPECT_EQ(factory->getCreatableSceneNodeTypeName(scene::ESNT_ANY), nullptr);
    EXPECT_STREQ(Manager->getSceneNodeTypeName(scene::ESNT_SHADOW_VOLUME), "shadowVolume");
}

TEST_F(EngineNodeFixture, NodeFactoryCreatesByExactName)
{
    scene::ISceneNode* parent = Manager->addEmptySceneNode();
    struct Case
    {
        const char* name;
        scene::E_SCENE_NODE_TYPE type;
    };
    const Case cases[] = {
        {"cube", scene::ESNT_CUBE},          {"sphere", scene::ESNT_SPHERE},
        {"skyBox", scene::ESNT_SKY_BOX},     {"mesh", scene::ESNT_MESH},
        {"light", scene::ESNT_LIGHT},        {"empty", scene::ESNT_EMPTY},
        {"dummyTransformation", scene::ESNT_DUMMY_TRANSFORMATION},
        {"camera", scene::ESNT_CAMERA},      {"billBoard", scene::ESNT_BILLBOARD},
        {"cameraMaya", scene::ESNT_CAMERA},  {"cameraFPS", scene::ESNT_CAMERA},
        {"animatedMesh", scene::ESNT_ANIMATED_MESH}, {"octTree", scene::ESNT_OCT_TREE},
        {"particleSystem", scene::ESNT_PARTICLE_SYSTEM}, {"terrain", scene::ESNT_TERRAIN},
    };
    for (const Case& c : cases) {
        scene::ISceneNode* node = Manager->addSceneNode(c.name, parent);
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(codeText(node->getType()), codeText(c.type)) << c.name;
        EXPECT_EQ(node->getParent(), parent) << c.name;
        EXPECT_EQ(node->getID(), -1);
    }

    scene::ISceneNode* cube = Manager->addSceneNode("cube", parent);
    expectVectorNear(cube->getBoundingBox().MaxEdge, core::vector3df(5, 5, 5));
    EXPECT_NE(Manager->addSceneNode("cameraFPS")->getAnimatorOfType(scene::ESNAT_CAMERA_FPS), nullptr);
    EXPECT_NE(Manager->addSceneNode("cameraMaya")->getAnimatorOfType(scene::ESNAT_CAMERA_MAYA), nullptr);

    // Text needs the GUI environment's font, which this manager has not got.
    for (const char* refused : {"Cube", "shadowVolume", "unknown", "", "text"})
        EXPECT_EQ(Manager->addSceneNode(refused, parent), nullptr) << refused;
    EXPECT_EQ(Manager->getDefaultSceneNodeFactory()->addSceneNode(static_cast<const c8*>(nullptr)), nullptr);
}

TEST_F(EngineNodeFixture, AnimatorFactoryCreatesEveryEngineType)
{
    scene::ISceneNodeAnimatorFactory* factory = Manager->getDefaultSceneNodeAnimatorFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->getCreatableSceneNodeAnimatorTypeCount(), 9u);
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    for (u32 i = 0; i < 9; ++i) {
        const c8* name = factory->getCreatableSceneNodeAnimatorTypeName(i);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(factory->getCreatableSceneNodeAnimatorType(i), static_cast<scene::E_ANIMATOR_TYPE>(i));
        scene::ISceneNodeAnimator* animator = factory->createSceneNodeAnimator(name, node);
        ASSERT_NE(animator, nullptr) << name;
        EXPECT_EQ(animator->getType(), static_cast<s32>(i)) << name;
        EXPECT_EQ(animator->getReferenceCount(), 2) << name;
        animator->drop();
    }
    EXPECT_EQ(node->getAnimators().size(), 9u);
    EXPECT_EQ(factory->getCreatableSceneNodeAnimatorType(9), scene::ESNAT_UNKNOWN);
    EXPECT_EQ(factory->getCreatableSceneNodeAnimatorTypeName(9u), nullptr);
    EXPECT_STREQ(factory->getCreatableSceneNodeAnimatorTypeName(scene::ESNAT_CAMERA_MAYA), "cameraMaya");
}

TEST_F(EngineNodeFixture, AnimatorFactoryRefusesOtherNamesAndTypes)
{
    scene::ISceneNodeAnimatorFactory* factory = Manager->getDefaultSceneNodeAnimatorFactory();
    scene::ISceneNode* node = Manager->addEmptySceneNode();
    EXPECT_EQ(factory->createSceneNodeAnimator("Rotation", node), nullptr);
    EXPECT_EQ(factory->createSceneNodeAnimator(static_cast<const c8*>(nullptr), node), nullptr);
    EXPECT_EQ(factory->createSceneNodeAnimator(scene::ESNAT_COUNT, node), nullptr);
    EXPECT_EQ(factory->createSceneNodeAnimator(scene::ESNAT_UNKNOWN, node), nullptr);
    EXPECT_TRUE(node->getAnimators().empty());

    // Without a target the animator is only returned.
    scene::ISceneNodeAnimator* loose = factory->createSceneNodeAnimator("rotation", nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getReferenceCount(), 1);
    loose->drop();
}

} // namespace
