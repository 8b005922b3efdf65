// The player's use of the processor without a document (runvale alone shows its still picture
// and sleeps; a document, however still its scene, is drawn every frame) against the same
// player drawing the demo document's frames (one every 16 ms, 320 x 240, OpenGL), each a
// process of its own on SDL's offscreen video and dummy audio drivers. Prints the processor
// seconds (every thread) each takes in 2 s, the least of three spans after 2 s of start-up, as a
// share of one processor, and the ratio of the two. Load on the machine stretches both; the
// tests check only that the player without a document draws nothing and sleeps at every turn.
#include "bench/programFolder.h"
#include "engine/video/EDriverTypes.h"
#include "player/tools/demoDocument.h"
#include "player/tools/publishPlayer.h"
#include "tests/player/tools/publishedProcess.h"
#include "tests/support/buildPaths.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

using namespace tarn;
using namespace tarn::playertest;

namespace {

const unsigned SPAN_SECONDS = 2;
const unsigned START_UP_SECONDS = 2;

// The processor time (user and system, every thread) the process has used so far, in seconds.
double processorSecondsOf(pid_t process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name in parentheses, from the state (field 3) on; user time
    // and system time are fields 14 and 15, in clock ticks.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    unsigned long long user = 0;
    unsigned long long system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one processor the program takes, the least of three spans after its start-up;
// negative when it does not start or ends early.
double leastShareOfProcessor(const std::string& program, const std::filesystem::path& folder)
{
    const pid_t player = spawnHeadless(program, {"-windowed"}, (folder / "errors.txt").string());
    if (player < 0)
        return -1;
    sleep(START_UP_SECONDS);
    double least = 1e9;
    for (int span = 0; span < 3; ++span) {
        const double before = processorSecondsOf(player);
        sleep(SPAN_SECONDS);
        least = std::min(least, processorSecondsOf(player) - before);
    }
    const bool running = waitpid(player, nullptr, WNOHANG) == 0;
    kill(player, SIGTERM);
    waitpid(player, nullptr, 0);
    return running ? least / SPAN_SECONDS : -1;
}

// The demo document published into a copy of runvale; empty when that fails.
std::string publishDemo(const std::filesystem::path& folder)
{
    const std::string document = (folder / "demo.qelt").string();
    SPublishRequest request;
    request.PlayerPath = RUNVALE_PROGRAM;
    request.DocumentPath = document;
    request.OutputPath = (folder / "runvale-demo").string();
    request.Settings = makeDefaultPublishSettings();
    request.Settings.DriverType = static_cast<s8>(video::DRIVER_OPENGL);
    request.Settings.WindowWidth = 320;
    request.Settings.WindowHeight = 240;
    std::string error;
    if (!writeDemoDocument(document, SDemoDocumentOptions(), error) || !publishPlayer(request, error)) {
        std::fprintf(stderr, "cannot publish the demo: %s\n", error.c_str());
        return std::string();
    }
    return request.OutputPath;
}

} // namespace

int main()
{
    const bench::CProgramFolder folder("tarn_idle_player_bench");
    if (!folder.made())
        return 1;
    const std::string demo = publishDemo(folder.path());
    const double withoutDocument = leastShareOfProcessor(RUNVALE_PROGRAM, folder.path());
    const double drawing = demo.empty() ? -1 : leastShareOfProcessor(demo, folder.path());
    if (withoutDocument < 0 || drawing <= 0) {
        std::fprintf(stderr, "a player did not run\n");
        return 1;
    }
    std::printf("player without a document (sleeps on its still picture): %.4f of a processor\n", withoutDocument);
    std::printf("player drawing the demo document: %.4f of a processor\n", drawing);
    std::printf("ratio player without a document / player drawing the demo document: %.3g\n",
                withoutDocument / drawing);
    return 0;
}
