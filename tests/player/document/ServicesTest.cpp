// The editor services: the process-wide instance, the physics operation and the current
// user's registry, kept in a file under a temporary $XDG_CONFIG_HOME, or the Windows
// registry with the player's key removed around each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "player/document/CMorvikServices.h"
#include "player/document/registry.h"
#include "player/document/registryFile.h"
#include "player/physics/IPhysicsSimulation.h"
#include "player/script/IScriptEngine.h"
#include "tests/game/TempFolder.h"
#include "tests/support/ScopedEnvironment.h"

#ifdef _WIN32
#include "engine/core/tarnWindows.h"
#endif

namespace {

using namespace tarn;
using namespace tarn::morvik;

const char* const KEY = "Software\\Kestrane\\VelquardApp";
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
#ifdef _WIN32
    EXPECT_FALSE(script->executeCode("var a = 1;")) << "the Windows build runs no scripts";
#else
    EXPECT_TRUE(script->executeCode("var a = 1;"));
#endif
    script->drop();
    services->drop();
}

#ifdef _WIN32
// Removes the player's key before and after each test.
class RegistryTest : public ::testing::Test
{
protected:
    RegistryTest() { RegDeleteTreeA(HKEY_CURRENT_USER, KEY); }
    ~RegistryTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, KEY); }
};
#else
// Points $XDG_CONFIG_HOME at a fresh folder for the test's life.
class RegistryTest : public ::testing::Test
{
protected:
    void writeRegistryFile(const std::string& bytes)
    {
        std::ofstream(Folder.file("tarnwick/registry"), std::ios::binary) << bytes;
    }

    TempFolder Folder;
    ScopedEnvironment ConfigHome{"XDG_CONFIG_HOME", Folder.path().string()};
};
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

    const std::uintmax_t tooLarge = (64 << 20) + 1;
    std::filesystem::resize_file(Folder.file("tarnwick/registry"), tooLarge);
    EXPECT_FALSE(writeRegistryString(KEY, "Other", "1"));
    EXPECT_EQ(std::filesystem::file_size(Folder.file("tarnwick/registry")), tooLarge);

    std::filesystem::remove(Folder.file("tarnwick/registry"));
    ASSERT_TRUE(writeRegistryString(KEY, "Small", "1"));
    EXPECT_FALSE(writeRegistryString(KEY, "Huge", std::string(64 << 20, 'h').c_str()));
    char buffer[4];
    EXPECT_TRUE(readRegistryString(KEY, "Small", buffer, sizeof(buffer)));
    EXPECT_FALSE(readRegistryString(KEY, "Huge", buffer, sizeof(buffer)));
}
#endif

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
