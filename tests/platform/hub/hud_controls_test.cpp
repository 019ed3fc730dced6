// The five movable race controls on a HUD movie of the test's own (960 x 640, twice the
// screen) played by the Flash manager: their defaults come from the movie, the profile's
// positions move them, and a drag moves one in movie pixels.
#include <gtest/gtest.h>

#include <utility>

#include "../../menu/flash/flash_manager_fixture.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "platform/hub/HudControls.h"
#include "support/MenuMovieWriter.h"
#include "swfcore/display/character.h"
#include "swfcore/display/sprite_instance.h"

namespace {

class HudControls : public flashtest::FlashManagerTest {
 protected:
  void beforeInit() override {
    kestrtest::MenuMovieWriter hud(960, 640, 30);
    hud.clip("hud", 0, 0);
    hud.clip("hud.btn_joystick_steering_wheel", 100, 200, 40, 40);
    hud.clip("hud.btn_pedal_brake", 10, 20, 40, 40);
    // The pedal rests on its first frame; "init" is its second.
    hud.clip("hud.btn_pedal", 1, 2, 40, 40);
    hud.frameScript("hud.btn_pedal", 1, "stop();");
    hud.frameLabel("hud.btn_pedal", 2, "init");
    std::vector<unsigned char> bytes = hud.write(true);
    ASSERT_FALSE(bytes.empty()) << hud.error();
    data.write(kestrtest::menuSampleFileName(HUD_FLASH_FILE), bytes);
  }
  void SetUp() override {
    FlashManagerTest::SetUp();
    // The main profile holds a moved brake pedal; every other control was never moved.
    profiles()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    profiles()->GetCurrentProfile()->m_controlPositions[1][0] = 5;
    profiles()->GetCurrentProfile()->m_controlPositions[1][1] = 6;
    enter(28);  // a race menu: the HUD is shown
    movie = movieOf(HUD_FLASH_FILE);
    ASSERT_NE(movie, nullptr);
    swf()->SWFUpdate(16);
    ASSERT_NE(movie->Find("hud.btn_pedal"), nullptr);
  }
  static ProfileManager* profiles() { return Game::GetProfileManager(); }
  // The main profile as its file holds it.
  void readSaved(PlayerProfile& profile) const {
    profile.Init(false);
    const std::vector<unsigned char> bytes = data.read("profile1.sav");
    EXPECT_EQ(ReadProfileFile(bytes.data(), bytes.size(), profile), PROFILE_READ_OK);
  }
  // A character's position in movie pixels, and a clip's frame (0 the first).
  std::pair<float, float> at(const char* path) {
    swfcore::character* ch = movie->Find(path);
    if (!ch) return {-1, -1};
    return {ch->get_matrix().m_[0][2] / 20.0f, ch->get_matrix().m_[1][2] / 20.0f};
  }
  int frame(const char* path) {
    swfcore::sprite_instance* clip = swfcore::cast_to<swfcore::sprite_instance>(movie->Find(path));
    return clip ? clip->get_current_frame() : -1;
  }
  void cursor(float x, float y) {
    VivozuVE::Cursor c;
    c.x = x;
    c.y = y;
    movie->UpdateCursor(c, 0);
  }
  VivozuVE* movie = nullptr;
};

}  // namespace

TEST_F(HudControls, TableRowsNameTheFiveMovableControls) {
  EXPECT_STREQ("hud.container", aHUD_HANDLES[0]);
  EXPECT_STREQ("hud.btn_pedal", aHUD_HANDLES[59]);
  const char* names[] = {"hud.btn_joystick_steering_wheel", "hud.btn_pedal_brake", "hud.btn_pedal_brake_right",
                         "hud.btn_nitro2", "hud.btn_pedal"};
  for (int i = 0; i < HUD_CUSTOM_COUNT; ++i) EXPECT_STREQ(names[i], aHUD_HANDLES[aHUD_CUSTOM[i].handle]);
}

TEST_F(HudControls, DefaultsFromTheMovieThenTheProfile) {
  CustomizeControlsInitBaseValues();
  EXPECT_EQ(100.0f, aHUD_CUSTOM[0].defaultX);
  EXPECT_EQ(200.0f, aHUD_CUSTOM[0].currentY);
  EXPECT_EQ(10.0f, aHUD_CUSTOM[1].currentX);
  CustomizeControlsUpdateValuesFromProfile();
  EXPECT_EQ(100.0f, aHUD_CUSTOM[0].currentX);  // stored x -1: the movie's position stays
  EXPECT_EQ(5.0f, aHUD_CUSTOM[1].currentX);
  EXPECT_EQ(6.0f, aHUD_CUSTOM[1].currentY);
  EXPECT_EQ((std::pair<float, float>{5, 6}), at("hud.btn_pedal_brake"));
  EXPECT_EQ((std::pair<float, float>{100, 200}), at("hud.btn_joystick_steering_wheel"));
  EXPECT_EQ((std::pair<float, float>{1, 2}), at("hud.btn_pedal"));

  CustomizeControlsReset();
  EXPECT_EQ(10.0f, aHUD_CUSTOM[1].currentX);
  EXPECT_EQ((std::pair<float, float>{10, 20}), at("hud.btn_pedal_brake"));
  // The reset positions are saved.
  PlayerProfile file;
  readSaved(file);
  EXPECT_EQ(10.0f, file.m_controlPositions[1][0]);
  EXPECT_EQ(20.0f, file.m_controlPositions[1][1]);
  EXPECT_EQ(100.0f, file.m_controlPositions[0][0]);
  EXPECT_EQ(1.0f, file.m_controlPositions[4][0]);
}

TEST_F(HudControls, WithoutACurrentProfileTheMoviesPositionsStayAndNothingIsStored) {
  profiles()->m_currentSlot = -1;
  CustomizeControlsInitBaseValues();
  CustomizeControlsUpdateValuesFromProfile();
  EXPECT_EQ(10.0f, aHUD_CUSTOM[1].currentX);
  EXPECT_EQ((std::pair<float, float>{10, 20}), at("hud.btn_pedal_brake"));
  aHUD_CUSTOM[1].currentX = 33;
  CustomizeControlsSaveValuesToProfile();
  const std::vector<unsigned char> bytes = data.read("profile1.sav");
  PlayerProfile file;
  file.Init(false);
  if (!bytes.empty()) {
    ASSERT_EQ(ReadProfileFile(bytes.data(), bytes.size(), file), PROFILE_READ_OK);
  }
  EXPECT_NE(33.0f, file.m_controlPositions[1][0]) << "nothing is stored without a current profile";
}

TEST_F(HudControls, DragMovesAControlInMoviePixels) {
  CustomizeControlsInitBaseValues();
  ASSERT_EQ(0, frame("hud.btn_pedal"));
  VivozuVEEvent drag = {movie->Find("hud.btn_pedal"), 5, 0, false};
  cursor(240, 80);
  CustomizeControlsFlashEvent(drag);
  EXPECT_TRUE(drag.handled);
  const float x = 240.0f / Game::NATIVE_SCREEN_WIDTH * 960, y = 80.0f / Game::NATIVE_SCREEN_HEIGHT * 640;
  EXPECT_EQ(x, aHUD_CUSTOM[4].currentX);
  EXPECT_EQ(y, aHUD_CUSTOM[4].currentY);
  EXPECT_EQ((std::pair<float, float>{static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y))}),
            at("hud.btn_pedal"));
  EXPECT_EQ(1, frame("hud.btn_pedal")) << "the dragged control shows its \"init\" frame";

  // A press elsewhere shows the frame again and moves nothing.
  movie->GotoFrame("hud.btn_pedal", 0, false);
  ASSERT_EQ(0, frame("hud.btn_pedal"));
  cursor(10, 10);
  VivozuVEEvent press = {drag.character, 2, 0, false};
  CustomizeControlsFlashEvent(press);
  EXPECT_TRUE(press.handled);
  EXPECT_EQ(1, frame("hud.btn_pedal"));
  EXPECT_EQ(x, aHUD_CUSTOM[4].currentX);

  VivozuVEEvent elsewhere = {movie->Find("hud"), 5, 0, false};
  CustomizeControlsFlashEvent(elsewhere);
  EXPECT_FALSE(elsewhere.handled);
  enter(4);  // a menu without the HUD
  ASSERT_EQ(movieOf(HUD_FLASH_FILE), nullptr);
  drag.handled = false;
  CustomizeControlsFlashEvent(drag);
  EXPECT_FALSE(drag.handled);
}
