#include "engine/core/CLogger.h"
#include "engine/core/tarnDebugOutput.h"
#include "engine/core/tarnLog.h"

#include "tests/support/allocationCounting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tarn;

std::string printedBy(const std::function<void()>& action)
{
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}

// Records every log event and consumes them when asked to.
class CRecordingReceiver : public IEventReceiver
{
public:
    explicit CRecordingReceiver(bool consume) : Consume(consume) {}

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EVENT_LOG_TEXT) {
            Texts.push_back(event.LogEvent.Text);
            Levels.push_back(event.LogEvent.Level);
        }
        return Consume;
    }

    bool Consume;
    std::vector<std::string> Texts;
    std::vector<E_LOG_LEVEL> Levels;
};

TEST(Logger, DropsMessagesBelowItsLevel)
{
    struct Case
    {
        E_LOG_LEVEL loggerLevel;
        E_LOG_LEVEL messageLevel;
        bool printed;
    };
    const Case cases[] = {
        {LOG_INFORMATION, LOG_INFORMATION, true},
        {LOG_WARNING, LOG_INFORMATION, false},
        {LOG_WARNING, LOG_WARNING, true},
        {LOG_WARNING, LOG_ERROR, true},
        {LOG_NONE, LOG_ERROR, false},
        {LOG_NONE, LOG_NONE, true},
    };
    for (const Case& c : cases) {
        CLogger* logger = new CLogger(nullptr);
        logger->setLogLevel(c.loggerLevel);
        EXPECT_EQ(logger->getLogLevel(), c.loggerLevel);
        const std::string expected = c.printed ? "message\n" : "";
        EXPECT_EQ(printedBy([&] { logger->log("message", c.messageLevel); }), expected);
        EXPECT_EQ(printedBy([&] { logger->log(L"message", c.messageLevel); }), expected);
        EXPECT_EQ(printedBy([&] { logger->log("mess", "age", c.messageLevel); }), c.printed ? "mess: age\n" : "");
        logger->drop();
    }
}

TEST(Logger, ReceiverSeesEveryPassingMessageAndConsumingStopsPrinting)
{
    CRecordingReceiver consuming(true);
    CRecordingReceiver passing(false);
    CLogger* logger = new CLogger(&consuming);
    logger->setLogLevel(LOG_WARNING);

    EXPECT_EQ(printedBy([&] {
                  logger->log("kept", LOG_ERROR);
                  logger->log("dropped", LOG_INFORMATION);
              }),
              "");
    ASSERT_EQ(consuming.Texts, std::vector<std::string>{"kept"});
    EXPECT_EQ(consuming.Levels[0], LOG_ERROR);

    logger->setReceiver(&passing);
    EXPECT_EQ(printedBy([&] { logger->log("shown", LOG_WARNING); }), "shown\n");
    EXPECT_EQ(passing.Texts, std::vector<std::string>{"shown"});
    EXPECT_EQ(consuming.Texts.size(), 1u);
    logger->drop();
}

TEST(Logger, TextIsPrintedUnchangedAndWideTextKeepsTheLowByte)
{
    CLogger* logger = new CLogger(nullptr);
    EXPECT_EQ(printedBy([&] { logger->log("100% %s %d %n"); }), "100% %s %d %n\n");
    // 0x141 and 0x2142 keep their low bytes 'A' and 'B'.
    EXPECT_EQ(printedBy([&] { logger->log(L"x\u0141\u2142y"); }), "xABy\n");
    EXPECT_EQ(printedBy([&] { logger->log(L"bad", L"\u0163.bmp", LOG_ERROR); }), "bad: c.bmp\n");
    logger->drop();
}

TEST(Logger, FreeFunctionsUseTheProcessLoggerAndDoNothingWithoutOne)
{
    ASSERT_EQ(getLogger(), nullptr);
    EXPECT_EQ(printedBy([] {
                  logText("before", LOG_ERROR);
                  logTextWithHint("before", "hint", LOG_ERROR);
                  logTextW(L"before", LOG_ERROR);
              }),
              "");

    CLogger* logger = new CLogger(nullptr);
    setLogger(logger);
    EXPECT_EQ(printedBy([] {
                  logText("plain");
                  logTextWithHint("abc", "x.bmp");
                  logTextW(L"wide", LOG_WARNING);
              }),
              "plain\nabc: x.bmp\nwide\n");
    setLogger(nullptr);
    logger->drop();
}

#ifndef _WIN32
// Without a debugger output (Windows has one) a line for it is not even built: the player
// passes every log line there.
TEST(Logger, ALineForAMissingDebuggerOutputCostsNoCopy)
{
    const std::string text(1000, 'x');
    EXPECT_EQ(test::allocationsOf([&] { printDebuggerLine(text.c_str()); }), 0);
    EXPECT_EQ(printedBy([&] { printDebuggerLine(text.c_str()); }), "");
}
#endif

} // namespace
