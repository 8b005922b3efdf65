// Opening, reading or writing a disk file may wait without end: a FIFO that no process opens, a
// pipe that nobody writes or reads. Such a call is a file wait: the wait hooks are told as it
// begins and as it ends, so that whoever set them may cut it short now and then with an
// interrupt of its thread (see io::platform::wasInterrupted). A call that an interrupt cut
// short asks the hooks whether to give up: it fails as interrupted only then and is made again
// otherwise. Without hooks every call cut short gives up.
#ifndef TARN_IO_C_FILE_WAIT_H
#define TARN_IO_C_FILE_WAIT_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {

struct SFileWaitHooks
{
    // On the waiting thread, as its wait begins and as it ends.
    void (*Begins)();
    void (*Ends)();
    // On the waiting thread, after a signal cut its call short: true gives up.
    bool (*GivesUp)();
};

// The hooks stay in use until replaced; null for none. Safe on any thread.
void setFileWaitHooks(const SFileWaitHooks* hooks);

// Whether a file opened for reading on the calling thread now may wait at all; null, as at
// start, allows it everywhere. Where it is not allowed, a file that is no regular file (a FIFO,
// a device, a socket; on Windows what is no disk file) does not open: it is refused at once,
// without waiting for its other end. Gives the allowance it replaces. Safe on any thread.
typedef bool (*FileWaitAllowance)();
FileWaitAllowance setFileWaitAllowance(FileWaitAllowance allowed);

// Told on the refusing thread of each file refused so, by its UTF-8 name; null, as at start,
// for none. Gives the hook it replaces. Safe on any thread.
typedef void (*FileRefusalHook)(const c8* name);
FileRefusalHook setFileRefusalHook(FileRefusalHook refused);

// What the allowance says for the calling thread now.
bool mayFileWait();

// Tells the refusal hook, when there is one, that the file of that name was refused.
void tellFileRefused(const c8* name);

// One file wait, from construction to destruction.
class CFileWait
{
public:
    CFileWait();
    ~CFileWait();

    CFileWait(const CFileWait&) = delete;
    CFileWait& operator=(const CFileWait&) = delete;

    // After the waiting call failed or stopped short: whether to make it again, for an
    // interrupt cut it short and the hooks do not give up.
    bool triesAgain() const;

private:
    const SFileWaitHooks* const Hooks;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_FILE_WAIT_H
