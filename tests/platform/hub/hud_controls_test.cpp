#include <gtest/gtest.h>

#include <map>

#include "../state/HubDoubles.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "platform/hub/HudControls.h"
#include "support/TempDataFolder.h"

namespace {

char g_movie;

// A HUD movie whose characters are the addresses of their paths' entries here.
class Movie : public seam::VivozuVE {
 public:
  std::map<std::string, std::pair<float, float>> translation;  // twips
  std::map<std::string, std::pair<int, int>> moved;
  std::vector<std::string> frames;
  int controllerX = 0, controllerY = 0;
  std::map<std::string, int> tokens;
  std::string Name(void* c) {
    for (auto& t : tokens)
      if (&t.second == c) return t.first;
    return "?";
  }
  void* Find(void* movie, const char* path) override {
    EXPECT_EQ(&g_movie, movie);
    if (!translation.count(path)) return nullptr;
    return &tokens[path];
  }
  void GetTranslation(void*, void* c, float* x, float* y) override {
    *x = translation[Name(c)].first;
    *y = translation[Name(c)].second;
  }
  void SetPosition(void*, void* c, int x, int y) override { moved[Name(c)] = {x, y}; }
  void GotoFrame(void*, void* c, const char* frame, bool) override { frames.push_back(Name(c) + ":" + frame); }
  void GetController(void*, int, int* x, int* y) override {
    *x = controllerX;
    *y = controllerY;
  }
  void GetRootSize(void*, float* w, float* h) override {
    *w = 960;
    *h = 640;
  }
};

// The HUD over a hub whose main profile (on a fresh data folder) holds a moved brake
// pedal; every other control was never moved.
class HudControls : public kestrtest::HubFixture {
 protected:
  void SetUp() override {
    kestrtest::HubFixture::SetUp();
    swf.hudMovie = &g_movie;
    seam::SetMovie(&movie);
    movie.translation["hud.btn_joystick_steering_wheel"] = {2000, 4000};
    movie.translation["hud.btn_pedal_brake"] = {200, 400};
    movie.translation["hud.btn_pedal"] = {20, 40};
    profiles()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    profiles()->GetCurrentProfile()->m_controlPositions[1][0] = 5;
    profiles()->GetCurrentProfile()->m_controlPositions[1][1] = 6;
  }
  static ProfileManager* profiles() { return Game::GetProfileManager(); }
  // The main profile as its file holds it.
  void readSaved(PlayerProfile& profile) const {
    profile.Init(false);
    const std::vector<unsigned char> bytes = folder.read("profile1.sav");
    EXPECT_EQ(ReadProfileFile(bytes.data(), bytes.size(), profile), PROFILE_READ_OK);
  }
  kestrtest::TempDataFolder folder;
  Movie movie;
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
  EXPECT_EQ(100.0f, aHUD_CUSTOM[0].defaultX);  // twips to pixels
  EXPECT_EQ(200.0f, aHUD_CUSTOM[0].currentY);
  EXPECT_EQ(10.0f, aHUD_CUSTOM[1].currentX);
  CustomizeControlsUpdateValuesFromProfile();
  EXPECT_EQ(100.0f, aHUD_CUSTOM[0].currentX);  // stored x -1: the movie's position stays
  EXPECT_EQ(5.0f, aHUD_CUSTOM[1].currentX);
  EXPECT_EQ(6.0f, aHUD_CUSTOM[1].currentY);
  EXPECT_EQ((std::pair<int, int>{5, 6}), movie.moved["hud.btn_pedal_brake"]);
  EXPECT_EQ(1u, movie.moved.size());

  CustomizeControlsReset();
  EXPECT_EQ(10.0f, aHUD_CUSTOM[1].currentX);
  EXPECT_EQ((std::pair<int, int>{10, 20}), movie.moved["hud.btn_pedal_brake"]);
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
  EXPECT_TRUE(movie.moved.empty());
  aHUD_CUSTOM[1].currentX = 33;
  CustomizeControlsSaveValuesToProfile();
  PlayerProfile file;
  readSaved(file);
  EXPECT_EQ(-1.0f, file.m_controlPositions[1][0]) << "the file keeps what the profile load wrote";
}

TEST_F(HudControls, DragMovesAControlInMoviePixels) {
  CustomizeControlsInitBaseValues();
  VivozuVEEvent drag = {movie.Find(&g_movie, "hud.btn_pedal"), 5, 0, false};
  movie.controllerX = 240;
  movie.controllerY = 80;
  CustomizeControlsFlashEvent(drag);
  EXPECT_TRUE(drag.handled);
  EXPECT_EQ(240.0f / Game::NATIVE_SCREEN_WIDTH * 960, aHUD_CUSTOM[4].currentX);
  EXPECT_EQ(80.0f / Game::NATIVE_SCREEN_HEIGHT * 640, aHUD_CUSTOM[4].currentY);
  EXPECT_EQ((std::vector<std::string>{"hud.btn_pedal:init"}), movie.frames);

  VivozuVEEvent press = {drag.character, 2, 0, false};
  CustomizeControlsFlashEvent(press);
  EXPECT_TRUE(press.handled);
  EXPECT_EQ(2u, movie.frames.size());
  EXPECT_EQ(1u, movie.moved.size());

  int other = 0;
  VivozuVEEvent elsewhere = {&other, 5, 0, false};
  CustomizeControlsFlashEvent(elsewhere);
  EXPECT_FALSE(elsewhere.handled);
  swf.hudMovie = nullptr;
  CustomizeControlsFlashEvent(drag);  // HUD not loaded
  EXPECT_EQ(2u, movie.frames.size());
}
