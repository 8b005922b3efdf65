// Running the variable actions against a control interface that keeps variables, and the
// substitution of $name$ references.
#include <gtest/gtest.h>

#include <string>

#include "player/actions/CVQActionIf.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionSetOverlayText.h"
#include "player/actions/CVQActionStoreLoadVariable.h"
#include "player/actions/CVQActionSwitchToScene.h"
#include "player/actions/variableSubstitution.h"
#include "engine/scene/ISceneManager.h"
#include "player/nodes/CQuelt2DOverlayNode.h"
#include "tests/player/actions/actionTestSupport.h"
#include "tests/player/document/documentDevice.h"
#include "tests/support/allocationCounting.h"

namespace {

using namespace tarn;
using namespace actiontest;

scene::ISceneNode* const SOME_NODE = reinterpret_cast<scene::ISceneNode*>(0x100);
scene::ISceneManager* const SOME_SCENE = reinterpret_cast<scene::ISceneManager*>(0x200);

class VariableActions : public ::testing::Test
{
protected:
    // Runs the operation on a variable holding start, with a value operand.
    std::string change(const char* start, s32 operation, const char* value)
    {
        Services.Control.setText("x", start);
        CVQActionSetOrChangeAVariable action;
        action.Terms = SVQVariableTerms{"x", operation, EVVT_VALUE, value};
        action.execute(nullptr, nullptr);
        return Services.Control.variable("x")->getString();
    }

    // The If's nested list switches to "then" when run.
    bool holds(s32 comparison, s32 valueType, const char* value)
    {
        CVQActionIf action;
        action.Terms = SVQVariableTerms{"x", comparison, valueType, value};
        CVQActionSwitchToScene* then = new CVQActionSwitchToScene();
        then->SceneName = "then";
        CVQActionHandler* list = makeActionList({then});
        action.setActionList(list);
        list->drop();
        Services.Control.SwitchedTo.clear();
        action.execute(SOME_NODE, SOME_SCENE);
        return !Services.Control.SwitchedTo.empty();
    }

    CTestServices Services;
};

TEST_F(VariableActions, OperationsOnTheFloatValues)
{
    struct Case
    {
        const char* start;
        s32 operation;
        const char* value;
        const char* result;
    } cases[] = {
        {"5", EVO_SET, "hello", "hello"},
        {"5", EVO_ADD, "2.5", "7.500000"},
        {"5", EVO_ADD, "abc", "5"},
        {"5", EVO_SUBTRACT, "7", "-2"},
        {"5", EVO_DIVIDE, "2", "2.500000"},
        {"5", EVO_DIVIDE, "0", "0"},
        {"7", EVO_DIVIDE_INTEGER, "2", "3"},
        {"-7", EVO_DIVIDE_INTEGER, "2", "-3"},
        {"7", EVO_DIVIDE_INTEGER, "0", "0"},
        {"1.5", EVO_MULTIPLY, "3", "4.500000"},
        {"-1.5", EVO_MULTIPLY_INTEGER, "3", "-4"},
        {"5", 7, "2", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, change(c.start, c.operation, c.value)) << c.start << " op " << c.operation << " " << c.value;
}

TEST_F(VariableActions, ChangesCreateTheTargetAndAreReported)
{
    CVQActionSetOrChangeAVariable action;
    action.Terms = SVQVariableTerms{"score", EVO_ADD, EVVT_VALUE, "10"};
    action.execute(nullptr, nullptr);
    action.execute(nullptr, nullptr);
    EXPECT_EQ(20, Services.Control.variable("score")->getInt());
    EXPECT_EQ((std::vector<std::string>{"score", "score"}), Services.Control.Changed);

    // An unknown operation is reported too; a missing operand variable is not.
    action.Terms.Choice = 9;
    action.execute(nullptr, nullptr);
    action.Terms = SVQVariableTerms{"score", EVO_SET, EVVT_VARIABLE, "missing"};
    action.execute(nullptr, nullptr);
    EXPECT_EQ(3u, Services.Control.Changed.size());
    EXPECT_EQ(20, Services.Control.variable("score")->getInt());
    EXPECT_FALSE(Services.Control.hasVariable("missing"));
}

TEST_F(VariableActions, SetTakesTheOperandVariablesKindAndValue)
{
    Services.Control.setText("name", "Ada");
    CVQActionSetOrChangeAVariable action;
    action.Terms = SVQVariableTerms{"copy", EVO_SET, EVVT_VARIABLE, "name"};
    action.execute(nullptr, nullptr);
    EXPECT_TRUE(Services.Control.variable("copy")->isString());
    EXPECT_STREQ("Ada", Services.Control.variable("copy")->getString());
}

TEST_F(VariableActions, IfComparesTextsOrFloatValues)
{
    Services.Control.setText("x", "1");
    EXPECT_TRUE(holds(EVC_EQUAL, EVVT_VALUE, "1"));
    EXPECT_FALSE(holds(EVC_EQUAL, EVVT_VALUE, "1.0"));
    IVQVariable* x = Services.Control.variable("x");
    x->setInt(1);
    EXPECT_TRUE(holds(EVC_EQUAL, EVVT_VALUE, "1.0"));
    EXPECT_TRUE(holds(EVC_EQUAL, EVVT_VALUE, "1.0000001"));
    EXPECT_TRUE(holds(EVC_NOT_EQUAL, EVVT_VALUE, "1.1"));
    EXPECT_TRUE(holds(EVC_BIGGER, EVVT_VALUE, "0.5"));
    EXPECT_FALSE(holds(EVC_BIGGER, EVVT_VALUE, "1"));
    EXPECT_TRUE(holds(EVC_SMALLER, EVVT_VALUE, "2"));
    EXPECT_FALSE(holds(4, EVVT_VALUE, "1"));
    Services.Control.setText("limit", "0");
    EXPECT_TRUE(holds(EVC_BIGGER, EVVT_VARIABLE, "limit"));
    EXPECT_FALSE(holds(EVC_EQUAL, EVVT_VARIABLE, "nothing"));
}

TEST_F(VariableActions, IfCreatesItsVariableAndRunsTheListForTheSameNode)
{
    CVQActionIf action;
    action.Terms = SVQVariableTerms{"fresh", EVC_EQUAL, EVVT_VALUE, "0"};
    CVQActionSwitchToScene* then = new CVQActionSwitchToScene();
    CVQActionHandler* list = makeActionList({then});
    action.setActionList(list);
    list->drop();
    // The nested switch asks only when it gets the node and the scene the If got.
    action.execute(nullptr, SOME_SCENE);
    EXPECT_TRUE(Services.Control.hasVariable("fresh"));
    EXPECT_TRUE(Services.Control.SwitchedTo.empty());
    action.execute(SOME_NODE, SOME_SCENE);
    EXPECT_EQ(1u, Services.Control.SwitchedTo.size());
}

TEST_F(VariableActions, SavingAMissingVariableCreatesNothingAndLoadingCreatesIt)
{
    CVQActionStoreLoadVariable save;
    save.VariableName = "best";
    save.Load = false;
    save.execute(nullptr, nullptr);
    EXPECT_FALSE(Services.Control.hasVariable("best"));
    EXPECT_TRUE(Services.Control.Stored.empty());

    Services.Control.setText("best", "42");
    save.execute(nullptr, nullptr);
    EXPECT_EQ("42", Services.Control.Stored["best"]);

    CVQActionStoreLoadVariable load;
    load.VariableName = "other";
    Services.Control.Stored["other"] = "7";
    load.execute(nullptr, nullptr);
    EXPECT_STREQ("7", Services.Control.variable("other")->getString());
    EXPECT_TRUE(Services.Control.Changed.empty());
}

TEST_F(VariableActions, EmptyNamesAndMissingServicesDoNothing)
{
    CVQActionSetOrChangeAVariable change;
    CVQActionIf test;
    CVQActionStoreLoadVariable load;
    change.execute(nullptr, nullptr);
    test.execute(nullptr, nullptr);
    load.execute(nullptr, nullptr);
    EXPECT_TRUE(Services.Control.Variables.empty());

    Services.Services->setControlInterface(nullptr);
    change.Terms.VariableName = "x";
    change.execute(nullptr, nullptr);
    Services.Services->setControlInterface(&Services.Control);
    EXPECT_TRUE(Services.Control.Variables.empty());
}

TEST_F(VariableActions, ReferencesAreReplacedLeftToRightOnce)
{
    Services.Control.setText("a", "1");
    Services.Control.setText("b", "2");
    Services.Control.setText("item", "sword");
    Services.Control.setText("score", "12");
    Services.Control.setText("trap", "$a$");
    struct Case
    {
        const char* text;
        const char* result;
    } cases[] = {
        {"Score: $score$", "Score: 12"},
        {"$a$$b$", "12"},
        {"$a$ $missing$", "1 $missing$"},
        {"Cost: $5 for $item$", "Cost: $5 for sword"},
        {"[$trap$]", "[$a$]"},
        {"$$a$", "$1"},
        {"no references", "no references"},
        {"open $a", "open $a"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result, substituteVariables(c.text, &Services.Control).c_str()) << c.text;
    EXPECT_FALSE(Services.Control.hasVariable("missing"));
}

TEST_F(VariableActions, ManyReferencesInALongTextAreReplacedInOnePass)
{
    Services.Control.setText("a", "1");
    std::string text;
    for (u32 i = 0; i < 10000; ++i)
        text += "$a$ ";
    test::AllocatedBytes = 0;
    test::CountAllocations = true;
    const core::stringc result = substituteVariables(text.c_str(), &Services.Control);
    test::CountAllocations = false;
    // A text put together anew for every reference would take 10,000 copies of 40,000 bytes.
    EXPECT_LT(test::AllocatedBytes, 2000000);
    std::string expected;
    for (u32 i = 0; i < 10000; ++i)
        expected += "1 ";
    EXPECT_EQ(result.c_str(), expected);
}

class OverlayText : public doctest::NullDeviceTest
{
protected:
    OverlayText() : SceneManager(Device->getSceneManager())
    {
        Overlay = new CQuelt2DOverlayNode(SceneManager->getRootSceneNode(), SceneManager, 60, nullptr, nullptr,
                                          core::vector3df());
        Overlay->drop();
        Overlay->setText("before");
        Services.Control.setText("score", "12");
    }

    std::string runOn(scene::ISceneNode* currentNode, const SVQNodeReference& reference, const char* text)
    {
        CVQActionSetOverlayText action;
        action.Overlay = reference;
        action.Text = text;
        action.execute(currentNode, SceneManager);
        return Overlay->getText().c_str();
    }

    CTestServices Services;
    scene::ISceneManager* SceneManager;
    CQuelt2DOverlayNode* Overlay;
};

TEST_F(OverlayText, SetsTheOverlaysTextWithVariables)
{
    scene::ISceneNode* other = SceneManager->addEmptySceneNode(nullptr, 61);
    EXPECT_EQ("Score: 12", runOn(other, SVQNodeReference{60, false}, "Score: $score$"));
    EXPECT_EQ("plain", runOn(Overlay, SVQNodeReference{-1, true}, "plain"));
    // Other nodes, missing nodes and a missing current node change nothing.
    EXPECT_EQ("plain", runOn(other, SVQNodeReference{-1, true}, "x"));
    EXPECT_EQ("plain", runOn(other, SVQNodeReference{99, false}, "x"));
    EXPECT_EQ("plain", runOn(nullptr, SVQNodeReference{60, false}, "x"));
}

TEST_F(OverlayText, WithoutThePlayerTheTextStaysAsWritten)
{
    Services.Services->setControlInterface(nullptr);
    EXPECT_EQ("Score: $score$", runOn(Overlay, SVQNodeReference{-1, true}, "Score: $score$"));
    Services.Services->setControlInterface(&Services.Control);
}

} // namespace
