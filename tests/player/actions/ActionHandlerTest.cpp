// The action list: its binary form with hostile chunks, its attribute form, clones and
// the node references of actions.
#include <gtest/gtest.h>

#include "engine/io/CAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/actions/CVQActionCloneSceneNode.h"
#include "player/actions/CVQActionIf.h"
#include "player/actions/CVQActionOpenWebpage.h"
#include "player/actions/CVQActionQuitApplication.h"
#include "player/actions/CVQActionReloadScene.h"
#include "player/actions/CVQActionSwitchToScene.h"
#include "player/actions/SVQNodeReference.h"
#include "player/actions/actionListFields.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/document/documentDevice.h"

namespace {

using namespace tarn;
using namespace actiontest;
using doctest::ByteBuilder;
using doctest::Bytes;

CVQActionSwitchToScene* switchTo(const char* name)
{
    CVQActionSwitchToScene* action = new CVQActionSwitchToScene();
    action->SceneName = name;
    return action;
}

std::vector<std::string> sceneNames(IVQActionHandler* list)
{
    std::vector<std::string> names;
    for (s32 i = 0; i < list->getActionCount(); ++i)
        names.push_back(static_cast<CVQActionSwitchToScene*>(list->getAction(i))->SceneName.c_str());
    return names;
}

ByteBuilder switchChunk(const char* name)
{
    return actionChunk(EACT_SWITCH_TO_SCENE, ByteBuilder().str(name).s32le(0));
}

TEST(ActionHandler, WritesTypedActionChunksAndReadsThemBack)
{
    CVQActionHandler* list = makeActionList({switchTo("a"), new CVQActionOpenWebpage(), switchTo("b")});
    const Bytes bytes = actionListBytes(list);
    const ByteBuilder expected = actionListChunk(
        {switchChunk("a"), actionChunk(EACT_OPEN_WEBPAGE, ByteBuilder().s32le(0).str("http://").str("_blank")),
         switchChunk("b")});
    EXPECT_EQ(expected.Data, bytes);

    CVQActionHandler* read = readActionList(bytes);
    ASSERT_EQ(3, read->getActionCount());
    EXPECT_EQ(EACT_OPEN_WEBPAGE, read->getAction(1)->getType());
    EXPECT_EQ(bytes, actionListBytes(read));
    read->drop();
    list->drop();
}

TEST(ActionHandler, SkipsUnknownTypesAndForeignChunksKeepingTheOthersInOrder)
{
    const ByteBuilder bytes = actionListChunk({switchChunk("first"), actionChunk(24, ByteBuilder().s32le(7)),
                                               ByteBuilder().chunk(31, ByteBuilder().s32le(1)),
                                               actionChunk(-1, ByteBuilder()), switchChunk("last")});
    CVQActionHandler* list = readActionList(bytes.Data);
    EXPECT_EQ((std::vector<std::string>{"first", "last"}), sceneNames(list));
    list->drop();
}

TEST(ActionHandler, RunsEveryActionInOrderForTheSameNodeAndScene)
{
    CTestServices services;
    CVQActionHandler* list = makeActionList({switchTo("a"), switchTo("b"), switchTo("c")});
    list->execute(reinterpret_cast<scene::ISceneNode*>(0x10), reinterpret_cast<scene::ISceneManager*>(0x20));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), services.Control.SwitchedTo);
    list->drop();
}

TEST(ActionHandler, AnEmptyListChunkGivesAnEmptyList)
{
    CVQActionHandler* list = readActionList(actionListChunk({}).Data);
    EXPECT_EQ(0, list->getActionCount());
    list->execute(nullptr, nullptr);
    list->drop();
}

TEST(ActionHandler, AChunkOfAnotherTagIsSkippedAndTheListKeepsItsActions)
{
    const ByteBuilder bytes = ByteBuilder().chunk(30, ByteBuilder().s32le(EACT_RELOAD_SCENE)).s32le(99);
    CQueltDeserializer* reader = doctest::readerOver(bytes.Data);
    CVQActionHandler* list = makeActionList({switchTo("kept")});
    list->deserialize(reader);
    EXPECT_EQ((std::vector<std::string>{"kept"}), sceneNames(list));
    EXPECT_EQ(10, doctest::positionOf(reader));
    reader->drop();
    list->drop();
}

TEST(ActionHandler, ATruncatedListKeepsTheWholeActionsBeforeTheCut)
{
    const Bytes bytes = actionListChunk({switchChunk("one"), switchChunk("two")}).Data;
    for (size_t length = 0; length <= bytes.size(); ++length) {
        CVQActionHandler* list = readActionList(Bytes(bytes.begin(), bytes.begin() + length));
        EXPECT_LE(list->getActionCount(), 2);
        if (length == bytes.size()) {
            EXPECT_EQ((std::vector<std::string>{"one", "two"}), sceneNames(list));
        }
        list->drop();
    }
}

TEST(ActionHandler, ListsLeaveTheRestOfTheReadersChunk)
{
    const ByteBuilder bytes = actionListChunk({switchChunk("x")}).s32le(1234);
    CQueltDeserializer* reader = doctest::readerOver(bytes.Data);
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    list->deserialize(reader);
    EXPECT_EQ(1234, reader->readS32());
    reader->drop();
    list->drop();
}

// An If payload whose nested list holds the given action chunks.
ByteBuilder ifChunk(std::initializer_list<ByteBuilder> nested)
{
    return actionChunk(EACT_IF,
                       ByteBuilder().s32le(0).str("x").s32le(0).s32le(0).str("1").s32le(1).bytes(
                           actionListChunk(nested).Data));
}

// A CloneSceneNode payload whose nested list holds the given action chunks.
ByteBuilder cloneChunk(std::initializer_list<ByteBuilder> nested)
{
    return actionChunk(EACT_CLONE_SCENE_NODE,
                       ByteBuilder().s32le(-1).u8s({1}).s32le(0).s32le(1).bytes(actionListChunk(nested).Data));
}

// The list nested in the first action, when that is an If or a CloneSceneNode.
IVQActionHandler* firstNestedList(IVQActionHandler* list)
{
    IVQAction* first = list->getAction(0);
    if (CVQActionIf* condition = dynamic_cast<CVQActionIf*>(first))
        return condition->getActionList();
    if (CVQActionCloneSceneNode* clone = dynamic_cast<CVQActionCloneSceneNode*>(first))
        return clone->getActionList();
    return nullptr;
}

TEST(ActionHandler, NestedListsStopAtTheReadersDepthLimit)
{
    const s32 depth = 400;
    for (auto wrap : {ifChunk, cloneChunk}) {
        ByteBuilder chunk = switchChunk("deepest");
        for (s32 i = 0; i < depth; ++i)
            chunk = wrap({chunk});
        const ByteBuilder bytes = actionListChunk({chunk, switchChunk("after")}).s32le(77);
        CQueltDeserializer* reader = doctest::readerOver(bytes.Data);
        CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
        list->deserialize(reader);
        EXPECT_EQ(77, reader->readS32());
        reader->drop();

        ASSERT_EQ(2, list->getActionCount());
        EXPECT_EQ(EACT_SWITCH_TO_SCENE, list->getAction(1)->getType());
        s32 levels = 0;
        for (IVQActionHandler* nested = list; nested && nested->getActionCount() > 0; ++levels)
            nested = firstNestedList(nested);
        EXPECT_GT(levels, 50);
        EXPECT_LT(levels, depth);
        list->drop();
    }
}

TEST(ActionHandler, AddRemoveAndLookUp)
{
    CVQActionHandler* list = makeActionList({switchTo("a"), new CVQActionReloadScene(), switchTo("b")});
    EXPECT_EQ(nullptr, list->getAction(-1));
    EXPECT_EQ(nullptr, list->getAction(3));
    EXPECT_EQ(list->getAction(0), list->getActionByType(EACT_SWITCH_TO_SCENE));
    EXPECT_EQ(nullptr, list->getActionByType(EACT_SHOOT));
    list->addAction(nullptr);
    list->removeActionByIndex(3);
    list->removeAction(nullptr);
    EXPECT_EQ(3, list->getActionCount());

    IVQAction* reload = list->getAction(1);
    reload->grab();
    list->removeAction(reload);
    EXPECT_EQ(1, reload->getReferenceCount());
    reload->drop();
    list->removeActionByIndex(0);
    EXPECT_EQ((std::vector<std::string>{"b"}), sceneNames(list));
    list->drop();
}

TEST(ActionHandler, ClonesAreIndependentAndHaveNoDevice)
{
    CVQActionHandler* list = new CVQActionHandler(nullptr, reinterpret_cast<TarnwickDevice*>(0x1000));
    IVQAction* quit = list->createActionByType(EACT_QUIT_APPLICATION);
    list->addAction(quit);
    quit->drop();
    CVQActionHandler* copy = static_cast<CVQActionHandler*>(list->clone());
    EXPECT_EQ(nullptr, copy->getDevice());
    ASSERT_EQ(1, copy->getActionCount());
    EXPECT_NE(list->getAction(0), copy->getAction(0));
    EXPECT_EQ(1, copy->getAction(0)->getReferenceCount());
    // The cloned quit action keeps its device; one made by the clone has none.
    EXPECT_EQ(list->getDevice(), static_cast<CVQActionQuitApplication*>(copy->getAction(0))->getDevice());
    IVQAction* made = copy->createActionByType(EACT_QUIT_APPLICATION);
    EXPECT_EQ(nullptr, static_cast<CVQActionQuitApplication*>(made)->getDevice());
    made->drop();
    copy->removeActionByIndex(0);
    EXPECT_EQ(1, list->getActionCount());
    copy->drop();
    list->drop();
}

TEST(ActionHandler, TheFactoryMakesNothingOutsideItsTypes)
{
    CVQActionHandler list(nullptr, nullptr);
    for (s32 type : {-1, 24, 1000})
        EXPECT_EQ(nullptr, list.createActionByType(type));
    for (s32 type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        IVQAction* action = list.createActionByType(type);
        ASSERT_NE(nullptr, action);
        EXPECT_EQ(type, action->getType());
        EXPECT_EQ(1, action->getReferenceCount());
        action->drop();
    }
}

TEST(ActionListFields, PresenceFlagThenTheListChunk)
{
    IVQActionHandler* none = nullptr;
    EXPECT_EQ(ByteBuilder().s32le(0).Data,
              doctest::writtenBytes([&](CQueltSerializer& writer) { writeActionList(&writer, none); }));

    CVQActionHandler* list = makeActionList({switchTo("s")});
    const Bytes bytes = doctest::writtenBytes([&](CQueltSerializer& writer) { writeActionList(&writer, list); });
    EXPECT_EQ(ByteBuilder().s32le(1).bytes(actionListBytes(list)).Data, bytes);

    IVQActionHandler* held = nullptr;
    CQueltDeserializer* reader = doctest::readerOver(ByteBuilder().s32le(5).bytes(actionListBytes(list)).s32le(0).Data);
    readActionList(reader, held);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(1, held->getReferenceCount());
    EXPECT_EQ(1, held->getActionCount());
    // A zero flag keeps the held list.
    readActionList(reader, held);
    EXPECT_EQ(1, held->getActionCount());
    reader->drop();
    dropActionList(held);
    list->drop();
}

TEST(ActionListFields, TheUserPointerAttributeSetsReplacesAndClearsTheList)
{
    CVQActionHandler* list = makeActionList({switchTo("s")});
    io::CAttributes* attributes = new io::CAttributes();
    serializeActionListAttribute(attributes, "Action", list);
    EXPECT_EQ(io::EAT_USER_POINTER_REFCOUNTED, attributes->getAttributeType("Action"));
    EXPECT_EQ(2, list->getReferenceCount());

    IVQActionHandler* held = list;
    list->grab();
    deserializeActionListAttribute(attributes, "Action", held);
    EXPECT_EQ(list, held);
    EXPECT_EQ(3, list->getReferenceCount());

    // Missing or of another type: unchanged.
    deserializeActionListAttribute(attributes, "Other", held);
    attributes->addInt("Number", 0);
    deserializeActionListAttribute(attributes, "Number", held);
    EXPECT_EQ(list, held);

    attributes->setRefCountedUserPointer("Action", nullptr);
    deserializeActionListAttribute(attributes, "Action", held);
    EXPECT_EQ(nullptr, held);
    EXPECT_EQ(1, list->getReferenceCount());
    attributes->drop();
    list->drop();
}

class NodeReference : public doctest::NullDeviceTest
{
protected:
    NodeReference() : SceneManager(Device->getSceneManager())
    {
        Box = SceneManager->addEmptySceneNode(nullptr, 7);
        Box->setName("box");
    }

    SVQNodeReference readBack(const char* text, SVQNodeReference reference)
    {
        io::CAttributes* attributes = new io::CAttributes();
        attributes->addString("Change which SceneNode", text);
        reference.deserializeAttribute(attributes, "Change which SceneNode", SceneManager);
        attributes->drop();
        return reference;
    }

    scene::ISceneManager* SceneManager;
    scene::ISceneNode* Box;
};

TEST_F(NodeReference, AttributeTextsChooseTheNode)
{
    const SVQNodeReference box{7, false};
    const SVQNodeReference current{-1, true};
    struct Case
    {
        const char* text;
        SVQNodeReference before;
        s32 id;
        bool currentNode;
    } cases[] = {
        {"12", current, 12, false},
        {"7", box, -1, false},
        {"box", box, 7, false},
        {"box", current, -1, false},
        {"[the current scene node]", box, -1, true},
        {"someone", box, -1, false},
    };
    for (const Case& c : cases) {
        const SVQNodeReference read = readBack(c.text, c.before);
        EXPECT_EQ(c.id, read.Id) << c.text;
        EXPECT_EQ(c.currentNode, read.CurrentNode) << c.text;
    }
}

TEST_F(NodeReference, WrittenAsAnEnumerationNamingTheNode)
{
    struct Case
    {
        SVQNodeReference reference;
        const char* value;
        u32 literalCount;
    } cases[] = {{{7, false}, "box", 4}, {{-1, true}, "[the current scene node]", 3}, {{99, false}, "", 3}};
    for (const Case& c : cases) {
        io::CAttributes* attributes = new io::CAttributes();
        c.reference.serializeAttribute(attributes, "Change which SceneNode", SceneManager);
        EXPECT_STREQ(c.value, attributes->getAttributeAsEnumeration("Change which SceneNode"));
        core::array<core::stringc> literals;
        attributes->getAttributeEnumerationLiterals("Change which SceneNode", literals);
        EXPECT_EQ(c.literalCount, literals.size());
        EXPECT_STREQ("<select>", literals[1].c_str());
        attributes->drop();
    }
}

TEST_F(NodeReference, ResolvesTheCurrentNodeOrTheNodeOfTheId)
{
    scene::ISceneNode* other = SceneManager->addEmptySceneNode(nullptr, 30);
    const SVQNodeReference current{-1, true};
    const SVQNodeReference byId{7, false};
    EXPECT_EQ(other, current.resolve(other, SceneManager));
    EXPECT_EQ(Box, byId.resolve(other, SceneManager));
    EXPECT_EQ(nullptr, (SVQNodeReference{8, false}).resolve(other, SceneManager));
    EXPECT_EQ(nullptr, (SVQNodeReference{}).resolve(other, SceneManager));
    EXPECT_EQ(nullptr, current.resolve(nullptr, SceneManager));
    EXPECT_EQ(nullptr, byId.resolve(other, nullptr));
}

} // namespace
