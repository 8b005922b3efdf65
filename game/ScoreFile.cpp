#include "game/ScoreFile.h"

#include "game/UTypes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

bool ParseScoreLine(std::string line, int32_t& value)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return false;

    const char* text = line.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    const bool startsWithSignOrDigit = (text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'));
    if (!startsWithSignOrDigit || end == text || *end != '\0' || errno == ERANGE
        || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool ReadScoreFile(const std::string& path, int32_t (&bestScores)[BEST_SCORE_COUNT])
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::ofstream created(path, std::ios::binary);
        if (!created)
        {
            std::fprintf(stderr, "Could not create the score file %s\n", path.c_str());
            return false;
        }
        return true;
    }

    std::string line;
    for (int k = 0; k < BEST_SCORE_COUNT && std::getline(file, line); ++k)
    {
        int32_t value;
        if (ParseScoreLine(line, value))
            bestScores[k] = value;
        else if (!line.empty() && line != "\r")
            std::fprintf(stderr, "Ignored line %d of the score file: not a number\n", k + 1);
    }
    return true;
}

bool WriteScoreFile(const std::string& path, const int32_t (&bestScores)[BEST_SCORE_COUNT])
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (int32_t score : bestScores)
        file << IntToText(score) << "\r\n";
    file.close();
    if (!file)
    {
        std::fprintf(stderr, "Could not write the score file %s\n", path.c_str());
        return false;
    }
    return true;
}
