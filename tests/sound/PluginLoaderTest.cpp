#include "sound/CPluginLoader.h"
#include "sound/wavrel.h"
#include "sound/wavrelPlatform.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/buildPaths.h"

#include <cctype>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace wavrel;
using namespace wavrel_test;

namespace {

const std::filesystem::path TONE_PLUGIN = WAVREL_TEST_TONE_PLUGIN;
const std::filesystem::path NO_ENTRY_PLUGIN = WAVREL_TEST_NO_ENTRY_PLUGIN;

// A plug-in file name of this platform: ".so" or ".dll" after the stem.
std::string pluginFile(const std::string& stem, const std::string& after = "")
{
    return stem + platform::getPluginExtension() + after;
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Unloads what was loaded from a file or from the files under a folder, once no engine uses it:
// Windows removes no file of a loaded library.
void unloadLibrariesFrom(const std::filesystem::path& path)
{
#ifdef _WIN32
    std::vector<std::filesystem::path> files{path};
    if (std::filesystem::is_directory(path))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            files.push_back(entry.path());
    for (const std::filesystem::path& file : files)
        while (HMODULE library = GetModuleHandleW(file.wstring().c_str()))
            FreeLibrary(library);
#else
    (void)path;
#endif
}

// The spare factor starts at 1 and the test plug-in adds 1 per initialisation.
int initialisations(ISoundEngine* engine)
{
    return static_cast<int>(engine->getSpareFactor()) - 1;
}

} // namespace

using PluginLoader = SoundTest;

TEST_F(PluginLoader, FileNames)
{
    const std::string other = std::string(platform::getPluginExtension()) == ".so" ? ".dll" : ".so";
    const struct
    {
        std::string Name;
        bool IsPlugin;
    } cases[] = {
        {pluginFile("wvp_ogg"), true},
        {"Wvp_Ogg" + upperCase(platform::getPluginExtension()), true},
        {pluginFile("wvpx", "bak"), true},
        {pluginFile("wvpx", ".1"), true},
        {pluginFile("wvp"), false},
        {pluginFile("wvpx"), true},
        {pluginFile("xwvp_ogg"), false},
        {"wvp_ogg" + other, false},
        {"wvp_readme.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPluginLoader::isPluginFileName(c.Name.c_str()), c.IsPlugin) << c.Name;
}

TEST_F(PluginLoader, LoadsTheFoldersPluginsAndReportsTheBadOnes)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path / "plugins");
    std::filesystem::copy_file(TONE_PLUGIN, folder.Path / "plugins" / pluginFile("Wvp_Tone"));
    std::filesystem::copy_file(NO_ENTRY_PLUGIN, folder.Path / "plugins" / pluginFile("wvp_noentry"));
    std::filesystem::copy_file(TONE_PLUGIN, folder.Path / "plugins" / pluginFile("not_a_plugin"));
    folder.writeFile("plugins/" + pluginFile("wvp_broken"), "not a library");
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
    EXPECT_EQ(lines[0].Text,
              "Could not find function 'WavrelPluginInit' in plugin: " + pluginFile("wvp_noentry"));
    EXPECT_EQ(lines[0].Level, 2);
    EXPECT_EQ(lines[1].Text, "Could not load plugin: " + pluginFile("wvp_broken"));
    EXPECT_EQ(lines[1].Level, 2);
    EXPECT_EQ(lines[2].Text, "Loaded plugin: " + pluginFile("Wvp_Tone"));
    EXPECT_EQ(lines[2].Level, 0);

    // The plug-in's loader decodes its kind.
    EXPECT_EQ(engine->findSource("beep.tone", true)->getPlayLength(), 20);

    // Every scan has a loader of its own, so the library is initialised again.
    EXPECT_TRUE(engine->loadPlugins("plugins"));
    EXPECT_EQ(initialisations(engine), 2);
    engine->drop();
    unloadLibrariesFrom(folder.Path);
}

TEST_F(PluginLoader, EngineScansProgramAndWorkingFolderOnce)
{
    ScratchFolder folder;
    std::filesystem::copy_file(TONE_PLUGIN, folder.Path / pluginFile("wvp_tone"));
    std::filesystem::current_path(folder.Path);
    ISoundEngine* elsewhere = createSoundEngine(EOD_NULL, LOAD_PLUGINS, nullptr, WAVREL_SDK_VERSION);
    EXPECT_EQ(initialisations(elsewhere), 1);
    EXPECT_TRUE(Log->contains("Loaded plugin: " + pluginFile("wvp_tone")));
    elsewhere->drop();
    unloadLibrariesFrom(folder.Path);

    // Run from the program's own folder: it is scanned twice, the plug-in loads once.
    const std::filesystem::path programFolder = TONE_PLUGIN.parent_path().parent_path();
    struct TemporaryCopy
    {
        ~TemporaryCopy()
        {
            unloadLibrariesFrom(Path);
            std::error_code failed;
            std::filesystem::remove(Path, failed);
        }
        std::filesystem::path Path;
    } copy{programFolder / pluginFile("wvp_scan" + folder.Path.filename().string())};
    std::filesystem::copy_file(TONE_PLUGIN, copy.Path);
    std::filesystem::current_path(programFolder);
    ISoundEngine* home = createSoundEngine(EOD_NULL, LOAD_PLUGINS, nullptr, WAVREL_SDK_VERSION);
    EXPECT_EQ(initialisations(home), 1);
    home->drop();
}
