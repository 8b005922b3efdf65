// Holds back the repeats of log lines, such as the error of a handler that fails every frame.
// A line is written the first time; the same line from the same source (a number that tells
// apart what logs it, such as the function or script that a run ran) within the quiet time of
// its last sighting is counted instead. The count is written as the line followed by "(repeated N more times)"
// once the quiet time has passed since the line was last written, when it is seen after a
// quiet time (the line is then written anew) and at the end.
//
// The filter remembers lines only for the quiet time after their last sighting: a line seen
// once by a hash alone, a line that repeats with its text for its count. What it remembers is
// never pushed out by newer lines, so no stream of lines, however many and in whatever turn,
// makes it forget the lines it counts; past its bounds a new line is written and not
// remembered. Its memory is bounded by those counts and the length of the lines it is given.
#ifndef TARN_PLAYER_SCRIPT_C_REPEATED_LINE_FILTER_H
#define TARN_PLAYER_SCRIPT_C_REPEATED_LINE_FILTER_H

#include "engine/core/tarnTypes.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace tarn {

class CRepeatedLineFilter
{
public:
    typedef std::function<void(const std::string& line)> Writer;

    // At most this many lines are remembered as seen once within the quiet time, and at most
    // this many lines that repeat are counted at a time.
    static constexpr std::size_t MaxLinesSeenOnce = 16384;
    static constexpr std::size_t MaxCountedLines = 1024;

    // Times are in milliseconds on any clock that does not go back.
    CRepeatedLineFilter(Writer writer, u64 quietMilliseconds);
    // Writes the counts still held back.
    ~CRepeatedLineFilter();
    CRepeatedLineFilter(const CRepeatedLineFilter&) = delete;
    CRepeatedLineFilter& operator=(const CRepeatedLineFilter&) = delete;

    void log(std::size_t source, const std::string& text, u64 now);

    // Writes the counts whose quiet time has passed: a line that stopped repeating has its
    // count written without waiting for the end.
    void writeDueCounts(u64 now);

private:
    struct SLine
    {
        std::size_t Source;
        std::string Text;
        u32 Held;
        // When the line or its count was last written, and when the line was last logged.
        u64 Written;
        u64 Seen;
    };

    struct SSighting
    {
        u64 Key;
        u64 Time;
    };

    void repeat(SLine& line, u64 now);
    bool startCounting(u64 key, std::size_t source, const std::string& text, u64 now);
    bool wasSeenOnce(u64 key, u64 now) const;
    void rememberSighting(u64 key, u64 now);
    void forgetQuietSightings(u64 now);
    void holdCount(SLine& line);
    void writeText(SLine& line, u64 now);
    void writeCount(SLine& line, u64 now);

    Writer Write;
    u64 Quiet;
    // The lines that repeat, by the key of their source and text.
    std::unordered_map<u64, SLine> Counted;
    // When the lines seen once were seen, by key, and their sightings, oldest first (each
    // until its quiet time has passed, also after its line was counted).
    std::unordered_map<u64, u64> SeenOnce;
    std::deque<SSighting> Sightings;
    // No count is due and no counted line falls quiet before this time.
    u64 NextCheck;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_REPEATED_LINE_FILTER_H
