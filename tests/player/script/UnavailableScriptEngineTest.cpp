// The script engine of the build without SpiderMonkey: one log line says so when it starts,
// every run, call and registration fails, natives see no arguments, and only the scene
// binding works.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "player/script/IScriptEngine.h"
#include "player/script/createScriptEngine.h"
#include "tests/engine/video/logRecorder.h"

#include <string>
#include <vector>

using namespace tarn;

namespace {

s32 answer(IScriptEngine* engine)
{
    engine->returnInt(1);
    return 0;
}

TEST(UnavailableScriptEngine, SaysSoOnceAndFailsEveryOperation)
{
    tarn::testing::CLogRecorder log;
    SDeviceCreationParameters params;
    params.DriverType = video::DRIVER_NULL;
    params.EventReceiver = &log;
    TarnwickDevice* device = createDevice(params);
    ASSERT_NE(nullptr, device);
    log.Lines.clear();

    IScriptEngine* engine = createScriptEngine(device, nullptr, true, true, true);
    ASSERT_NE(nullptr, engine);
    EXPECT_EQ((std::vector<std::string>{"This build of the player runs no scripts."}), log.Lines);

    EXPECT_FALSE(engine->executeCode("1"));
    EXPECT_FALSE(engine->executeFile("missing.js"));
    static const c8 text[] = "1";
    io::IReadFile* file = new io::CMemoryReadFile(text, 1, "one.js", false);
    EXPECT_FALSE(engine->executeFile(file));
    file->drop();
    EXPECT_FALSE(engine->callFunction("f"));
    EXPECT_FALSE(engine->callFunction("f", 1));
    EXPECT_FALSE(engine->registerFunction(answer, "answer", 0, 0));
    EXPECT_FALSE(engine->reserved(nullptr, nullptr));
    engine->registerFunction(answer, "answer");
    engine->returnInt(1);
    io::IAttributes* arguments = engine->getArguments();
    EXPECT_EQ(0u, arguments->getAttributeCount());
    arguments->drop();
    EXPECT_EQ(1u, log.Lines.size()) << "failures log nothing";

    // The scene binding holds its scene manager and falls back to the device's.
    EXPECT_EQ(device, engine->getDevice());
    EXPECT_EQ(device->getSceneManager(), engine->getSceneManager());
    scene::ISceneManager* other = device->getSceneManager()->createNewSceneManager();
    engine->setSceneManager(other);
    other->drop();
    EXPECT_EQ(other, engine->getSceneManager());
    EXPECT_EQ(1, other->getReferenceCount());
    engine->setSceneManager(nullptr);
    EXPECT_EQ(device->getSceneManager(), engine->getSceneManager());

    engine->drop();
    device->drop();
}

} // namespace
