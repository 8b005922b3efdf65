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
        bool help;
    } cases[] = {
        {"nothing", {}, false, false, nullptr, false},
        {"all three", {"-debug", "-windowed", "-script:dir/a b.js"}, true, true, "dir/a b.js", false},
        {"capitals are other arguments", {"-Debug", "-WINDOWED", "-Script:x.js"}, false, false, nullptr, false},
        {"the last script wins", {"-script:one.js", "-script:two.js"}, false, false, "two.js", false},
        {"a bare script option means none", {"-script:one.js", "-script:"}, false, false, nullptr, false},
        {"unknown and program-like arguments are ignored", {"runvale", "-debugx", "script:x"}, false, false, nullptr,
         false},
        {"--help", {"-debug", "--help"}, true, false, nullptr, true},
        {"-h", {"-h"}, false, false, nullptr, true},
        {"/?", {"/?", "-windowed"}, false, true, nullptr, true},
        {"other spellings of help are ignored", {"-help", "--HELP", "-H", "/h", "?", "--help=1"}, false, false, nullptr,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"runvale"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const SPlayerCommandLine options = parsePlayerCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(c.debug, options.Debug);
        EXPECT_EQ(c.windowed, options.Windowed);
        EXPECT_EQ(c.help, options.Help);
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
