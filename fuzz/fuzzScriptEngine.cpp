#include "fuzz/fuzzScriptEngine.h"

#include "engine/io/IAttributes.h"
#include "player/script/CSpidermonkeyScriptEngine.h"

#include <string>

namespace tarn {
namespace fuzz {

namespace {

// Reads every argument in every form and answers by the first one's kind.
s32 echo(IScriptEngine* engine)
{
    io::IAttributes* arguments = engine->getArguments();
    for (u32 i = 0; i < arguments->getAttributeCount(); ++i) {
        arguments->getAttributeAsString(i);
        arguments->getAttributeAsInt(i);
        arguments->getAttributeAsUserPointer(i);
    }
    switch (arguments->getAttributeType(0)) {
    case io::EAT_FLOAT: {
        const f32 value = arguments->getAttributeAsFloat(0);
        engine->returnVector3d(value, -value, value);
        break;
    }
    case io::EAT_STRING:
        engine->returnString(arguments->getAttributeAsString(0).c_str());
        break;
    case io::EAT_BOOL:
        engine->returnBool(arguments->getAttributeAsBool(0));
        break;
    case io::EAT_USER_POINTER:
        engine->returnSceneNode(static_cast<scene::ISceneNode*>(arguments->getAttributeAsUserPointer(0)));
        break;
    default:
        engine->returnInt(arguments->getAttributeAsInt(0));
        break;
    }
    arguments->drop();
    return 0;
}

} // namespace

void fuzzScriptEngine(const u8* data, std::size_t size)
{
    // The engine takes zero-terminated text.
    const std::string code(reinterpret_cast<const c8*>(data), size);
    CSpidermonkeyScriptEngine* engine = new CSpidermonkeyScriptEngine(nullptr, nullptr, true, true, true);
    engine->setRunTimeBudget(100);
    engine->registerFunction(echo, "echo");
    engine->executeCode(code.c_str());
    engine->callFunction("main");
    engine->callFunction("main", 1);
    engine->drop();
}

} // namespace fuzz
} // namespace tarn
