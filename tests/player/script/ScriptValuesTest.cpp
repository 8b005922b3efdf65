// How script values reach natives as attributes, how native results reach scripts, node
// handles, the built-in vector3d class and returnAttributeValue.
#include "tests/player/script/scriptTestSupport.h"

#include "engine/io/CAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "player/script/CNativeArguments.h"
#include "player/script/returnAttributeValue.h"

#include <climits>
#include <cmath>

using namespace tarn;
using namespace tarn::test;

namespace {

// The argument list of the last call of the native "probe".
io::IAttributes* Probed = nullptr;

s32 probe(IScriptEngine* engine)
{
    if (Probed)
        Probed->drop();
    Probed = engine->getArguments();
    return 0;
}


class ScriptValues : public ScriptTest
{
protected:
    ScriptValues() { Engine->registerFunction(probe, "probe"); }

    ~ScriptValues() override
    {
        if (Probed)
            Probed->drop();
        Probed = nullptr;
    }

    // Calls probe with the argument text; the arguments as the native saw them.
    io::IAttributes* probeWith(const std::string& arguments)
    {
        if (Probed)
            Probed->drop();
        Probed = nullptr;
        EXPECT_TRUE(Engine->executeCode(("probe(" + arguments + ");").c_str())) << arguments;
        return Probed;
    }
};

TEST_F(ScriptValues, ArgumentsArriveByTheirKind)
{
    io::IAttributes* arguments = probeWith("1.5, 'a', true, null, undefined");
    ASSERT_EQ(arguments->getAttributeCount(), 5u);
    EXPECT_EQ(arguments->getAttributeType(0), io::EAT_FLOAT);
    EXPECT_EQ(arguments->getAttributeAsFloat(0), 1.5f);
    EXPECT_EQ(arguments->getAttributeType(1), io::EAT_STRING);
    EXPECT_STREQ(arguments->getAttributeAsString(1).c_str(), "a");
    EXPECT_EQ(arguments->getAttributeType(2), io::EAT_BOOL);
    EXPECT_TRUE(arguments->getAttributeAsBool(2));
    for (s32 i = 3; i < 5; ++i) {
        EXPECT_EQ(arguments->getAttributeType(i), io::EAT_INT);
        EXPECT_EQ(arguments->getAttributeAsInt(i), 0);
    }
    EXPECT_EQ(arguments->getAttributeAsInt(5), 0) << "beyond the list";
}

// Natives read numbers, booleans, node handles and texts where the call keeps them: every read
// must give what the argument list gives, for every kind of value and a position beyond them.
TEST_F(ScriptValues, ReadsInPlaceGiveWhatTheListGives)
{
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            const CNativeArguments inPlace(engine);
            io::IAttributes* list = engine->getArguments();
            scene::ISceneNode* root = sceneRootOf(engine);
            EXPECT_EQ(inPlace.count(), list->getAttributeCount());
            for (u32 i = 0; i <= list->getAttributeCount(); ++i) {
                const s32 index = static_cast<s32>(i);
                EXPECT_EQ(inPlace.integer(i), list->getAttributeAsInt(index)) << i;
                const f32 number = list->getAttributeAsFloat(index);
                EXPECT_TRUE(inPlace.number(i) == number || (std::isnan(inPlace.number(i)) && std::isnan(number))) << i;
                EXPECT_EQ(inPlace.flag(i), list->getAttributeAsBool(index)) << i;
                EXPECT_STREQ(inPlace.text(i).c_str(), list->getAttributeAsString(index).c_str()) << i;
                // The one node handle is the root's.
                EXPECT_EQ(inPlace.node(i, root), list->getAttributeAsUserPointer(index)) << i;
            }
            list->drop();
            return 0;
        },
        "compareReads");
    // Texts: Latin-1, a character beyond it, a zero inside, one longer than short texts.
    EXPECT_TRUE(Engine->executeCode("compareReads(1.5, -2.7, 3e10, -3e10, -0, NaN, Infinity, 16777217, true, false,\n"
                                    "    null, undefined, '12.5', 'x', 'true', {x: 1}, [2], vqbGetRootSceneNode(),\n"
                                    "    function() {}, Symbol(), 10n, '', 'caf\\xe9', '\\u0141\\u20ac', 'a\\0b',\n"
                                    "    'long'.repeat(100), new vector3d(0.1234567, -2, 1e-7), {get x() { throw 1; }});"));
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(ScriptValues, ObjectsArriveAsVectorsAndOtherValuesAsZero)
{
    struct SCase
    {
        const c8* Argument;
        io::E_ATTRIBUTE_TYPE Type;
        core::vector3df Vector;
    } cases[] = {
        {"{x: 1}", io::EAT_VECTOR3D, core::vector3df(1, 0, 0)},
        {"[]", io::EAT_VECTOR3D, core::vector3df(0, 0, 0)},
        {"new vector3d(1, '2', 3.5)", io::EAT_VECTOR3D, core::vector3df(1, 2, 3.5f)},
        {"{x: 1, get y() { throw new Error('no y'); }}", io::EAT_INT, core::vector3df()},
        {"{x: Symbol()}", io::EAT_INT, core::vector3df()},
        {"function() {}", io::EAT_INT, core::vector3df()},
        {"Symbol()", io::EAT_INT, core::vector3df()},
        {"10n", io::EAT_INT, core::vector3df()},
    };
    for (const SCase& c : cases) {
        io::IAttributes* arguments = probeWith(c.Argument);
        ASSERT_NE(arguments, nullptr);
        ASSERT_EQ(arguments->getAttributeCount(), 1u) << c.Argument;
        EXPECT_EQ(arguments->getAttributeType(0), c.Type) << c.Argument;
        EXPECT_EQ(arguments->getAttributeAsVector3d(0), c.Vector) << c.Argument;
    }
    EXPECT_TRUE(Log.Lines.empty()) << "failed property reads are not script errors";
}

TEST_F(ScriptValues, NodeHandlesCarryTheirNodeAndAreNeverShared)
{
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnSceneNode(sceneRootOf(engine));
            return 0;
        },
        "someNode");
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnSceneNode(nullptr);
            return 0;
        },
        "noNode");
    scene::ISceneNode* root = Device->getSceneManager()->getRootSceneNode();
    io::IAttributes* arguments = probeWith("someNode(), noNode()");
    ASSERT_EQ(arguments->getAttributeCount(), 2u);
    EXPECT_EQ(arguments->getAttributeType(0), io::EAT_USER_POINTER);
    EXPECT_EQ(arguments->getAttributeAsUserPointer(0), root);
    EXPECT_EQ(arguments->getAttributeType(1), io::EAT_USER_POINTER);
    EXPECT_EQ(arguments->getAttributeAsUserPointer(1), nullptr);
    EXPECT_TRUE(holds("someNode() !== someNode() && typeof noNode() === 'object'"));
    Engine->collectGarbage();
    EXPECT_EQ(probeWith("someNode()")->getAttributeAsUserPointer(0), root);
}

TEST_F(ScriptValues, NumbersCrossAsFloats)
{
    struct SCase
    {
        const c8* Number;
        s32 AsInt;
    } cases[] = {
        {"16777217", 16777216},
        {"3e9", INT_MIN},
        {"-3e9", INT_MIN},
        {"-16711936", static_cast<s32>(0xFF00FF00)},
        {"-2146290601", static_cast<s32>(0x80123480)},
        {"-2.9", -2},
        {"NaN", INT_MIN},
    };
    for (const SCase& c : cases) {
        io::IAttributes* arguments = probeWith(c.Number);
        ASSERT_NE(arguments, nullptr);
        EXPECT_EQ(arguments->getAttributeAsInt(0), c.AsInt) << c.Number;
    }
}

TEST_F(ScriptValues, TextCrossesAsLatin1)
{
    // 0xE9 is é in Latin-1, both in the script's source and in a native's result.
    io::IAttributes* arguments = probeWith("'\xE9', '\\u00e9t\\u00e9', '\\u20ac'");
    ASSERT_EQ(arguments->getAttributeCount(), 3u);
    EXPECT_STREQ(arguments->getAttributeAsString(0).c_str(), "\xE9");
    EXPECT_STREQ(arguments->getAttributeAsString(1).c_str(), "\xE9t\xE9");
    EXPECT_EQ(arguments->getAttributeAsString(2).size(), 1u) << "beyond Latin-1: one byte";
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnString("\xE9t\xE9");
            return 0;
        },
        "summer");
    EXPECT_TRUE(holds("summer() === '\\u00e9t\\u00e9' && summer() === '\xE9t\xE9'"));
}

TEST_F(ScriptValues, EveryWriterReachesTheScript)
{
    struct SCase
    {
        ScriptNativeFunction Native;
        const c8* Check;
    } cases[] = {
        {[](IScriptEngine* e) -> s32 { e->returnInt(-5); return 0; }, "=== -5"},
        {[](IScriptEngine* e) -> s32 { e->returnInt(2000000000); return 0; }, "=== 2000000000"},
        {[](IScriptEngine* e) -> s32 { e->returnFloat(0.25f); return 0; }, "=== 0.25"},
        {[](IScriptEngine* e) -> s32 { e->returnBool(true); return 0; }, "=== true"},
        {[](IScriptEngine* e) -> s32 { e->returnString("text"); return 0; }, "=== 'text'"},
        {[](IScriptEngine* e) -> s32 { e->returnString(static_cast<const c8*>(nullptr)); return 0; }, "=== ''"},
        {[](IScriptEngine* e) -> s32 { e->returnString(L"wide\u00e9"); return 0; }, "=== 'wide\\u00e9'"},
        {[](IScriptEngine* e) -> s32 { e->returnString(static_cast<const wchar_t*>(nullptr)); return 0; }, "=== ''"},
        {[](IScriptEngine* e) -> s32 { e->returnInt(1); e->returnString("last"); return 0; }, "=== 'last'"},
        {[](IScriptEngine* e) -> s32 { e->returnVector3d(NAN, 0, 0); return 0; }, "=== undefined"},
    };
    for (const SCase& c : cases) {
        Engine->registerFunction(c.Native, "answer");
        EXPECT_TRUE(holds(std::string("answer() ") + c.Check)) << c.Check;
    }
    ASSERT_EQ(Log.Lines.size(), 1u) << "the NaN vector's error is reported";
    EXPECT_EQ(Log.Lines[0].compare(0, 9, "script:0:"), 0) << Log.Lines[0];
}

TEST_F(ScriptValues, VectorResultHasSixDecimals)
{
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            engine->returnVector3d(0.5f, -2.f, 1e-7f);
            return 0;
        },
        "vector");
    EXPECT_TRUE(holds("vector() instanceof vector3d"));
    EXPECT_TRUE(holds("vector().x === 0.5 && vector().y === -2 && vector().z === 0"));
}

TEST_F(ScriptValues, WritersOutsideANativeCallDoNothing)
{
    Engine->returnInt(1);
    Engine->returnString("x");
    Engine->returnVector3d(1, 2, 3);
    Engine->returnSceneNode(Device->getSceneManager()->getRootSceneNode());
    io::IAttributes* arguments = Engine->getArguments();
    EXPECT_EQ(arguments->getAttributeCount(), 0u);
    arguments->drop();
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(ScriptValues, Vector3dClass)
{
    EXPECT_TRUE(holds("new vector3d(3, 4, 0).getLength() === 5"));
    EXPECT_TRUE(holds("new vector3d(1, 2, 3).add(new vector3d(1, 1, 1)).toString() === '(2, 3, 4)'"));
    EXPECT_TRUE(holds("new vector3d(1, 2, 3).substract(new vector3d(1, 1, 1)).toString() === '(0, 1, 2)'"));
    EXPECT_TRUE(holds("new vector3d(null).toString() === '(0, 0, 0)'"));
    EXPECT_TRUE(holds("new vector3d().x === undefined"));
    EXPECT_TRUE(Engine->executeCode("var v = new vector3d(3, 4, 0); v.normalize();\n"
                                    "var zero = new vector3d(null); zero.normalize();"));
    EXPECT_TRUE(holds("Math.abs(v.x - 0.6) < 1e-12 && Math.abs(v.y - 0.8) < 1e-12 && v.z === 0"));
    EXPECT_TRUE(holds("zero.toString() === '(0, 0, 0)'"));
}

// The attribute list that the native "property" answers from, by the name in its argument.
io::IAttributes* Properties = nullptr;
bool PropertyAnswered = false;

s32 property(IScriptEngine* engine)
{
    io::IAttributes* arguments = engine->getArguments();
    PropertyAnswered = returnAttributeValue(engine, Properties, arguments->getAttributeAsString(0).c_str());
    arguments->drop();
    return 0;
}

TEST_F(ScriptValues, AttributeValuesByType)
{
    static const c8* const literals[] = {"first", "second", nullptr};
    Properties = new io::CAttributes();
    Properties->addInt("Int", -7);
    Properties->addFloat("Float", 0.5f);
    Properties->addString("String", "text");
    Properties->addEnum("Enum", 1, literals);
    Properties->addBool("Bool", true);
    Properties->addVector3d("Vector", core::vector3df(1, 2, 3));
    Properties->addColor("Color", video::SColor(255, 10, 20, 30));
    Properties->addRect("Rect", core::recti(0, 0, 1, 1));
    Engine->registerFunction(property, "property");

    struct SCase
    {
        const c8* Name;
        const c8* Check;
        bool Answered;
    } cases[] = {
        {"Int", "=== -7", true},
        {"Float", "=== 0.5", true},
        {"String", "=== 'text'", true},
        {"Enum", "=== 'second'", true},
        {"Bool", "=== true", true},
        {"Vector", ".toString() === '(1, 2, 3)'", true},
        {"Color", "instanceof vector3d", true},
        {"Rect", "=== undefined", false},
        {"Missing", "=== undefined", false},
    };
    for (const SCase& c : cases) {
        PropertyAnswered = !c.Answered;
        EXPECT_TRUE(holds(std::string("property('") + c.Name + "') " + c.Check)) << c.Name;
        EXPECT_EQ(PropertyAnswered, c.Answered) << c.Name;
    }
    EXPECT_EQ(Log.Lines, std::vector<std::string>{"Property does not exist: Missing"});
    Properties->drop();
    Properties = nullptr;
}

} // namespace
