#include <gtest/gtest.h>

#include "player/script/createScriptEngine.h"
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
        bool version;
        std::vector<std::string> ignored;
    } cases[] = {
        {"nothing", {}, false, false, nullptr, false, false, {}},
        {"all three", {"-debug", "-windowed", "-script:dir/a b.js"}, true, true, "dir/a b.js", false, false, {}},
        {"capitals are other arguments",
         {"-Debug", "-WINDOWED", "-Script:x.js"},
         false,
         false,
         nullptr,
         false,
         false,
         {"-Debug", "-WINDOWED", "-Script:x.js"}},
        {"the last script wins", {"-script:one.js", "-script:two.js"}, false, false, "two.js", false, false, {}},
        {"a bare script option means none", {"-script:one.js", "-script:"}, false, false, nullptr, false, false, {}},
        {"unknown and program-like arguments are ignored",
         {"runvale", "-debugx", "script:x", "--debug", "--script=foo.js", "demo.qelt", "", "-windowed"},
         false,
         true,
         nullptr,
         false,
         false,
         {"runvale", "-debugx", "script:x", "--debug", "--script=foo.js", "demo.qelt", ""}},
        {"--help", {"-debug", "--help"}, true, false, nullptr, true, false, {}},
        {"-h", {"-h"}, false, false, nullptr, true, false, {}},
        {"/?", {"/?", "-windowed"}, false, true, nullptr, true, false, {}},
        {"other spellings of help are ignored",
         {"-help", "--HELP", "-H", "/h", "?", "--help=1"},
         false,
         false,
         nullptr,
         false,
         false,
         {"-help", "--HELP", "-H", "/h", "?", "--help=1"}},
        {"--version", {"-windowed", "--version"}, false, true, nullptr, false, true, {}},
        {"help and version", {"--version", "-h"}, false, false, nullptr, true, true, {}},
        {"other spellings of the version are ignored",
         {"-version", "--Version", "-v", "--version=1"},
         false,
         false,
         nullptr,
         false,
         false,
         {"-version", "--Version", "-v", "--version=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"runvale"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const SPlayerCommandLine options = parsePlayerCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(c.debug, options.Debug);
        EXPECT_EQ(c.windowed, options.Windowed);
        EXPECT_EQ(c.help, options.Help);
        EXPECT_EQ(c.version, options.Version);
        EXPECT_EQ(c.ignored, options.Ignored);
        if (c.script)
            EXPECT_STREQ(c.script, options.getScriptPath());
        else
            EXPECT_EQ(nullptr, options.getScriptPath());
    }
}

// The first argument named as a document is the given one, in any case; a script or another
// file is none.
TEST(CommandLineTest, AGivenDocument)
{
    const struct
    {
        std::vector<const char*> arguments;
        const char* given;
    } cases[] = {
        {{"demo.qelt"}, "demo.qelt"},
        {{"-windowed", "dir/A.QELT", "b.qelt"}, "dir/A.QELT"},
        {{".qelt", "-script:x.qelt", "demo.qelt.js", "demo"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"runvale"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(c.given, parsePlayerCommandLine(static_cast<int>(argv.size()), argv.data()).GivenDocument)
            << c.arguments.size();
    }
}

// Where "/" starts an option (Windows), "/NAME" is the option NAME of the program, whatever
// its dashes; everything else, and every argument elsewhere, stays as given.
TEST(CommandLineTest, SlashOptions)
{
    const std::vector<std::string> names = {"-debug", "-script:", "--width", "--help", "-h"};
    const struct
    {
        const char* argument;
        const char* onWindows;
    } cases[] = {
        {"/debug", "-debug"},
        {"/width", "--width"},
        {"/help", "--help"},
        {"/h", "-h"},
        {"/script:a b.js", "-script:a b.js"},
        {"/script:", "-script:"},
        {"/script", "/script"},
        {"/x", "/x"},
        {"/Debug", "/Debug"},
        {"/debugx", "/debugx"},
        {"/width/800", "/width/800"},
        {"//width", "//width"},
        {"debug", "debug"},
        {"-debug", "-debug"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(c.onWindows, spellSlashOption(c.argument, names, true));
        EXPECT_EQ(c.argument, spellSlashOption(c.argument, names, false));
    }
    EXPECT_TRUE(startsOption("/x", true));
    EXPECT_FALSE(startsOption("/x", false));
    EXPECT_TRUE(startsOption("-x", false));
    EXPECT_FALSE(startsOption("x/-", true));
    EXPECT_TRUE(startsOption("/script:C:/a.js", true));
    EXPECT_FALSE(startsOption("/home/a.exe", true));
    EXPECT_FALSE(startsOption("/x\\a.exe", true));
    EXPECT_FALSE(startsOption("//x", true));
    EXPECT_FALSE(startsOption("", true));
}

// Only an argument in an option's place is an option: the value behind an option that takes
// one stays as written, "/" or "--help" alike, on every system.
TEST(CommandLineTest, ValuesAreTakenAsWritten)
{
    const std::vector<std::string> flags = {"--vsync", "--fullscreen"};
    const std::vector<std::string> values = {"--document", "--loading-text", "--width"};
    const struct
    {
        std::vector<std::string> arguments;
        std::vector<std::string> onWindows;
        bool helpOnWindows;
        bool helpElsewhere;
    } cases[] = {
        {{"/loading-text", "/vsync", "/document", "/fullscreen", "/vsync"},
         {"--loading-text", "/vsync", "--document", "/fullscreen", "--vsync"},
         false,
         false},
        {{"--loading-text", "--help", "/width", "/?"}, {"--loading-text", "--help", "--width", "/?"}, false, true},
        {{"--loading-text", "/help", "/width", "800", "/help"},
         {"--loading-text", "/help", "--width", "800", "--help"},
         true,
         false},
        {{"player", "out", "--width", "800", "-h"}, {"player", "out", "--width", "800", "-h"}, true, true},
        {{"--width"}, {"--width"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        for (const bool slashStartsOptions : {true, false}) {
            std::vector<std::string> arguments = {"program"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            const tarn::player::CCommandLine commandLine(arguments, flags, values, slashStartsOptions);
            const std::vector<std::string>& expected = slashStartsOptions ? c.onWindows : c.arguments;
            ASSERT_EQ(static_cast<int>(expected.size()) + 1, commandLine.count());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(expected[i], commandLine.arguments()[i + 1]);
            EXPECT_EQ(slashStartsOptions ? c.helpOnWindows : c.helpElsewhere, commandLine.asksForHelp());
        }
    }
    // The version option alike.
    const struct
    {
        std::vector<std::string> arguments;
        bool slashStartsOptions;
        bool version;
    } versions[] = {
        {{"--version"}, false, true},
        {{"/version"}, true, true},
        {{"/version"}, false, false},
        {{"--width", "800", "--version"}, false, true},
        {{"--loading-text", "--version"}, false, false},
        {{"--loading-text", "/version"}, true, false},
    };
    for (const auto& c : versions) {
        std::vector<std::string> arguments = {"program"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const tarn::player::CCommandLine commandLine(arguments, flags, values, c.slashStartsOptions);
        EXPECT_EQ(c.version, commandLine.asksForVersion()) << c.arguments.back() << " " << c.slashStartsOptions;
        EXPECT_FALSE(commandLine.asksForHelp());
    }
}

// The usage offers the script file and the script prints only where scripts run, and says
// so where they do not.
TEST(CommandLineTest, UsageOffersOnlyWhatTheBuildDoes)
{
    const std::string withScripts = makePlayerUsage(true);
    const std::string withoutScripts = makePlayerUsage(false);
    EXPECT_EQ(0u, withScripts.find("usage: runvale [-debug] [-windowed] [-script:FILE]\n"));
    EXPECT_NE(std::string::npos, withScripts.find("  -script:FILE "));
    EXPECT_NE(std::string::npos, withScripts.find("script prints"));
    EXPECT_EQ(0u, withoutScripts.find("usage: runvale [-debug] [-windowed]\n"));
    EXPECT_EQ(std::string::npos, withoutScripts.find("-script:"));
    EXPECT_EQ(std::string::npos, withoutScripts.find("script prints"));
    EXPECT_NE(std::string::npos, withoutScripts.find("runs no scripts"));
    for (const std::string& usage : {withScripts, withoutScripts}) {
        EXPECT_NE(std::string::npos, usage.find("  -debug ")) << usage;
        EXPECT_NE(std::string::npos, usage.find("  -windowed ")) << usage;
    }
    EXPECT_EQ(makePlayerUsage(tarn::thisBuildRunsScripts()), getPlayerUsage());
}

// A message box wraps its text itself: the lines that the console's columns broke join, and
// what stands on a line of its own (a paragraph, an option, an example) stays so.
TEST(CommandLineTest, UsageForABoxJoinsTheLinesThatTheColumnsBroke)
{
    const struct
    {
        const char* Usage;
        const char* Box;
    } cases[] = {
        {"one two\nthree four\n", "one two three four"},
        {"one\n\ntwo\n", "one\n\ntwo"},
        {"\none\n", "\none"},
        {"usage: x [-a]\n  -a     does this\n         and that\n  -b     other\nMore.\n",
         "usage: x [-a]\n  -a     does this and that\n  -b     other\nMore."},
        {"for example\n  x -a\n(more)\ntext", "for example\n  x -a\n(more) text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Box, unwrapUsageForBox(c.Usage)) << c.Usage;

    EXPECT_EQ("usage: runvale [-debug] [-windowed]\n"
              "  -debug         a console of log lines in the upper right corner; Escape closes the player\n"
              "  -windowed      a window even where the program was published for full screen\n"
              "  --version      prints the version\n"
              "Other arguments are ignored, each with a warning.\n"
              "\n"
              "runvale plays the scene document published into its own program file. A published program is a "
              "copy of runvale with a document and a settings record (window size, driver, loading screen) "
              "appended to it; runvale_publish makes one, for example\n"
              "  runvale_publish runvale" TARN_PROGRAM_SUFFIX " my-demo" TARN_PROGRAM_SUFFIX
              " --document demo.qelt --driver 5\n"
              "(runvale_publish --help lists its options). Without a document runvale shows an empty window. "
              "This build of the player runs no scripts.",
              unwrapUsageForBox(makePlayerUsage(false)));
    EXPECT_NE(std::string::npos,
              unwrapUsageForBox(makePlayerUsage(true))
                  .find("script prints in the upper right corner; Escape closes the player\n  -windowed"));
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
