#include "engine/core/CTimer.h"
#include "engine/core/tarnTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using tarn::f32;
using tarn::u32;

u32 FakeNow = 0;

u32 fakeClock()
{
    return FakeNow;
}

// Drives the process-wide virtual timer with a fake real-time clock, so no test sleeps.
class VirtualTimer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tarn::setRealTimeClock(fakeClock);
        FakeNow = 1000;
        tarn::initVirtualTimer();
        tarn::setVirtualTimerSpeed(1.0f);
        tarn::setVirtualTime(0);
    }

    void TearDown() override
    {
        while (tarn::isVirtualTimerStopped())
            tarn::startVirtualTimer();
        tarn::setRealTimeClock(nullptr);
    }

    static void passRealTime(u32 milliseconds) { FakeNow += milliseconds; }
};

TEST_F(VirtualTimer, AdvancesByElapsedRealTimeTimesSpeedTruncated)
{
    struct Case
    {
        f32 speed;
        u32 elapsed;
        u32 expected;
    };
    const Case cases[] = {
        {1.0f, 100, 100},
        {2.0f, 100, 200},
        {0.5f, 101, 50},
        {-1.0f, 100, 0}, // a negative speed is 0: the time stands still
        {std::numeric_limits<f32>::quiet_NaN(), 100, 0},
        {1e30f, 1000, 0xFFFFFFFFu}, // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        tarn::setVirtualTime(0);
        tarn::setVirtualTimerSpeed(c.speed);
        passRealTime(c.elapsed);
        tarn::tickVirtualTimer();
        EXPECT_EQ(tarn::getVirtualTime(), c.expected) << "speed " << c.speed;
        EXPECT_GE(tarn::getVirtualTimerSpeed(), 0.0f);
    }
    EXPECT_FALSE(tarn::isVirtualTimerStopped());
}

TEST_F(VirtualTimer, ChangesOnlyWhenTicked)
{
    passRealTime(40);
    tarn::tickVirtualTimer();
    passRealTime(5000);
    EXPECT_EQ(tarn::getVirtualTime(), 40u);
    EXPECT_EQ(tarn::getVirtualTime(), 40u);
}

TEST_F(VirtualTimer, SpeedChangeKeepsTheTimeReachedSoFar)
{
    passRealTime(100);
    tarn::tickVirtualTimer();
    tarn::setVirtualTimerSpeed(3.0f);
    EXPECT_EQ(tarn::getVirtualTime(), 100u);
    passRealTime(10);
    tarn::tickVirtualTimer();
    EXPECT_EQ(tarn::getVirtualTime(), 130u);
}

TEST_F(VirtualTimer, StopsNestAndResumeFromTheFirstStop)
{
    passRealTime(50);
    tarn::tickVirtualTimer();
    tarn::stopVirtualTimer();
    tarn::stopVirtualTimer();

    passRealTime(1000);
    tarn::tickVirtualTimer();
    tarn::startVirtualTimer();
    EXPECT_TRUE(tarn::isVirtualTimerStopped());
    EXPECT_EQ(tarn::getVirtualTime(), 50u);

    tarn::startVirtualTimer();
    EXPECT_FALSE(tarn::isVirtualTimerStopped());
    EXPECT_EQ(tarn::getVirtualTime(), 50u);
    passRealTime(20);
    tarn::tickVirtualTimer();
    EXPECT_EQ(tarn::getVirtualTime(), 70u);
}

TEST_F(VirtualTimer, StartOnARunningTimerIsIgnored)
{
    tarn::startVirtualTimer();
    EXPECT_FALSE(tarn::isVirtualTimerStopped());
    passRealTime(10);
    tarn::tickVirtualTimer();
    EXPECT_EQ(tarn::getVirtualTime(), 10u);
}

TEST_F(VirtualTimer, RealClockWrapAroundIsAnUnsignedDifference)
{
    FakeNow = 0xFFFFFF00u;
    tarn::setVirtualTime(500);
    passRealTime(0x200);
    tarn::tickVirtualTimer();
    EXPECT_EQ(tarn::getVirtualTime(), 500u + 0x200u);
}

TEST_F(VirtualTimer, TimerObjectForwardsAndANewOneContinuesFromTheLastSetTime)
{
    tarn::CTimer first;
    first.setTime(300);
    passRealTime(50);

    // A new device's timer restarts the real-time base: the 50 ms are not counted.
    tarn::CTimer second;
    second.tick();
    EXPECT_EQ(first.getTime(), 300u);
    EXPECT_EQ(second.getRealTime(), FakeNow);

    second.setSpeed(-2.0f);
    EXPECT_EQ(first.getSpeed(), 0.0f);
    first.setSpeed();
    first.stop();
    EXPECT_TRUE(second.isStopped());
    second.start();
    EXPECT_FALSE(first.isStopped());
}

TEST(RealTime, IsTheMonotonicClockInMilliseconds)
{
    tarn::initVirtualTimer();
    const auto steadyMilliseconds = [] {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<u32>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    };
    const u32 before = steadyMilliseconds();
    const u32 realTime = tarn::getRealTime();
    const u32 after = steadyMilliseconds();
    EXPECT_LE(realTime - before, after - before);
}

} // namespace
