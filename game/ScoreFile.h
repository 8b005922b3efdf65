#ifndef TARN_GAME_SCOREFILE_H
#define TARN_GAME_SCOREFILE_H

#include "game/GameState.h"

#include <cstdint>
#include <string>

// "score.txt": ten lines, best first, each a signed decimal integer followed by CR LF.

// Reads the first ten lines into bestScores. An empty line, a line that is not an integer
// and a line past the end leave their entry as it was. A file that cannot be opened for
// reading is created empty. Any other I/O error gives false and the fault, naming the file.
bool ReadScoreFile(const std::string& path, int32_t (&bestScores)[BEST_SCORE_COUNT], std::string& fault);

// Writes the ten scores and closes the file; false and the fault when that fails.
bool WriteScoreFile(const std::string& path, const int32_t (&bestScores)[BEST_SCORE_COUNT], std::string& fault);

// A signed decimal integer that fits 32 bits, nothing else on the line (a trailing CR is
// the line end).
bool ParseScoreLine(std::string line, int32_t& value);

#endif // TARN_GAME_SCOREFILE_H
