#include <gtest/gtest.h>

#include "player/shell/SPlayerCommandLine.h"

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

} // namespace
