#include <gtest/gtest.h>

#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, Options)
{
    const struct
    {
        const char* name;
        std::vector<const char*> arguments;
        bool debug;
        bool windowed;
        const char* script;
    } cases[] = {
        {"nothing", {}, false, false, nullptr},
        {"all three", {"-debug", "-windowed", "-script:dir/a b.js"}, true, true, "dir/a b.js"},
        {"capitals are other arguments", {"-Debug", "-WINDOWED", "-Script:x.js"}, false, false, nullptr},
        {"the last script wins", {"-script:one.js", "-script:two.js"}, false, false, "two.js"},
        {"a bare script option means none", {"-script:one.js", "-script:"}, false, false, nullptr},
        {"unknown and program-like arguments are ignored", {"runvale", "-debugx", "script:x"}, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"runvale"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const SPlayerCommandLine options = parsePlayerCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(c.debug, options.Debug);
        EXPECT_EQ(c.windowed, options.Windowed);
        if (c.script)
            EXPECT_STREQ(c.script, options.getScriptPath());
        else
            EXPECT_EQ(nullptr, options.getScriptPath());
    }
}

// The arguments behind the program's name are the ones it was started with (on Windows split
// from the process's own command line, not taken from argv).
TEST(CommandLineTest, ArgumentsOfThisProcess)
{
    char name[] = "program";
    char option[] = "-windowed";
    char* argv[] = {name, option};
#ifdef _WIN32
    const int count = __argc;
    char** const given = __argv;
#else
    const int count = 2;
    char** const given = argv;
#endif
    const std::vector<std::string> arguments = tarn::player::platform::getCommandLineArguments(2, argv);
    ASSERT_EQ(static_cast<size_t>(count), arguments.size());
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(given[i], arguments[static_cast<size_t>(i)]);
}

} // namespace
