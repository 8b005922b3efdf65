// The registry's lock held as another writer holds it: through an open file of its own, not
// passed on to the programs a test starts.
#ifndef TARN_TESTS_PLAYER_DOCUMENT_HELD_REGISTRY_LOCK_H
#define TARN_TESTS_PLAYER_DOCUMENT_HELD_REGISTRY_LOCK_H

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

class CHeldRegistryLock
{
public:
    // Takes the lock of the file, which is made when missing; not held when it cannot be.
    explicit CHeldRegistryLock(const std::string& lockPath)
        : File(open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (File >= 0 && flock(File, LOCK_EX | LOCK_NB) != 0)
            release();
    }
    ~CHeldRegistryLock() { release(); }
    CHeldRegistryLock(const CHeldRegistryLock&) = delete;
    CHeldRegistryLock& operator=(const CHeldRegistryLock&) = delete;

    bool isHeld() const { return File >= 0; }

    void release()
    {
        if (File >= 0)
            close(File);
        File = -1;
    }

private:
    int File;
};

#endif // TARN_TESTS_PLAYER_DOCUMENT_HELD_REGISTRY_LOCK_H
