// Runs a command with the system's shell and waits for it, as the system native does. The
// command gets a process group of its own, so that when the run is stopped (its time, or this
// process asked to end: CScriptContext::isStopping, or the end check of setNativeWaitEndCheck)
// the whole command can be asked to end too: the wait then ends, after the command's group,
// which is killed when it has not ended within a moment; a command is not started once the end
// is known. When this process is its terminal's foreground group, the command's group is that
// while it runs, as a shell gives a job the terminal, so that it reads what is typed; however
// the command ends (also when it cannot start), the terminal comes back after, in the modes it
// had before. A command left running in the background once the shell has ended and one that
// leaves the group are not waited for nor ended. On Windows the command interpreter (cmd.exe)
// runs the command in a job of its own, which holds every process it starts: the stop ends
// the whole job at once, without a grace time. There it has no window of its own, and this
// process's standard handles, or the null device's where it has none.
#ifndef TARN_PLAYER_SCRIPT_SHELL_COMMAND_H
#define TARN_PLAYER_SCRIPT_SHELL_COMMAND_H

#include "engine/core/tarnTypes.h"

namespace tarn {

void runShellCommand(const c8* command);

// For an end that does not wait for a running command: ends the command's group as the run's
// stop would (asked, then killed after the moment) and gives the terminal back to this
// process's group in its modes from before the command, as the command's end would. Safe in a
// signal handler; does nothing while no command runs.
void endCommandAtOnce();

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_SHELL_COMMAND_H
