// Records the log lines of the process-wide logger while it lives.
#ifndef TARN_TESTS_VIDEO_LOG_RECORDER_H
#define TARN_TESTS_VIDEO_LOG_RECORDER_H

#include <string>
#include <vector>

#include "engine/core/CLogger.h"
#include "engine/core/tarnLog.h"

namespace tarn {
namespace testing {

// Records every log line (text and level) while it lives; lines go nowhere else.
class CLogRecorder : public IEventReceiver
{
public:
    CLogRecorder() : Logger(new CLogger(this)) { setLogger(Logger); }

    ~CLogRecorder() override
    {
        setLogger(nullptr);
        Logger->drop();
    }

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType != EVENT_LOG_TEXT)
            return false;
        Lines.push_back(event.LogEvent.Text);
        Levels.push_back(event.LogEvent.Level);
        return true;
    }

    bool has(const std::string& line) const
    {
        for (const std::string& l : Lines)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> Lines;
    std::vector<E_LOG_LEVEL> Levels;

private:
    CLogger* Logger;
};

} // namespace testing
} // namespace tarn

#endif // TARN_TESTS_VIDEO_LOG_RECORDER_H
