// The unlock page after a career win in the launcher (a real JVM, the shipped sample data
// folder, host/scripts/shipped_run.txt): the first event won on fresh data opens the second
// cup, unlocks the track, the four cars its stars reach, the decal and the sponsor it awards,
// and the result page goes on to the unlock page, which shows each item in turn (read by OCR
// off the frames between the pages) before the next-event page; a second run on the same folder,
// winning again with nothing new, goes from the result page straight to the next-event page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class CareerUnlockTest : public RunFolderTest {
 protected:
  Outcome run(const std::string& out, int saveEvery) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data data --out " + out +
                          " --frame-ms 16 --frames 5000 --save-every " + std::to_string(saveEvery) + " --script '" +
                          source + "/host/scripts/shipped_run.txt'",
                      dir + "/" + out + ".err");
  }
  // The frame at which the game entered the page, from the launcher's log; -1 if never.
  static int entered(const std::string& err, int page) {
    const std::string mark = ": state BaseState page " + std::to_string(page) + "\n";
    const size_t at = err.find(mark);
    if (at == std::string::npos) return -1;
    const size_t start = err.rfind("frame ", at);
    return start == std::string::npos ? -1 : std::atoi(err.c_str() + start + 6);
  }
};

TEST_F(CareerUnlockTest, AFirstWinShowsEachUnlockedItemInTurnAndASecondWinGoesStraightOn) {
  ASSERT_NO_FATAL_FAILURE(copyData());
  const Outcome first = run("first", 30);
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  ASSERT_NE(first.out.find("step race_next state=BaseState page=38"), std::string::npos) << first.out;
  const int result = entered(first.err, 35), unlock = entered(first.err, 37), next = entered(first.err, 38);
  ASSERT_GT(result, 0) << first.err;
  ASSERT_GT(unlock, result) << first.err;
  ASSERT_GT(next, unlock) << first.err;

  // The items in the order the page shows them: the cup, the track, the cars in the
  // catalogue's order, the decal, the sponsor (by its company's name).
  const char* const items[] = {"pro cup", "riverside", "aston martin dbs", "audi r8", "bmw m3 gts", "nissan gt-r",
                               "new decal", "goldline bank"};
  std::vector<int> seen;
  for (int frame = (unlock / 30 + 1) * 30; frame < next; frame += 30) {
    char name[32];
    std::snprintf(name, sizeof name, "/first/frame_%05d.png", frame);
    const std::string text = ocrText(dir + name, dir + "/ocr.txt");
    EXPECT_NE(text.find("unlocked"), std::string::npos) << name << ":\n" << text;
    for (int i = 0; i < 8; ++i)
      if (text.find(items[i]) != std::string::npos && (seen.empty() || seen.back() != i)) seen.push_back(i);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  const Outcome second = run("second", 0);
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_NE(second.out.find("step race_next state=BaseState page=38"), std::string::npos) << second.out;
  EXPECT_GT(entered(second.err, 35), 0) << second.err;
  EXPECT_EQ(entered(second.err, 37), -1) << second.err;
}

}  // namespace
