// The report of calls that went nowhere: once per neighbour, however many call sites and
// calls; a reset starts over.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include "kestrbase/seam/WaitingNeighbour.h"

namespace {

// Each method reports itself and then returns an empty answer, 0 or null, so a caller can carry
// on. The report names both the class and the method.
struct Waiting {
  virtual ~Waiting() {}
  virtual int answer() { KESTR_SEAM_WAITING(); return 0; }
  virtual const char* name(int, const char*) const { KESTR_SEAM_WAITING(); return nullptr; }
};

// Keeps the seam's own lines, so that other log output cannot upset the counts.
std::vector<std::string> seamTexts(const kestrhost::LogCapture& capture) {
  std::vector<std::string> texts;
  for (const kestrhost::LogLine& line : capture.lines())
    if (line.tag == "Seam") texts.push_back(line.text);
  return texts;
}

TEST(WaitingNeighbourTest, OneLinePerNeighbourNamingTheFirstCall) {
  // The record of reported neighbours outlives a test, so it is cleared here and again at the end.
  kestr::resetWaitingNeighbours();
  kestrhost::LogCapture capture;
  Waiting w;
  for (int i = 0; i < 100; ++i) {
    // Called before answer(), so the single line for Waiting names this method; the other 199
    // calls add none.
    w.name(i, "x");
    w.answer();
  }
  EXPECT_TRUE(kestr::reportWaiting("CSceneManager", "CStrovaFactory::createSceneManager"));
  EXPECT_FALSE(kestr::reportWaiting("CSceneManager", "CStrovaFactory::createSceneManager"));
  const std::vector<std::string> texts = seamTexts(capture);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Waiting is not built yet: Waiting::name went nowhere");
  EXPECT_EQ(texts[1], "CSceneManager is not built yet: CStrovaFactory::createSceneManager went nowhere");
  EXPECT_EQ(kestr::waitingNeighbourCount(), 2u);

  kestr::resetWaitingNeighbours();
  EXPECT_EQ(kestr::waitingNeighbourCount(), 0u);
  w.answer();
  // The capture still holds the two earlier lines, so the new report is the third.
  ASSERT_EQ(seamTexts(capture).size(), 3u);
  EXPECT_EQ(seamTexts(capture)[2], "Waiting is not built yet: Waiting::answer went nowhere");
  kestr::resetWaitingNeighbours();
}

}  // namespace
