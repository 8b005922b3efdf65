#include "game/GamePath.h"

#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

TEST(GamePath, backslashNamesResolveWithoutRegardToCase)
{
    TempFolder folder;
    const std::string exact = folder.write("picture/enemy.tga", "x");
    const std::string mixed = folder.write("Sound/BLAST.wav", "x");

    EXPECT_EQ(FindGamePathIn(folder.path().string(), "picture\\enemy.tga"), exact);
    EXPECT_EQ(FindGamePathIn(folder.path().string(), "sound\\Blast.wav"), mixed);
    EXPECT_EQ(FindGamePathIn(folder.path().string(), "sound\\missing.wav"), "");
    EXPECT_EQ(FindGamePathIn(folder.path().string(), "nothing\\Blast.wav"), "");
}

TEST(GamePath, theProgramFolderServesWhenTheCurrentDirectoryLacksTheFile)
{
    TempFolder folder;
    const std::string inProgramFolder = folder.write("picture/font.tga", "x");
    EXPECT_EQ(ResolveGamePath("picture\\FONT.TGA", folder.path().string()), inProgramFolder);
    EXPECT_EQ(ResolveGamePath("picture\\none.tga", folder.path().string()), "picture/none.tga");
}
