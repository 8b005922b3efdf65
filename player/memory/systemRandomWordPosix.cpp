#include "player/memory/systemRandomWord.h"

#include <sys/random.h>

namespace tarn {

bool systemRandomWord(std::uint64_t& word)
{
    return getrandom(&word, sizeof(word), GRND_NONBLOCK) == static_cast<ssize_t>(sizeof(word));
}

} // namespace tarn
