// The player's stored variables on their way to the registry (a file under a temporary
// $XDG_CONFIG_HOME, or the Windows registry with the player's key removed around each test):
// writes start at most once per interval on a thread of their own, loads see what waits before
// the registry, the end writes the rest, a write that finds the lock taken leaves its stores
// waiting, and stores a write could not make are named with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "player/document/registry.h"
#include "player/shell/CStoredVariables.h"
#include "tests/player/document/scopedRegistry.h"

#ifndef _WIN32
#include "tests/player/document/heldRegistryLock.h"
#endif

using namespace tarn;

namespace {

const char* const KEY = PLAYER_REGISTRY_KEY;

class StoredVariablesTest : public ::testing::Test, protected CScopedRegistry
{
};

// The registry's text of the name, "(none)" without one.
std::string registryText(const char* name)
{
    char text[16] = {};
    return morvik::readRegistryString(KEY, name, text, sizeof(text) - 1) ? text : "(none)";
}

// The text a load gives, as the player's variable takes it: up to a zero, which the Win32
// registry may add.
std::string loaded(CStoredVariables& stores, const char* name)
{
    std::string text;
    return stores.load(name, text) ? text.c_str() : "(none)";
}

TEST_F(StoredVariablesTest, WritesStartAtMostOncePerIntervalAndLoadsSeeWhatWaits)
{
    CStoredVariables stores(1000);
    std::vector<CStoredVariables::SRefusal> failed;
    ASSERT_TRUE(stores.store("Lives", "1"));
    stores.update(5000, failed);
    EXPECT_EQ("1", loaded(stores, "lives")) << "being written";
    stores.waitForWrite(failed);
    EXPECT_EQ("1", registryText("Lives")) << "the first write starts at once";

    // Names ignore ASCII case: the later store replaces the earlier text.
    stores.store("LIVES", "2");
    stores.store("lives", "3");
    stores.store("Score", "10");
    stores.update(5999, failed);
    stores.waitForWrite(failed);
    EXPECT_EQ("1", registryText("Lives")) << "no write within the interval";
    EXPECT_EQ("3", loaded(stores, "Lives"));
    stores.update(6000, failed);
    stores.waitForWrite(failed);
    EXPECT_EQ("3", registryText("Lives"));
    EXPECT_EQ("10", registryText("Score"));

    // Without a store waiting, loads read the registry; a text longer than a load reads is
    // neither stored nor read.
    ASSERT_TRUE(morvik::writeRegistryString(KEY, "Other", "7"));
    EXPECT_EQ("7", loaded(stores, "OTHER"));
    const std::string tooLong(CStoredVariables::LONGEST_TEXT + 1, 'x');
    EXPECT_FALSE(stores.store("Long", tooLong.c_str()));
    EXPECT_EQ("(none)", loaded(stores, "Long"));
    ASSERT_TRUE(morvik::writeRegistryString(KEY, "Long", tooLong.c_str()));
    EXPECT_EQ("(none)", loaded(stores, "Long"));

    // The end writes what waits at once.
    stores.store("Lives", "4");
    stores.update(6001, failed);
    stores.finish(failed);
    EXPECT_EQ("4", registryText("Lives"));
    EXPECT_TRUE(failed.empty());
}

#ifndef _WIN32
// A registry file that cannot be read whole is never replaced: the stores of the write are
// named as not made, and loads do not pretend they were.
TEST_F(StoredVariablesTest, StoresAWriteCouldNotMakeAreNamed)
{
    const std::string garbled = "TRG1 but cut";
    Folder.write("tarnwick/registry", garbled);
    CStoredVariables stores(1000);
    std::vector<CStoredVariables::SRefusal> failed;
    stores.store("Lives", "1");
    stores.store("Score", "2");
    stores.update(5000, failed);
    stores.waitForWrite(failed);
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ("the stored variables cannot be read or would pass 64 MiB", failed[0].Reason);
    EXPECT_EQ((std::vector<std::string>{"Lives", "Score"}), failed[0].Names);
    EXPECT_EQ("(none)", loaded(stores, "Lives"));

    failed.clear();
    stores.store("Level", "3");
    stores.finish(failed);
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ(std::vector<std::string>{"Level"}, failed[0].Names);
    EXPECT_EQ(garbled, Folder.read("tarnwick/registry"));
}

// While another writer holds the lock, a write's stores wait again, later stores of a name
// replacing them, and reach the registry at a write after the holder let go. The end gives up
// after the same wait and names every store it could not make for that reason.
TEST_F(StoredVariablesTest, StoresOfAWriteThatFoundTheLockTakenWaitForTheNext)
{
    std::filesystem::create_directories(Folder.file("tarnwick"));
    CHeldRegistryLock holder(Folder.file("tarnwick/registry.lock"));
    ASSERT_TRUE(holder.isHeld());
    CStoredVariables stores(1000);
    std::vector<CStoredVariables::SRefusal> failed;
    stores.store("Lives", "1");
    stores.store("Score", "1");
    stores.update(5000, failed);
    stores.store("Lives", "2");
    stores.waitForWrite(failed);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ("2", loaded(stores, "Lives"));
    EXPECT_EQ("1", loaded(stores, "Score"));

    stores.store("Level", "3");
    stores.finish(failed);
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ(Folder.file("tarnwick/registry.lock") + " stayed locked by another writer", failed[0].Reason);
    EXPECT_EQ((std::vector<std::string>{"Lives", "Score", "Level"}), failed[0].Names);

    stores.store("Lives", "4");
    stores.update(6000, failed);
    stores.waitForWrite(failed);
    holder.release();
    stores.update(7000, failed);
    stores.waitForWrite(failed);
    EXPECT_EQ(1u, failed.size()) << "no more refusals";
    EXPECT_EQ("4", registryText("Lives"));
}
#endif

} // namespace
