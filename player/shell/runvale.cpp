// runvale, the scene player: reads its command line, runs the player until its window
// closes or the process is asked to end, and returns 0 (at once, with the stores written, when
// the end takes longer than its grace); when the player cannot run it says why on the standard
// error (on Windows also in a message box) and returns 1. The damage of a document that plays
// all the same is shown on Windows in a message box too, before it plays. Asked for help, it
// shows its usage and returns 0, asked for its version the same. Given a document on its
// command line while it holds none, it says that a document is published first, and how, and
// returns 1. Every other argument that it ignores is named in a warning, and it plays.
#include "player/document/registry.h"
#include "player/memory/heapReturn.h"
#include "player/script/createScriptEngine.h"
#include "player/shell/CPlayer.h"
#include "player/shell/SPlayerCommandLine.h"
#include "player/shell/playerMark.h"
#include "player/shell/playerPlatform.h"

#include <cstdio>

// Tells the publisher that this program is a player.
extern const char RUNVALE_PLAYER_MARK[];
__attribute__((used)) const char RUNVALE_PLAYER_MARK[] = TARN_PLAYER_MARK_PREFIX TARN_PLAYER_PLATFORM TARN_PLAYER_MARK_END;

namespace {

// A script going stops at once, and so does a write of the stores that waits for another
// writer: the loop can then turn and end, writing the stores.
void onEndRequest()
{
    tarn::endScriptRuns();
    tarn::morvik::interruptRegistryWaits();
}

// How long the player may take to end once asked (a frame under way, its release) before it
// ends at once.
const unsigned END_GRACE_MS = 2000;

// A native keeps the loop from turning all the same: the stores are written from here, and the
// process ends with 0 without its normal end.
void endBlockedPlayer()
{
    CPlayer::finishStoredVariablesAtOnce();
    tarn::player::platform::endAtOnce();
}

// Runs the player to its end; false with the reason and the title of its message boxes when
// it cannot run. The player and its window are gone when this returns.
bool runPlayer(const SPlayerCommandLine& options, std::string& failure, std::string& title)
{
    CPlayer player(options.Debug, options.Windowed, options.getScriptPath());
    failure = player.getStartFailure();
    if (!failure.empty()) {
        title = player.getMessageTitle();
        return false;
    }
    const std::string damage = player.getDocumentDamage();
    if (!damage.empty())
        tarn::player::platform::showDocumentDamage(player.getMessageTitle(), damage);
    player.run();
    // However the loop ended, the release is bounded too.
    tarn::player::platform::startEndGrace();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Each line reaches a file or pipe at once, also while the player runs.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    tarn::keepFrameGarbageInTheHeap();
    tarn::player::platform::endOnTerminationRequests(onEndRequest);
    tarn::player::platform::limitEndTo(END_GRACE_MS, CPlayer::finishStoredVariablesAtOnce);
    tarn::setBlockedScriptRunHandler(endBlockedPlayer);
    const tarn::player::CCommandLine commandLine(argc, argv, PLAYER_OPTION_NAMES);
    const SPlayerCommandLine options = parsePlayerCommandLine(commandLine.count(), commandLine.arguments());
    if (options.Help || options.Version) {
        const std::string text = options.Help ? getPlayerUsage() : tarn::player::describeVersion("runvale");
        return tarn::player::platform::showUsage(text.c_str()) ? 0 : 1;
    }
    std::string failure;
    std::string title = "runvale";
    if (!options.GivenDocument.empty() && !CPlayer::ownProgramHoldsDocument()) {
        failure = describeGivenDocument(options.GivenDocument);
    } else {
        for (const std::string& argument : options.Ignored)
            std::fprintf(stderr, "%s\n", describeIgnoredArgument(argument).c_str());
        if (runPlayer(options, failure, title))
            return 0;
    }
    std::fputs(failure.c_str(), stderr);
    tarn::player::platform::showStartFailure(title, failure);
    return 1;
}
