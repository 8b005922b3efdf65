#include "game/ScoreFile.h"

#include "game/GameFile.h"
#include "game/UTypes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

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

namespace
{

// The next line without its line feed; false at the end of the file or on a read error.
bool readLine(std::FILE* file, std::string& line)
{
    line.clear();
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    {
        if (c == '\n')
            return true;
        line += static_cast<char>(c);
    }
    return !line.empty() && !std::ferror(file);
}

GameFile openOrCreateForReading(const std::string& path, std::string& fault)
{
    if (GameFile file = OpenGameFile(path, "rb"))
        return file;
    errno = 0;
    if (!OpenGameFile(path, "wb"))
    {
        fault = FileFault("Could not create the score file", path);
        return nullptr;
    }
    errno = 0;
    GameFile file = OpenGameFile(path, "rb");
    if (!file)
        fault = FileFault("Could not open the score file", path);
    return file;
}

} // end anonymous namespace

bool ReadScoreFile(const std::string& path, int32_t (&bestScores)[BEST_SCORE_COUNT], std::string& fault)
{
    const GameFile file = openOrCreateForReading(path, fault);
    if (!file)
        return false;

    std::string line;
    errno = 0;
    for (int k = 0; k < BEST_SCORE_COUNT && readLine(file.get(), line); ++k)
    {
        int32_t value;
        if (ParseScoreLine(line, value))
            bestScores[k] = value;
        else if (!line.empty() && line != "\r")
            std::fprintf(stderr, "Ignored line %d of the score file: not a number\n", k + 1);
    }
    if (std::ferror(file.get()))
    {
        fault = FileFault("Could not read the score file", path);
        return false;
    }
    return true;
}

bool WriteScoreFile(const std::string& path, const int32_t (&bestScores)[BEST_SCORE_COUNT], std::string& fault)
{
    errno = 0;
    GameFile file = OpenGameFile(path, "wb");
    bool written = file != nullptr;
    for (int k = 0; written && k < BEST_SCORE_COUNT; ++k)
        written = std::fputs((IntToText(bestScores[k]) + "\r\n").c_str(), file.get()) >= 0;
    if (file && std::fclose(file.release()) != 0)
        written = false;
    if (!written)
        fault = FileFault("Could not write the score file", path);
    return written;
}
