#include "sound/CPluginLoader.h"
#include "sound/wavrel.h"
#include "tests/sound/SoundTestSupport.h"

using namespace wavrel;
using namespace wavrel_test;

namespace {

const std::filesystem::path TONE_PLUGIN = WAVREL_TEST_TONE_PLUGIN;
const std::filesystem::path NO_ENTRY_PLUGIN = WAVREL_TEST_NO_ENTRY_PLUGIN;

// The spare factor starts at 1 and the test plug-in adds 1 per initialisation.
int initialisations(ISoundEngine* engine)
{
    return static_cast<int>(engine->getSpareFactor()) - 1;
}

} // namespace

using PluginLoader = SoundTest;

TEST_F(PluginLoader, FileNames)
{
    const struct
    {
        const char* Name;
        bool IsPlugin;
    } cases[] = {
        {"wvp_ogg.so", true},   {"Wvp_Ogg.SO", true}, {"wvpx.sobak", true},
        {"wvpx.so.1", true},    {"wvp.so", false},    {"wvpx.so", true},
        {"xwvp_ogg.so", false}, {"wvp_ogg.dll", false}, {"wvp_readme.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPluginLoader::isPluginFileName(c.Name), c.IsPlugin) << c.Name;
}

TEST_F(PluginLoader, LoadsTheFoldersPluginsAndReportsTheBadOnes)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path / "plugins");
    std::filesystem::copy_file(TONE_PLUGIN, folder.Path / "plugins" / "Wvp_Tone.so");
    std::filesystem::copy_file(NO_ENTRY_PLUGIN, folder.Path / "plugins" / "wvp_noentry.so");
    std::filesystem::copy_file(TONE_PLUGIN, folder.Path / "plugins" / "not_a_plugin.so");
    folder.writeFile("plugins/wvp_broken.so", "not a library");
    folder.writeFile("beep.tone", toneBytes(441));
    std::filesystem::current_path(folder.Path);

    ISoundEngine* engine = createSoundEngine(EOD_NULL, 0, nullptr, WAVREL_SDK_VERSION);
    Log->clear();
    EXPECT_FALSE(engine->loadPlugins("missing"));
    EXPECT_FALSE(engine->loadPlugins(nullptr));
    ASSERT_TRUE(engine->loadPlugins("Plugins"));
    EXPECT_EQ(std::filesystem::current_path(), folder.Path) << "back in the working folder";
    EXPECT_EQ(initialisations(engine), 1);

    std::vector<LogLine> lines = Log->lines();
    std::sort(lines.begin(), lines.end(),
              [](const LogLine& a, const LogLine& b) { return a.Text < b.Text; });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, "Could not find function 'WavrelPluginInit' in plugin: wvp_noentry.so");
    EXPECT_EQ(lines[0].Level, 2);
    EXPECT_EQ(lines[1].Text, "Could not load plugin: wvp_broken.so");
    EXPECT_EQ(lines[1].Level, 2);
    EXPECT_EQ(lines[2].Text, "Loaded plugin: Wvp_Tone.so");
    EXPECT_EQ(lines[2].Level, 0);

    // The plug-in's loader decodes its kind.
    EXPECT_EQ(engine->findSource("beep.tone", true)->getPlayLength(), 20);

    // Every scan has a loader of its own, so the library is initialised again.
    EXPECT_TRUE(engine->loadPlugins("plugins"));
    EXPECT_EQ(initialisations(engine), 2);
    engine->drop();
}

TEST_F(PluginLoader, EngineScansProgramAndWorkingFolderOnce)
{
    ScratchFolder folder;
    std::filesystem::copy_file(TONE_PLUGIN, folder.Path / "wvp_tone.so");
    std::filesystem::current_path(folder.Path);
    ISoundEngine* elsewhere = createSoundEngine(EOD_NULL, LOAD_PLUGINS, nullptr, WAVREL_SDK_VERSION);
    EXPECT_EQ(initialisations(elsewhere), 1);
    EXPECT_TRUE(Log->contains("Loaded plugin: wvp_tone.so"));
    elsewhere->drop();

    // Run from the program's own folder: it is scanned twice, the plug-in loads once.
    const std::filesystem::path programFolder = TONE_PLUGIN.parent_path().parent_path();
    struct TemporaryCopy
    {
        ~TemporaryCopy() { std::filesystem::remove(Path); }
        std::filesystem::path Path;
    } copy{programFolder / ("wvp_scan" + folder.Path.filename().string() + ".so")};
    std::filesystem::copy_file(TONE_PLUGIN, copy.Path);
    std::filesystem::current_path(programFolder);
    ISoundEngine* home = createSoundEngine(EOD_NULL, LOAD_PLUGINS, nullptr, WAVREL_SDK_VERSION);
    EXPECT_EQ(initialisations(home), 1);
    home->drop();
}
