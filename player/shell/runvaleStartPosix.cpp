// runvale's start on POSIX systems: its shared libraries take a good part of a second to
// initialise on a busy machine, so requests to end are noted from before that, and main hands
// them on to the player.
#include "player/shell/playerPlatform.h"

namespace {

void noteEarlyRequests(int, char**, char**)
{
    tarn::player::platform::noteTerminationRequests();
}

// A program's pre-initialisers run before the initialisers of its shared libraries.
__attribute__((section(".preinit_array"), used)) void (*const NoteEarlyRequests)(int, char**, char**)
    = noteEarlyRequests;

} // namespace
