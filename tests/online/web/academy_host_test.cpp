// The weekly challenge's host while the game has registered none: neutral answers, and
// the first call says so in the log.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include "online/support/RecordingAcademyHost.h"
#include "online/web/OrbixAcademyHost.h"

namespace {

int Said(const kestrhost::LogCapture& log) {
  int n = 0;
  for (const kestrhost::LogLine& line : log.lines())
    n += line.tag == "Online" && line.text.find("no academy host registered") != std::string::npos;
  return n;
}

TEST(AcademyHost, WithoutTheGamesHostTheChallengeFindsNothingAndSaysSoOnce) {
  online::SetAcademyHost(nullptr);
  kestrhost::LogCapture log;
  online::OrbixAcademyHost& none = online::AcademyHost();
  EXPECT_EQ(none.GetCarCount(), 0);
  EXPECT_EQ(none.GetCarIdxFromId(43), -1);
  EXPECT_EQ(none.GetTrackCount(), 0);
  EXPECT_EQ(none.FormatPrecisionTime(62345), "");
  EXPECT_EQ(none.GetCurrentStateName(), "");
  none.SWFInvokeASCallback(4, "_root", "updateAcademyChallenge", nullptr, 0);
  EXPECT_EQ(Said(log), 1);
  {
    // A host registered and taken away again: the next call without one is said again.
    onlinetest::RecordingAcademyHost host;
    EXPECT_EQ(online::AcademyHost().GetCarCount(), 50);
  }
  EXPECT_EQ(online::AcademyHost().GetCarCount(), 0);
  EXPECT_EQ(Said(log), 2);
}

}  // namespace
