// The command-line tools as programs: runvale_publish checks its options against the
// record's ranges, sets every field of the record, and publishes again from a program
// published elsewhere; runvale_demo answers --help.
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <vector>

namespace {

// A program's exit code and what it wrote on its streams.
struct SRun
{
    int ExitCode;
    std::string Out;
    std::string Err;
};

std::string quoted(const std::string& argument)
{
    std::string text = "'";
    for (char c : argument)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

class PublishingTools : public ::testing::Test
{
protected:
    // Runs the program in the test's folder.
    SRun run(const char* program, const std::vector<std::string>& arguments)
    {
        std::string line = "cd " + quoted(Folder.path().string()) + " && " + quoted(program);
        for (const std::string& argument : arguments)
            line += " " + quoted(argument);
        line += " > stdout.txt 2> stderr.txt";
        const int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Folder.read("stdout.txt"), Folder.read("stderr.txt")};
    }

    SRun publish(std::vector<std::string> options, const std::string& output = "out")
    {
        options.insert(options.begin(), {RUNVALE_PROGRAM, Folder.file(output)});
        return run(RUNVALE_PUBLISH_PROGRAM, options);
    }

    // The record and the document of a published file, read as runvale_publish --from does.
    SPlayerSettingsTrailer recordOf(const std::string& name, std::string* document = nullptr)
    {
        SPlayerSettingsTrailer record;
        std::vector<char> bytes;
        std::string error;
        EXPECT_TRUE(readPublishedProgram(Folder.file(name), record, bytes, error)) << error;
        if (document)
            document->assign(bytes.begin(), bytes.end());
        return record;
    }

    std::string documentOf(const std::string& name)
    {
        std::string document;
        recordOf(name, &document);
        return document;
    }

    TempFolder Folder;
};

TEST_F(PublishingTools, AnOptionOutsideTheRecordsRangeIsRefusedWithTheUsage)
{
    const std::vector<std::vector<std::string>> badOptions = {
        {"--width", "abc"},          {"--driver", "99"},         {"--driver", "-1"},
        {"--width", "4294967295"},   {"--width", "0"},           {"--height", "-480"},
        {"--height", "12px"},        {"--width", ""},            {"--depth-bits", "256"},
        {"--color-bits", "-1"},      {"--loading-color", "0x100000000"},
        {"--loading-text", std::string(256, 'x')},               {"--speed", "3"},
        {"--width"},                 {"--document", "a", "--from", "b"},
    };
    for (const std::vector<std::string>& options : badOptions) {
        const SRun result = publish(options);
        EXPECT_EQ(2, result.ExitCode) << options[0];
        EXPECT_NE(std::string::npos, result.Err.find("usage: runvale_publish")) << options[0];
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out"))) << options[0];
    }
    EXPECT_EQ(2, run(RUNVALE_PUBLISH_PROGRAM, {"--width", "640"}).ExitCode) << "PLAYER and OUTPUT come first";
    const SRun help = run(RUNVALE_PUBLISH_PROGRAM, {"--help"});
    EXPECT_EQ(0, help.ExitCode);
    EXPECT_NE(std::string::npos, help.Out.find("--loading-text"));
}

TEST_F(PublishingTools, EveryFieldOfTheRecordHasAnOption)
{
    const std::string text(255, 't');
    Folder.write("doc.qelt", "DOCUMENT");
    const SRun result = publish({"--document", Folder.file("doc.qelt"), "--width", "2147483647", "--height", "1",
                                 "--driver", "2", "--fullscreen", "--stencil", "--vsync", "--antialias",
                                 "--depth-bits", "255", "--color-bits", "0", "--loading-color", "0xFFFFFFFF",
                                 "--loading-text", text});
    ASSERT_EQ(0, result.ExitCode) << result.Err;
    const SPlayerSettingsTrailer record = recordOf("out");
    EXPECT_TRUE(record.hasMagic());
    EXPECT_EQ(2147483647, record.WindowWidth);
    EXPECT_EQ(1, record.WindowHeight);
    EXPECT_EQ(2, record.DriverType);
    for (tarn::u8 flag : {record.Fullscreen, record.StencilBuffer, record.Vsync, record.AntiAlias})
        EXPECT_EQ(1, flag);
    EXPECT_EQ(255, record.ZBufferBits);
    EXPECT_EQ(0, record.ColorBits);
    EXPECT_EQ(0xFFFFFFFFu, record.LoadingColor);
    EXPECT_EQ(text, std::string(record.LoadingText, sizeof(record.LoadingText)));
    EXPECT_EQ("DOCUMENT", documentOf("out"));
}

TEST_F(PublishingTools, PublishesAgainFromAProgramThisToolPublished)
{
    Folder.write("doc.qelt", "THE DOCUMENT");
    ASSERT_EQ(0, publish({"--document", Folder.file("doc.qelt"), "--driver", "5", "--width", "800", "--vsync",
                          "--loading-text", "Wait"},
                         "first")
                     .ExitCode);

    const SRun again = publish({"--from", Folder.file("first"), "--height", "300"}, "second");
    ASSERT_EQ(0, again.ExitCode) << again.Err;
    const SPlayerSettingsTrailer first = recordOf("first");
    SPlayerSettingsTrailer second = recordOf("second");
    EXPECT_EQ("THE DOCUMENT", documentOf("second"));
    EXPECT_EQ(300, second.WindowHeight) << "the options change the taken settings";
    second.WindowHeight = first.WindowHeight;
    EXPECT_EQ(0, std::memcmp(&first, &second, sizeof(first)));
}

// A record written by hand behind other program bytes, as another platform's player would
// carry it: the document lies in the middle, not right behind the program.
TEST_F(PublishingTools, PublishesFromAHandWrittenRecordAndRefusesBadOnes)
{
    SPlayerSettingsTrailer record;
    std::memset(&record, 0, sizeof(record));
    record.Magic = PLAYER_SETTINGS_MAGIC;
    record.DocumentOffset = 100;
    record.DocumentSize = 5;
    record.WindowWidth = 1024;
    record.WindowHeight = 768;
    record.DriverType = 4;
    record.ColorBits = 32;
    record.LoadingColor = 0xFF112233;
    std::strcpy(record.LoadingText, "Loading $PROGRESS$");
    const auto programWith = [](const SPlayerSettingsTrailer& settings) {
        std::string bytes = "MZ" + std::string(98, 'w') + "QELT!" + std::string(20, 'w');
        return bytes.append(reinterpret_cast<const char*>(&settings), sizeof(settings));
    };
    Folder.write("windows.exe", programWith(record));
    const SRun result = publish({"--from", Folder.file("windows.exe"), "--driver", "5"});
    ASSERT_EQ(0, result.ExitCode) << result.Err;
    EXPECT_EQ("QELT!", documentOf("out"));
    const SPlayerSettingsTrailer published = recordOf("out");
    EXPECT_EQ(1024, published.WindowWidth);
    EXPECT_EQ(5, published.DriverType);
    EXPECT_EQ(0xFF112233u, published.LoadingColor);
    EXPECT_STREQ("Loading $PROGRESS$", published.LoadingText);

    SPlayerSettingsTrailer noMagic = record;
    noMagic.Magic = 0x12345678;
    SPlayerSettingsTrailer pastTheRecord = record;
    pastTheRecord.DocumentSize = 26; // one byte into the record
    SPlayerSettingsTrailer wrapping = record;
    wrapping.DocumentOffset = 0xFFFFFFF0u;
    wrapping.DocumentSize = 0x20;
    const std::vector<std::pair<std::string, std::string>> refused = {
        {programWith(noMagic), "holds no settings record"},
        {std::string(200, 'w'), "holds no settings record"},
        {programWith(pastTheRecord), "lies outside"},
        {programWith(wrapping), "lies outside"},
    };
    for (const auto& bad : refused) {
        Folder.write("bad.exe", bad.first);
        const SRun refusal = publish({"--from", Folder.file("bad.exe")}, "refused");
        EXPECT_EQ(1, refusal.ExitCode) << bad.second;
        EXPECT_NE(std::string::npos, refusal.Err.find(bad.second)) << refusal.Err;
        EXPECT_FALSE(std::filesystem::exists(Folder.file("refused")));
    }
    EXPECT_EQ(1, publish({"--from", Folder.file("missing.exe")}, "refused").ExitCode);
}

TEST_F(PublishingTools, DemoToolPrintsItsUsageInsteadOfWritingAnOptionAsAFile)
{
    const SRun help = run(RUNVALE_DEMO_PROGRAM, {"--help"});
    EXPECT_EQ(0, help.ExitCode);
    EXPECT_NE(std::string::npos, help.Out.find("usage: runvale_demo"));
    EXPECT_EQ(2, run(RUNVALE_DEMO_PROGRAM, {"-o"}).ExitCode);
    EXPECT_EQ(2, run(RUNVALE_DEMO_PROGRAM, {}).ExitCode);
    EXPECT_FALSE(std::filesystem::exists(Folder.file("--help")));
    EXPECT_FALSE(std::filesystem::exists(Folder.file("-o")));
}

} // namespace
