// The script engine of this build. With SpiderMonkey it runs the document's JavaScript;
// a build without it gets an engine every operation of which fails.
#ifndef TARN_PLAYER_SCRIPT_CREATE_SCRIPT_ENGINE_H
#define TARN_PLAYER_SCRIPT_CREATE_SCRIPT_ENGINE_H

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

namespace tarn {

class IScriptEngine;
class TarnwickDevice;

// The device is kept without a reference; the sound engine (may be null) is grabbed. flag is
// not read. With registerNatives the engine's natives are registered; printResults logs the
// value of every run. The caller drops the engine.
IScriptEngine* createScriptEngine(TarnwickDevice* device, wavrel::ISoundEngine* soundEngine, bool flag,
                                  bool registerNatives, bool printResults);

// Whether this build's engine runs scripts (false without SpiderMonkey).
bool thisBuildRunsScripts();

// The process is ending: every script run going, and every later one, stops within a few
// milliseconds, whatever it does; a command that the system native waits for is ended too.
// A native that blocks (on a slow file, say) returns at the signal that asks the process to
// end, where it fails as interrupted. Safe in a signal handler.
void endScriptRuns();

// For an end that does not wait for the script's thread: ends the command that the system
// native runs, as a stop of its run would. Safe in a signal handler.
void endSystemCommandAtOnce();

// Called on another thread when a script run still goes two seconds after endScriptRuns: a
// native that does not return holds the thread that would end the process. Null calls
// nothing.
void setBlockedScriptRunHandler(void (*handler)());

// Asked on the script's thread before the system native starts a command and while it waits
// for one, every fiftieth of a second while a native waits to open, read or write a file (a
// pipe that nobody writes or reads, say), and every fiftieth of a second while a run goes on
// (a loop): true when the process is to end in a way that endScriptRuns does not tell (its
// window closed, the script's own end). The command is then not started, or ended with its
// group, and the run going stops as at endScriptRuns; the file's open, read or write fails as
// interrupted and the run goes on; a run that still goes on a second after it first heard so
// stops as at endScriptRuns. Null asks nothing.
void setNativeWaitEndCheck(bool (*isEndRequested)());

// Whether a script run goes on the calling thread: there a native's wait for a file is bounded
// by the run. False in a build without SpiderMonkey.
bool isScriptRunGoingHere();

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_CREATE_SCRIPT_ENGINE_H
