// Scene XML files: a scene of every engine node type saved, loaded into a fresh scene manager
// and saved again; what the format loses on purpose; and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IDummyTransformationSceneNode.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/scene/ISceneUserDataHandler.h"
#include "engine/video/CNullDriver.h"
#include "fuzz/fuzzSceneFiles.h"
#include "tests/engine/scene/animatedNodeTestSupport.h"
#include "tests/engine/scene/engineNodesTestSupport.h"
#include "tests/engine/scene/modelFileBuilders.h"
#include "tests/engine/scene/sceneTestHelpers.h"
#include "tests/engine/video/imageTestFiles.h"
#include "tests/seedCorpus.h"

using namespace tarn;
using namespace scenetest;

namespace {

// Stores each node's name as its user data and counts what the reader reports.
class CNameUserData : public scene::ISceneUserDataHandler
{
public:
    explicit CNameUserData(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

    void nodeCreated(scene::ISceneNode* node) override { Created.push_back(node); }
    void readUserData(scene::ISceneNode* node, io::IAttributes* userData) override
    {
        Read.push_back(std::string(node->getName()) + "=" + userData->getAttributeAsString("Tag").c_str());
    }
    io::IAttributes* writeUserData(scene::ISceneNode* node) override
    {
        if (std::strlen(node->getName()) == 0)
            return nullptr;
        io::IAttributes* userData = FileSystem->createEmptyAttributes();
        userData->addString("Tag", node->getName());
        return userData;
    }

    std::vector<scene::ISceneNode*> Created;
    std::vector<std::string> Read;

private:
    io::IFileSystem* FileSystem;
};

class SceneFileTest : public ::testing::Test
{
protected:
    SceneFileTest()
        : FileSystem(io::createFileSystem()), Driver(video::createNullDriver(FileSystem, {640, 480})),
          Cursor(new CFakeCursor), Manager(scene::createSceneManager(Driver, FileSystem, Cursor, nullptr))
    {
        setVirtualTime(1000);
    }

    ~SceneFileTest() override
    {
        Manager->drop();
        Cursor->drop();
        Driver->drop();
        FileSystem->drop();
    }

    std::string save(scene::ISceneManager* manager, scene::ISceneUserDataHandler* handler = nullptr)
    {
        tarn::testing::CMemoryWriteFile* file = new tarn::testing::CMemoryWriteFile("scene.xml");
        EXPECT_TRUE(manager->saveScene(file, handler));
        const std::string text(file->Data.begin(), file->Data.end());
        file->drop();
        return text;
    }

    bool load(scene::ISceneManager* manager, const std::string& text, scene::ISceneUserDataHandler* handler = nullptr)
    {
        c8* copy = new c8[text.size() + 1];
        std::memcpy(copy, text.data(), text.size());
        io::IReadFile* file = FileSystem->createMemoryReadFile(copy, static_cast<s32>(text.size()), "scene.xml", true);
        const bool loaded = manager->loadScene(file, handler);
        file->drop();
        return loaded;
    }

    // A new scene manager sharing the mesh cache, for loading into.
    scene::ISceneManager* emptyManager() { return Manager->createNewSceneManager(false); }

    // The saved text with its wide characters narrowed.
    static std::string narrowed(const std::string& text)
    {
        std::string narrow;
        for (char c : text)
            if (c != 0)
                narrow += c;
        return narrow;
    }

    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    CFakeCursor* Cursor;
    scene::ISceneManager* Manager;
};

// One node of each type the default factory makes here, nested, with non-default materials,
// an animator of every type and user data.
void buildEveryNodeType(scene::ISceneManager* manager, io::IFileSystem* fileSystem)
{
    manager->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1.f));
    manager->setBackgroundColor(video::SColor(0xFF102030));
    scene::IAnimatedMesh* hill = manager->addHillPlaneMesh("hill", core::dimension2d<f32>(10, 10),
                                                             core::dimension2d<u32>(2, 2));
    scene::IAnimatedMesh* md2 =
        loadModel(manager, fileSystem, buildMD2(triangleMD2({"stand01", "run01"}, {0, 1})), "walker.md2");

    scene::ISceneNode* group = manager->addEmptySceneNode(nullptr, 1);
    group->setName("group");
    scene::IMeshSceneNode* cube = manager->addCubeSceneNode(20.f, group, 2, core::vector3df(1, 2, 3));
    cube->setName("cube");
    cube->getMaterial(0).Wireframe = true;
    cube->getMaterial(0).DiffuseColor = video::SColor(0xFF336699);
    manager->addSphereSceneNode(5.f, 8, cube, 3)->setName("sphere");
    manager->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, group, 4);
    manager->addMeshSceneNode(hill->getMesh(0), group, 5)->setName("hill");
    manager->addOctTreeSceneNode(hill, group, 6)->setName("octree");
    manager->addLightSceneNode(group, core::vector3df(0, 50, 0), video::SColorf(1, 0.5f, 0.25f), 80.f, 7);
    manager->addBillboardSceneNode(group, core::dimension2d<f32>(4, 8), core::vector3df(0, 4, 0), 8);
    manager->addCameraSceneNode(group, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0), 9)->setName("camera");
    manager->addCameraSceneNodeFPS(group, 90.f, 0.2f, 10);
    manager->addCameraSceneNodeMaya(group, -300.f, 150.f, 250.f, 11);
    scene::IAnimatedMeshSceneNode* walker = manager->addAnimatedMeshSceneNode(md2, group, 12);
    walker->setName("walker");
    walker->setFrameLoop(0, 1);

    scene::ISceneNodeAnimatorFactory* animators = manager->getDefaultSceneNodeAnimatorFactory();
    for (u32 i = 0; i < animators->getCreatableSceneNodeAnimatorTypeCount(); ++i)
        animators->createSceneNodeAnimator(animators->getCreatableSceneNodeAnimatorTypeName(i), group)->drop();
}

u32 countNodes(scene::ISceneNode* node)
{
    u32 count = 1;
    for (scene::ISceneNode* child : node->getChildren())
        count += countNodes(child);
    return count;
}

TEST_F(SceneFileTest, ASavedSceneLoadsIntoAnEqualTreeThatSavesToTheSameBytes)
{
    buildEveryNodeType(Manager, FileSystem);
    CNameUserData writer(FileSystem);
    const std::string saved = save(Manager, &writer);

    scene::ISceneManager* copy = emptyManager();
    CNameUserData reader(FileSystem);
    ASSERT_TRUE(load(copy, saved, &reader));
    EXPECT_EQ(save(copy, &writer), saved);

    EXPECT_EQ(countNodes(copy->getRootSceneNode()), countNodes(Manager->getRootSceneNode()));
    EXPECT_EQ(copy->getBackgroundColor().color, 0xFF102030u);
    EXPECT_FLOAT_EQ(copy->getAmbientLight().g, 0.5f);
    scene::ISceneNode* cube = copy->getSceneNodeFromName("cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getType(), scene::ESNT_CUBE);
    EXPECT_EQ(cube->getParent(), copy->getSceneNodeFromName("group"));
    EXPECT_TRUE(cube->getMaterial(0).Wireframe);
    EXPECT_EQ(cube->getMaterial(0).DiffuseColor.color, 0xFF336699u);
    EXPECT_EQ(copy->getSceneNodeFromName("group")->getAnimators().size(), 9u);
    scene::IAnimatedMeshSceneNode* walker =
        static_cast<scene::IAnimatedMeshSceneNode*>(copy->getSceneNodeFromName("walker"));
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->getMesh(), Manager->getMeshCache()->findMeshByName("walker.md2"));
    // Every node but the root and the camera animators' children reports once, root last.
    EXPECT_EQ(reader.Created.size(), countNodes(copy->getRootSceneNode()));
    EXPECT_EQ(reader.Created.back(), copy->getRootSceneNode());
    EXPECT_NE(std::find(reader.Read.begin(), reader.Read.end(), "sphere=sphere"), reader.Read.end());
    copy->drop();
}

TEST_F(SceneFileTest, LoadingAddsToTheTreeAndResetsOnlyTheRootsTransformation)
{
    Manager->addEmptySceneNode()->setName("one");
    const std::string saved = save(Manager);
    const bool instances = Manager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances");
    Manager->getRootSceneNode()->setPosition(core::vector3df(5, 5, 5));
    Manager->getRootSceneNode()->setScale(core::vector3df(2, 2, 2));

    ASSERT_TRUE(load(Manager, saved));
    ASSERT_TRUE(load(Manager, saved));
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), 3u) << "nothing is cleared";
    EXPECT_EQ(Manager->getRootSceneNode()->getPosition(), core::vector3df(0, 0, 0));
    EXPECT_EQ(Manager->getRootSceneNode()->getScale(), core::vector3df(1, 1, 1));
    EXPECT_EQ(Manager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"), instances);
}

TEST_F(SceneFileTest, WhatTheFormatLeavesOut)
{
    scene::ISceneNode* debug = Manager->addEmptySceneNode();
    debug->setIsDebugObject(true);
    Manager->addEmptySceneNode(debug)->setName("below debug");
    std::string saved = save(Manager);
    EXPECT_EQ(narrowed(saved).find("<node"), std::string::npos) << "a debug object and its subtree are not written";
    EXPECT_NE(narrowed(saved).find("BackgroundColor"), std::string::npos);

    core::matrix4 turned;
    turned.setEulerRotationDegrees(core::vector3df(0, 90, 0));
    Manager->addDummyTransformationSceneNode()->getRelativeTransformationMatrix() = turned;
    Manager->addSkyDomeSceneNode(nullptr, 4, 4, 1.f, 2.f);
    saved = save(Manager);

    scene::ISceneManager* copy = emptyManager();
    ASSERT_TRUE(load(copy, saved));
    scene::ISceneNode* dummy = copy->getSceneNodeFromType(scene::ESNT_DUMMY_TRANSFORMATION);
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->getRelativeTransformation().isIdentity()) << "the matrix is not stored";
    scene::ISceneNode* sky = copy->getSceneNodeFromType(scene::ESNT_SKY_BOX);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getMaterialCount(), 6u) << "sky dome and sky box share a code: the dome comes back as a box";
    copy->drop();
}

// A node type and an animator type that no factory names, the node giving no attributes.
class CNamelessNode : public CProbeNode
{
public:
    using CProbeNode::CProbeNode;
    void serializeAttributes(io::IAttributes*, io::SAttributeExchangeOptions*) const override {}
};

TEST_F(SceneFileTest, TypesNoFactoryNamesAreWrittenWithoutNameAndNotRecreated)
{
    CallLog log;
    CNamelessNode* nameless = new CNamelessNode(Manager->getRootSceneNode(), Manager, &log, "nameless");
    CProbeAnimator* animator = new CProbeAnimator();
    nameless->addAnimator(animator);
    animator->drop();
    Manager->addEmptySceneNode(nameless)->setName("child");
    const std::string saved = save(Manager);
    const std::string text = narrowed(saved);
    const size_t node = text.find("<node type=\"\">");
    ASSERT_NE(node, std::string::npos);
    EXPECT_GT(text.find("<attributes>", node), text.find("<animators>", node))
        << "no attribute block of its own: the animators come first";
    EXPECT_NE(text.find("<string name=\"Type\" value=\"\" />", node), std::string::npos);
    EXPECT_NE(text.find("\"child\"", node), std::string::npos) << "its children are still written";

    scene::ISceneManager* copy = emptyManager();
    ASSERT_TRUE(load(copy, saved));
    EXPECT_TRUE(copy->getRootSceneNode()->getChildren().empty());
    EXPECT_EQ(copy->getSceneNodeFromName("child"), nullptr);
    copy->drop();
}

TEST_F(SceneFileTest, UnknownTypesLoseTheirSubtreeAndLaterSiblingsLoad)
{
    CLogCapture log;
    const std::string text = "<?xml version=\"1.0\"?>\n<tarn_scene>\n"
                             "<node type=\"empty\"><attributes><string name=\"Name\" value=\"outer\"/></attributes>\n"
                             "  <node type=\"teapot\"><node type=\"empty\"><attributes>"
                             "<string name=\"Name\" value=\"lost\"/></attributes></node></node>\n"
                             "  <gizmo/>\n"
                             "  <node type=\"empty\"><attributes><string name=\"Name\" value=\"kept\"/></attributes>"
                             "<animators><attributes><string name=\"Type\" value=\"wobble\"/></attributes></animators>"
                             "</node>\n"
                             "</node></tarn_scene>\n";
    ASSERT_TRUE(load(Manager, text));
    EXPECT_EQ(Manager->getSceneNodeFromName("lost"), nullptr);
    scene::ISceneNode* kept = Manager->getSceneNodeFromName("kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getParent(), Manager->getSceneNodeFromName("outer"));
    EXPECT_TRUE(kept->getAnimators().empty()) << "an unknown animator is skipped silently";
    EXPECT_NE(std::find(log.Texts.begin(), log.Texts.end(), "Could not create scene node of unknown type: teapot"),
              log.Texts.end());
    EXPECT_NE(std::find(log.Texts.begin(), log.Texts.end(), "Found unknown element in tarnwick scene file: gizmo"),
              log.Texts.end());
}

TEST_F(SceneFileTest, MissingFilesAndWritersFail)
{
    CLogCapture log;
    EXPECT_FALSE(Manager->loadScene("no such scene.xml"));
    EXPECT_FALSE(Manager->loadScene(static_cast<io::IReadFile*>(nullptr)));
    EXPECT_FALSE(Manager->saveScene(static_cast<io::IWriteFile*>(nullptr)));
    ASSERT_GE(log.Texts.size(), 2u);
    EXPECT_EQ(log.Texts[0], "Unable to open scene file: no such scene.xml");
    EXPECT_EQ(log.Levels[0], LOG_ERROR);
    EXPECT_EQ(log.Texts[1], "Unable to open scene file");
}

// Damaged files load what they can and never read outside their bytes.
TEST_F(SceneFileTest, DamagedFilesLoadWithoutHarm)
{
    Manager->addCubeSceneNode()->setName("cube");
    const std::string saved = save(Manager);
    std::string deep = "<tarn_scene>";
    for (int i = 0; i < 2000; ++i)
        deep += "<node type=\"empty\">";
    const std::string cases[] = {
        "",
        "not xml at all",
        saved.substr(0, saved.size() / 2),
        "<tarn_scene><node type=\"cube\"><attributes><float name=\"Size\" value=",
        "<tarn_scene><node type=\"cube\"><attributes><bogus name=\"Size\" value=\"3\"/></attributes></node>",
        "<tarn_scene><node type=\"empty\"><attributes><stringwarray name=\"A\" count=\"2147483647\"/>"
        "</attributes></node></tarn_scene>",
        "<tarn_scene><node type=\"cube\"><materials><attributes/><attributes/><attributes/></materials></node>",
        "<tarn_scene><node type=\"mesh\"><attributes><string name=\"Mesh\" value=\"missing.obj\"/>"
        "</attributes></node></tarn_scene>",
        "<tarn_scene><node type=\"empty\"/><node type=\"empty\"><attributes/></node><materials/></tarn_scene>",
        deep,
    };
    for (const std::string& text : cases) {
        scene::ISceneManager* target = emptyManager();
        load(target, text);
        target->drop();
    }
    scene::ISceneManager* target = emptyManager();
    ASSERT_TRUE(load(target, deep));
    u32 depth = 0;
    for (scene::ISceneNode* node = target->getRootSceneNode(); !node->getChildren().empty();
         node = *node->getChildren().begin())
        ++depth;
    EXPECT_EQ(depth, 256u) << "deeper nodes are skipped";
    target->drop();
}

// The scene file fuzzer's seeds, whole and cut every 61 bytes.
TEST(SceneFileCorpus, EverySeedAndItsCutsLoadCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("scenes");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        for (size_t length = 0; length < seed.size(); length += 61)
            tarn::fuzz::fuzzSceneFiles(seed.data(), length);
        tarn::fuzz::fuzzSceneFiles(seed.data(), seed.size());
    }
}

} // namespace
