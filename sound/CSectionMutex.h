// The engine lock over a recursive mutex of the standard library.
#ifndef TARN_SOUND_C_SECTION_MUTEX_H
#define TARN_SOUND_C_SECTION_MUTEX_H

#include "sound/IMutex.h"

#include <mutex>

namespace wavrel {

class CSectionMutex : public IMutex
{
public:
    void lock() override { Section.lock(); }
    void unlock() override { Section.unlock(); }

private:
    std::recursive_mutex Section;
};

} // namespace wavrel

#endif // TARN_SOUND_C_SECTION_MUTEX_H
