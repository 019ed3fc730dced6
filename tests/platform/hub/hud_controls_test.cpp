#include <gtest/gtest.h>

#include <map>

#include "../state/HubDoubles.h"
#include "platform/hub/HudControls.h"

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

class Profile : public seam::Profile {
 public:
  float stored[5][2] = {{-1, 0}, {5, 6}, {-1, 0}, {-1, 0}, {-1, 0}};
  int saves = 0;
  bool GetHudControl(int i, float* x, float* y) override {
    *x = stored[i][0];
    *y = stored[i][1];
    return true;
  }
  void SetHudControl(int i, float x, float y) override {
    stored[i][0] = x;
    stored[i][1] = y;
  }
  void SaveCurrentProfile() override { ++saves; }
};

class HudControls : public ::testing::Test {
 protected:
  HudControls() : swf(journal) {}
  void SetUp() override {
    swf.hudMovie = &g_movie;
    seam::SetSWFManager(&swf);
    seam::SetMovie(&movie);
    seam::SetProfiles(&profile);
    movie.translation["hud.btn_joystick_steering_wheel"] = {2000, 4000};
    movie.translation["hud.btn_pedal_brake"] = {200, 400};
    movie.translation["hud.btn_pedal"] = {20, 40};
  }
  void TearDown() override { seam::ResetAll(); }
  kestrtest::Journal journal;
  kestrtest::SWF swf;
  Movie movie;
  Profile profile;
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
  EXPECT_EQ(10.0f, profile.stored[1][0]);
  EXPECT_EQ(100.0f, profile.stored[0][0]);
  EXPECT_EQ(1, profile.saves);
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
