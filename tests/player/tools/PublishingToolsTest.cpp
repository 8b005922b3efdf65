// The command-line tools as programs: runvale_publish checks its options against the
// record's ranges, sets every field of the record, and publishes again from a program
// published elsewhere; runvale_demo answers --help and embeds the demo's files. A failed
// write of either leaves its target as it was.
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/tools/embeddedDemoFiles.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The line after the reason of a refused command line.
const std::string PUBLISH_HELP_POINTER = "Run \"runvale_publish --help\" for the options.\n";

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

// A document of one scene whose script is the given text, so that documents differ.
std::string smallDocument(const std::string& script)
{
    doctest::ByteBuilder more = doctest::startSceneChunk(0);
    more.chunk(EDC_DOCUMENT_SCRIPT, doctest::ByteBuilder().s32le(0).str(script));
    const doctest::Bytes bytes = doctest::oneSceneDocument(more);
    return std::string(bytes.begin(), bytes.end());
}

class PublishingTools : public ::testing::Test
{
protected:
    // Runs the program in the test's folder; with a limit, no file it writes may grow
    // beyond that many KiB. A wrapper (a command and its options) runs the program.
    SRun run(const char* program, const std::vector<std::string>& arguments, int fileSizeLimitKiB = 0,
             const std::string& wrapper = "")
    {
        std::string line = "cd " + quoted(Folder.path().string()) + " && ";
        if (fileSizeLimitKiB > 0)
            line += "ulimit -f " + std::to_string(fileSizeLimitKiB * 2) + " && ";
        line += wrapper + " " + quoted(program);
        for (const std::string& argument : arguments)
            line += " " + quoted(argument);
        line += " > stdout.txt 2> stderr.txt";
        const int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Folder.read("stdout.txt"), Folder.read("stderr.txt")};
    }

    SRun publish(std::vector<std::string> options, const std::string& output = "out", int fileSizeLimitKiB = 0)
    {
        options.insert(options.begin(), {RUNVALE_PROGRAM, Folder.file(output)});
        return run(RUNVALE_PUBLISH_PROGRAM, options, fileSizeLimitKiB);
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

TEST_F(PublishingTools, AnOptionOutsideTheRecordsRangeIsRefusedNamingTheOptionAndItsRange)
{
    const struct
    {
        std::vector<std::string> Options;
        std::string Reason;
    } refusals[] = {
        {{"--width", "abc"}, "--width abc: must be 1 to 16384"},
        {{"--width", "20000"}, "--width 20000: must be 1 to 16384"},
        {{"--width", "4294967295"}, "--width 4294967295: must be 1 to 16384"},
        {{"--width", "0"}, "--width 0: must be 1 to 16384"},
        {{"--height", "-480"}, "--height -480: must be 1 to 16384"},
        {{"--height", "12px"}, "--height 12px: must be 1 to 16384"},
        {{"--width", ""}, "--width : must be 1 to 16384"},
        {{"--driver", "99"}, "--driver 99: must be 0 to 5"},
        {{"--driver", "-1"}, "--driver -1: must be 0 to 5"},
        {{"--depth-bits", "256"}, "--depth-bits 256: must be 0 to 255"},
        {{"--color-bits", "-1"}, "--color-bits -1: must be 0 to 255"},
        {{"--loading-color", "0x100000000"}, "--loading-color 0x100000000: must be 0 to 0xFFFFFFFF"},
        {{"--loading-text", std::string(256, 'x')}, "--loading-text: must be at most 255 bytes"},
        {{"--speed", "3"}, "unknown option --speed"},
        {{"--width"}, "--width needs a value"},
        {{"--document", "a", "--from", "b"}, "--document and --from cannot be given together"},
    };
    for (const auto& refusal : refusals) {
        const SRun result = publish(refusal.Options);
        EXPECT_EQ(2, result.ExitCode) << refusal.Reason;
        EXPECT_EQ("runvale_publish: " + refusal.Reason + "\n" + PUBLISH_HELP_POINTER, result.Err);
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out"))) << refusal.Reason;
    }
    EXPECT_EQ(2, run(RUNVALE_PUBLISH_PROGRAM, {"--width", "640"}).ExitCode) << "PLAYER and OUTPUT come first";
    const SRun help = run(RUNVALE_PUBLISH_PROGRAM, {"--help"});
    EXPECT_EQ(0, help.ExitCode);
    EXPECT_NE(std::string::npos, help.Out.find("--loading-text"));
    EXPECT_NE(std::string::npos, help.Out.find("window size in pixels, 1 to 16384"));
}

TEST_F(PublishingTools, EveryFieldOfTheRecordHasAnOption)
{
    const std::string text(255, 't');
    const std::string document = smallDocument("DOCUMENT");
    Folder.write("doc.qelt", document);
    const SRun result = publish({"--document", Folder.file("doc.qelt"), "--width", "16384", "--height", "1",
                                 "--driver", "2", "--fullscreen", "--stencil", "--vsync", "--antialias",
                                 "--depth-bits", "255", "--color-bits", "0", "--loading-color", "0xFFFFFFFF",
                                 "--loading-text", text});
    ASSERT_EQ(0, result.ExitCode) << result.Err;
    const SPlayerSettingsTrailer record = recordOf("out");
    EXPECT_TRUE(record.hasMagic());
    EXPECT_EQ(16384, record.WindowWidth);
    EXPECT_EQ(1, record.WindowHeight);
    EXPECT_EQ(2, record.DriverType);
    for (tarn::u8 flag : {record.Fullscreen, record.StencilBuffer, record.Vsync, record.AntiAlias})
        EXPECT_EQ(1, flag);
    EXPECT_EQ(255, record.ZBufferBits);
    EXPECT_EQ(0, record.ColorBits);
    EXPECT_EQ(0xFFFFFFFFu, record.LoadingColor);
    EXPECT_EQ(text, std::string(record.LoadingText, sizeof(record.LoadingText)));
    EXPECT_EQ(document, documentOf("out"));
}

TEST_F(PublishingTools, PublishesAgainFromAProgramThisToolPublished)
{
    const std::string document = smallDocument("THE DOCUMENT");
    Folder.write("doc.qelt", document);
    ASSERT_EQ(0, publish({"--document", Folder.file("doc.qelt"), "--driver", "5", "--width", "800", "--vsync",
                          "--loading-text", "Wait"},
                         "first")
                     .ExitCode);

    const SRun again = publish({"--from", Folder.file("first"), "--height", "300"}, "second");
    ASSERT_EQ(0, again.ExitCode) << again.Err;
    const SPlayerSettingsTrailer first = recordOf("first");
    SPlayerSettingsTrailer second = recordOf("second");
    EXPECT_EQ(document, documentOf("second"));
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
    const std::string document = smallDocument("QELT!");
    record.DocumentOffset = 100;
    record.DocumentSize = static_cast<tarn::u32>(document.size());
    record.WindowWidth = 1024;
    record.WindowHeight = 768;
    record.DriverType = 4;
    record.ColorBits = 32;
    record.LoadingColor = 0xFF112233;
    std::strcpy(record.LoadingText, "Loading $PROGRESS$");
    const auto programWith = [&](const SPlayerSettingsTrailer& settings) {
        std::string bytes = "MZ" + std::string(98, 'w') + document + std::string(20, 'w');
        return bytes.append(reinterpret_cast<const char*>(&settings), sizeof(settings));
    };
    Folder.write("windows.exe", programWith(record));
    const SRun result = publish({"--from", Folder.file("windows.exe"), "--driver", "5"});
    ASSERT_EQ(0, result.ExitCode) << result.Err;
    EXPECT_EQ(document, documentOf("out"));
    const SPlayerSettingsTrailer published = recordOf("out");
    EXPECT_EQ(1024, published.WindowWidth);
    EXPECT_EQ(5, published.DriverType);
    EXPECT_EQ(0xFF112233u, published.LoadingColor);
    EXPECT_STREQ("Loading $PROGRESS$", published.LoadingText);

    SPlayerSettingsTrailer noMagic = record;
    noMagic.Magic = 0x12345678;
    SPlayerSettingsTrailer pastTheRecord = record;
    pastTheRecord.DocumentSize += 21; // one byte into the record
    SPlayerSettingsTrailer wrapping = record;
    wrapping.DocumentOffset = 0xFFFFFFF0u;
    wrapping.DocumentSize = 0x20;
    SPlayerSettingsTrailer tooWide = record;
    tooWide.WindowWidth = 100000;
    SPlayerSettingsTrailer unknownDriver = record;
    unknownDriver.DriverType = 7;
    const std::vector<std::pair<std::string, std::string>> refused = {
        {programWith(noMagic), "holds no settings record"},
        {std::string(200, 'w'), "holds no settings record"},
        {programWith(pastTheRecord), "lies outside"},
        {programWith(wrapping), "lies outside"},
        {programWith(tooWide), "bad.exe has --width 100000: must be 1 to 16384"},
        {programWith(unknownDriver), "bad.exe has --driver 7: must be 0 to 5"},
    };
    for (const auto& bad : refused) {
        Folder.write("bad.exe", bad.first);
        const SRun refusal = publish({"--from", Folder.file("bad.exe")}, "refused");
        EXPECT_EQ(1, refusal.ExitCode) << bad.second;
        EXPECT_NE(std::string::npos, refusal.Err.find(bad.second)) << refusal.Err;
        EXPECT_FALSE(std::filesystem::exists(Folder.file("refused")));
    }
    EXPECT_EQ(1, publish({"--from", Folder.file("missing.exe")}, "refused").ExitCode);

    Folder.write("wide.exe", programWith(tooWide));
    const SRun narrowed = publish({"--from", Folder.file("wide.exe"), "--width", "800"});
    ASSERT_EQ(0, narrowed.ExitCode) << "an option mends the taken record: " << narrowed.Err;
    EXPECT_EQ(800, recordOf("out").WindowWidth);
}

TEST_F(PublishingTools, PublishingTheNullDriverWarnsThatItDrawsNothing)
{
    const SRun nullDriver = publish({"--driver", "0"});
    EXPECT_EQ(0, nullDriver.ExitCode);
    EXPECT_EQ("runvale_publish: warning: driver 0 (null) draws nothing: the published program shows no window\n",
              nullDriver.Err);
    EXPECT_EQ("", publish({"--driver", "1"}).Err);
}

// The player and the demo document are far larger than the limit.
const int FILE_SIZE_LIMIT_KIB = 64;

// A write that a file-size limit or a full disk stops leaves the target as it was, with no
// half-written file beside it, and the tool says why.
TEST_F(PublishingTools, AFailedWriteLeavesTheTargetAsItWasAndSaysWhy)
{
    Folder.write("doc.qelt", smallDocument("THE DOCUMENT"));
    ASSERT_EQ(0, publish({"--document", Folder.file("doc.qelt")}, "program").ExitCode);
    const std::string program = Folder.read("program");
    Folder.write("out", "EARLIER");

    const SRun cut = publish({"--document", Folder.file("doc.qelt")}, "out", FILE_SIZE_LIMIT_KIB);
    EXPECT_EQ(1, cut.ExitCode);
    EXPECT_NE(std::string::npos, cut.Err.find("runvale_publish: cannot write " + Folder.file("out") + ": "))
        << cut.Err;
    EXPECT_EQ("EARLIER", Folder.read("out"));

    const SRun inPlace = publish({"--from", Folder.file("program"), "--height", "300"}, "program", FILE_SIZE_LIMIT_KIB);
    EXPECT_EQ(1, inPlace.ExitCode);
    EXPECT_TRUE(Folder.read("program") == program) << "republishing in place kept the only copy";

    Folder.write("demo.qelt", "EARLIER");
    const SRun demo = run(RUNVALE_DEMO_PROGRAM, {Folder.file("demo.qelt")}, FILE_SIZE_LIMIT_KIB);
    EXPECT_EQ(1, demo.ExitCode);
    EXPECT_NE(std::string::npos, demo.Err.find("runvale_demo: cannot write " + Folder.file("demo.qelt") + ": "))
        << demo.Err;
    EXPECT_EQ("EARLIER", Folder.read("demo.qelt"));

    const SRun full = run(RUNVALE_DEMO_PROGRAM, {"/dev/full"});
    EXPECT_EQ(1, full.ExitCode);
    EXPECT_NE(std::string::npos, full.Err.find("cannot write /dev/full: ")) << full.Err;

    for (const auto& entry : std::filesystem::directory_iterator(Folder.path()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".writing")) << entry.path();
}

// An output that cannot be replaced is named with the reason: a read-only one (/proc/version
// too) is refused and kept, and where the new file beside it cannot be made, that file is named.
TEST_F(PublishingTools, AnOutputThatCannotBeReplacedIsNamedWithTheReason)
{
    Folder.write("doc.qelt", smallDocument("THE DOCUMENT"));
    Folder.write("out", "EARLIER");
    std::filesystem::permissions(Folder.file("out"), std::filesystem::perms(0444));
    const SRun readOnly = publish({"--document", Folder.file("doc.qelt")});
    EXPECT_EQ(1, readOnly.ExitCode);
    EXPECT_EQ("runvale_publish: cannot write " + Folder.file("out") + ": it is read-only\n", readOnly.Err);
    EXPECT_EQ("EARLIER", Folder.read("out"));

    const SRun proc = run(RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, "/proc/version"});
    EXPECT_EQ(1, proc.ExitCode);
    EXPECT_EQ("runvale_publish: cannot write /proc/version: it is read-only\n", proc.Err);

    const std::string missing = Folder.file("missing/out");
    const SRun beside = run(RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, missing});
    EXPECT_EQ(1, beside.ExitCode);
    EXPECT_EQ(0u, beside.Err.find("runvale_publish: cannot write " + missing + ": cannot create " + missing + "."))
        << beside.Err;
    EXPECT_NE(std::string::npos, beside.Err.find(".writing: " + std::string(std::strerror(ENOENT)) + "\n"))
        << beside.Err;
}

// runvale_demo --script makes the demo with the file's text as its script, which the published
// program runs; a script file that cannot be read is named with the reason and nothing is
// written.
TEST_F(PublishingTools, TheDemoTakesTheScriptOfAFile)
{
    Folder.write("mine.js", "print('my own script');\nvqbEndProgram();\n");
    ASSERT_EQ(0, run(RUNVALE_DEMO_PROGRAM, {"--script", Folder.file("mine.js"), Folder.file("mine.qelt")}).ExitCode);
    ASSERT_EQ(0, publish({"--document", Folder.file("mine.qelt"), "--driver", "5"}, "mine").ExitCode);
    // Headless; a sanitizer build does not look for leaks of the OpenGL libraries at its exit.
    const SRun played = run(Folder.file("mine").c_str(), {"-debug"}, 0,
                            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"");
    EXPECT_EQ(0, played.ExitCode) << played.Err;
    EXPECT_NE(std::string::npos, played.Out.find("\nmy own script\n")) << played.Out;

    const SRun missing = run(RUNVALE_DEMO_PROGRAM, {"--script", Folder.file("missing.js"), Folder.file("out")});
    EXPECT_EQ(1, missing.ExitCode);
    EXPECT_EQ("runvale_demo: cannot read the script " + Folder.file("missing.js") + ": " + std::strerror(ENOENT) + "\n",
              missing.Err);
    EXPECT_FALSE(std::filesystem::exists(Folder.file("out")));
}

TEST_F(PublishingTools, RepublishingInPlaceReplacesTheProgramWhole)
{
    const std::string document = smallDocument("THE DOCUMENT");
    Folder.write("doc.qelt", document);
    ASSERT_EQ(0, publish({"--document", Folder.file("doc.qelt")}, "program").ExitCode);
    const SRun again = publish({"--from", Folder.file("program"), "--height", "300"}, "program");
    ASSERT_EQ(0, again.ExitCode) << again.Err;
    EXPECT_EQ(document, documentOf("program"));
    EXPECT_EQ(300, recordOf("program").WindowHeight);
    const auto permissions = std::filesystem::status(Folder.file("program")).permissions();
    EXPECT_NE(std::filesystem::perms::none, permissions & std::filesystem::perms::owner_exec) << "it still runs";
}

// The document is read as the player reads it, every scene with its nodes; one it cannot read
// whole, would report as damaged or would not start is not published.
TEST_F(PublishingTools, ADocumentThePlayerCannotReadWholeOrStartIsRefused)
{
    const std::string whole = smallDocument("A SCRIPT");
    const auto document = [](const doctest::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    // The start scene chunk behind the document chunk, where the player does not look for it.
    const std::string startOutside = document(doctest::oneSceneDocument())
        + document(doctest::startSceneChunk(0).Data);
    const doctest::SSceneDamage inAScene = doctest::sceneDamagedDocument();
    const struct
    {
        std::string Bytes;
        std::string Reason;
    } refusals[] = {
        {std::string(2560, '\x5a'), "the document DOC is not a scene document"},
        {"", "the document DOC is not a scene document"},
        {"qelt9999" + whole.substr(8), "the document DOC was made for a newer player"},
        {whole.substr(0, whole.size() - 1), "the document DOC is damaged: chunk 1 from byte 12 runs to byte "
                                                + std::to_string(whole.size())
                                                + ", past the end of the document at byte "
                                                + std::to_string(whole.size() - 1)},
        {document(inAScene.Document), "the document DOC is damaged: " + inAScene.Damage},
        {document(doctest::documentBytes(doctest::ByteBuilder())),
         "the document DOC cannot be played: The document holds no scene."},
        {startOutside, "the document DOC cannot be played: The document names no start scene."},
        {document(doctest::oneSceneDocument(doctest::startSceneChunk(-2))),
         "the document DOC cannot be played: The document's start scene is -2, which no scene has."},
    };
    for (const auto& refusal : refusals) {
        const std::string path = Folder.write("doc.qelt", refusal.Bytes);
        const SRun result = publish({"--document", path});
        EXPECT_EQ(1, result.ExitCode) << refusal.Reason;
        std::string reason = refusal.Reason;
        reason.replace(reason.find("DOC"), 3, path);
        EXPECT_EQ("runvale_publish: " + reason + "\n", result.Err);
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out"))) << refusal.Reason;
    }

    Folder.write("doc.qelt", whole.substr(0, whole.size() - 1));
    SPublishRequest request;
    request.PlayerPath = RUNVALE_PROGRAM;
    request.DocumentPath = Folder.file("doc.qelt");
    request.OutputPath = Folder.file("cut");
    request.Settings = makeDefaultPublishSettings();
    std::string error;
    ASSERT_TRUE(publishPlayer(request, error)) << "tests publish any bytes: " << error;
    const SRun from = publish({"--from", Folder.file("cut")});
    EXPECT_EQ(1, from.ExitCode);
    EXPECT_EQ(0u, from.Err.find("runvale_publish: the document in " + Folder.file("cut") + " is damaged: "))
        << from.Err;
}

// A document is read as far as its header and its chunks' sizes say: a large file that is no
// scene document is refused from its header, and what lies behind the chunks that the player
// reads is neither read nor published.
TEST_F(PublishingTools, ADocumentIsReadOnlyAsFarAsItsFormatSays)
{
    const std::string sparse = Folder.write("sparse.qelt", "");
    std::filesystem::resize_file(sparse, 1ull << 30);
    const SRun refused = publish({"--document", sparse});
    EXPECT_EQ(1, refused.ExitCode);
    EXPECT_EQ("runvale_publish: the document " + sparse + " is not a scene document\n", refused.Err);

    const std::string document = smallDocument("THE DOCUMENT");
    const std::string trailed = Folder.write("trailed.qelt", document);
    std::filesystem::resize_file(trailed, 64 << 20);
    ASSERT_EQ(0, publish({"--document", trailed}).ExitCode);
    EXPECT_TRUE(document == documentOf("out")) << "the bytes behind the document were published";
}

// A published program given as the player gives only its player: publishing it from and
// into itself changes nothing.
TEST_F(PublishingTools, APublishedProgramAsThePlayerGivesOnlyItsPlayer)
{
    Folder.write("doc.qelt", smallDocument("THE DOCUMENT"));
    ASSERT_EQ(0, publish({"--document", Folder.file("doc.qelt")}, "program").ExitCode);
    const std::string first = Folder.read("program");
    const std::string program = Folder.file("program");
    ASSERT_EQ(0, run(RUNVALE_PUBLISH_PROGRAM, {program, program, "--from", program}).ExitCode);
    EXPECT_TRUE(first == Folder.read("program")) << "the program grew";
    Folder.write("other.qelt", smallDocument("ANOTHER"));
    ASSERT_EQ(0, run(RUNVALE_PUBLISH_PROGRAM, {Folder.file("program"), Folder.file("other"), "--document",
                                               Folder.file("other.qelt")})
                     .ExitCode);
    EXPECT_EQ(std::filesystem::file_size(RUNVALE_PROGRAM), recordOf("other").DocumentOffset);
    EXPECT_EQ(smallDocument("ANOTHER"), documentOf("other"));
}

// The demo embeds every file it names, its two sounds among them.
TEST_F(PublishingTools, DemoToolEmbedsEveryFileOfTheDemo)
{
    ASSERT_EQ(0, run(RUNVALE_DEMO_PROGRAM, {Folder.file("demo.qelt")}).ExitCode);
    EXPECT_EQ(std::vector<std::string>(), tarn::playertest::demoFilesMissingFrom(Folder.read("demo.qelt")));
}

// Each help word gives the usage, as the player's do, and "--version" the version, among other
// arguments too; no option is written as a file.
TEST_F(PublishingTools, ToolsPrintTheirUsageOrVersionInsteadOfWritingAnOptionAsAFile)
{
    for (const char* program : {RUNVALE_DEMO_PROGRAM, RUNVALE_PUBLISH_PROGRAM}) {
        const std::string name = std::filesystem::path(program).filename().string();
        for (const char* word : {"--help", "-h", "/?"}) {
            const SRun help = run(program, {word});
            EXPECT_EQ(0, help.ExitCode) << name << " " << word;
            EXPECT_EQ(0u, help.Out.find("usage: " + name + " ")) << help.Out;
            EXPECT_EQ("", help.Err);
            EXPECT_FALSE(std::filesystem::exists(Folder.file(word))) << word;
        }
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--version"}, {Folder.file("out"), "--version"}, {"--bogus", "--version"}}) {
            const SRun version = run(program, arguments);
            EXPECT_EQ(0, version.ExitCode) << name << " " << arguments.front();
            EXPECT_EQ(tarn::player::describeVersion(name.c_str()), version.Out);
            EXPECT_EQ("", version.Err);
        }
        EXPECT_FALSE(std::filesystem::exists(Folder.file("--version")));
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out")));
    }
    EXPECT_EQ(2, run(RUNVALE_DEMO_PROGRAM, {"-o"}).ExitCode);
    EXPECT_EQ(2, run(RUNVALE_DEMO_PROGRAM, {}).ExitCode);
    EXPECT_FALSE(std::filesystem::exists(Folder.file("-o")));
}

// The bare player given a document says that a document is published first, and how, before
// it opens any window.
TEST_F(PublishingTools, TheBarePlayerGivenADocumentSaysHowToPublishIt)
{
    for (const char* document : {"demo.qelt", "/somewhere/Other.QELT"}) {
        const SRun refused = run(RUNVALE_PROGRAM, {"-windowed", document, "second.qelt"}, 0, "DISPLAY=:99 SDL_VIDEODRIVER=x11");
        EXPECT_EQ(1, refused.ExitCode) << document;
        EXPECT_EQ(describeGivenDocument(document), refused.Err);
        EXPECT_NE(std::string::npos,
                  refused.Err.find("\n  runvale_publish runvale my-demo --document " + std::string(document) + "\n"))
            << refused.Err;
    }
}

// A usage or a version that cannot be written is a failure, said on the standard error.
TEST_F(PublishingTools, AUsageThatCannotBeWrittenFails)
{
    for (const char* program : {RUNVALE_PROGRAM, RUNVALE_PUBLISH_PROGRAM, RUNVALE_DEMO_PROGRAM}) {
        const std::string name = std::filesystem::path(program).filename().string();
        for (const char* option : {"--help", "--version"}) {
            const std::string line
                = quoted(program) + " " + option + " > /dev/full 2> " + quoted(Folder.file("stderr.txt"));
            const int status = std::system(line.c_str());
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name << " " << option;
            EXPECT_EQ(name + ": cannot write to the standard output: " + std::strerror(ENOSPC) + "\n",
                      Folder.read("stderr.txt"));
        }
    }
}

// A help word among other arguments, even wrong ones, is help; as an option's value it is
// that value.
TEST_F(PublishingTools, HelpAmongOtherArgumentsIsHelpButAValueIsAValue)
{
    const struct
    {
        const char* Program;
        std::vector<std::string> Arguments;
    } helps[] = {
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, Folder.file("out"), "--width", "800", "--help"}},
        {RUNVALE_PUBLISH_PROGRAM, {"--bogus", "-h", "--width"}},
        {RUNVALE_DEMO_PROGRAM, {Folder.file("out"), "--help"}},
    };
    for (const auto& help : helps) {
        const SRun printed = run(help.Program, help.Arguments);
        EXPECT_EQ(0, printed.ExitCode) << printed.Err;
        EXPECT_EQ(0u, printed.Out.find("usage: ")) << printed.Out;
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out")));
    }
    ASSERT_EQ(0, publish({"--loading-text", "--help"}).ExitCode);
    EXPECT_STREQ("--help", recordOf("out").LoadingText);
}

// A file that cannot be read is named with the system's reason; a FIFO or a device, which a
// read would wait on or never end, is refused at once.
TEST_F(PublishingTools, AFileThatCannotBeReadIsNamedWithTheSystemsReason)
{
    const std::string missing = Folder.file("missing");
    const std::string folder = Folder.path().string();
    const std::string fifo = Folder.file("fifo");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600)) << std::strerror(errno);
    const std::string notRegular = ": it is not a regular file";
    const struct
    {
        std::vector<std::string> Arguments;
        std::string Reason;
    } cases[] = {
        {{RUNVALE_PROGRAM, Folder.file("out"), "--document", missing},
         "cannot read the document " + missing + ": " + std::strerror(ENOENT)},
        {{RUNVALE_PROGRAM, Folder.file("out"), "--document", folder},
         "cannot read the document " + folder + ": " + std::strerror(EISDIR)},
        {{folder, Folder.file("out")}, "cannot read the player " + folder + ": " + std::strerror(EISDIR)},
        {{RUNVALE_PROGRAM, Folder.file("out"), "--from", missing},
         "cannot read the published program " + missing + ": " + std::strerror(ENOENT)},
        {{RUNVALE_PROGRAM, Folder.file("out"), "--from", folder},
         "cannot read the published program " + folder + ": " + std::strerror(EISDIR)},
        {{fifo, Folder.file("out")}, "cannot read the player " + fifo + notRegular},
        {{"/dev/null", Folder.file("out")}, "cannot read the player /dev/null" + notRegular},
        {{RUNVALE_PROGRAM, Folder.file("out"), "--document", fifo}, "cannot read the document " + fifo + notRegular},
        {{RUNVALE_PROGRAM, Folder.file("out"), "--document", "/dev/zero"},
         "cannot read the document /dev/zero" + notRegular},
        {{RUNVALE_PROGRAM, Folder.file("out"), "--from", fifo}, "cannot read the published program " + fifo + notRegular},
    };
    for (const auto& c : cases) {
        const SRun refused = run(RUNVALE_PUBLISH_PROGRAM, c.Arguments);
        EXPECT_EQ(1, refused.ExitCode) << c.Reason;
        EXPECT_EQ("runvale_publish: " + c.Reason + "\n", refused.Err);
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out")));
    }
}

// A refused command line says which argument is wrong and why, then where the usage is
// (runvale_demo's short usage itself), and ends with exit code 2 without writing anything.
TEST_F(PublishingTools, ArgumentErrorsNameTheArgumentAndTheReason)
{
    const struct
    {
        const char* program;
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {RUNVALE_DEMO_PROGRAM, {}, "runvale_demo: OUTPUT is missing"},
        {RUNVALE_DEMO_PROGRAM, {"-o"}, "runvale_demo: unknown option -o"},
        {RUNVALE_DEMO_PROGRAM,
         {"a.qelt", "b.qelt"},
         "runvale_demo: unexpected argument b.qelt: only OUTPUT is given"},
        {RUNVALE_PUBLISH_PROGRAM, {}, "runvale_publish: PLAYER is missing"},
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM}, "runvale_publish: OUTPUT is missing"},
        {RUNVALE_PUBLISH_PROGRAM, {"--width", "800"}, "runvale_publish: --width: PLAYER comes before the options"},
        {RUNVALE_PUBLISH_PROGRAM,
         {RUNVALE_PROGRAM, "--vsync"},
         "runvale_publish: --vsync: OUTPUT comes before the options"},
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, "out", "--vsinc"}, "runvale_publish: unknown option --vsinc"},
        {RUNVALE_PUBLISH_PROGRAM, {"--bogus-option"}, "runvale_publish: unknown option --bogus-option"},
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, "--x", "out"}, "runvale_publish: unknown option --x"},
        {RUNVALE_DEMO_PROGRAM, {"a.qelt", "--bogus"}, "runvale_demo: unknown option --bogus"},
        {RUNVALE_DEMO_PROGRAM, {"a.qelt", "--script"}, "runvale_demo: --script needs a value"},
        {RUNVALE_PUBLISH_PROGRAM, {"-x"}, "runvale_publish: unknown option -x"},
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, "out", "-width", "800"}, "runvale_publish: unknown option -width"},
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, "out", "--width"}, "runvale_publish: --width needs a value"},
        {RUNVALE_PUBLISH_PROGRAM, {RUNVALE_PROGRAM, "out", "again"},
         "runvale_publish: unexpected argument again: only PLAYER and OUTPUT are given without an option"},
    };
    for (const auto& c : cases) {
        const SRun refused = run(c.program, c.arguments);
        SCOPED_TRACE(refused.Err);
        EXPECT_EQ(2, refused.ExitCode);
        const std::string name = std::filesystem::path(c.program).filename().string();
        if (c.program == std::string(RUNVALE_PUBLISH_PROGRAM)) {
            EXPECT_EQ(c.reason + "\n" + PUBLISH_HELP_POINTER, refused.Err);
        } else {
            EXPECT_EQ(0u, refused.Err.find(c.reason + "\nusage: " + name + " "));
        }
        EXPECT_EQ("", refused.Out);
        EXPECT_FALSE(std::filesystem::exists(Folder.file("out")));
    }
}

// Each option of the usage says what it does, the loading text's marker too.
TEST_F(PublishingTools, TheUsageSaysWhatEachOptionDoes)
{
    const std::string usage = run(RUNVALE_PUBLISH_PROGRAM, {"--help"}).Out;
    for (const char* option : {"--document FILE ", "--from PUBLISHED ", "--width, --height ", "--driver N ",
                               "--fullscreen ", "--stencil ", "--vsync ", "--antialias ", "--depth-bits N ",
                               "--color-bits N ", "--loading-color C ", "--loading-text TEXT "})
        EXPECT_NE(std::string::npos, usage.find("\n  " + std::string(option) + " ")) << option << "\n" << usage;
    EXPECT_NE(std::string::npos, usage.find("$PROGRESS$\n                       in it is left out")) << usage;
}

// The document is checked on a device whose libraries may print (without a desktop session
// a display library complains of XDG_RUNTIME_DIR): none of it reaches the tool's streams.
TEST_F(PublishingTools, ASuccessfulPublishPrintsNothing)
{
    Folder.write("doc.qelt", smallDocument("QUIET"));
    const std::vector<std::string> arguments = {RUNVALE_PROGRAM, Folder.file("out"), "--document",
                                                Folder.file("doc.qelt"), "--driver", "5"};
    for (const char* wrapper : {"", "env -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u DISPLAY WAYLAND_DISPLAY=wayland-9"}) {
        const SRun published = run(RUNVALE_PUBLISH_PROGRAM, arguments, 0, wrapper);
        EXPECT_EQ(0, published.ExitCode) << wrapper;
        EXPECT_EQ("", published.Out) << wrapper;
        EXPECT_EQ("", published.Err) << wrapper;
    }
}

// The loading screen's font draws ASCII and Latin-1; the publisher names every other character
// of the loading text, which the screen would leave blank, and says when it shows none.
TEST_F(PublishingTools, WarnsOfLoadingTextTheLoadingScreenCannotDraw)
{
    const std::string undrawn
        = "runvale_publish: warning: the loading screen cannot draw these characters of the loading text: ";
    const struct
    {
        std::string Text;
        std::string Errors;
    } cases[] = {
        {"Loading $PROGRESS$...", ""},
        {"T\xC3\xA9l\xC3\xA9" "chargement \xC2\xBB", ""},
        {"Prix \xE2\x82\xAC, \xE6\xBC\x94\xE7\xA4\xBA \xE2\x82\xAC",
         undrawn + "\xE2\x82\xAC \xE6\xBC\x94 \xE7\xA4\xBA\n"},
        {"one\ttwo\nthree\n", undrawn + "U+0009 U+000A\n"},
        {"caf\xE9", "runvale_publish: warning: the loading text is no valid UTF-8: the loading screen shows none of it\n"},
    };
    for (const auto& c : cases) {
        const SRun result = publish({"--loading-text", c.Text});
        EXPECT_EQ(0, result.ExitCode) << c.Text;
        EXPECT_EQ(c.Errors, result.Err) << c.Text;
    }
}

// A replaced file keeps the bits its user gave it, and no output is set-user-id or
// set-group-id.
TEST_F(PublishingTools, AReplacedFileKeepsWhatItsUserSet)
{
    namespace fs = std::filesystem;
    const std::string document = Folder.write("doc.qelt", "EARLIER");
    fs::permissions(document, fs::perms(0600));
    ASSERT_EQ(0, run(RUNVALE_DEMO_PROGRAM, {document}).ExitCode);
    EXPECT_EQ(fs::perms(0600), fs::status(document).permissions()) << "a private document stays private";
}

// A new program is one its user makes, whatever the player's bits.
TEST_F(PublishingTools, ANewProgramIsOneTheUserMakes)
{
    namespace fs = std::filesystem;
    for (const fs::perms bits : {fs::perms(06755), fs::perms(0777), fs::perms(0700)}) {
        const std::string player = Folder.file("player");
        fs::remove(player);
        fs::remove(Folder.file("out"));
        fs::copy_file(RUNVALE_PROGRAM, player);
        fs::permissions(player, bits);
        ASSERT_EQ(0, run(RUNVALE_PUBLISH_PROGRAM, {player, Folder.file("out")}, 0, "umask 022 &&").ExitCode);
        EXPECT_EQ(fs::perms(0755), fs::status(Folder.file("out")).permissions()) << std::oct << int(bits);
    }
}

// Only a runvale player is copied: any other file is refused with the reason, and nothing is
// written.
TEST_F(PublishingTools, APlayerThatIsNoRunvaleIsRefused)
{
    const std::string document = Folder.write("doc.qelt", smallDocument("THE DOCUMENT"));
    const std::string windows = Folder.write("game.exe", "MZ" + std::string(4096, 'p'));
    // Its start holds the mark, but not the table of its sections, which ends the file.
    const std::string runvale = Folder.read(RUNVALE_PROGRAM);
    const std::size_t cutSize = runvale.size() - 4096;
    const std::string cut = Folder.write("cut", runvale.substr(0, cutSize));
    const struct
    {
        std::string Player;
        std::string Reason;
    } cases[] = {
        {cut, "it is cut short, its image runs to byte " + std::to_string(runvale.size()) + ", past its end at byte "
                  + std::to_string(cutSize)},
        {document, "it is no program for Linux or Windows"},
        {"/etc/passwd", "it is no program for Linux or Windows"},
        {RUNVALE_DEMO_PROGRAM, "another Linux program"},
        {RUNVALE_PUBLISH_PROGRAM, "another Linux program"},
        {"/bin/ls", "another Linux program"},
        {windows, "another Windows program"},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--document", document}, std::vector<std::string>{}}) {
            std::vector<std::string> arguments = {c.Player, Folder.file("out")};
            arguments.insert(arguments.end(), options.begin(), options.end());
            const SRun refused = run(RUNVALE_PUBLISH_PROGRAM, arguments);
            EXPECT_EQ(1, refused.ExitCode) << c.Player;
            EXPECT_EQ(0u, refused.Err.find("runvale_publish: " + c.Player + " is not a runvale player")) << refused.Err;
            EXPECT_NE(std::string::npos, refused.Err.find(c.Reason)) << refused.Err;
            EXPECT_FALSE(std::filesystem::exists(Folder.file("out"))) << c.Player;
        }
    }
    ASSERT_EQ(0, publish({"--document", document}, "program").ExitCode);
    const SRun refused = run(RUNVALE_PUBLISH_PROGRAM, {"/bin/ls", Folder.file("out"), "--from", Folder.file("program")});
    EXPECT_EQ(1, refused.ExitCode) << refused.Err;
    EXPECT_FALSE(std::filesystem::exists(Folder.file("out")));
}

// Once the new file has replaced the target the write has succeeded: a folder whose new entry
// cannot be put on the disk (here: one its user cannot read) gives a warning, not a failure.
TEST_F(PublishingTools, AFolderThatCannotBeSyncedAfterTheRenameIsAWarning)
{
    namespace fs = std::filesystem;
    const fs::path folder = Folder.path() / "unreadable";
    fs::create_directory(folder);
    fs::permissions(Folder.path(), fs::perms(0711));
    fs::permissions(folder, fs::perms(0333));
    // Root reads every folder: the tool then runs as a user that the missing bit stops.
    const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const std::string document = (folder / "demo.qelt").string();
    const SRun demo = run(RUNVALE_DEMO_PROGRAM, {document}, 0, asUser);
    EXPECT_EQ(0, demo.ExitCode);
    EXPECT_EQ("runvale_demo: warning: wrote " + document + ", but cannot put its folder's new entry on the disk: "
                  + std::strerror(EACCES) + "\n",
              demo.Err);
    EXPECT_TRUE(tarn::playertest::demoFilesMissingFrom(Folder.read("unreadable/demo.qelt")).empty());
}

} // namespace
