#include "player/script/CNativeArguments.h"

#include "engine/core/tarnMath.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/script/IScriptEngine.h"

#include <string>
#include <vector>

namespace tarn {

CNativeArguments::CNativeArguments(IScriptEngine* engine) : Engine(engine) {}

CNativeArguments::~CNativeArguments()
{
    if (Arguments)
        Arguments->drop();
}

io::IAttributes* CNativeArguments::list() const
{
    if (!Arguments)
        Arguments = Engine->getArguments();
    return Arguments;
}

u32 CNativeArguments::count() const
{
    return Engine->getArgumentCount();
}

// Read in place, a number gives what its float attribute would, and a boolean what its bool
// attribute would.
s32 CNativeArguments::integer(u32 index) const
{
    const SScriptArgument argument = Engine->getArgument(index);
    if (argument.Kind == SScriptArgument::ESAK_NUMBER)
        return core::truncateToS32(argument.Number);
    return list() ? list()->getAttributeAsInt(static_cast<s32>(index)) : 0;
}

f32 CNativeArguments::number(u32 index) const
{
    const SScriptArgument argument = Engine->getArgument(index);
    if (argument.Kind == SScriptArgument::ESAK_NUMBER)
        return argument.Number;
    return list() ? list()->getAttributeAsFloat(static_cast<s32>(index)) : 0.f;
}

bool CNativeArguments::flag(u32 index) const
{
    const SScriptArgument argument = Engine->getArgument(index);
    if (argument.Kind == SScriptArgument::ESAK_NUMBER)
        return argument.Number != 0.f;
    return list() && list()->getAttributeAsBool(static_cast<s32>(index));
}

core::stringc CNativeArguments::text(u32 index) const
{
    return Engine->getArgumentText(index);
}

u64 CNativeArguments::textLength(u32 index) const
{
    return Engine->getArgument(index).TextLength;
}

core::stringw CNativeArguments::wideText(u32 index) const
{
    return list() ? list()->getAttributeAsStringW(static_cast<s32>(index)) : core::stringw();
}

core::stringw CNativeArguments::fileName(u32 index) const
{
    const core::stringc bytes = text(index);
    std::vector<wchar_t> characters(bytes.size());
    for (u32 i = 0; i < bytes.size(); ++i)
        characters[i] = static_cast<u8>(bytes[i]);
    return core::stringw(characters.data(), static_cast<u32>(characters.size()));
}

core::vector3df CNativeArguments::vector(u32 index) const
{
    return list() ? list()->getAttributeAsVector3d(static_cast<s32>(index)) : core::vector3df();
}

core::vector3df CNativeArguments::numbersAsVector(u32 first) const
{
    return core::vector3df(number(first), number(first + 1), number(first + 2));
}

// The serial tells a node made where the handle's removed node was from that node.
scene::ISceneNode* CNativeArguments::node(u32 index, scene::ISceneNode* root) const
{
    const SScriptArgument argument = Engine->getArgument(index);
    if (argument.Kind != SScriptArgument::ESAK_NODE)
        return nullptr;
    scene::ISceneNode* node = scene::ISceneNode::findLiveNode(argument.Node, argument.NodeSerial);
    return node && node->isAtOrBelow(root) ? node : nullptr;
}

void logNativeMessage(IScriptEngine* engine, const c8* text, const c8* hint)
{
    if (!hint) {
        engine->logLine(text);
        return;
    }
    std::string line(text);
    line += ": ";
    line += hint;
    engine->logLine(line.c_str());
}

scene::ISceneNode* sceneRootOf(IScriptEngine* engine)
{
    scene::ISceneManager* manager = engine->getDevice() ? engine->getSceneManager() : nullptr;
    return manager ? manager->getRootSceneNode() : nullptr;
}

scene::ISceneNode* checkedNode(IScriptEngine* engine, const CNativeArguments& arguments, u32 expected,
                               const SNativeMessages& messages, u32 alsoExpected)
{
    const u32 count = arguments.count();
    if (count != expected && (alsoExpected == 0 || count != alsoExpected)) {
        logNativeMessage(engine, messages.WrongCount);
        return nullptr;
    }
    scene::ISceneNode* node = arguments.node(0, sceneRootOf(engine));
    if (!node)
        logNativeMessage(engine, messages.InvalidNode);
    return node;
}

} // namespace tarn
