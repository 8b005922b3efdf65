// The editor services: the process-wide instance, the physics operation and the current
// user's registry, kept in a file under a temporary $XDG_CONFIG_HOME, or the Windows
// registry with the player's key removed around each test. Processes that write the registry
// at once are this test program again, started with a filter and a role.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "player/document/CMorvikServices.h"
#include "player/document/registry.h"
#include "player/document/registryFile.h"
#include "player/physics/IPhysicsSimulation.h"
#include "player/script/IScriptEngine.h"
#include "player/script/createScriptEngine.h"
#include "tests/game/TempFolder.h"
#include "tests/player/document/scopedRegistry.h"
#include "tests/support/ScopedEnvironment.h"

#ifndef _WIN32
#include "tests/player/document/heldRegistryLock.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace tarn;
using namespace tarn::morvik;

const char* const KEY = PLAYER_REGISTRY_KEY;
#ifdef _WIN32
const char TEXT_END = '\0';
#else
const char TEXT_END = '#';
#endif

TEST(Services, TheInstanceLivesAsLongAsAServicesObject)
{
    EXPECT_EQ(nullptr, getServicesInstance());
    CMorvikServices* first = new CMorvikServices(nullptr, nullptr);
    EXPECT_EQ(first, getServicesInstance());
    EXPECT_EQ(nullptr, first->getDocument());
    EXPECT_EQ(nullptr, first->getControlInterface());
    CMorvikServices* second = new CMorvikServices(nullptr, nullptr);
    EXPECT_EQ(second, getServicesInstance());
    second->drop();
    EXPECT_NE(nullptr, getServicesInstance());
    first->drop();
    EXPECT_EQ(nullptr, getServicesInstance());
}

TEST(Services, PhysicsOnlyWithoutTheReservedFlagAndScriptEnginesForTheCaller)
{
    CMorvikServices* services = new CMorvikServices(nullptr, nullptr);
    EXPECT_EQ(nullptr, services->createPhysicsSimulation(true));
    physics::IPhysicsSimulation* simulation = services->createPhysicsSimulation(false);
    ASSERT_NE(nullptr, simulation);
    simulation->drop();
    IScriptEngine* script = services->createScriptEngine(true, false);
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(1, script->getReferenceCount());
    EXPECT_EQ(thisBuildRunsScripts(), script->executeCode("var a = 1;"));
    script->drop();
    services->drop();
}

class RegistryTest : public ::testing::Test, protected CScopedRegistry
{
#ifndef _WIN32
protected:
    void writeRegistryFile(const std::string& bytes)
    {
        std::ofstream(Folder.file("tarnwick/registry"), std::ios::binary) << bytes;
    }
#endif
};

// A child process's role, the file whose appearance starts its writes, and how many values a
// writing child writes.
const char ROLE_VARIABLE[] = "TARN_REGISTRY_TEST_ROLE";
const char START_VARIABLE[] = "TARN_REGISTRY_TEST_START";
const int VALUES_PER_WRITER = 100;

#ifdef _WIN32
typedef HANDLE ChildProcess;

// This test program again, running the child test of the filter in this environment; null
// when it does not start.
ChildProcess startChild(const char* filter)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string line = std::string("\"") + path + "\" --gtest_filter=" + filter;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(path, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The child's exit code once it ended.
int waitForChild(ChildProcess child)
{
    DWORD code = 1;
    WaitForSingleObject(child, INFINITE);
    GetExitCodeProcess(child, &code);
    CloseHandle(child);
    return static_cast<int>(code);
}
#else
typedef pid_t ChildProcess;

ChildProcess startChild(const char* filter)
{
    char path[PATH_MAX] = {};
    if (readlink("/proc/self/exe", path, sizeof(path) - 1) <= 0)
        return -1;
    std::string filterArgument = std::string("--gtest_filter=") + filter;
    char* arguments[] = {path, &filterArgument[0], nullptr};
    pid_t child = -1;
    return posix_spawn(&child, path, nullptr, nullptr, arguments, environ) == 0 ? child : -1;
}

// The child's exit code once it ended, -1 when a signal ended it.
int waitForChild(ChildProcess child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// Polls for the file for up to two minutes; false when it did not appear.
bool waitForFile(const std::string& path)
{
    for (int waited = 0; waited < 120000; ++waited) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::string writerValueName(const std::string& role, int index)
{
    return role + "-" + std::to_string(index);
}

// The children of the tests below; skipped when not started as one.
TEST(RegistryChild, WritesItsValuesOneWriteEach)
{
    const char* role = std::getenv(ROLE_VARIABLE);
    const char* start = std::getenv(START_VARIABLE);
    if (!role || !start)
        GTEST_SKIP() << "runs as a child of TwoProcessesWritingAtOnceLoseNoValue";
    ASSERT_TRUE(waitForFile(start));
    for (int i = 0; i < VALUES_PER_WRITER; ++i) {
        // The other writer may keep the lock past a write's patience: the write is then made again.
        SRegistryFailure failure;
        bool written = false;
        while (!(written = writeRegistryStrings(KEY, {{writerValueName(role, i), std::to_string(i)}}, failure))
               && failure.LockTaken) {
        }
        ASSERT_TRUE(written) << i << ": " << failure.Reason;
    }
}

#ifndef _WIN32
TEST(RegistryChild, WritesUntilKilled)
{
    if (!std::getenv(ROLE_VARIABLE))
        GTEST_SKIP() << "runs as a child of AKilledWriterLeavesNothingBehindAtTheNextWrite";
    const std::string large(1 << 20, 'x');
    for (;;)
        writeRegistryString(KEY, "Large", large.c_str());
}
#endif

TEST_F(RegistryTest, StringsRoundTripAsTheirBytesWithoutTerminator)
{
    const char text[] = "caf\xe9 \x01 end";
    ASSERT_TRUE(writeRegistryString(KEY, "Score", text));
    char buffer[32];
    std::memset(buffer, '#', sizeof(buffer));
    ASSERT_TRUE(readRegistryString(KEY, "Score", buffer, sizeof(buffer)));
    EXPECT_EQ(0, std::memcmp(buffer, text, std::strlen(text)));
    // The Win32 registry ends a text with a zero where the buffer has room; the file store
    // leaves the buffer behind the bytes as it was.
    EXPECT_EQ(TEXT_END, buffer[std::strlen(text)]);

    // Key and value names ignore ASCII case; a second write replaces the value.
    ASSERT_TRUE(writeRegistryString("SOFTWARE\\kestrane\\velquardapp", "SCORE", "7"));
    std::memset(buffer, '#', sizeof(buffer));
    ASSERT_TRUE(readRegistryString(KEY, "score", buffer, sizeof(buffer)));
    EXPECT_EQ('7', buffer[0]);
    EXPECT_EQ(TEXT_END, buffer[1]);
}

TEST_F(RegistryTest, NumbersAndMissingValues)
{
    u32 value = 99;
    EXPECT_FALSE(readRegistryDword(KEY, "Lives", &value));
    EXPECT_EQ(99u, value);
    ASSERT_TRUE(writeRegistryDword(KEY, "Lives", 0x01020304));
    ASSERT_TRUE(readRegistryDword(KEY, "Lives", &value));
    EXPECT_EQ(0x01020304u, value);
    EXPECT_FALSE(readRegistryDword("Software\\Other", "Lives", &value));

    // A value larger than the buffer does not fit.
    ASSERT_TRUE(writeRegistryString(KEY, "Name", "longer"));
    char buffer[4];
    EXPECT_FALSE(readRegistryString(KEY, "Name", buffer, sizeof(buffer)));
    EXPECT_FALSE(writeRegistryString(KEY, "Name", nullptr));
}

#ifndef _WIN32
TEST_F(RegistryTest, GarbledFilesReadAsMissing)
{
    ASSERT_TRUE(writeRegistryString(KEY, "Score", "12"));
    std::vector<SRegistryValue> values{{KEY, "Score", ERVK_STRING, "12"}};
    const std::string whole = formatRegistryFile(values);
    char buffer[8];
    for (size_t length = 0; length < whole.size(); ++length) {
        writeRegistryFile(whole.substr(0, length));
        EXPECT_FALSE(readRegistryString(KEY, "Score", buffer, sizeof(buffer))) << length;
    }
    std::string oversized = whole;
    oversized[oversized.size() - 6] = '\x7f'; // the data length
    writeRegistryFile(oversized);
    EXPECT_FALSE(readRegistryString(KEY, "Score", buffer, sizeof(buffer)));

}

// A file that cannot be read whole may hold every other stored value: no store replaces it,
// and no store makes the file larger than the 64 MiB that are read.
TEST_F(RegistryTest, NoStoreLosesTheStoredValues)
{
    const std::string garbled = formatRegistryFile({{KEY, "Score", ERVK_STRING, "12"}}).substr(0, 20);
    Folder.write("tarnwick/registry", garbled);
    EXPECT_FALSE(writeRegistryString(KEY, "Other", "1"));
    EXPECT_EQ(Folder.read("tarnwick/registry"), garbled);

    // A well-formed file past 64 MiB is not read at all: a value, then one of 64 MiB of zeros
    // (its length replaces the last value's empty length; growing the file adds the zeros).
    const u32 padSize = 64 << 20;
    std::string tooLarge = formatRegistryFile({{KEY, "Score", ERVK_STRING, "12"}, {KEY, "Pad", ERVK_STRING, ""}});
    tooLarge.resize(tooLarge.size() - 4);
    for (u32 shift = 0; shift < 32; shift += 8)
        tooLarge.push_back(static_cast<char>(padSize >> shift));
    writeRegistryFile(tooLarge);
    const std::uintmax_t tooLargeSize = tooLarge.size() + padSize;
    std::filesystem::resize_file(Folder.file("tarnwick/registry"), tooLargeSize);
    char score[4];
    EXPECT_FALSE(readRegistryString(KEY, "Score", score, sizeof(score)));
    EXPECT_FALSE(writeRegistryString(KEY, "Other", "1"));
    EXPECT_EQ(std::filesystem::file_size(Folder.file("tarnwick/registry")), tooLargeSize);

    std::filesystem::remove(Folder.file("tarnwick/registry"));
    ASSERT_TRUE(writeRegistryString(KEY, "Small", "1"));
    EXPECT_FALSE(writeRegistryString(KEY, "Huge", std::string(64 << 20, 'h').c_str()));
    char buffer[4];
    EXPECT_TRUE(readRegistryString(KEY, "Small", buffer, sizeof(buffer)));
    EXPECT_FALSE(readRegistryString(KEY, "Huge", buffer, sizeof(buffer)));
}

// A writer killed in the middle of its writes holds the lock no more, and the next write
// removes the temporaries that such writers leave; other files beside the registry stay.
TEST_F(RegistryTest, AKilledWriterLeavesNothingBehindAtTheNextWrite)
{
    ChildProcess writer = -1;
    {
        const ScopedEnvironment role(ROLE_VARIABLE, "endless");
        writer = startChild("RegistryChild.WritesUntilKilled");
    }
    ASSERT_GT(writer, 0);
    const bool wrote = waitForFile(Folder.file("tarnwick/registry"));
    kill(writer, SIGKILL);
    EXPECT_EQ(-1, waitForChild(writer));
    ASSERT_TRUE(wrote);

    const std::vector<std::string> kept
        = {"registry.lock", "registry.backup", "registry.a1B2c3", "registry.a1B2c.tmp", "registry.a1-2c3.tmp"};
    for (const std::string& name : kept)
        Folder.write("tarnwick/" + name, "kept");
    Folder.write("tarnwick/registry.Zz09aQ.tmp", "left by a writer that died");
    ASSERT_TRUE(writeRegistryString(KEY, "After", "1"));
    std::vector<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(Folder.file("tarnwick")))
        present.push_back(entry.path().filename().string());
    std::sort(present.begin(), present.end());
    std::vector<std::string> expected = kept;
    expected.push_back("registry");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, present);
}

// A write waits for another writer's lock a bounded time only, then fails as a lock still
// taken; one whose holder lets go while it waits makes its value.
TEST_F(RegistryTest, AWriteWaitsForAHeldLockABoundedTime)
{
    const std::string lockPath = Folder.file("tarnwick/registry.lock");
    std::filesystem::create_directories(Folder.file("tarnwick"));
    CHeldRegistryLock holder(lockPath);
    ASSERT_TRUE(holder.isHeld());
    SRegistryFailure failure;
    EXPECT_FALSE(writeRegistryStrings(KEY, {{"Score", "1"}}, failure));
    EXPECT_TRUE(failure.LockTaken);
    EXPECT_EQ(lockPath + " stayed locked by another writer", failure.Reason);

    std::thread letGo([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.release();
    });
    EXPECT_TRUE(writeRegistryStrings(KEY, {{"Score", "2"}}));
    letGo.join();
    char score[4] = {};
    EXPECT_TRUE(readRegistryString(KEY, "Score", score, sizeof(score) - 1));
    EXPECT_STREQ("2", score);
}

// A refused write says why: the file and the system's error where the system refused, causes
// that hold for root too.
TEST_F(RegistryTest, ARefusedWriteNamesItsCause)
{
    const std::string folder = Folder.file("tarnwick");
    const struct
    {
        const char* Name;
        std::function<void()> Prepare;
        std::string Reason;
    } cases[] = {
        {"the lock is a folder", [&] { std::filesystem::create_directories(folder + "/registry.lock"); },
         folder + "/registry.lock: " + std::strerror(EISDIR)},
        {"the folder is a file", [&] { Folder.write("tarnwick", "a file"); },
         folder + "/registry.lock: " + std::strerror(ENOTDIR)},
        {"the registry is a folder", [&] { std::filesystem::create_directories(folder + "/registry"); },
         folder + "/registry is not a regular file"},
        {"the registry is damaged", [&] { Folder.write("tarnwick/registry", "TRG1 but cut"); },
         "the stored variables cannot be read or would pass 64 MiB"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.Name);
        std::filesystem::remove_all(folder);
        refused.Prepare();
        SRegistryFailure failure;
        EXPECT_FALSE(writeRegistryStrings(KEY, {{"Score", "1"}}, failure));
        EXPECT_EQ(refused.Reason, failure.Reason);
        EXPECT_FALSE(failure.LockTaken);
    }
}

// A write makes the registry's folders below the home folder, or XDG_CONFIG_HOME itself and
// below, never a home that does not exist (a system user's /nonexistent) or XDG_CONFIG_HOME's
// parents: it is refused, saying why.
TEST_F(RegistryTest, AWriteMakesNoFolderOutsideAnExistingHomeOrConfigFolder)
{
    const std::string home = Folder.file("home");
    const std::string missing = Folder.file("missing");
    const struct
    {
        std::string Home;
        // Unset when empty.
        std::string Config;
        // Empty when the write is made, into the registry file given.
        std::string Reason;
        std::string Registry;
    } cases[] = {
        {"/nonexistent/home", "", "the home folder /nonexistent/home does not exist", ""},
        {"/nonexistent/home", "relative/config", "the home folder /nonexistent/home does not exist", ""},
        {"/nonexistent/home", missing + "/config", "the parent folder of XDG_CONFIG_HOME " + missing + " does not exist",
         ""},
        {Folder.write("file", "not a folder"), "", "the home folder " + Folder.file("file") + " does not exist", ""},
        {home, "", "", home + "/.config/tarnwick/registry"},
        {"/nonexistent/home", Folder.file("config") + "//", "", Folder.file("config/tarnwick/registry")},
    };
    const bool nonexistentExisted = std::filesystem::exists("/nonexistent");
    std::filesystem::create_directory(home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Home + " " + c.Config);
        const ScopedEnvironment setHome("HOME", c.Home);
        const ScopedEnvironment setConfig("XDG_CONFIG_HOME", c.Config.empty() ? nullptr : c.Config.c_str());
        SRegistryFailure failure;
        EXPECT_EQ(c.Reason.empty(), writeRegistryStrings(KEY, {{"Score", "1"}}, failure));
        EXPECT_EQ(c.Reason, failure.Reason);
        EXPECT_TRUE(c.Registry.empty() || std::filesystem::is_regular_file(c.Registry)) << c.Registry;
    }
    EXPECT_EQ(nonexistentExisted, std::filesystem::exists("/nonexistent"));
    EXPECT_FALSE(std::filesystem::exists(missing));
}
#endif

// Each process reads, changes and replaces the registry in turn: two processes storing at once
// lose none of each other's values.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoValue)
{
    const TempFolder startFolder;
    const ScopedEnvironment start(START_VARIABLE, startFolder.file("start"));
    const std::vector<std::string> roles = {"first", "second"};
    std::vector<ChildProcess> children;
    for (const std::string& role : roles) {
        const ScopedEnvironment roleVariable(ROLE_VARIABLE, role);
        children.push_back(startChild("RegistryChild.WritesItsValuesOneWriteEach"));
    }
    startFolder.write("start", "");
    for (ChildProcess child : children)
        EXPECT_EQ(0, waitForChild(child));
    int lost = 0;
    for (const std::string& role : roles)
        for (int i = 0; i < VALUES_PER_WRITER; ++i) {
            char text[8] = {};
            lost += readRegistryString(KEY, writerValueName(role, i).c_str(), text, sizeof(text) - 1)
                        && text == std::to_string(i)
                    ? 0
                    : 1;
        }
    EXPECT_EQ(0, lost);
}

TEST_F(RegistryTest, TheServicesUseTheSameStore)
{
    CMorvikServices* services = new CMorvikServices(nullptr, nullptr);
    ASSERT_TRUE(services->writeRegistryString(KEY, "Level", "3"));
    char buffer[4] = {};
    EXPECT_TRUE(readRegistryString(KEY, "Level", buffer, sizeof(buffer)));
    EXPECT_STREQ("3", buffer);
    u32 value = 0;
    ASSERT_TRUE(writeRegistryDword(KEY, "Count", 5));
    EXPECT_TRUE(services->readRegistryDword(KEY, "Count", &value));
    EXPECT_EQ(5u, value);
    services->drop();
}

} // namespace
