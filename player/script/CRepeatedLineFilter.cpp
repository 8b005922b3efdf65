#include "player/script/CRepeatedLineFilter.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tarn {

namespace {

const u64 Never = std::numeric_limits<u64>::max();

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

u64 keyOf(std::size_t source, const std::string& text)
{
    const u64 textHash = std::hash<std::string>()(text);
    return textHash ^ (static_cast<u64>(source) + 0x9e3779b97f4a7c15ULL + (textHash << 6) + (textHash >> 2));
}

} // namespace

CRepeatedLineFilter::CRepeatedLineFilter(Writer writer, u64 quietMilliseconds)
    : Write(std::move(writer)), Quiet(quietMilliseconds), NextCheck(Never)
{
}

CRepeatedLineFilter::~CRepeatedLineFilter()
{
    for (auto& counted : Counted)
        if (counted.second.Held > 0)
            writeCount(counted.second, counted.second.Seen);
}

void CRepeatedLineFilter::log(std::size_t source, const std::string& text, u64 now)
{
    const u64 key = keyOf(source, text);
    const auto counted = Counted.find(key);
    if (counted != Counted.end()) {
        // Another line with the same key is written, never counted.
        if (counted->second.Source == source && counted->second.Text == text)
            repeat(counted->second, now);
        else
            Write(text);
        return;
    }
    if (wasSeenOnce(key, now) && startCounting(key, source, text, now))
        return;
    Write(text);
    rememberSighting(key, now);
}

void CRepeatedLineFilter::writeDueCounts(u64 now)
{
    if (now < NextCheck)
        return;
    NextCheck = Never;
    for (auto counted = Counted.begin(); counted != Counted.end();) {
        SLine& line = counted->second;
        if (line.Held > 0 && now - line.Written >= Quiet)
            writeCount(line, now);
        if (line.Held == 0 && now - line.Seen >= Quiet) {
            counted = Counted.erase(counted);
            continue;
        }
        NextCheck = std::min(NextCheck, (line.Held > 0 ? line.Written : line.Seen) + Quiet);
        ++counted;
    }
}

void CRepeatedLineFilter::repeat(SLine& line, u64 now)
{
    const bool afterQuiet = now - line.Seen >= Quiet;
    line.Seen = now;
    if (afterQuiet) {
        if (line.Held > 0)
            writeCount(line, now);
        writeText(line, now);
        return;
    }
    if (line.Held++ == 0)
        holdCount(line);
    if (now - line.Written >= Quiet)
        writeCount(line, now);
}

// The second sighting: the line is counted from now on when there is room for it.
bool CRepeatedLineFilter::startCounting(u64 key, std::size_t source, const std::string& text, u64 now)
{
    if (Counted.size() == MaxCountedLines)
        writeDueCounts(now);
    if (Counted.size() == MaxCountedLines)
        return false;
    const auto seen = SeenOnce.find(key);
    SLine& line = Counted.emplace(key, SLine{source, text, 1, seen->second, now}).first->second;
    SeenOnce.erase(seen);
    holdCount(line);
    return true;
}

bool CRepeatedLineFilter::wasSeenOnce(u64 key, u64 now) const
{
    const auto seen = SeenOnce.find(key);
    return seen != SeenOnce.end() && now - seen->second < Quiet;
}

void CRepeatedLineFilter::rememberSighting(u64 key, u64 now)
{
    forgetQuietSightings(now);
    if (Sightings.size() == MaxLinesSeenOnce)
        return;
    const auto seen = SeenOnce.emplace(key, now);
    if (!seen.second) {
        // Seen within the quiet time, but not counted for want of room: it keeps its time.
        if (now - seen.first->second < Quiet)
            return;
        seen.first->second = now;
    }
    Sightings.push_back({key, now});
}

void CRepeatedLineFilter::forgetQuietSightings(u64 now)
{
    while (!Sightings.empty() && now - Sightings.front().Time >= Quiet) {
        const auto seen = SeenOnce.find(Sightings.front().Key);
        if (seen != SeenOnce.end() && seen->second == Sightings.front().Time)
            SeenOnce.erase(seen);
        Sightings.pop_front();
    }
}

void CRepeatedLineFilter::holdCount(SLine& line)
{
    NextCheck = std::min(NextCheck, line.Written + Quiet);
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
}

} // namespace tarn
