#include "game/GameFile.h"
#include "game/GamePath.h"

#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

// The found path names the file; its spelling follows the file system's (Windows keeps the
// asked-for spelling of a name that matches without regard to case). Paths are UTF-8.
bool namesFile(const std::string& found, const std::string& file)
{
    std::error_code error;
    return !found.empty()
        && std::filesystem::equivalent(std::filesystem::u8path(found), std::filesystem::u8path(file), error);
}

} // end anonymous namespace

TEST(GamePath, backslashNamesResolveWithoutRegardToCase)
{
    TempFolder folder;
    const std::string exact = folder.write("picture/enemy.tga", "x");
    const std::string mixed = folder.write("Sound/BLAST.wav", "x");

    EXPECT_TRUE(namesFile(FindGamePathIn(folder.path().string(), "picture\\enemy.tga"), exact));
    EXPECT_TRUE(namesFile(FindGamePathIn(folder.path().string(), "sound\\Blast.wav"), mixed));
    EXPECT_EQ(FindGamePathIn(folder.path().string(), "sound\\missing.wav"), "");
    EXPECT_EQ(FindGamePathIn(folder.path().string(), "nothing\\Blast.wav"), "");
}

TEST(GamePath, theProgramFolderServesWhenTheCurrentDirectoryLacksTheFile)
{
    TempFolder folder;
    const std::string inProgramFolder = folder.write("picture/font.tga", "x");
    EXPECT_TRUE(namesFile(ResolveGamePath("picture\\FONT.TGA", folder.path().string()), inProgramFolder));
}

// A missing file is named where the program's folder would hold it, which a report then shows
// (an installed program's in its data folder); without a known program folder it keeps its
// relative name.
TEST(GamePath, aMissingFileIsNamedInTheProgramFolder)
{
    TempFolder folder;
    const std::filesystem::path expected = folder.path() / "picture" / "none.tga";
    EXPECT_EQ(std::filesystem::path(ResolveGamePath("picture\\none.tga", folder.path().string())), expected);
    EXPECT_EQ(std::filesystem::path(ResolveGamePath("picture\\none.tga", folder.path().string() + "/")), expected);
    EXPECT_EQ(ResolveGamePath("picture\\none.tga", ""), "picture/none.tga");
}

TEST(GamePath, anInstalledProgramFindsItsFilesInTheSharedDataFolder)
{
    TempFolder prefix;
    std::filesystem::create_directories(prefix.path() / "bin");
    const std::string installed = prefix.write("share/tarnwick/game/sound/Blast.wav", "x");
    EXPECT_TRUE(namesFile(ResolveGamePath("sound\\Blast.wav", prefix.file("bin")), installed));
    // The program's folder as the platform gives it, with a closing separator: the path
    // reported holds neither "//" nor "..".
    const std::string found = ResolveGamePath("sound\\Blast.wav", prefix.file("bin") + "/");
    EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(installed).lexically_normal());
    EXPECT_EQ(found.find("//"), std::string::npos) << found;
    EXPECT_EQ(found.find(".."), std::string::npos) << found;
    EXPECT_EQ(std::filesystem::path(ResolveGamePath("sound\\Gone.wav", prefix.file("bin") + "/")),
              prefix.path() / "share" / "tarnwick" / "game" / "sound" / "Gone.wav");
}

// Folder names in Latin and CJK letters; the game's paths are UTF-8 on every platform.
TEST(GamePath, aProgramFolderOfAnyNameServesItsFiles)
{
    TempFolder folder;
    for (const char* name : {"caf\xC3\xA9", "\xE6\xBC\x94\xE7\xA4\xBA"})
    {
        SCOPED_TRACE(name);
        const std::filesystem::path program = folder.path() / std::filesystem::u8path(name);
        std::filesystem::create_directories(program / "picture");
        std::ofstream(program / "picture" / "Font.tga") << "x";
        const std::string found = ResolveGamePath("picture\\font.tga", program.u8string());
        EXPECT_TRUE(namesFile(found, (program / "picture" / "Font.tga").u8string())) << found;
        const GameFile file = OpenGameFile(found, "rb");
        ASSERT_TRUE(file);
        EXPECT_EQ('x', std::fgetc(file.get()));
    }
}
