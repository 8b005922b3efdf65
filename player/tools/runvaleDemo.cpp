// runvale_demo: writes the demo document that scripts/run.sh publishes.
//
//   runvale_demo OUTPUT
//
// On Windows an argument that starts with "/" is an option, as "-" starts one elsewhere.
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/demoDocument.h"
#include "player/tools/wholeFile.h"

#include <cstdio>
#include <string>

namespace {

const char USAGE[] = "usage: runvale_demo OUTPUT\n"
                     "Writes the demo document to OUTPUT; runvale_publish appends it to a copy of\n"
                     "runvale" TARN_PROGRAM_SUFFIX ".\n";

// Why the arguments behind the program's name are not one OUTPUT, or "".
std::string refusalOf(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
        if (startsOption(argv[i], tarn::player::platform::slashStartsOptions()))
            return std::string("unknown option ") + argv[i];
    if (argc < 2)
        return "OUTPUT is missing";
    if (argc > 2)
        return std::string("unexpected argument ") + argv[2] + ": only OUTPUT is given";
    return "";
}

} // namespace

int main(int count, char** given)
{
    ignoreFileSizeLimitSignal();
    const tarn::player::CCommandLine commandLine(count, given, {});
    const int argc = commandLine.count();
    const char* const* argv = commandLine.arguments();
    if (commandLine.asksForHelp())
        return tarn::player::writeStandardOutput(USAGE, "runvale_demo") ? 0 : 1;
    const std::string refusal = refusalOf(argc, argv);
    if (!refusal.empty()) {
        std::fprintf(stderr, "runvale_demo: %s\n", refusal.c_str());
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string error;
    std::string warning;
    if (!writeDemoDocument(argv[1], SDemoDocumentOptions(), error, &warning)) {
        std::fprintf(stderr, "runvale_demo: %s\n", error.c_str());
        return 1;
    }
    if (!warning.empty())
        std::fprintf(stderr, "runvale_demo: warning: %s\n", warning.c_str());
    return 0;
}
