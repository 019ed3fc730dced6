// A race for the race pages without movies: the hub on the null driver with the sample
// car as the player's race car in a scene installed as the hub's, the race state as the
// current state with HUD handles that a recording HUD hands out, and recording doubles
// of the HUD movie, the in-game menu and the race pages' car, scene and sound services.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../car/CarTestFixture.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateWorld.h"
#include "game/scene/BaseScene.h"
#include "platform/state/StateStack.h"

namespace racetest {

// The race state's own neighbours with the HUD's character calls made inert: the test's
// handles are not characters. Pause and sound calls go to the game's objects.
class InertHudWorld : public RaceStateWorld {
 public:
  bool IsVisible(swfcore::character*) override { return false; }
  void SetVisible(swfcore::character*, bool) override {}
  bool IsEnabled(swfcore::character*) override { return false; }
  void GetBounds(swfcore::character*, float* a, float* b, float* c, float* d) override { *a = *b = *c = *d = 0; }
  void GetTranslation(swfcore::character*, float* x, float* y) override { *x = *y = 0; }
  void SetPosition(::VivozuVE*, swfcore::character*, float, float) override {}
  void SetText(::VivozuVE*, swfcore::character*, const char*, bool) override {}
  void GotoFrame(::VivozuVE*, swfcore::character*, int) override {}
  void GotoLabel(::VivozuVE*, swfcore::character*, const char*) override {}
  void PlayAnim(::VivozuVE*, swfcore::character*, const char*) override {}
  void SetAlpha(swfcore::character*, float) override {}
  void SetScale(swfcore::character*, float) override {}
};

// The race state as the pages see it, without its own creation and teardown.
class PageRace : public GS_Race {
 public:
  void StateCreate() override {}
  void StateDestroy(bool) override {}
};

class PageScene : public BaseScene {
 public:
  PageScene() : BaseScene("TRACK_SCENE") {}
  RaceCar* GetCar(int index) override {
    return index >= 0 && index < static_cast<int>(cars.size()) ? cars[index] : nullptr;
  }
  int GetCarCount() override { return static_cast<int>(cars.size()); }
  std::vector<RaceCar*> cars;
};

// The HUD as the pages see it: handles are addresses inside this object, controllers are
// set by the test, and every call is recorded as a line.
class RecordingHud : public RaceHud {
 public:
  void* Handle(int row) { return &m_slots[row]; }
  void* Movie() override { return this; }
  bool ControllerDown(int c) override { return c >= 0 && c < 4 && down[c]; }
  void* ControllerCharacter(int c) override { return c >= 0 && c < 4 ? on[c] : nullptr; }
  void CallMethod(void* ch, const char* method) override { log.push_back(Row(ch) + "." + method); }
  void Translation(void* ch, float* tx, float* ty) override {
    *tx = translation[Row(ch)].first;
    *ty = translation[Row(ch)].second;
  }
  void SetPosition(void* ch, int x, int y) override {
    log.push_back(Row(ch) + " at " + std::to_string(x) + "," + std::to_string(y));
  }
  void MovieSize(float* w, float* h) override {
    *w = width;
    *h = height;
  }
  void Rotate(void* ch, float radians) override {
    rotations.push_back(radians);
    log.push_back(Row(ch) + " turned");
  }
  void SetText(const char* path, const char* text) override { texts[path] = text; }
  void SetVisible(const char* path, bool visible) override { visibility[path] = visible; }
  void InvokeMenu(const char* function) override { menu.push_back(function); }

  std::string Row(void* ch) {
    for (int i = 0; i < HUD_COUNT; ++i)
      if (ch == &m_slots[i]) return std::to_string(i);
    return ch ? "?" : "null";
  }

  bool down[4] = {};
  void* on[4] = {};
  std::map<std::string, std::pair<float, float>> translation;
  float width = 480, height = 320;
  std::vector<std::string> log;
  std::vector<float> rotations;
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> visibility;
  std::vector<std::string> menu;

 private:
  char m_slots[HUD_COUNT] = {};
};

class RecordingPageWorld : public RacePageWorld {
 public:
  void SetAdrenalineModeActivated(bool on, bool count) override {
    adrenaline.push_back(std::string(on ? "on" : "off") + (count ? " counted" : ""));
  }
  void SetCrashEffect(bool on) override { effects.push_back(on ? "crash on" : "crash off"); }
  void SetTakeDownEffect(bool on) override { effects.push_back(on ? "takedown on" : "takedown off"); }
  int Play2D(int id, bool) override {
    sounds.push_back("2d " + std::to_string(id));
    playing[id] = true;
    return 7;
  }
  int Play3D(int id, const vec&, bool, float) override {
    sounds.push_back("3d " + std::to_string(id));
    playing[id] = true;
    return 8;
  }
  bool IsSoundPlaying(int id, int) override { return playing[id]; }
  void Stop(int id, int fadeMs, int) override {
    sounds.push_back("stop " + std::to_string(id) + " " + std::to_string(fadeMs));
    playing[id] = false;
  }
  void Update3DPos(int, const vec&, int) override {}
  void ResetTrack() override { ++trackResets; }
  void OnRaceStart() override { ++raceStarts; }
  void StartSceneChronometer() override { ++sceneChronoStarts; }

  int trackResets = 0, raceStarts = 0, sceneChronoStarts = 0;
  std::vector<std::string> adrenaline, effects, sounds;
  std::map<int, bool> playing;
};

class RacePageTest : public cartest::CarTest {
 public:
  void SetUp() override {
    CarTest::SetUp();
    Game::GetProfileManager()->SetCurrentProfile(1);
    player = race(0, CONTROL_PLAYER);
    scene = new PageScene();
    scene->cars.push_back(player);
    Game::SetScene(scene);
    for (int i = 0; i < HUD_COUNT; ++i) state.m_hudHandles[i] = static_cast<swfcore::character*>(hud.Handle(i));
    Game::GetStateStack()->PushState(&state);
    RaceHud::Install(&hud);
    RacePageWorld::Install(&world);
    RaceStateWorld::Install(&inert);
  }
  void TearDown() override {
    RaceHud::Install(nullptr);
    RacePageWorld::Install(nullptr);
    RaceStateWorld::Install(nullptr);
    Game::GetStateStack()->PopAllStates();
    Game::SetScene(nullptr);
    delete scene;
    CarTest::TearDown();
  }
  PlayerProfile& profile() { return *Game::GetProfileManager()->GetCurrentProfile(); }
  void setMenu(int menu) { Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(menu); }

  RaceCar* player = nullptr;
  PageScene* scene = nullptr;
  PageRace state;
  RecordingHud hud;
  RecordingPageWorld world;
  InertHudWorld inert;
};

}  // namespace racetest
