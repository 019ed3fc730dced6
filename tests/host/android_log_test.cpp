/*
 * Logs through the NDK calls while a LogCapture is alive, then reads back what it collected:
 * priority, tag and formatted text, in the order logged. The priority constants are checked as
 * plain numbers, apart from the capture.
 */
#include <android/log.h>
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <string>

TEST(AndroidLog, CaptureSeesPriorityTagAndFormattedText) {
  kestrhost::LogCapture capture;
  __android_log_print(ANDROID_LOG_INFO, "STROVA", "%s=%d", "frames", 300);
  __android_log_write(ANDROID_LOG_ERROR, "ASSERT", "plain");
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].prio, 4);
  EXPECT_EQ(lines[0].tag, "STROVA");
  EXPECT_EQ(lines[0].text, "frames=300");
  EXPECT_EQ(lines[1].prio, 6);
  EXPECT_TRUE(capture.contains("ASSERT", "plain"));
}

TEST(AndroidLog, LongLinesAreNotCut) {
  kestrhost::LogCapture capture;
  // Only the length is compared below, so a cut at any buffer size on the way fails the test.
  std::string big(5000, 'x');
  __android_log_print(ANDROID_LOG_WARN, "T", "%s", big.c_str());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text.size(), 5000u);
}

TEST(AndroidLog, PriorityNumbersAreAndroids) {
  EXPECT_EQ(ANDROID_LOG_VERBOSE, 2);
  EXPECT_EQ(ANDROID_LOG_DEBUG, 3);
  EXPECT_EQ(ANDROID_LOG_INFO, 4);
  EXPECT_EQ(ANDROID_LOG_WARN, 5);
  EXPECT_EQ(ANDROID_LOG_ERROR, 6);
  EXPECT_EQ(ANDROID_LOG_FATAL, 7);
}
