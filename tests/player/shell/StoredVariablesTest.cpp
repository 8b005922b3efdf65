// The player's stored variables on their way to the registry (a file under a temporary
// $XDG_CONFIG_HOME, or the Windows registry with the player's key removed around each test):
// writes start at most once per interval on a thread of their own, loads see what waits before
// the registry, the end writes the rest, the stores of a write that failed wait for the next
// and are named with the reason, and a registry that does not answer holds nobody.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "player/document/registry.h"
#include "player/shell/CStoredVariables.h"
#include "tests/player/document/scopedRegistry.h"

#ifndef _WIN32
#include "tests/player/document/heldRegistryLock.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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
    std::vector<char> text(CStoredVariables::LONGEST_TEXT + 1, 0);
    return morvik::readRegistryString(KEY, name, text.data(), CStoredVariables::LONGEST_TEXT) ? text.data()
                                                                                                : "(none)";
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
// named as not made and wait for the next write; the end names every store it could not make.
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
    EXPECT_EQ("1", loaded(stores, "Lives")) << "waits for the next write";

    failed.clear();
    stores.store("Level", "3");
    stores.finish(failed);
    ASSERT_EQ(1u, failed.size());
    EXPECT_EQ((std::vector<std::string>{"Lives", "Score", "Level"}), failed[0].Names);
    EXPECT_EQ(garbled, Folder.read("tarnwick/registry"));
}

// A store the system refuses waits, its newest text replacing the older, and reaches the
// registry at the first write after the cause went away. The reason names the registry's files
// and the system's error, the same at every write.
TEST_F(StoredVariablesTest, RefusedStoresReachTheRegistryOnceTheCauseGoesAway)
{
    const std::string longText(2000, 'x');
    const rlimit unlimited = [] {
        rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        return limit;
    }();
    const struct
    {
        const char* Cause;
        std::function<void(bool)> Set;
        std::string Reason;
        std::string Text;
    } cases[] = {
        {"a file where the folder goes",
         [this](bool on) {
             if (on)
                 Folder.write("tarnwick", "");
             else
                 std::filesystem::remove(Folder.file("tarnwick"));
         },
         Folder.file("tarnwick/registry.lock") + ": " + std::strerror(ENOTDIR), "2"},
        // As a full disk: the temporary file cannot grow.
        {"a limit on file sizes",
         [unlimited](bool on) {
             rlimit limit = unlimited;
             limit.rlim_cur = on ? 1024 : unlimited.rlim_cur;
             std::signal(SIGXFSZ, on ? SIG_IGN : SIG_DFL);
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         Folder.file("tarnwick/registry") + ": " + std::strerror(EFBIG), longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cause);
        std::filesystem::remove_all(Folder.file("tarnwick"));
        CStoredVariables stores(1000);
        std::vector<CStoredVariables::SRefusal> failed;
        c.Set(true);
        stores.store("Lives", (c.Text + "1").c_str());
        stores.update(5000, failed);
        stores.waitForWrite(failed);
        stores.store("Lives", c.Text.c_str());
        stores.update(6000, failed);
        stores.waitForWrite(failed);
        c.Set(false);
        ASSERT_EQ(2u, failed.size());
        for (const CStoredVariables::SRefusal& refusal : failed) {
            EXPECT_EQ(c.Reason, refusal.Reason);
            EXPECT_EQ(std::vector<std::string>{"Lives"}, refusal.Names);
        }
        EXPECT_EQ(c.Text, loaded(stores, "Lives"));
        EXPECT_EQ("(none)", registryText("Lives"));

        stores.update(7000, failed);
        stores.waitForWrite(failed);
        EXPECT_EQ(2u, failed.size());
        EXPECT_EQ(c.Text, registryText("Lives"));
    }
}

// A registry file that never answers (a fifo, as a hung network folder) holds no caller longer
// than the patience: a load finds nothing, and at once while the registry still does not
// answer; the end names the stores as not written.
TEST_F(StoredVariablesTest, ARegistryThatDoesNotAnswerHoldsNobody)
{
    std::filesystem::create_directories(Folder.file("tarnwick"));
    const std::string registry = Folder.file("tarnwick/registry");
    ASSERT_EQ(0, mkfifo(registry.c_str(), 0600));
    {
        CStoredVariables stores(1000);
        std::vector<CStoredVariables::SRefusal> failed;
        stores.store("Lives", "1");
        stores.update(5000, failed);
        EXPECT_EQ("1", loaded(stores, "Lives")) << "being written";
        EXPECT_EQ("(none)", loaded(stores, "Score"));
        EXPECT_EQ("(none)", loaded(stores, "Level"));
        stores.store("Score", "2");
        stores.update(7000, failed);
        stores.finish(failed);
        ASSERT_EQ(1u, failed.size());
        EXPECT_EQ(registry + " does not answer", failed[0].Reason);
        EXPECT_EQ((std::vector<std::string>{"Lives", "Score"}), failed[0].Names);
    }
    // The calls that wait to open the fifo go on.
    const int writer = open(registry.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0)
        close(writer);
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
