// The weekly challenge hands its results to the multiplayer menu's movie through the
// game's academy host.
#include "flash_manager_fixture.h"
#include "online/web/OrbixAcademyHost.h"
#include "app/OnlineAcademyHost.h"

using flashtest::FlashManagerTest;

namespace {

class AcademyHandOverTest : public FlashManagerTest {
 protected:
  void TearDown() override {
    // The installed host outlives the test body, so it is taken out here, before the base
    // fixture's teardown.
    online::SetAcademyHost(nullptr);
    FlashManagerTest::TearDown();
  }
};

TEST_F(AcademyHandOverTest, TheChallengesResultsReachTheMultiplayerMovie) {
  enter(8);
  FlashFXHandler* multiplayer = movieOf(FLASH_MULTIPLAYER);
  ASSERT_NE(multiplayer, nullptr);
  // Discards what entering the page recorded, so that the one call counted below is the
  // hand-over's.
  calls(multiplayer);
  InstallOnlineAcademyHost();
  // The flag picks the field that is passed on: true sends the text, false the number, so {false,
  // "", 43} arrives as 43.
  const online::FlashValue values[5] = {
      {true, "01:02.345", 0}, {true, "--:--.---", 0}, {true, "N/A", 0}, {false, "", 1}, {false, "", 43}};
  online::AcademyHost().SWFInvokeASCallback(FLASH_MULTIPLAYER, "_root", "updateAcademyChallenge", values, 5);
  const std::vector<std::string> seen = calls(multiplayer);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "updateAcademyChallenge(01:02.345,--:--.---,N/A,1,43)");
}

TEST_F(AcademyHandOverTest, AMovieThatIsNotLoadedIsSkipped) {
  enter(3);
  ASSERT_EQ(movieOf(FLASH_MULTIPLAYER), nullptr);
  InstallOnlineAcademyHost();
  const online::FlashValue values[1] = {{true, "x", 0}};
  // The call has to return without a movie to receive it, and must not load one either.
  online::AcademyHost().SWFInvokeASCallback(FLASH_MULTIPLAYER, "_root", "updateAcademyChallenge", values, 1);
  EXPECT_EQ(movieOf(FLASH_MULTIPLAYER), nullptr);
}

}  // namespace
