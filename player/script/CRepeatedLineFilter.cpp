#include "player/script/CRepeatedLineFilter.h"

#include <algorithm>
#include <utility>

namespace tarn {

namespace {

// Lines beyond these give way, the least recently logged first.
const std::size_t MaxLines = 32;

// The text with its count before its line end, if it has one.
std::string countLine(const std::string& text, u32 count)
{
    const bool endsLine = !text.empty() && text.back() == '\n';
    std::string line = text.substr(0, text.size() - (endsLine ? 1 : 0));
    line += " (repeated " + std::to_string(count) + (count == 1 ? " more time)" : " more times)");
    if (endsLine)
        line += '\n';
    return line;
}

} // namespace

CRepeatedLineFilter::CRepeatedLineFilter(Writer writer, u64 quietMilliseconds)
    : Write(std::move(writer)), Quiet(quietMilliseconds)
{
}

CRepeatedLineFilter::~CRepeatedLineFilter()
{
    for (SLine& line : Lines)
        if (line.Held > 0)
            writeCount(line, line.Seen);
}

void CRepeatedLineFilter::log(std::size_t source, const std::string& text, u64 now)
{
    SLine* line = find(source, text);
    if (!line) {
        add(source, text, now);
        return;
    }
    const bool afterQuiet = now - line->Seen >= Quiet;
    line->Seen = now;
    if (afterQuiet) {
        if (line->Held > 0)
            writeCount(*line, now);
        writeText(*line, now);
        return;
    }
    if (line->Held++ == 0)
        ++Holding;
    if (now - line->Written >= Quiet)
        writeCount(*line, now);
}

void CRepeatedLineFilter::writeDueCounts(u64 now)
{
    if (Holding == 0)
        return;
    for (SLine& line : Lines)
        if (line.Held > 0 && now - line.Written >= Quiet)
            writeCount(line, now);
}

CRepeatedLineFilter::SLine* CRepeatedLineFilter::find(std::size_t source, const std::string& text)
{
    for (SLine& line : Lines)
        if (line.Text == text && line.Source == source)
            return &line;
    return nullptr;
}

void CRepeatedLineFilter::writeText(SLine& line, u64 now)
{
    line.Written = now;
    Write(line.Text);
}

void CRepeatedLineFilter::writeCount(SLine& line, u64 now)
{
    Write(countLine(line.Text, line.Held));
    line.Held = 0;
    line.Written = now;
    --Holding;
}

void CRepeatedLineFilter::add(std::size_t source, const std::string& text, u64 now)
{
    if (Lines.size() == MaxLines) {
        auto oldest = std::min_element(Lines.begin(), Lines.end(),
                                       [](const SLine& a, const SLine& b) { return a.Seen < b.Seen; });
        if (oldest->Held > 0)
            writeCount(*oldest, now);
        Lines.erase(oldest);
    }
    Lines.push_back({source, text, 0, now, now});
    writeText(Lines.back(), now);
}

} // namespace tarn
