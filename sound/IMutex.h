// The engine lock. It is recursive: the thread that holds it may lock it again.
#ifndef TARN_SOUND_I_MUTEX_H
#define TARN_SOUND_I_MUTEX_H

#include "sound/ICountedObject.h"

namespace wavrel {

class IMutex : public virtual ICountedObject
{
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

// Creates the lock; the caller owns the one reference.
IMutex* createMutex();

// Holds a lock for the lifetime of a scope.
class SMutexGuard
{
public:
    explicit SMutexGuard(IMutex* mutex) : Mutex(mutex) { Mutex->lock(); }
    ~SMutexGuard() { Mutex->unlock(); }
    SMutexGuard(const SMutexGuard&) = delete;
    SMutexGuard& operator=(const SMutexGuard&) = delete;

private:
    IMutex* Mutex;
};

} // namespace wavrel

#endif // TARN_SOUND_I_MUTEX_H
