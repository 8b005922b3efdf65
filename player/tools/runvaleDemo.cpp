// runvale_demo: writes the demo document that scripts/run.sh publishes, with its own script
// or the one of a file.
//
//   runvale_demo [--script FILE] OUTPUT
//
// On Windows an argument that starts with "/" is an option, as "-" starts one elsewhere.
#include "engine/io/wholeFile.h"
#include "engine/io/wholeFilePlatform.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/demoDocument.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace wholefile = tarn::io::wholefile;

const char USAGE[] = "usage: runvale_demo [--script FILE] OUTPUT\n"
                     "Writes the demo document to OUTPUT; runvale_publish appends it to a copy of\n"
                     "runvale" TARN_PROGRAM_SUFFIX ". With --script the document's script is FILE's text\n"
                     "instead of the demo's.\n";

const char SCRIPT_OPTION[] = "--script";

struct SDemoArguments
{
    const char* Output = nullptr;
    const char* ScriptPath = nullptr;
};

// Reads the arguments behind the program's name; why they are not one OUTPUT with at most one
// script, or "".
std::string readArguments(int argc, const char* const* argv, SDemoArguments& read)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], SCRIPT_OPTION) == 0 && i + 1 < argc)
            read.ScriptPath = argv[++i];
        else if (std::strcmp(argv[i], SCRIPT_OPTION) == 0)
            return std::string(SCRIPT_OPTION) + " needs a value";
        else if (startsOption(argv[i], tarn::player::platform::slashStartsOptions()))
            return std::string("unknown option ") + argv[i];
        else if (read.Output)
            return std::string("unexpected argument ") + argv[i] + ": only OUTPUT is given";
        else
            read.Output = argv[i];
    }
    return read.Output ? "" : "OUTPUT is missing";
}

// The script file's bytes as they are; false with the reason in error.
bool readScript(const char* path, std::string& script, std::string& error)
{
    std::uint64_t size = 0;
    std::vector<char> bytes;
    std::string reason;
    if (!wholefile::readFileSize(path, size, reason) || !wholefile::readFileRange(path, 0, size, bytes, reason)) {
        error = std::string("cannot read the script ") + path + ": " + (reason.empty() ? "it ended early" : reason);
        return false;
    }
    script.assign(bytes.begin(), bytes.end());
    return true;
}

int fail(const std::string& error)
{
    std::fprintf(stderr, "runvale_demo: %s\n", error.c_str());
    return 1;
}

} // namespace

int main(int count, char** given)
{
    tarn::io::ignoreFileSizeLimitSignal();
    const tarn::player::CCommandLine commandLine(count, given, {}, {SCRIPT_OPTION});
    if (commandLine.asksForHelp())
        return tarn::player::writeStandardOutput(USAGE, "runvale_demo") ? 0 : 1;
    if (commandLine.asksForVersion())
        return tarn::player::printVersion("runvale_demo");
    SDemoArguments arguments;
    const std::string refusal = readArguments(commandLine.count(), commandLine.arguments(), arguments);
    if (!refusal.empty()) {
        std::fprintf(stderr, "runvale_demo: %s\n", refusal.c_str());
        std::fputs(USAGE, stderr);
        return 2;
    }
    SDemoDocumentOptions options;
    std::string script;
    std::string error;
    if (arguments.ScriptPath && !readScript(arguments.ScriptPath, script, error))
        return fail(error);
    options.Script = arguments.ScriptPath ? &script : nullptr;
    std::string warning;
    if (!writeDemoDocument(arguments.Output, options, error, &warning))
        return fail(error);
    if (!warning.empty())
        std::fprintf(stderr, "runvale_demo: warning: %s\n", warning.c_str());
    return 0;
}
