// A word from the system's source of randomness.
#ifndef TARN_PLAYER_MEMORY_SYSTEM_RANDOM_WORD_H
#define TARN_PLAYER_MEMORY_SYSTEM_RANDOM_WORD_H

#include <cstdint>

namespace tarn {

// False when the system has none to give at once. Allocates nothing.
bool systemRandomWord(std::uint64_t& word);

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_SYSTEM_RANDOM_WORD_H
