// Every action of this build keeps its settings through its payload bytes and through its
// editor attributes, and its payload has the documented layout.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/CAttributes.h"
#include "engine/io/IFileSystem.h"
#include "player/actions/CVQActionChangeSceneNodePosition.h"
#include "player/actions/CVQActionChangeSceneNodeRotation.h"
#include "player/actions/CVQActionChangeSceneNodeScale.h"
#include "player/actions/CVQActionChangeSceneNodeTexture.h"
#include "player/actions/CVQActionCloneSceneNode.h"
#include "player/actions/CVQActionDeleteSceneNode.h"
#include "player/actions/CVQActionDoInTheFuture.h"
#include "player/actions/CVQActionExecuteJavaScript.h"
#include "player/actions/CVQActionIf.h"
#include "player/actions/CVQActionMakeSceneNodeInvisible.h"
#include "player/actions/CVQActionOpenWebpage.h"
#include "player/actions/CVQActionPlaySound.h"
#include "player/actions/CVQActionQuitApplication.h"
#include "player/actions/CVQActionReloadScene.h"
#include "player/actions/CVQActionRestartBehaviors.h"
#include "player/actions/CVQActionSetActiveCamera.h"
#include "player/actions/CVQActionSetCameraTarget.h"
#include "player/actions/CVQActionSetOrChangeAVariable.h"
#include "player/actions/CVQActionSetOverlayText.h"
#include "player/actions/CVQActionSetSceneNodeAnimation.h"
#include "player/actions/CVQActionStopSound.h"
#include "player/actions/CVQActionStoreLoadVariable.h"
#include "player/actions/CVQActionSwitchToScene.h"
#include "tests/player/actions/actionTestSupport.h"

namespace {

using namespace tarn;
using namespace actiontest;
using doctest::ByteBuilder;
using doctest::Bytes;

Bytes payloadOf(IVQAction* action)
{
    return doctest::writtenBytes([action](CQueltSerializer& writer) { action->serialize(&writer); });
}

struct FormCase
{
    const char* name;
    std::function<IVQAction*()> make;
    ByteBuilder payload;
    // False where a setting has no attribute (the stop mode) or names no node here (the
    // camera id).
    bool keptByAttributes = true;
};

std::vector<FormCase> formCases()
{
    return {
        {"PlaySound",
         [] {
             CVQActionPlaySound* action = new CVQActionPlaySound(nullptr);
             action->FileName = "/data/sounds/shot.wav";
             action->MinDistance = 40;
             action->Volume = 0.5f;
             action->PlayAs2D = false;
             action->Relative = SVQNodeReference{-1, true};
             action->Position = core::vector3df(1, 2, 3);
             return action;
         },
         // Written as the system's absolute path ("Z:\\data\\sounds\\shot.wav" under wine).
         ByteBuilder()
             .s32le(0)
             .str(io::toAbsolutePath("/data/sounds/shot.wav").c_str())
             .f32le(40)
             .f32le(-1)
             .f32le(0.5f)
             .u8s({0})
             .s32le(-1)
             .u8s({1})
             .f32le(1)
             .f32le(2)
             .f32le(3)},
        {"StopSound",
         [] {
             CVQActionStopSound* action = new CVQActionStopSound(nullptr);
             action->StopMode = 2;
             return action;
         },
         ByteBuilder().s32le(2), false},
        {"ExecuteJavaScript",
         [] {
             CVQActionExecuteJavaScript* action = new CVQActionExecuteJavaScript();
             action->Script = "score = 1;";
             return action;
         },
         ByteBuilder().s32le(0).str("score = 1;")},
        {"OpenWebpage",
         [] {
             CVQActionOpenWebpage* action = new CVQActionOpenWebpage();
             action->Url = "http://example.org/";
             action->Target = "_self";
             return action;
         },
         ByteBuilder().s32le(0).str("http://example.org/").str("_self")},
        {"SwitchToScene",
         [] {
             CVQActionSwitchToScene* action = new CVQActionSwitchToScene();
             action->SceneName = "Hall";
             return action;
         },
         ByteBuilder().str("Hall").s32le(0)},
        {"ReloadScene",
         [] {
             CVQActionReloadScene* action = new CVQActionReloadScene();
             action->SceneName = "Hall";
             return action;
         },
         ByteBuilder().s32le(0).str("Hall")},
        {"SetActiveCamera",
         [] {
             CVQActionSetActiveCamera* action = new CVQActionSetActiveCamera();
             action->CameraId = 42;
             return action;
         },
         ByteBuilder().s32le(42).s32le(0), false},
        {"QuitApplication", [] { return new CVQActionQuitApplication(nullptr); }, ByteBuilder().s32le(0)},
        {"SetOverlayText",
         [] {
             CVQActionSetOverlayText* action = new CVQActionSetOverlayText();
             action->Overlay = SVQNodeReference{-1, true};
             action->Text = "Score: $score$";
             return action;
         },
         ByteBuilder().s32le(0).s32le(-1).u8s({1}).str("Score: $score$")},
        {"SetOrChangeAVariable",
         [] {
             CVQActionSetOrChangeAVariable* action = new CVQActionSetOrChangeAVariable();
             action->Terms = SVQVariableTerms{"score", EVO_MULTIPLY_INTEGER, EVVT_VARIABLE, "bonus"};
             return action;
         },
         ByteBuilder().s32le(0).str("score").s32le(6).s32le(1).str("bonus")},
        {"If",
         [] {
             CVQActionIf* action = new CVQActionIf();
             action->Terms = SVQVariableTerms{"lives", EVC_SMALLER, EVVT_VALUE, "1"};
             CVQActionHandler* list = makeActionList({new CVQActionReloadScene()});
             action->setActionList(list);
             list->drop();
             return action;
         },
         ByteBuilder()
             .s32le(0)
             .str("lives")
             .s32le(3)
             .s32le(0)
             .str("1")
             .s32le(1)
             .bytes(actionListChunk({actionChunk(EACT_RELOAD_SCENE, ByteBuilder().s32le(0).str(""))}).Data)},
        {"MakeSceneNodeInvisible",
         [] {
             CVQActionMakeSceneNodeInvisible* action = new CVQActionMakeSceneNodeInvisible();
             action->Change = SVQVisibilityChange{EVC_MAKE_VISIBLE, SVQNodeReference{-1, true}};
             return action;
         },
         ByteBuilder().s32le(1).s32le(-1).u8s({1}).s32le(0)},
        {"DoInTheFuture",
         [] {
             CVQActionDoInTheFuture* action = new CVQActionDoInTheFuture();
             action->Change = SVQVisibilityChange{EVC_MAKE_INVISIBLE, SVQNodeReference{-1, true}};
             return action;
         },
         ByteBuilder().s32le(0).s32le(-1).u8s({1}).s32le(0)},
        {"ChangeSceneNodeRotation",
         [] {
             CVQActionChangeSceneNodeRotation* action = new CVQActionChangeSceneNodeRotation();
             action->RotationType = ERC_ROTATE_BY;
             action->Node = SVQNodeReference{-1, true};
             action->Vector.set(0, 90, 0);
             action->Animated = true;
             action->TimeMs = 250;
             return action;
         },
         ByteBuilder().s32le(1).s32le(-1).u8s({1}).f32le(0).f32le(90).f32le(0).s32le(1).s32le(250)},
        {"ChangeSceneNodePosition in an area",
         [] {
             CVQActionChangeSceneNodePosition* action = new CVQActionChangeSceneNodePosition();
             action->Move.PositionType = EPC_SET_RANDOM_IN_AREA;
             action->Move.Node = SVQNodeReference{-1, true};
             action->Move.Vector.set(10, 0, 0);
             action->SecondVector.set(0, 0, 5);
             action->Move.Animated = true;
             action->Move.TimeMs = 250;
             return action;
         },
         ByteBuilder()
             .s32le(4)
             .s32le(-1)
             .u8s({1})
             .f32le(10)
             .f32le(0)
             .f32le(0)
             .f32le(0)
             .f32le(0)
             .f32le(5)
             .u8s({0})
             .s32le(-1)
             .s32le(1)
             .s32le(250)},
        {"ChangeSceneNodePosition relative to a node",
         [] {
             CVQActionChangeSceneNodePosition* action = new CVQActionChangeSceneNodePosition();
             action->Move.PositionType = EPC_SET_RELATIVE_TO_NODE;
             action->Move.Node = SVQNodeReference{-1, true};
             action->Move.Relative = SVQNodeReference{-1, true};
             action->Move.Vector.set(1, 2, 3);
             return action;
         },
         ByteBuilder().s32le(2).s32le(-1).u8s({1}).f32le(1).f32le(2).f32le(3).u8s({1}).s32le(-1).s32le(0)},
        {"SetCameraTarget",
         [] {
             CVQActionSetCameraTarget* action = new CVQActionSetCameraTarget();
             action->Move.PositionType = EPC_SET_RELATIVE_TO_NODE;
             action->Move.Node = SVQNodeReference{-1, true};
             action->Move.Relative = SVQNodeReference{-1, true};
             action->Move.Vector.set(0, 0, 5);
             action->Move.Animated = true;
             action->Move.TimeMs = 300;
             return action;
         },
         ByteBuilder().s32le(2).s32le(-1).u8s({1}).f32le(0).f32le(0).f32le(5).u8s({1}).s32le(-1).s32le(1).s32le(300)},
        {"ChangeSceneNodeScale",
         [] {
             CVQActionChangeSceneNodeScale* action = new CVQActionChangeSceneNodeScale();
             action->ScaleType = ESC_SCALE_BY;
             action->Node = SVQNodeReference{-1, true};
             action->Vector.set(2, 2, 2);
             return action;
         },
         ByteBuilder().s32le(1).s32le(-1).u8s({1}).f32le(2).f32le(2).f32le(2).s32le(0)},
        {"ChangeSceneNodeTexture",
         [] {
             CVQActionChangeSceneNodeTexture* action = new CVQActionChangeSceneNodeTexture();
             action->ChangeType = ETC_MATERIAL_WITH_INDEX;
             action->Node = SVQNodeReference{-1, true};
             action->MaterialIndex = 3;
             return action;
         },
         ByteBuilder().s32le(1).s32le(-1).u8s({1}).str("").s32le(3).s32le(0)},
        {"SetSceneNodeAnimation",
         [] {
             CVQActionSetSceneNodeAnimation* action = new CVQActionSetSceneNodeAnimation();
             action->Node = SVQNodeReference{-1, true};
             action->AnimationName = "Walk";
             action->Loop = true;
             return action;
         },
         ByteBuilder().s32le(-1).u8s({1, 1}).str("Walk").s32le(0)},
        {"RestartBehaviors",
         [] {
             CVQActionRestartBehaviors* action = new CVQActionRestartBehaviors();
             action->Node = SVQNodeReference{-1, true};
             return action;
         },
         ByteBuilder().s32le(-1).u8s({1}).s32le(0)},
        {"CloneSceneNode",
         [] {
             CVQActionCloneSceneNode* action = new CVQActionCloneSceneNode();
             action->Node = SVQNodeReference{-1, true};
             CVQActionHandler* list = makeActionList({new CVQActionReloadScene()});
             action->setActionList(list);
             list->drop();
             return action;
         },
         ByteBuilder().s32le(-1).u8s({1}).s32le(0).s32le(1).bytes(
             actionListChunk({actionChunk(20, ByteBuilder().s32le(0).str(""))}).Data)},
        {"DeleteSceneNode",
         [] {
             CVQActionDeleteSceneNode* action = new CVQActionDeleteSceneNode();
             action->Node = SVQNodeReference{-1, true};
             action->TimeUntilDeletion = 500;
             return action;
         },
         ByteBuilder().s32le(-1).u8s({1}).s32le(500).s32le(0)},
        {"StoreLoadVariable",
         [] {
             CVQActionStoreLoadVariable* action = new CVQActionStoreLoadVariable();
             action->VariableName = "best";
             action->Load = false;
             return action;
         },
         ByteBuilder().s32le(0).str("best").u8s({0})},
    };
}

TEST(ActionForms, PayloadBytesHaveTheirLayoutAndReadBackTheSame)
{
    for (const FormCase& c : formCases()) {
        IVQAction* action = c.make();
        Bytes payload;
        IVQAction* copy = payloadRoundTrip(action, payload);
        EXPECT_EQ(c.payload.Data, payload) << c.name;
        EXPECT_EQ(payload, payloadOf(copy)) << c.name;
        copy->drop();
        action->drop();
    }
}

TEST(ActionForms, AttributesReadBackTheSameSettings)
{
    for (const FormCase& c : formCases()) {
        if (!c.keptByAttributes)
            continue;
        IVQAction* action = c.make();
        io::CAttributes* attributes = new io::CAttributes();
        action->serializeAttributes(attributes, nullptr);
        CVQActionHandler factory(nullptr, nullptr);
        IVQAction* copy = factory.createActionByType(action->getType());
        copy->deserializeAttributes(attributes, nullptr);
        EXPECT_EQ(payloadOf(action), payloadOf(copy)) << c.name;
        copy->drop();
        attributes->drop();
        action->drop();
    }
}

TEST(ActionForms, ClonesCarryEverySetting)
{
    for (const FormCase& c : formCases()) {
        IVQAction* action = c.make();
        IVQAction* copy = action->clone();
        EXPECT_EQ(1, copy->getReferenceCount()) << c.name;
        EXPECT_EQ(payloadOf(action), payloadOf(copy)) << c.name;
        copy->drop();
        action->drop();
    }
}

TEST(ActionForms, ARotationWhoseAnimatedWordIsTwoHasNoTimeWord)
{
    const Bytes payload = ByteBuilder().s32le(0).s32le(7).u8s({0}).f32le(1).f32le(2).f32le(3).s32le(2).s32le(99).Data;
    CQueltDeserializer* reader = doctest::readerOver(payload);
    CVQActionChangeSceneNodeRotation action;
    action.deserialize(reader);
    EXPECT_FALSE(action.Animated);
    EXPECT_EQ(1000, action.TimeMs);
    EXPECT_EQ(static_cast<s32>(payload.size()) - 4, doctest::positionOf(reader));
    reader->drop();
}

TEST(ActionForms, MovesReadTheirVectorFromPositionWhenVectorIsMissingAndANegativeTimeAsZero)
{
    io::CAttributes* attributes = new io::CAttributes();
    attributes->addBool("Move Animated", true);
    attributes->addInt("Time to move (ms)", -30);
    CVQActionChangeSceneNodePosition position;
    position.Move.Vector.set(1, 2, 3);
    position.deserializeAttributes(attributes, nullptr);
    CVQActionSetCameraTarget camera;
    camera.Move.Vector.set(1, 2, 3);
    camera.deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(core::vector3df(1, 2, 3), position.Move.Vector) << "kept without both";
    EXPECT_EQ(core::vector3df(0, 0, 0), camera.Move.Vector) << "cleared without both";
    EXPECT_TRUE(position.Move.Animated);
    EXPECT_EQ(0, position.Move.TimeMs);

    attributes->addVector3d("Position", core::vector3df(4, 5, 6));
    camera.deserializeAttributes(attributes, nullptr);
    EXPECT_EQ(core::vector3df(4, 5, 6), camera.Move.Vector);
    attributes->drop();
}

TEST(ActionForms, AClonedNodesIdReplacesTheMovedAndTheRelativeNode)
{
    CVQActionChangeSceneNodePosition position;
    position.Move.Node.Id = 12;
    position.Move.Relative.Id = 12;
    position.replaceSceneNodeId(12, 40);
    EXPECT_EQ(40, position.Move.Node.Id);
    EXPECT_EQ(40, position.Move.Relative.Id);
}

TEST(ActionForms, EditorNamesOfTheVariableActions)
{
    CVQActionSetOrChangeAVariable change;
    change.Terms.Choice = EVO_DIVIDE_INTEGER;
    CVQActionStoreLoadVariable save;
    save.Load = false;
    io::CAttributes* attributes = new io::CAttributes();
    change.serializeAttributes(attributes, nullptr);
    save.serializeAttributes(attributes, nullptr);
    EXPECT_STREQ("Divide integer ((int)/)", attributes->getAttributeAsEnumeration("Operation"));
    EXPECT_STREQ("Value", attributes->getAttributeAsEnumeration("ValueType"));
    EXPECT_STREQ("0", attributes->getAttributeAsString("Value").c_str());
    EXPECT_STREQ("Save Variable", attributes->getAttributeAsEnumeration("Mode"));
    attributes->drop();
}

TEST(ActionForms, PlaySoundAttributesClampTheVolumeAndDefaultTheRelativeNode)
{
    struct Case
    {
        s32 volume;
        f32 expected;
    } cases[] = {{150, 1.0f}, {-20, 0.0f}, {35, 0.35f}};
    for (const Case& c : cases) {
        io::CAttributes* attributes = new io::CAttributes();
        attributes->addInt("Volume", c.volume);
        attributes->addBool("PlayAs2D", false);
        attributes->addBool("Relative to Scene Node", true);
        CVQActionPlaySound action(nullptr);
        action.deserializeAttributes(attributes, nullptr);
        EXPECT_FLOAT_EQ(c.expected, action.Volume);
        EXPECT_TRUE(action.Relative.CurrentNode);
        EXPECT_EQ(-1, action.Relative.Id);
        attributes->drop();
    }
}

TEST(ActionForms, ATwoDimensionalPlaySoundWritesNoPlacement)
{
    CVQActionPlaySound action(nullptr);
    action.Relative = SVQNodeReference{12, false};
    io::CAttributes* attributes = new io::CAttributes();
    action.serializeAttributes(attributes, nullptr);
    EXPECT_EQ(4u, attributes->getAttributeCount());
    EXPECT_EQ(100, attributes->getAttributeAsInt("Volume"));
    attributes->drop();
}

} // namespace
