/*
 * Follows a message from the logging calls to the Android log. CLogger first drops what lies below
 * its level, then offers the rest to the event receiver, and a formatted message that the receiver
 * does not consume is written as a log line. Printer is a static front that passes calls to
 * whichever logger is installed. RecordingReceiver notes what it was offered and when, while
 * LogCapture shows what was finally written, so the tests can check both the content and the
 * order.
 */
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <string>
#include <vector>

#include "CLogger.h"
#include "os/Printer.h"

using strova::CLogger;
using strova::os::Printer;

namespace {

// Records every log event and consumes it when told to; notes how many Android log
// lines had been written when it was asked, to check the receiver comes first.
class RecordingReceiver : public strova::IEventReceiver {
 public:
  // The capture is kept by reference and must outlive the receiver; the fixture's member does,
  // since the receivers are locals of the test bodies.
  explicit RecordingReceiver(const kestrhost::LogCapture& capture, bool consume)
      : m_capture(capture), m_consume(consume) {}
  bool onEvent(const strova::SEvent& event) override {
    EXPECT_EQ(event.Kind, strova::EEK_LOG);
    texts.push_back(event.LogEvent.Text);
    levels.push_back(event.LogEvent.Level);
    // A count of 0 for the first message proves that the receiver was asked before anything was
    // written.
    linesBefore.push_back(m_capture.lines().size());
    return m_consume;
  }
  std::vector<std::string> texts;
  std::vector<int> levels;
  std::vector<std::size_t> linesBefore;

 private:
  const kestrhost::LogCapture& m_capture;
  bool m_consume;
};

class LoggerTest : public ::testing::Test {
 protected:
  // The installed logger is static state that outlasts a test. Left in place, it would break the
  // test that expects to find none.
  void TearDown() override { Printer::setLogger(nullptr); }
  kestrhost::LogCapture capture;
};

}  // namespace

TEST_F(LoggerTest, WithoutLoggerEverythingIsSilent) {
  ASSERT_EQ(Printer::getLogger(), nullptr);
  EXPECT_EQ(Printer::getLogLevel(), strova::ELOG_NONE);
  Printer::log("a", strova::ELOG_ERROR);
  Printer::log("a", "b", strova::ELOG_ERROR);
  Printer::log(L"a", strova::ELOG_ERROR);
  Printer::logf(strova::ELOG_ERROR, "%d", 1);
  Printer::logf("%d", 2);
  // With no logger installed there is nothing to hold a level, so the setting is lost and the
  // getter still answers ELOG_NONE.
  Printer::setLogLevel(strova::ELOG_DEBUG);
  EXPECT_EQ(Printer::getLogLevel(), strova::ELOG_NONE);
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LoggerTest, LevelFilterDropsBeforeTheReceiver) {
  RecordingReceiver receiver(capture, false);
  CLogger* logger = new CLogger(&receiver);
  EXPECT_EQ(logger->getLogLevel(), strova::ELOG_INFORMATION);
  // The starting level is information, so debug messages are dropped in all three forms without
  // the receiver being asked.
  logger->log("debug", strova::ELOG_DEBUG);
  logger->logf(strova::ELOG_DEBUG, "debug %d", 1);
  logger->log(L"debug", L"hint", strova::ELOG_DEBUG);
  EXPECT_TRUE(receiver.texts.empty());
  // ELOG_NONE as the level shuts out even errors.
  logger->setLogLevel(strova::ELOG_NONE);
  logger->logf(strova::ELOG_ERROR, "error");
  EXPECT_TRUE(receiver.texts.empty());
  EXPECT_TRUE(capture.lines().empty());
  logger->drop();
}

TEST_F(LoggerTest, ReceiverIsOfferedEachMessageFirst) {
  RecordingReceiver receiver(capture, false);
  CLogger* logger = new CLogger(&receiver);
  logger->logf(strova::ELOG_ERROR, "failed %d", 7);
  ASSERT_EQ(receiver.texts.size(), 1u);
  EXPECT_EQ(receiver.texts[0], "failed 7");
  EXPECT_EQ(receiver.levels[0], strova::ELOG_ERROR);
  EXPECT_EQ(receiver.linesBefore[0], 0u);
  std::vector<kestrhost::LogLine> lines = capture.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].prio, 4);  // information, whatever the message's level
  EXPECT_EQ(lines[0].tag, "STROVA");
  // The newline belongs to the written line only; the receiver got the same text without it.
  EXPECT_EQ(lines[0].text, "failed 7\n");
  logger->drop();
}

TEST_F(LoggerTest, ConsumedMessagesAndUnformattedTextsWriteNothing) {
  // This receiver consumes both messages, so neither the formatted nor the plain one reaches the
  // log.
  RecordingReceiver taker(capture, true);
  CLogger* logger = new CLogger(&taker);
  logger->logf(strova::ELOG_WARNING, "taken %s", "x");
  logger->log("plain", strova::ELOG_WARNING);
  EXPECT_EQ(taker.texts, (std::vector<std::string>{"taken x", "plain"}));
  EXPECT_TRUE(capture.lines().empty());

  RecordingReceiver refuser(capture, false);
  logger->setReceiver(&refuser);
  // Unlike logf(), log() writes no line even when the receiver declines the message, and none when
  // there is no receiver at all.
  logger->log("plain", strova::ELOG_WARNING);
  EXPECT_EQ(refuser.texts.size(), 1u);
  logger->setReceiver(nullptr);
  logger->log("plain", strova::ELOG_WARNING);
  EXPECT_TRUE(capture.lines().empty());
  logger->drop();
}

TEST_F(LoggerTest, LongMessagesAreCutTo3997Characters) {
  std::string longText(5000, 'q');
  // The limit must hold on both paths. The newline is added after the cut, so the written line has
  // 3998 characters while the receiver sees 3997.
  for (bool withReceiver : {false, true}) {
    // Both rounds share the fixture's capture; without clearing it the second would count two
    // lines.
    capture.clear();
    RecordingReceiver receiver(capture, false);
    CLogger* logger = new CLogger(withReceiver ? &receiver : nullptr);
    logger->logf(strova::ELOG_INFORMATION, "%s", longText.c_str());
    std::vector<kestrhost::LogLine> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, std::string(3997, 'q') + "\n");
    if (withReceiver) {
      ASSERT_EQ(receiver.texts.size(), 1u);
      EXPECT_EQ(receiver.texts[0], std::string(3997, 'q'));
    }
    logger->drop();
  }
}

TEST_F(LoggerTest, HintAndWideFormsFormatTextColonHint) {
  RecordingReceiver receiver(capture, true);
  CLogger* logger = new CLogger(&receiver);
  logger->log("Could not open", "a.png", strova::ELOG_WARNING);
  // Narrowing keeps the low 8 bits of each wide character.
  const wchar_t wide[] = {L'A', static_cast<wchar_t>(0x142), static_cast<wchar_t>(0x1F600), 0};
  // 0x142 keeps 0x42, which is 'B', and 0x1F600 keeps 0x00. The narrowed text is therefore "AB",
  // and the hint is still appended after it.
  logger->log(wide, L"hint", strova::ELOG_WARNING);
  logger->log(wide, strova::ELOG_WARNING);
  ASSERT_EQ(receiver.texts.size(), 3u);
  EXPECT_EQ(receiver.texts[0], "Could not open: a.png");
  EXPECT_EQ(receiver.texts[1], "AB: hint");  // the zero low byte ends the text
  EXPECT_EQ(receiver.texts[2], "AB");
  logger->drop();
}

TEST_F(LoggerTest, PrinterForwardsToTheInstalledLogger) {
  RecordingReceiver receiver(capture, true);
  CLogger* logger = new CLogger(&receiver);
  Printer::setLogger(logger);
  Printer::setLogLevel(strova::ELOG_WARNING);
  EXPECT_EQ(Printer::getLogLevel(), strova::ELOG_WARNING);
  Printer::log("info", strova::ELOG_INFORMATION);
  Printer::log("warn", strova::ELOG_WARNING);
  Printer::log("a", "b", strova::ELOG_ERROR);
  Printer::log(L"wide", strova::ELOG_ERROR);
  Printer::logf(strova::ELOG_ERROR, "n=%d", 3);
  Printer::logf("default level %d", 1);  // information: below the level
  // Six messages go in and four come out: "info" and the logf() call without a level are both
  // information, below the warning level set through Printer.
  EXPECT_EQ(receiver.texts, (std::vector<std::string>{"warn", "a: b", "wide", "n=3"}));
  logger->drop();
}

TEST(PrinterVprint, WritesOneInformationLineTaggedStrova) {
  kestrhost::LogCapture capture;
  // vprint() takes a va_list, which only a variadic function can start, and C++ allows no nested
  // functions, hence a static member of a local struct.
  struct Helper {
    static void call(const char* format, ...) {
      va_list args;
      va_start(args, format);
      Printer::vprint(format, args);
      va_end(args);
    }
  };
  Helper::call("%s=%d", "x", 5);
  // An empty message is not skipped: it gives a line holding just the newline.
  Helper::call("%s", "");
  std::vector<kestrhost::LogLine> lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].prio, 4);
  EXPECT_EQ(lines[0].tag, "STROVA");
  EXPECT_EQ(lines[0].text, "x=5\n");
  EXPECT_EQ(lines[1].text, "\n");
}
