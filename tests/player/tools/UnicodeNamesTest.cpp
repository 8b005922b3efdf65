// runvale_demo.exe, runvale_publish.exe and runvale.exe with folder and file names, options
// and texts in Latin and CJK letters: each program reads its wide command line as UTF-8 and
// opens every file by its wide name.
#include "engine/core/tarnWindows.h"

#include "engine/core/tarnString.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/player/tools/stillDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::playertest;

namespace {

namespace fs = std::filesystem;

// Names in UTF-8: Latin letters with a space, CJK letters.
const char* const NAMES[] = {"caf\xC3\xA9 cr\xC3\xA8me", "\xE6\xBC\x94\xE7\xA4\xBA"};

// A loading text beyond any ANSI code page: Latin letters, the euro sign, CJK letters.
const char LOADING_TEXT[] = "T\xC3\xA9l\xC3\xA9" "chargement \xE2\x82\xAC \xE6\xBC\x94\xE7\xA4\xBA";

const DWORD DEADLINE_MS = 120000;

std::wstring wide(const std::string& text)
{
    return fs::u8path(text).native();
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct SProgramRun
{
    long ExitCode;
    std::string Output;
    std::string Errors;
};

// Runs the program to its end with the arguments, each quoted, on its wide command line;
// its standard output and error go to files in the folder. Exit code -1: it did not end.
SProgramRun runToEnd(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder)
{
    std::wstring commandLine = L"\"" + wide(program) + L"\"";
    for (const std::string& argument : arguments)
        commandLine += L" \"" + wide(argument) + L"\"";
    SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const fs::path outputFile = folder / "output.txt";
    const fs::path errorFile = folder / "errors.txt";
    HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE errors = CreateFileW(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessW(wide(program).c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(output);
    CloseHandle(errors);
    SProgramRun run = {-1, "", ""};
    if (started) {
        if (WaitForSingleObject(process.hProcess, DEADLINE_MS) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            run.ExitCode = static_cast<long>(code);
        } else {
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    run.Output = readFile(outputFile);
    run.Errors = readFile(errorFile);
    return run;
}

// A folder of the name in the scratch folder, as a UTF-8 path with a trailing separator.
std::string makeFolder(const TempFolder& scratch, const char* name)
{
    const fs::path folder = scratch.path() / fs::u8path(name);
    fs::create_directories(folder);
    return folder.u8string() + "\\";
}

TEST(UnicodeNames, DemoToolWritesADocumentOfAnyName)
{
    TempFolder scratch;
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const std::string document = makeFolder(scratch, name) + name + ".qelt";
        const SProgramRun demo = runToEnd(RUNVALE_DEMO_PROGRAM, {document}, scratch.path());
        EXPECT_EQ(0, demo.ExitCode) << demo.Errors;
        EXPECT_GT(fs::file_size(fs::u8path(document)), 0u);
    }
}

// The player, the document and the published program in folders and files of any name; the
// loading text lands in the record as UTF-8, and so does a name in a message.
TEST(UnicodeNames, PublishToolTakesPathsAndTextsInAnyLetters)
{
    TempFolder scratch;
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const std::string folder = makeFolder(scratch, name);
        const std::string player = folder + name + " player.exe";
        fs::copy_file(fs::u8path(RUNVALE_PROGRAM), fs::u8path(player));
        const std::string document = folder + name + ".qelt";
        CStillDocumentWriter().writeStill(document);
        const std::string published = folder + name + ".exe";
        const SProgramRun publish = runToEnd(
            RUNVALE_PUBLISH_PROGRAM, {player, published, "--document", document, "--loading-text", LOADING_TEXT},
            scratch.path());
        ASSERT_EQ(0, publish.ExitCode) << publish.Errors;

        const std::string republished = folder + name + " 2.exe";
        const SProgramRun from
            = runToEnd(RUNVALE_PUBLISH_PROGRAM, {player, republished, "--from", published}, scratch.path());
        ASSERT_EQ(0, from.ExitCode) << from.Errors;
        SPlayerSettingsTrailer record;
        std::vector<char> bytes;
        std::string error;
        ASSERT_TRUE(readPublishedProgram(republished, record, bytes, error)) << error;
        EXPECT_EQ(readFile(fs::u8path(document)), std::string(bytes.begin(), bytes.end()));
        EXPECT_STREQ(LOADING_TEXT, reinterpret_cast<const char*>(record.LoadingText));
        EXPECT_EQ(core::stringw(L"T\u00E9l\u00E9" L"chargement \u20AC \u6F14\u793A"), getLoadingScreenText(record));

        const std::string missing = folder + name + " missing.qelt";
        const SProgramRun refused
            = runToEnd(RUNVALE_PUBLISH_PROGRAM, {player, published, "--document", missing}, scratch.path());
        EXPECT_EQ(1, refused.ExitCode);
        EXPECT_EQ(0u, refused.Errors.find("runvale_publish: cannot read the document " + missing)) << refused.Errors;
    }
}

} // namespace
