#define _CRT_RAND_S
#include "player/memory/systemRandomWord.h"

#include <cstdlib>

namespace tarn {

bool systemRandomWord(std::uint64_t& word)
{
    unsigned int low = 0;
    unsigned int high = 0;
    if (rand_s(&low) != 0 || rand_s(&high) != 0)
        return false;
    word = std::uint64_t(high) << 32 | low;
    return true;
}

} // namespace tarn
