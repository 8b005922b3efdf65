// The natives of the scene graph: argument checks with their messages, node handles that are
// no longer or never were in the engine's scene, properties, collision restarts and
// animations.
#include "tests/player/script/scriptTestSupport.h"

#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "tests/engine/scene/skinnedMeshTestSupport.h"

#include <cstddef>
#include <new>

using namespace tarn;
using namespace tarn::test;

namespace {

// Stands for the collision behaviour: counts its restarts.
class CRestartCounter : public scene::ISceneNodeAnimator
{
public:
    void animateNode(scene::ISceneNode*, u32) override {}
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
    s32 getType() const override { return 103; }
    void restart() override { ++Restarts; }

    int Restarts = 0;
};

// Stands for a behaviour that runs a script each time its node animates.
class CScriptRunner : public scene::ISceneNodeAnimator
{
public:
    CScriptRunner(IScriptEngine* engine, const c8* code) : Engine(engine), Code(code) {}
    void animateNode(scene::ISceneNode*, u32) override { Engine->executeCode(Code); }
    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }

private:
    IScriptEngine* Engine;
    const c8* Code;
};

// Every node of this class is made in the same storage, as an allocator may hand the memory
// of a removed node to the next one.
class CSameAddressNode : public scene::ISceneNode
{
public:
    explicit CSameAddressNode(scene::ISceneNode* parent) : ISceneNode(parent, nullptr) {}
    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void*, std::align_val_t) {}

private:
    core::aabbox3df Box;
};

alignas(CSameAddressNode) unsigned char SameAddressStorage[sizeof(CSameAddressNode)];

void* CSameAddressNode::operator new(std::size_t size, std::align_val_t alignment)
{
    EXPECT_LE(size, sizeof(SameAddressStorage));
    EXPECT_LE(static_cast<std::size_t>(alignment), alignof(CSameAddressNode));
    return SameAddressStorage;
}

class SceneGraphNatives : public ScriptTest
{
protected:
    SceneGraphNatives() : Manager(Device->getSceneManager())
    {
        Box = Manager->addEmptySceneNode();
        Box->setName("box");
        Manager->addEmptySceneNode(Box)->setName("first");
        Manager->addEmptySceneNode(Box)->setName("second");
        Manager->addCameraSceneNode()->setName("eye");
        Log.Lines.clear();
    }

    scene::ISceneManager* Manager;
    scene::ISceneNode* Box;
};

TEST_F(SceneGraphNatives, WalkTheTreeByNameRootAndChildIndex)
{
    EXPECT_TRUE(holds("vqbGetSceneNodeChildCount(vqbGetSceneNodeFromName('box')) == 2"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(vqbGetChildSceneNode(vqbGetSceneNodeFromName('box'), 1), 'Name')"
                      " == 'second'"));
    EXPECT_TRUE(holds("vqbGetSceneNodeChildCount(vqbGetRootSceneNode()) == 2"));
    EXPECT_TRUE(holds("vqbGetSceneNodeFromName('nobody') === undefined"));
    EXPECT_TRUE(holds("vqbGetSceneNodeFromName() === undefined"));
    EXPECT_TRUE(holds("vqbGetSceneNodeType(vqbGetSceneNodeFromName('eye')) == 'camera'"));
    EXPECT_TRUE(Log.Lines.empty());
}

// The script's answers by index follow the children as removals and moves leave them.
TEST_F(SceneGraphNatives, ChildIndexesFollowRemovalsAndMoves)
{
    for (const char* name : {"third", "fourth", "fifth"})
        Manager->addEmptySceneNode(Box)->setName(name);
    ASSERT_TRUE(Engine->executeCode("var box = vqbGetSceneNodeFromName('box');\n"
                    "function names() {\n"
                    "    var out = [];\n"
                    "    for (var i = 0; i < vqbGetSceneNodeChildCount(box); ++i)\n"
                    "        out.push(vqbGetSceneNodeProperty(vqbGetChildSceneNode(box, i), 'Name'));\n"
                    "    return out.join();\n"
                    "}\n"
                    "vqbRemoveSceneNode(vqbGetChildSceneNode(box, 0));\n"
                    "vqbRemoveSceneNode(vqbGetChildSceneNode(box, 2));"));
    EXPECT_TRUE(holds("names() == 'second,third,fifth'"));
    Box->addChild(Manager->getSceneNodeFromName("second"));
    Box->insertChild(Manager->getSceneNodeFromName("fifth"), 0);
    EXPECT_TRUE(holds("names() == 'fifth,third,second'"));
    EXPECT_TRUE(holds("vqbGetChildSceneNode(box, 3) === undefined"));
}

// Each native called with a wrong argument count, then with a bad node where one belongs.
TEST_F(SceneGraphNatives, WrongCountsAndBadNodesAreNamedAndGiveNoResult)
{
    expectCalls("var b = vqbGetSceneNodeFromName('box');", {
        {"vqbGetSceneNodeChildCount()", "0", "Could not get child count, wrong amount of parameters."},
        {"vqbGetSceneNodeChildCount(b, 1)", "0", "Could not get child count, wrong amount of parameters."},
        {"vqbGetChildSceneNode(b)", "undefined", "Could not get child, wrong amount of parameters."},
        {"vqbRemoveSceneNode(b, 1)", "undefined", "Could not remove node, wrong amount of parameters."},
        {"vqbGetSceneNodeType()", "undefined", "Could not get scene node type, wrong amount of parameters."},
        {"vqbSetSceneNodeProperty(b, 'Name')", "undefined", "Could not set property, wrong amount of parameters."},
        {"vqbSetSceneNodeProperty(b, 'Name', 1, 2)", "undefined", "Could not set property, wrong amount of parameters."},
        {"vqbGetSceneNodeProperty(b)", "false", "Could get property, wrong amount of parameters."},
        {"vqbSetSceneNodePositionWithoutCollision(b, 1, 2)", "undefined",
         "Could not set property, wrong amount of parameters."},
        {"vqbSetSceneNodeAnimation(b)", "undefined", "Could not set animation, wrong amount of parameters."},
        {"vqbSetSceneNodeAnimationLoop(b, true, 1)", "undefined", "Could not set animation, wrong amount of parameters."},
        {"vqbSetSceneNodeAnimationSpeed()", "undefined", "Could not set animation, wrong amount of parameters."},
        {"vqbGetChildSceneNode(b, -1)", "undefined", "Could not get child, provided index is invalid."},
        {"vqbGetChildSceneNode(b, 2)", "undefined", "Could not get child, provided index is invalid."},
    });

    // A number, the handle of a removed node, of one removed that lives on, and of nodes of
    // another scene, one that lives and one that went with its scene.
    scene::ISceneManager* other = Manager->createNewSceneManager(false);
    other->addEmptySceneNode()->setName("elsewhere");
    scene::ISceneManager* departed = Manager->createNewSceneManager(false);
    departed->addEmptySceneNode()->setName("goneWithItsScene");
    Engine->setSceneManager(other);
    ASSERT_TRUE(Engine->executeCode("var elsewhere = vqbGetSceneNodeFromName('elsewhere');"));
    Engine->setSceneManager(departed);
    ASSERT_TRUE(Engine->executeCode("var goneWithItsScene = vqbGetSceneNodeFromName('goneWithItsScene');"));
    Engine->setSceneManager(nullptr);
    departed->drop();
    scene::ISceneNode* kept = Manager->getSceneNodeFromName("second");
    kept->grab();
    ASSERT_TRUE(Engine->executeCode("var gone = vqbGetSceneNodeFromName('first'); vqbRemoveSceneNode(gone);"
                                    "var kept = vqbGetSceneNodeFromName('second'); vqbRemoveSceneNode(kept);"));
    Manager->setActiveCamera(nullptr);
    for (const char* node : {"7", "gone", "kept", "elsewhere", "goneWithItsScene"}) {
        EXPECT_EQ(logOf(std::string("if (vqbGetSceneNodeChildCount(") + node + ") !== 0) throw 1;"),
                  std::vector<std::string>{"Could not get child count, provided scene node is invalid."})
            << node;
        EXPECT_EQ(logOf(std::string("vqbSetSceneNodeProperty(") + node + ", 'Name', 'x');"),
                  std::vector<std::string>{"Could not set property, provided scene node is invalid."})
            << node;
    }
    EXPECT_TRUE(Box->getChildren().empty());
    EXPECT_STREQ(kept->getName(), "second");
    kept->drop();
    other->drop();
}

// The node and its subtree leave the scene at once; the frame draws on.
TEST_F(SceneGraphNatives, ScriptRemovingTheNodeWhoseBehaviourRunsIt)
{
    CScriptRunner* runner = new CScriptRunner(Engine, "vqbRemoveSceneNode(vqbGetSceneNodeFromName('box'));");
    Box->addAnimator(runner);
    runner->drop();
    Manager->drawAll();
    EXPECT_EQ(Manager->getSceneNodeFromName("box"), nullptr);
    EXPECT_EQ(Manager->getSceneNodeFromName("first"), nullptr);
    Manager->drawAll();
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(SceneGraphNatives, PropertiesCrossAsTheirTypesAndMissingOnesChangeNothing)
{
    ASSERT_TRUE(Engine->executeCode("var b = vqbGetSceneNodeFromName('box');"
                                    "vqbSetSceneNodeProperty(b, 'Position', new vector3d(1, 2, 3));"));
    EXPECT_EQ(Box->getPosition(), core::vector3df(1, 2, 3));
    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodeProperty(b, 'Position', 4, 5, 6);"));
    EXPECT_EQ(Box->getPosition(), core::vector3df(4, 5, 6));
    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodeProperty(b, 'Name', 'crate', 8, 9);"));
    EXPECT_STREQ(Box->getName(), "crate") << "a property that is not a vector takes the third argument";

    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(b, 'Visible') === true"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(b, 'Name') === 'crate'"));
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(b, 'Position').y == 5"));

    EXPECT_EQ(logOf("vqbSetSceneNodeProperty(b, 'Weight', '3');"),
              std::vector<std::string>{"Property does not exist: Weight"});
    EXPECT_EQ(Box->getPosition(), core::vector3df(4, 5, 6));
    EXPECT_EQ(logOf("if (vqbGetSceneNodeProperty(b, 'Weight') !== false) throw 1;"),
              std::vector<std::string>{"Property does not exist: Weight"});
}

TEST_F(SceneGraphNatives, MovingWithoutCollisionRestartsTheCollisionBehaviourFirst)
{
    CRestartCounter* collision = new CRestartCounter();
    Box->addAnimator(collision);
    collision->drop();
    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodePositionWithoutCollision(vqbGetSceneNodeFromName('box'), 7, 8, 9);"));
    EXPECT_EQ(collision->Restarts, 1);
    EXPECT_EQ(Box->getAbsolutePosition(), core::vector3df(7, 8, 9));
}

TEST_F(SceneGraphNatives, AnimationsAreChosenByRangeNameAllOrNone)
{
    scene::CSkinnedMesh* mesh = scenetest::walkingMesh();
    scene::IAnimatedMeshSceneNode* walker = Manager->addAnimatedMeshSceneNode(mesh);
    mesh->drop();
    walker->setName("walker");
    ASSERT_TRUE(Engine->executeCode("var w = vqbGetSceneNodeFromName('walker');"));

    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodeAnimation(w, 'wALK');"));
    EXPECT_EQ(walker->getStartFrame(), 5);
    EXPECT_EQ(walker->getEndFrame(), 12);
    EXPECT_EQ(walker->getAnimationSpeed(), 30.f);
    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodeAnimation(w, 'none');"));
    EXPECT_EQ(walker->getStartFrame(), 0);
    EXPECT_EQ(walker->getEndFrame(), 0);
    ASSERT_TRUE(Engine->executeCode("vqbSetSceneNodeAnimation(w, 'run'); vqbSetSceneNodeAnimationSpeed(w, 12);"
                                    "vqbSetSceneNodeAnimationLoop(w, false);"
                                    "vqbSetSceneNodeAnimationSpeed(vqbGetSceneNodeFromName('box'), 99);"));
    EXPECT_EQ(walker->getEndFrame(), 0) << "an unknown name changes nothing";
    EXPECT_EQ(walker->getAnimationSpeed(), 12.f);
    EXPECT_TRUE(Log.Lines.empty());
}

// A handle names its node only: one made where the removed node was is no node for it.
TEST_F(SceneGraphNatives, AHandleOfARemovedNodeNeverNamesTheNodeMadeInItsPlace)
{
    scene::ISceneNode* removed = new CSameAddressNode(Box);
    removed->setName("removed");
    removed->drop();
    ASSERT_TRUE(Engine->executeCode("var old = vqbGetSceneNodeFromName('removed'); vqbRemoveSceneNode(old);"));
    scene::ISceneNode* successor = new CSameAddressNode(Box);
    ASSERT_EQ(static_cast<void*>(successor), static_cast<void*>(removed));
    successor->setName("successor");
    successor->drop();

    EXPECT_EQ(logOf("if (vqbGetSceneNodeProperty(old, 'Name') !== false) throw 1;"
                    "vqbSetSceneNodeProperty(old, 'Name', 'taken');"),
              (std::vector<std::string>{"Could not get property, provided scene node is invalid.",
                                        "Could not set property, provided scene node is invalid."}));
    EXPECT_STREQ(successor->getName(), "successor");
    EXPECT_TRUE(holds("vqbGetSceneNodeProperty(vqbGetSceneNodeFromName('successor'), 'Name') == 'successor'"));
    EXPECT_TRUE(holds("vqbGetSceneNodeChildCount(vqbGetSceneNodeFromName('box')) == 3"));
}

} // namespace
