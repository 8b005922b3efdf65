// Runs a command with the system's shell and waits for it, as the system native does. The
// command gets a process group of its own, so that when this process is asked to end
// (CScriptContext::isEnding) the whole command can be asked to end too: the wait then ends,
// after the command, which is killed when it has not ended within a moment. POSIX only, as
// the script binding is: the Windows build has none.
#ifndef TARN_PLAYER_SCRIPT_SHELL_COMMAND_H
#define TARN_PLAYER_SCRIPT_SHELL_COMMAND_H

#include "engine/core/tarnTypes.h"

namespace tarn {

void runShellCommand(const c8* command);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_SHELL_COMMAND_H
