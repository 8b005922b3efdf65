// Natives of the scene graph: finding and walking nodes, removing them, their type names,
// properties through the nodes' attribute exchange, and animations.
#include "engine/core/CAllocationOwner.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/IAnimatedMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/scene/nodes/skinnedAnimationSelection.h"
#include "player/memory/CDocumentMemory.h"
#include "player/script/CNativeArguments.h"
#include "player/script/IScriptEngine.h"
#include "player/script/engineNatives.h"
#include "player/script/nativeHoldings.h"
#include "player/script/returnAttributeValue.h"

#include <optional>
#include <string>

namespace tarn {

namespace {

const u32 AUTHORED_ANIMATED_MESH = scene::makeSceneNodeTypeCode('q', 'a', 'n', 'm');
const s32 COLLISION_BEHAVIOUR = 103;

const SNativeMessages CHILD_COUNT = {"Could not get child count, provided scene node is invalid.",
                                     "Could not get child count, wrong amount of parameters."};
const SNativeMessages CHILD = {"Could not get child, provided scene node is invalid.",
                               "Could not get child, wrong amount of parameters."};
const SNativeMessages REMOVE = {"Could not remove node, provided scene node is invalid.",
                                "Could not remove node, wrong amount of parameters."};
const SNativeMessages NODE_TYPE = {"Could not get scene node type, provided scene node is invalid.",
                                   "Could not get scene node type, wrong amount of parameters."};
const SNativeMessages SET_PROPERTY = {"Could not set property, provided scene node is invalid.",
                                      "Could not set property, wrong amount of parameters."};
const SNativeMessages GET_PROPERTY = {"Could not get property, provided scene node is invalid.",
                                      "Could get property, wrong amount of parameters."};
const SNativeMessages ANIMATION = {"Could not set animation, provided scene node is invalid.",
                                   "Could not set animation, wrong amount of parameters."};

// The node's properties as its attribute exchange writes them; the caller drops the list.
io::IAttributes* propertiesOf(IScriptEngine* engine, scene::ISceneNode* node)
{
    TarnwickDevice* device = engine->getDevice();
    video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
    io::IAttributes* properties = device->getFileSystem()->createEmptyAttributes(driver);
    dropIfThrows(properties, [&] { node->serializeAttributes(properties); });
    return properties;
}

scene::IAnimatedMeshSceneNode* animatedMeshNode(scene::ISceneNode* node)
{
    const u32 type = node->getType();
    if (type != scene::ESNT_ANIMATED_MESH && type != AUTHORED_ANIMATED_MESH)
        return nullptr;
    return static_cast<scene::IAnimatedMeshSceneNode*>(node);
}

} // namespace

s32 vqbGetSceneNodeFromName(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneManager* manager = engine->getSceneManager();
    if (arguments.count() < 1 || !manager)
        return 0;
    if (scene::ISceneNode* node = manager->getSceneNodeFromName(arguments.text(0).c_str()))
        engine->returnSceneNode(node);
    return 0;
}

s32 vqbGetRootSceneNode(IScriptEngine* engine)
{
    if (scene::ISceneNode* root = sceneRootOf(engine))
        engine->returnSceneNode(root);
    return 0;
}

s32 vqbGetSceneNodeChildCount(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 1, CHILD_COUNT);
    engine->returnInt(node ? static_cast<s32>(node->getChildren().size()) : 0);
    return 0;
}

s32 vqbGetChildSceneNode(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 2, CHILD);
    if (!node)
        return 0;
    const s32 index = arguments.integer(1);
    scene::ISceneNode* child = index >= 0 ? node->getChild(static_cast<u32>(index)) : nullptr;
    if (!child) {
        logNativeMessage(engine, "Could not get child, provided index is invalid.");
        return 0;
    }
    engine->returnSceneNode(child);
    return 0;
}

s32 vqbRemoveSceneNode(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (scene::ISceneNode* node = checkedNode(engine, arguments, 1, REMOVE))
        node->remove();
    return 0;
}

s32 vqbGetSceneNodeType(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 1, NODE_TYPE);
    if (!node)
        return 0;
    const c8* name = engine->getSceneManager()->getSceneNodeTypeName(node->getType());
    engine->returnString(name ? name : "");
    return 0;
}

// Every property is written back, so the node sees one whole list as from its editor.
// Sets the property from the text and hands the node its properties. A file that the change
// loads (a mesh) and whose load the bound refused fails the call, the file named. A text
// property's list holds the value as given, so the value is let go before the node takes its
// own copy and named from the list. The mesh loaders are not made to be refused halfway: a mesh
// file loads unrefused, as a picture does, and its loader asks for room for what it builds first.
void setTextProperty(IScriptEngine* engine, scene::ISceneNode* node, io::IAttributes* properties,
                     const core::stringc& name, core::stringc& value)
{
    std::optional<CBoundRefusal> unrefused;
    if (name == "Mesh")
        unrefused.emplace(NoAllocationAccount);
    const u64 refusedBefore = core::CAllocationOwner::refusals();
    const bool text = properties->getAttributeType(name.c_str()) == io::EAT_STRING;
    const bool set = setAttributeForScript(engine, engine->getDevice()->getVideoDriver(), properties, name.c_str(),
                                           value.c_str(), "vqbSetSceneNodeProperty");
    if (set) {
        if (text)
            value = core::stringc();
        node->deserializeAttributes(properties);
    }
    if (core::CAllocationOwner::refusals() == refusedBefore)
        return;
    if (set && text)
        value = properties->getAttributeAsString(name.c_str());
    const u64 megabytes = engine->getDocumentMemory().bound() >> 20;
    engine->failCall((std::string("vqbSetSceneNodeProperty: loading \"") + value.c_str()
                      + "\", what natives hold for the scripts would pass " + std::to_string(megabytes) + " MB")
                         .c_str());
}

s32 vqbSetSceneNodeProperty(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 3, SET_PROPERTY, 5);
    if (!node)
        return 0;
    const core::stringc name = arguments.text(1);
    const SHeldAttributes held{propertiesOf(engine, node)};
    io::IAttributes* properties = held.List;
    const s32 index = properties->findAttribute(name.c_str());
    const bool isVector = index >= 0 && properties->getAttributeType(index) == io::EAT_VECTOR3D &&
                          arguments.count() == 5;
    core::stringc value = isVector ? core::stringc() : arguments.text(2);
    if (index < 0)
        logNativeMessage(engine, "Property does not exist", name.c_str());
    else if (isVector) {
        properties->setAttribute(index, arguments.numbersAsVector(2));
        node->deserializeAttributes(properties);
    } else {
        setTextProperty(engine, node, properties, name, value);
    }
    return 0;
}

s32 vqbGetSceneNodeProperty(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 2, GET_PROPERTY);
    const core::stringc name = arguments.text(1);
    returnAttributeValueOrFalse(engine, node ? propertiesOf(engine, node) : nullptr, name.c_str());
    return 0;
}

// Collision behaviours restart first, so they do not slide the node back along its way.
s32 vqbSetSceneNodePositionWithoutCollision(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 4, SET_PROPERTY);
    if (!node)
        return 0;
    for (scene::ISceneNodeAnimator* animator : node->getAnimators())
        if (animator->getType() == COLLISION_BEHAVIOUR)
            animator->restart();
    node->setPosition(arguments.numbersAsVector(1));
    node->updateAbsolutePosition();
    return 0;
}

s32 vqbSetSceneNodeAnimation(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 2, ANIMATION);
    if (scene::IAnimatedMeshSceneNode* animated = node ? animatedMeshNode(node) : nullptr)
        scene::selectSkinnedAnimation(animated, arguments.text(1).c_str());
    return 0;
}

s32 vqbSetSceneNodeAnimationLoop(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 2, ANIMATION);
    if (scene::IAnimatedMeshSceneNode* animated = node ? animatedMeshNode(node) : nullptr)
        animated->setLoopMode(arguments.flag(1));
    return 0;
}

s32 vqbSetSceneNodeAnimationSpeed(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 2, ANIMATION);
    if (scene::IAnimatedMeshSceneNode* animated = node ? animatedMeshNode(node) : nullptr)
        animated->setAnimationSpeed(arguments.number(1));
    return 0;
}

} // namespace tarn
