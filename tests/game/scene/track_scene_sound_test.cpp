// The track scene's car and track sounds on the audio engine's captured output: which
// engines run, the player's endless gear changes and the RPM map, nitro-level sounds,
// overtaking voices by race phase, impacts with their gains, grinding, landing and the
// ground sounds.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <vector>

#include "../sound/SoundTestSupport.h"
#include "game/scene/TrackScene.h"
#include "game/career/CarManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/Singleton.h"
#include "platform/state/StateStack.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "support/EngineSoundSetsWriter.h"
#include "support/WmnWriter.h"

namespace {

// The game's menus by race phase: 24 to 27 phase 1 (the preview, hints, start and
// countdown), 28 racing, 29 and 30 the crash views, 33 won.
class TrackSceneSoundTest : public kestrtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (int id = 256; id <= 266; ++id) writeSound(id, 22050);
    for (int id : {376, 377}) writeSound(id, 22050);
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30, 50}) writeSound(id, 44100);
    // The nitro sounds are interactive-music containers.
    const std::vector<int16_t> tone = kestrtest::toneSamples(44100, 1, 330.0, 22050, 8000.0);
    for (int id : {56, 57, 58, 59})
      folder.write(std::string("Audio/") + Audio::AUDIO_FILENAME[id],
                   kestrtest::writeWmn(kestrtest::simpleWmn({tone}, 1, 22050)));
    for (int id : {11, 12, 13, 14, 15, 16, 26, 27, 28, 29}) writeSound(id, 2205);
    for (int id = 121; id <= 130; ++id) writeSound(id, 2205);
    sound = makeManager();
    scene = new TrackScene(0);
    setMenu(28);
  }
  void TearDown() override {
    delete scene;
    Singleton<StateStack>::ManageInstance(true);
    SoundTest::TearDown();
  }
  void setMenu(int menu) { Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(menu); }
  // Engine models for n cars over one two-loop set (player first).
  void initCars(int n) {
    std::vector<int> models(static_cast<size_t>(n), 0);
    scene->m_carSounds.clear();
    for (int i = 0; i < n; ++i) scene->m_carSounds.emplace_back(new CarSounds());
    scene->m_carSoundParams.assign(static_cast<size_t>(n), CSUpdateParameters());
    scene->m_soundRpmLow.assign(static_cast<size_t>(n), 0);
    scene->m_soundRpmHigh.assign(static_cast<size_t>(n), 0);
    scene->m_soundRpmTop.assign(static_cast<size_t>(n), 0);
    scene->m_soundModels = models;
    const EngineSoundEntry on[2] = {{256, 1000, 2000, 4000}, {257, 3500, 5000, 7000}};
    const EngineSoundEntry off[1] = {{260, 900, 1500, 5000}};
    for (int i = 0; i < n; ++i) scene->InitCarSounds(0, 2, on, 1, off, i);
  }
  static std::vector<CarSoundView> cars(int n) {
    std::vector<CarSoundView> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[i].position = strova::core::vector3df(0, 0, 100.0f * (i + 1));
    return v;
  }
  bool keptPlaying(int id) { return sound->IsSoundPlaying(id, 0) != 0; }
  bool anyPlaying(int id) { return sound->IsSoundPlaying(id, -1) != 0; }

  SoundManager* sound = nullptr;
  TrackScene* scene = nullptr;
};

TEST_F(TrackSceneSoundTest, TheSetGivesEachCarItsRangeAndThePlayerTheReducedLoops) {
  DeviceConfig::s_useFullSounds = false;
  initCars(2);
  EXPECT_EQ(scene->m_soundRpmLow[0], 1500);  // pitch RPM of the first off loop
  EXPECT_EQ(scene->m_soundRpmTop[0], 7000);  // end RPM of the last on loop
  // With a rev-limiter sound the high end is where the last on loop starts.
  EXPECT_EQ(scene->m_soundRpmHigh[0], Game::GetCarMgr()->HasLimiterSFX(0) ? 3500 : 7000);
  EXPECT_EQ(scene->m_carSounds[0]->GetOnLoopsCount(), 2);
  EXPECT_EQ(scene->m_carSounds[0]->GetOffLoopsCount(), 1);
  // The player's on loops come from 120 rows further; the opponent's and every off loop not.
  EXPECT_TRUE(loaded(sound, 376));
  EXPECT_TRUE(loaded(sound, 377));
  EXPECT_TRUE(loaded(sound, 256));
  EXPECT_TRUE(loaded(sound, 260));
  EXPECT_FALSE(loaded(sound, 380));
  EXPECT_EQ(scene->m_carSoundParams[0].gear, 1);
  EXPECT_EQ(scene->m_nitroSoundLevel, -1);
  EXPECT_EQ(scene->m_floorSoundSlot, -1);
}

// The model's range is the set's: a car revving inside it is heard on the loop whose band
// holds the mapped RPM, pitched by RPM over the loop's own; a model left without a range
// holds every RPM at 0 and plays nothing.
TEST_F(TrackSceneSoundTest, ThePlayersEngineIsHeardOnTheLoopOfItsRevs) {
  DeviceConfig::s_useFullSounds = true;
  initCars(1);
  scene->m_soundRpmHigh[0] = 7000;  // no limiter band: the map reaches the top
  CarSoundView car;
  car.gear = 2;
  car.topGear = 5;
  car.shiftRpm = 6000;
  car.maxRpm = 7000;
  car.throttle = 100;
  car.nitroLevel = -1;
  car.rpm = 2800;  // 1500 + 5500 * 800 / 4000 = 2600 once the filter has settled
  std::vector<int16_t> pcm;
  // The race's transitions unload every sound the table holds: the models keep theirs.
  sound->UnloadAllSounds();
  static std::vector<int> started;
  started.clear();
  SoundManager::SetStartListener([](int id) { started.push_back(id); });
  for (int i = 0; i < 60; ++i) {
    scene->UpdateCarSounds(16, {car});
    pcm = frame();
  }
  SoundManager::SetStartListener(nullptr);
  // The start listener hears the loop as the row it was loaded from, once, though the row
  // no longer holds it.
  EXPECT_EQ(started, std::vector<int>{256});
  CarSounds& model = *scene->m_carSounds[0];
  EXPECT_NEAR(model.GetRPM(), 2600, 2);
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  ASSERT_TRUE(engine->IsPlaying(model.OnLoopEmitter(0)));
  EXPECT_NEAR(engine->GetPitch(model.OnLoopEmitter(0)), model.GetRPM() / 2000.0f, 1e-3f);
  EXPECT_FALSE(engine->IsValid(model.OnLoopEmitter(1)));  // 2600 lies below its band
  EXPECT_GT(energy(pcm), 0.0);
}

TEST_F(TrackSceneSoundTest, OnlyTheNearestOpponentsRunFromTheCountdownOn) {
  struct Case {
    int limit, menu;
    bool full;
    std::vector<int> states;  // per car after the update
  };
  // Car 3 is nearest to the camera (at the origin), then car 5.
  const std::vector<Case> cases = {
      {2, 28, true, {2, 0, 0, 2, 0, 0}},  {3, 28, true, {2, 0, 0, 2, 0, 2}},
      {1, 28, true, {2, 0, 0, 0, 0, 0}},  {0, 28, true, {2, 2, 2, 2, 2, 2}},
      {2, 26, false, {2, 0, 0, 0, 0, 0}}, {0, 26, true, {2, 2, 2, 2, 2, 2}},
      {6, 28, true, {2, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    DeviceConfig::s_nbRaceCarAudio = c.limit;
    DeviceConfig::s_useFullSounds = c.full;
    setMenu(c.menu);
    initCars(6);
    std::vector<CarSoundView> v = cars(6);
    v[3].position = strova::core::vector3df(0, 0, 5);
    v[5].position = strova::core::vector3df(0, 8, 0);
    scene->UpdateCarSounds(16, v);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(scene->m_carSoundParams[i].state, c.states[i]) << "limit " << c.limit << " menu " << c.menu << " car " << i;
  }
}

TEST_F(TrackSceneSoundTest, ACarThatLeavesTakesItsEngineSoundsAndTheCarsAfterItKeepTheirs) {
  initCars(3);
  scene->UpdateCarSounds(16, cars(3));
  CarSounds* last = scene->m_carSounds[2].get();
  scene->m_soundRpmLow = {10, 20, 30};
  scene->m_soundModels = {4, 5, 6};
  scene->m_carSoundParams[2].gear = 3;
  scene->RemoveCarSound(1);
  ASSERT_EQ(scene->m_carSounds.size(), 2u);
  EXPECT_EQ(scene->m_carSounds[1].get(), last);
  EXPECT_EQ(scene->m_soundRpmLow, (std::vector<int>{10, 30}));
  EXPECT_EQ(scene->m_soundModels, (std::vector<int>{4, 6}));
  EXPECT_EQ(scene->m_soundRpmHigh.size(), 2u);
  EXPECT_EQ(scene->m_soundRpmTop.size(), 2u);
  ASSERT_EQ(scene->m_carSoundParams.size(), 2u);
  EXPECT_EQ(scene->m_carSoundParams[1].gear, 3);
  // The two left run on; a slot past the end changes nothing.
  scene->UpdateCarSounds(16, cars(2));
  EXPECT_EQ(scene->m_carSoundParams[1].state, 2);
  scene->RemoveCarSound(2);
  scene->RemoveCarSound(-1);
  EXPECT_EQ(scene->m_carSounds.size(), 2u);
}

TEST_F(TrackSceneSoundTest, CrashViewsAndTheWinPageStopTheEnginesAndDisabledCarsAreSilent) {
  initCars(2);
  std::vector<CarSoundView> v = cars(2);
  v[1].disabled = true;
  scene->UpdateCarSounds(16, v);
  EXPECT_EQ(scene->m_carSoundParams[0].state, 2);
  EXPECT_EQ(scene->m_carSoundParams[1].state, 0);
  setMenu(33);  // won: state 0 after the feed
  scene->UpdateCarSounds(16, v);
  EXPECT_EQ(scene->m_carSoundParams[0].state, 0);
  setMenu(29);  // crash view: the state is not set back to 2, the model is left alone
  scene->UpdateCarSounds(16, v);
  EXPECT_EQ(scene->m_carSoundParams[0].state, 0);
  setMenu(28);
  scene->UpdateCarSounds(16, v);
  EXPECT_EQ(scene->m_carSoundParams[0].state, 2);
}

// low + (high - low)(rpm - 2000) / (shift - 2000), clamped to high in top gear or with a
// nitro level; a shift RPM of 2000 maps to the low end instead of dividing by zero.
TEST_F(TrackSceneSoundTest, TheRpmMap) {
  initCars(2);
  scene->m_soundRpmLow[1] = 1500;
  scene->m_soundRpmHigh[1] = 6500;
  struct Case {
    int rpm, shift, gear, top, nitro, expected;
  };
  const Case cases[] = {
      {2000, 6000, 2, 5, -1, 1500}, {4000, 6000, 2, 5, -1, 4000}, {3001, 6000, 2, 5, -1, 2751},
      {7000, 6000, 2, 5, -1, 7750}, {7000, 6000, 5, 5, -1, 6500}, {7000, 6000, 2, 5, 0, 6500},
      {1000, 6000, 2, 5, -1, 250},  {5000, 2000, 2, 5, -1, 1500},
  };
  for (const Case& c : cases) {
    CarSoundView car;
    car.rpm = c.rpm;
    car.shiftRpm = c.shift;
    car.gear = c.gear;
    car.topGear = c.top;
    car.nitroLevel = c.nitro;
    bool clutch = false;
    EXPECT_EQ(scene->SoundRpm(1, car, clutch), c.expected) << c.rpm << " " << c.shift;
  }
  // Bands from the file as far apart as an int allows wrap as 32-bit arithmetic does:
  // (4000 - INT_MIN) wraps to INT_MIN + 4000; times -2000 wraps to -8000000 (python3:
  // ((2**31 + 4000 - 2**32) * -2000) mod 2**32 as signed), over -2000 is 4000, plus INT_MIN.
  scene->m_soundRpmLow[1] = INT32_MIN;
  scene->m_soundRpmHigh[1] = 4000;
  CarSoundView car;
  car.rpm = 0;
  car.shiftRpm = 0;
  car.gear = 2;
  car.topGear = 5;
  car.nitroLevel = -1;
  bool clutch = false;
  EXPECT_EQ(scene->SoundRpm(1, car, clutch), INT32_MIN + 4000);
}

TEST_F(TrackSceneSoundTest, TopGearClimbsSlowlyAndDropsAtTheShiftRpmWithTheClutch) {
  initCars(1);
  scene->m_soundRpmLow[0] = 2000;
  scene->m_soundRpmHigh[0] = 100000;  // the map is the identity here
  scene->m_clutchSoundId = 50;
  CarSoundView car;
  car.gear = car.topGear = 5;
  car.rpm = 5000;
  car.shiftRpm = 6000;
  car.maxRpm = 7000;
  car.rpmDrop = 1500;
  car.nitroLevel = -1;
  bool clutch = false;
  scene->SoundRpm(0, car, clutch);  // starts from the physics RPM
  EXPECT_EQ(scene->m_playerSoundRpm, 5000);
  int expected = 5000;
  for (int step = 0; step < 3; ++step) {
    expected = static_cast<int>(7000 * 0.001 + expected * 0.999) + 1;
    scene->SoundRpm(0, car, clutch);
    EXPECT_EQ(scene->m_playerSoundRpm, expected);
  }
  car.nitroBoosting = true;
  expected = static_cast<int>(7000 * 0.005 + expected * 0.995) + 1;
  scene->SoundRpm(0, car, clutch);
  EXPECT_EQ(scene->m_playerSoundRpm, expected);
  EXPECT_FALSE(clutch);
  EXPECT_FALSE(scene->m_isRpmDropped);
  scene->m_playerSoundRpm = 6001;
  TrackScene::SetRandomSeed(77);
  uint32_t seed = 77;
  seed = seed * 1664525u + 1013904223u;
  seed = seed * 1664525u + 1013904223u;
  const int variation = -500 + static_cast<int>((seed >> 16) % 1000u);
  scene->SoundRpm(0, car, clutch);
  EXPECT_EQ(scene->m_playerSoundRpm, 6001 - 1500 - variation);
  EXPECT_TRUE(clutch);
  EXPECT_TRUE(scene->m_isRpmDropped);
  // Braking: the physics RPM falls below both the sound and the last physics RPM.
  car.rpm = 3000;
  scene->SoundRpm(0, car, clutch);
  EXPECT_EQ(scene->m_playerSoundRpm, 3000);
  // Another gear resets the smoothing and maps the physics RPM.
  car.gear = 3;
  EXPECT_EQ(scene->SoundRpm(0, car, clutch), 2000 + 98000 * 1000 / 4000);
  EXPECT_EQ(scene->m_playerSoundRpm, 0);
  // The frame: a drop plays the clutch sound at the player.
  car.gear = 5;
  scene->m_playerSoundRpm = 6500;
  scene->m_playerLastRpm = 0;
  car.rpm = 5000;
  scene->m_carSoundParams[0].gear = 5;
  scene->UpdateCarSounds(16, {car});
  frame();
  EXPECT_TRUE(anyPlaying(50));
}

TEST_F(TrackSceneSoundTest, NitroLevelsPlayTheirSoundAndFadeTheOthers) {
  initCars(1);
  std::vector<CarSoundView> v = cars(1);
  v[0].nitroLevel = 1;
  scene->UpdateCarSounds(16, v);
  frame();
  EXPECT_TRUE(anyPlaying(57));
  EXPECT_EQ(scene->m_nitroSoundLevel, 1);
  v[0].nitroLevel = 2;
  scene->UpdateCarSounds(16, v);
  for (int i = 0; i < 12; ++i) frame();  // a few hundred ms: the 200 ms fades are over
  EXPECT_TRUE(anyPlaying(58));
  EXPECT_FALSE(anyPlaying(57));
  EXPECT_FALSE(anyPlaying(56));
  v[0].nitroLevel = -1;
  scene->UpdateCarSounds(16, v);
  scene->UpdateCarSounds(16, v);  // the stop sound only once
  frame();
  EXPECT_TRUE(anyPlaying(50));
  wum::DataHandle stop = sound->GetWumDataHandle(50);
  wum::EmitterHandle handles[4];
  EXPECT_EQ(wum::WumEngine::GetWumEngine()->GetEmitterHandles(stop, handles, 4), 1);
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_FALSE(anyPlaying(58));
}

bool anyVoice(SoundManager* sound) {
  for (int id = 121; id <= 130; ++id)
    if (sound->IsSoundPlaying(id, -1)) return true;
  return false;
}

TEST_F(TrackSceneSoundTest, OvertakingVoicesOnlyWhileRacingAndSmallGainsAcceptedAfterASecondAndAHalf) {
  initCars(1);
  std::vector<CarSoundView> v = cars(1);
  for (int menu : {25, 28}) {
    setMenu(menu);
    v[0].rank = 6;
    scene->UpdateCarSounds(16, v);
    v[0].rank = 3;
    scene->UpdateCarSounds(16, v);
    frame();
    EXPECT_EQ(anyVoice(sound), menu == 28) << menu;
    EXPECT_EQ(scene->m_voiceRank, 3);
    for (int i = 0; i < 30; ++i) frame();
  }
  // One place: the timer runs past 1500 ms before the rank is taken, silently.
  v[0].rank = 2;
  int frames = 0;
  while (scene->m_voiceRank != 2 && frames < 100) {
    scene->UpdateCarSounds(100, v);
    ++frames;
  }
  EXPECT_EQ(frames, 17);  // 16 frames bring the timer to 1600, the 17th accepts
  frame();
  EXPECT_FALSE(anyVoice(sound));
}

TEST_F(TrackSceneSoundTest, ImpactGainSegments) {
  const float cases[][2] = {{11, 0.145f}, {25, 0.775f}, {30, 0.4f}, {90, 0.7f}, {150, 0.7f}, {185, 0.85f},
                            {220, 1.0f},  {500, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(TrackScene::ImpactGain(c[0]), c[1], 1e-5f) << c[0];
}

TEST_F(TrackSceneSoundTest, AWallScrapeAt25PlaysTheImpactThenGrindsFor200MsAfterItEnds) {
  initCars(1);
  CarSoundView p;
  p.speed = 100;
  p.contactFlags = 0x1000;
  p.impactSpeed = 25;
  scene->UpdateImpactSounds(16, p);
  EXPECT_EQ(scene->m_impactSoundId, 29);
  wum::WumEngine* engine = wum::WumEngine::GetWumEngine();
  frame();
  EXPECT_NEAR(engine->GetGain(scene->m_impactEmitter), 0.775f, 1e-5f);
  EXPECT_TRUE(scene->IsImpactSoundPlaying());
  EXPECT_TRUE(keptPlaying(30));  // the grind starts with the scrape
  EXPECT_EQ(scene->m_grindTimer, 0);
  // While the impact plays a scrape going on changes nothing; the grind loops on.
  p.prevContactFlags = 0x1000;
  for (int i = 0; i < 20 && scene->IsImpactSoundPlaying(); ++i) {
    scene->UpdateImpactSounds(16, p);
    frame();
  }
  ASSERT_FALSE(scene->IsImpactSoundPlaying());
  scene->UpdateImpactSounds(16, p);
  frame();
  EXPECT_TRUE(keptPlaying(30));
  EXPECT_EQ(scene->m_grindTimer, 0);
  // The scrape ends: two more 100 ms frames of grind, then the rolling sound.
  p.contactFlags = 0;
  scene->UpdateImpactSounds(100, p);
  scene->UpdateImpactSounds(100, p);
  EXPECT_EQ(scene->m_grindTimer, 200);
  frame();
  EXPECT_TRUE(keptPlaying(30));
  scene->UpdateImpactSounds(100, p);
  EXPECT_EQ(scene->m_grindTimer, -1);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_FALSE(anyPlaying(30));
  EXPECT_TRUE(keptPlaying(3));
}

TEST_F(TrackSceneSoundTest, LandingAfterMoreThan300MsOfAirOnly) {
  initCars(1);
  CarSoundView p;
  p.speed = 100;
  p.stateFlags = 0x80000;
  p.airTimeMs = 300;
  scene->UpdateImpactSounds(16, p);
  frame();
  EXPECT_FALSE(anyPlaying(4));
  p.airTimeMs = 301;
  scene->UpdateImpactSounds(16, p);
  frame();
  EXPECT_TRUE(anyPlaying(4));
}

TEST_F(TrackSceneSoundTest, GroundTableFirstMatchWins) {
  struct Case {
    uint32_t flags;
    float brake;
    int kept;
  };
  const Case cases[] = {
      {0x20, 0, 5},     {0x2020, 0, 9}, {0x10, 0, 6},     {0x410, 0, 10}, {0x40, 0, 7},     {0x100, 0, 7},
      {0x800, 0, 8},    {0x8, 0, 8},    {0x20000, 0, 0},  {0, 1.0f, 0},   {0x0, 0, 3},
  };
  for (const Case& c : cases) {
    initCars(1);
    CarSoundView p;
    p.speed = 100;
    p.stateFlags = c.flags;
    p.brake = c.brake;
    p.wheelSlip[0] = 0.5f;
    scene->m_driftVolume = 0;
    scene->UpdateImpactSounds(1000, p);
    frame();
    EXPECT_TRUE(keptPlaying(c.kept)) << std::hex << c.flags;
    sound->StopAllSounds();
    frame();
  }
  // Airborne: no ground sound at all.
  CarSoundView air;
  air.speed = 100;
  air.stateFlags = 0x8000;
  scene->UpdateImpactSounds(16, air);
  frame();
  for (int id : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 30}) EXPECT_FALSE(keptPlaying(id)) << id;
}

TEST_F(TrackSceneSoundTest, LeavingGrassPlaysARoadEntrySoundThenRolls) {
  initCars(1);
  CarSoundView p;
  p.speed = 100;
  p.stateFlags = 0x20;
  scene->UpdateImpactSounds(16, p);
  frame();
  ASSERT_TRUE(keptPlaying(5));
  EXPECT_NEAR(wum::WumEngine::GetWumEngine()->GetGain(const_cast<SoundManager::Entry&>(sound->GetEntry(5)).kept),
              0.5f, 1e-5f);  // 100 / 200
  p.stateFlags = 0;
  scene->UpdateImpactSounds(16, p);
  frame();
  EXPECT_TRUE(anyPlaying(14) || anyPlaying(15) || anyPlaying(16));
  EXPECT_TRUE(keptPlaying(3));
  EXPECT_NEAR(wum::WumEngine::GetWumEngine()->GetGain(const_cast<SoundManager::Entry&>(sound->GetEntry(3)).kept),
              0.5f, 1e-5f);
}

}  // namespace

namespace {

// Without a readable "EngineSoundSets.bin" each car logs once and stays silent; the frame
// goes on over the silent models.
TEST_F(TrackSceneSoundTest, NoSetFileGivesNoEngineSoundAndOneLinePerCar) {
  kestrhost::LogCapture log;
  scene->InitTrackSound({0, 0}, nullptr);
  int lines = 0;
  for (const kestrhost::LogLine& line : log.lines()) lines += line.tag == "EngineSoundSets";
  EXPECT_EQ(lines, 2);
  ASSERT_EQ(scene->m_carSounds.size(), 2u);
  EXPECT_EQ(scene->m_carSounds[0]->GetOnLoopsCount(), 0);
  scene->UpdateCarSounds(16, cars(2));
  frame();
}

}  // namespace

namespace {

// The sample file: the player reads set 0, the opponents set 1, each through its own
// directory entry.
TEST_F(TrackSceneSoundTest, EachCarReadsItsSetFromTheFile) {
  const kestrtest::EngineSoundSetRecord a = {{{256, 1000, 2000, 4000}, {257, 3000, 5000, 7000}}, {{260, 900, 1500, 3000}}};
  const kestrtest::EngineSoundSetRecord b = {{{258, 1200, 2200, 6000}}, {{261, 800, 1800, 3000}, {262, 2500, 3300, 5000}}};
  const std::vector<uint8_t> bytes = kestrtest::writeEngineSoundSets({a, b});
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "EngineSoundSets.bin", false);
  scene->InitTrackSound({0, 0, 0}, file);
  file->drop();
  EXPECT_EQ(scene->m_carSounds[0]->GetOnLoopsCount(), 2);
  EXPECT_EQ(scene->m_soundRpmLow[0], 1500);
  EXPECT_EQ(scene->m_soundRpmTop[0], 7000);
  for (int i : {1, 2}) {
    EXPECT_EQ(scene->m_carSounds[i]->GetOffLoopsCount(), 2);
    EXPECT_EQ(scene->m_soundRpmLow[i], 1800);
    EXPECT_EQ(scene->m_soundRpmTop[i], 6000);
  }
  EXPECT_EQ(scene->m_carSoundParams[2].state, 2);
}

}  // namespace
