#include "fuzz/fuzzScriptEngine.h"

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/nodes/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/meshes/CMeshBuffer.h"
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

// Stands in for the natives that write to the disk or run commands, so that no input reaches
// the shell or leaves files behind; it reads the arguments as they would.
s32 leaveTheSystemAlone(IScriptEngine* engine)
{
    io::IAttributes* arguments = engine->getArguments();
    for (u32 i = 0; i < arguments->getAttributeCount(); ++i)
        arguments->getAttributeAsString(i);
    arguments->drop();
    return 0;
}

// A small scene for the natives: "box" with two children, a camera, and "mesh", a mesh node
// with one empty buffer of a plain mesh.
TarnwickDevice* createDeviceWithScene()
{
    SDeviceCreationParameters parameters;
    parameters.DriverType = video::DRIVER_NULL;
    TarnwickDevice* device = createDevice(parameters);
    if (!device)
        return nullptr;
    scene::ISceneManager* manager = device->getSceneManager();
    scene::ISceneNode* box = manager->addEmptySceneNode();
    box->setName("box");
    manager->addCubeSceneNode(10.f, box)->setName("cube");
    manager->addEmptySceneNode(box);
    manager->addCameraSceneNode()->setName("eye");
    scene::SMesh* mesh = new scene::SMesh();
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    manager->addMeshSceneNode(mesh)->setName("mesh");
    mesh->drop();
    return device;
}

} // namespace

void fuzzScriptEngine(const u8* data, std::size_t size)
{
    // The engine takes zero-terminated text.
    const std::string code(reinterpret_cast<const c8*>(data), size);
    TarnwickDevice* device = createDeviceWithScene();
    CSpidermonkeyScriptEngine* engine = new CSpidermonkeyScriptEngine(device, nullptr, true, true, true);
    engine->setRunTimeBudget(100);
    engine->registerFunction(echo, "echo");
    for (const c8* name : {"system", "vqbWriteFileContent", "vqbSetWorkingDirectory"})
        engine->registerFunction(leaveTheSystemAlone, name);
    engine->executeCode(code.c_str());
    engine->callFunction("main");
    engine->callFunction("main", 1);
    engine->drop();
    if (device)
        device->drop();
}

} // namespace fuzz
} // namespace tarn
