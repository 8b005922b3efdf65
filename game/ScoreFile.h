#ifndef TARN_GAME_SCOREFILE_H
#define TARN_GAME_SCOREFILE_H

#include "game/GameState.h"

#include <cstdint>
#include <string>

// "score.txt": ten lines, best first, each a signed decimal integer followed by CR LF.

// Reads the first ten lines into bestScores. An empty line, a line that is not an integer
// and a line past the end leave their entry as it was. A missing file is created empty.
bool ReadScoreFile(const std::string& path, int32_t (&bestScores)[BEST_SCORE_COUNT]);

// Writes the ten scores and closes the file.
bool WriteScoreFile(const std::string& path, const int32_t (&bestScores)[BEST_SCORE_COUNT]);

// A signed decimal integer that fits 32 bits, nothing else on the line (a trailing CR is
// the line end).
bool ParseScoreLine(std::string line, int32_t& value);

#endif // TARN_GAME_SCOREFILE_H
