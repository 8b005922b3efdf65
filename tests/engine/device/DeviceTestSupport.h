// Helpers of the device tests: a receiver that records (and optionally consumes) events,
// the platform's device class, and (SDL builds) SDL's video subsystem held by the test
// itself so that window ids stay comparable.
#ifndef TARN_TESTS_DEVICE_DEVICE_TEST_SUPPORT_H
#define TARN_TESTS_DEVICE_DEVICE_TEST_SUPPORT_H

#include "engine/core/IEventReceiver.h"

#ifdef _WIN32
#include "engine/device/CTarnDeviceWin32.h"
#else
#include "engine/device/CTarnDeviceSDL.h"

#include <SDL.h>
#endif

#include <string>
#include <vector>

namespace tarn {
namespace test {

class CRecordingReceiver : public IEventReceiver
{
public:
    explicit CRecordingReceiver(bool consume = false) : Consume(consume) {}

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EVENT_LOG_TEXT)
            LogLines.push_back(event.LogEvent.Text);
        else
            Events.push_back(event);
        return Consume;
    }

    bool hasLogLine(const std::string& line) const
    {
        for (const std::string& logged : LogLines)
            if (logged == line)
                return true;
        return false;
    }

    bool hasLogLineStartingWith(const std::string& start) const
    {
        for (const std::string& logged : LogLines)
            if (logged.rfind(start, 0) == 0)
                return true;
        return false;
    }

    bool Consume;
    std::vector<SEvent> Events;
    std::vector<std::string> LogLines;
};

// The device class that createDevice builds on this platform.
#ifdef _WIN32
typedef CTarnDeviceWin32 CPlatformDevice;
#else
typedef CTarnDeviceSDL CPlatformDevice;

// Keeps SDL's video subsystem up for the life of a test, independent of the devices.
class CSDLVideoHold
{
public:
    CSDLVideoHold() : Started(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~CSDLVideoHold()
    {
        if (Started)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Started;
};
#endif

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_DEVICE_DEVICE_TEST_SUPPORT_H
