// Holds back the repeats of log lines, such as the error of a handler that fails every frame.
// A line is written the first time; the same line from the same source (a number that tells
// apart what logs it, such as the function or script that a run ran) within the quiet time of
// its last sighting is counted instead. The count is written as the line followed by "(repeated N more times)"
// once the quiet time has passed since the line was last written, when it is seen after a
// quiet time (the line is then written anew), when it gives way to newer lines and at the end.
#ifndef TARN_PLAYER_SCRIPT_C_REPEATED_LINE_FILTER_H
#define TARN_PLAYER_SCRIPT_C_REPEATED_LINE_FILTER_H

#include "engine/core/tarnTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarn {

class CRepeatedLineFilter
{
public:
    typedef std::function<void(const std::string& line)> Writer;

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

    SLine* find(std::size_t source, const std::string& text);
    void writeText(SLine& line, u64 now);
    void writeCount(SLine& line, u64 now);
    void add(std::size_t source, const std::string& text, u64 now);

    Writer Write;
    u64 Quiet;
    // The lines most recently logged, at most a few dozen.
    std::vector<SLine> Lines;
    // How many of them hold back a count.
    u32 Holding = 0;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_REPEATED_LINE_FILTER_H
