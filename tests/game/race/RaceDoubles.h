// A recording double of the race state's neighbours over the hub fixture: cars are
// tokens whose race values the test sets, movies and characters are tokens whose
// visibility and texts the double keeps, and every call the race makes is journalled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/state/HubDoubles.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceStateWorld.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "support/TempDataFolder.h"
#include "support/net/OnlineGameScope.h"
#include "swfcore/as/as_value.h"

namespace racetest {

using kestrtest::Journal;

// What the world answers for a car; the race counters are the car's own fields.
struct CarValues {
  // All six cars start at rank 1, so CarByRank(1) finds car 0 and CarByRank(2) finds nobody until
  // a test or SetRank spreads the ranks.
  int rank = 1, lap = 0, raceTime = 0, items = 0, lives = 1;
  bool outOfLives = false, chronoRunning = true, disqualified = false;
  float speed = 0;
};

// Questions are answered from public fields that a test sets beforehand, and many of the commands
// become journal lines in call order. Setters such as SetText and SetVisible keep only the last
// value and leave no line, so a test reads the maps for those.
class World : public RaceStateWorld {
 public:
  explicit World(Journal& j) : j(j) {}
  Journal& j;
  // Race cars: display cars whose build stopped at once, made over the hub by MakeCars,
  // with the values the world answers for each in this array.
  CarValues cars[6];
  // Limits Player, PlayerCount, CarByRank and the item sort. Keep it within 0 to 6, the size of
  // both arrays; V searches all six cars whatever it says.
  int carCount = 6;
  // Parallel to cars: the index is the only link between a RaceCar and its values.
  std::unique_ptr<RaceCar> real[6];
  void MakeCars() {
    for (std::unique_ptr<RaceCar>& car : real) {
      // Set before the constructor gets its address, and declared inside the loop so that each car
      // starts with it true.
      bool abort = true;
      car.reset(new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, &abort));
    }
  }
  void FreeCars() {
    for (std::unique_ptr<RaceCar>& car : real) car.reset();
  }
  RaceCar* Car(int i) { return real[i].get(); }
  // Finds the values by comparing pointers, so the car itself is not read. A null or foreign car
  // gets a scratch record instead of one of the six.
  CarValues& V(RaceCar* car) {
    for (int i = 0; i < 6; ++i)
      if (car && real[i].get() == car) return cars[i];
    // The scratch record is reset on each call, so a write made through it is gone by the next
    // lookup and the caller reads the defaults again.
    static CarValues none;
    none = CarValues();
    return none;
  }
  // Characters: one token per path of the HUD and pause-menu movies.
  std::map<std::string, int> ids;
  // The inverse of ids: the path with id n is at index n - 1. Entries are only appended, so a
  // token handed out earlier keeps its meaning.
  std::vector<std::string> paths;
  std::map<int, bool> visible;
  std::map<int, std::string> texts;
  std::vector<std::string> missing;  // paths the movies lack
  bool hudLoaded = true;
  std::vector<std::string> failing;  // ActionScript functions that fail
  int texturesLeft = 0, carsLeft = 0, sceneTime = 0, lastRank = 6;
  bool pendingPause = false, pendingGamePause = false, backKey = false, menuKey = false, autoStart = false;
  bool tutorial = true;
  // Negative until SetWheelCenter is called, which lets a test tell a missing call from a centre
  // at 0,0.
  float wheelX = -1, wheelY = -1;

  // Ids count from 1 in the order paths are first asked for, which keeps a new token from being
  // null. Asking again for a path gives the same token.
  swfcore::character* Token(const std::string& path) {
    if (!ids.count(path)) {
      ids[path] = static_cast<int>(paths.size()) + 1;
      paths.push_back(path);
    }
    // The address is made up and must not be dereferenced. The third path gets id 3 and address
    // 48, which PathOf turns back into 3 and paths[2].
    return reinterpret_cast<swfcore::character*>(static_cast<intptr_t>(ids[path] * 16));
  }
  // A null token divides to id 0 and comes out as "?", as does an id past the end, so journalling
  // a null handle is harmless.
  std::string PathOf(swfcore::character* ch) {
    intptr_t id = reinterpret_cast<intptr_t>(ch) / 16;
    return id >= 1 && id <= static_cast<intptr_t>(paths.size()) ? paths[id - 1] : "?";
  }
  bool Shown(const std::string& path) { return visible[ids[path]]; }

  bool PendingPause() override { return pendingPause; }
  void SetPendingPause(bool on) override { pendingPause = on; }
  bool PendingGamePause() override { return pendingGamePause; }
  void SetPendingGamePause(bool on) override { pendingGamePause = on; }
  // Reading consumes the press: one backKey = true answers true once, then false until the test
  // sets it again. The menu key works the same way.
  bool BackKeyPressed() override { bool k = backKey; backKey = false; return k; }
  bool MenuKeyPressed() override { bool k = menuKey; menuKey = false; return k; }
  bool AutoStartRequested() override { return autoStart; }
  bool PadActionActive(int, int) override { return false; }
  void UnloadAllSounds() override { j.add("UnloadAllSounds"); }
  void PlaySound(const char* n) override { j.add(std::string("Play(") + n + ")"); }
  void PlayLoop(const char* n) override { j.add(std::string("Loop(") + n + ")"); }
  void StopSound(const char* n) override { j.add(std::string("Stop(") + n + ")"); }
  bool IsSoundPlaying(const char*) override { return false; }
  void PauseAllSounds() override { j.add("PauseAllSounds"); }
  void ResumeAllSounds() override { j.add("ResumeAllSounds"); }
  void SetRandomMusic() override { j.add("SetRandomMusic"); }
  bool UseFullSounds() override { return true; }
  // The scene is null throughout; the calls that take one ignore it, so the race can run its
  // loading steps without a track.
  TrackScene* CreateTrackScene(int t) override {
    j.add("CreateTrackScene(" + std::to_string(t) + ")");
    return nullptr;
  }
  bool LoadTextures(TrackScene*) override {
    j.add("LoadTextures");
    // Counts the unfinished answers: with texturesLeft = 2 the calls return false, false, true.
    // The counter then goes on below zero, so later calls stay true. LoadCars does the same with
    // carsLeft.
    return texturesLeft-- <= 0;
  }
  void LoadLevelGeometry(TrackScene*) override { j.add("LoadLevelGeometry"); }
  void LoadLevelCollision(TrackScene*) override { j.add("LoadLevelCollision"); }
  void LoadNitroLine(TrackScene*) override { j.add("LoadNitroLine"); }
  void CreateLevelGeometry(TrackScene*) override { j.add("CreateLevelGeometry"); }
  void LoadRoadEffects(TrackScene*) override { j.add("LoadRoadEffects"); }
  void LoadLevelObjects(TrackScene*) override { j.add("LoadLevelObjects"); }
  void LoadFinalize(TrackScene*) override { j.add("LoadFinalize"); }
  void InitLoadCars(TrackScene*, int n) override { j.add("InitLoadCars(" + std::to_string(n) + ")"); }
  bool LoadCars(TrackScene*) override {
    j.add("LoadCars");
    return carsLeft-- <= 0;
  }
  void InitTrackSound(TrackScene*) override { j.add("InitTrackSound"); }
  void LoadRankTextures(TrackScene*) override { j.add("LoadRankTextures"); }
  void SceneCreateCamera(TrackScene*) override { j.add("SceneCreateCamera"); }
  void AttachCarsNode(TrackScene*) override { j.add("AttachCarsNode"); }
  void UnloadSceneFiles() override { j.add("UnloadSceneFiles"); }
  void ActivateScreenRatioEffect() override {}
  void DeactivatePostEffects() override { j.add("DeactivatePostEffects"); }
  void SetScenePaused(TrackScene*, bool p) override { j.add("ScenePaused(" + kestrtest::B(p) + ")"); }
  bool SceneChronoRunning(TrackScene*) override { return true; }
  void PauseSceneChrono(TrackScene*) override { j.add("PauseSceneChrono"); }
  void ResumeSceneChrono(TrackScene*) override { j.add("ResumeSceneChrono"); }
  void StopSceneChrono(TrackScene*) override { j.add("StopSceneChrono"); }
  int SceneRaceTime(TrackScene*) override { return sceneTime; }
  // With duplicate ranks the lowest index wins. A disqualified car is passed over but keeps its
  // rank, so its place reads as empty unless another car holds the same rank.
  RaceCar* CarByRank(TrackScene*, int rank) override {
    for (int i = 0; i < carCount; ++i)
      if (cars[i].rank == rank && !cars[i].disqualified) return Car(i);
    return nullptr;
  }
  // A plain field, not worked out from the cars: a test that changes ranks or carCount must set it
  // as well.
  int LastRank(TrackScene*) override { return lastRank; }
  void StopAllCarChronos(TrackScene*) override { j.add("StopAllCarChronos"); }
  // Sorts indices, leaving the cars in place, and returns how many were written. With items 2, 5,
  // 2, 0, 0, 0 and capacity 2, out gets cars 1 and 0 and the result is 2.
  int SortCarsByCollectedItems(TrackScene*, RaceCar** out, int capacity) override {
    std::vector<int> order;
    for (int i = 0; i < carCount; ++i) order.push_back(i);
    // Stable, so cars with equal items stay in index order and the result is the same on each run.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return cars[a].items > cars[b].items; });
    int n = 0;
    for (int i : order)
      if (n < capacity) out[n++] = Car(i);
    return n;
  }
  RaceCar* Player(int i) override { return i >= 0 && i < carCount ? Car(i) : nullptr; }
  int PlayerCount() override { return carCount; }
  int ActivePlayersCount() override { return carCount; }
  // The distance from the start of cars is the car's index, which gives the journal a repeatable
  // number instead of an address.
  void RegenerateTexture(RaceCar* car) override { j.add("RegenerateTexture(" + std::to_string(&V(car) - cars) + ")"); }
  // Null is checked before V because the scratch record would answer with its default rank of 1;
  // here no car means 0.
  int Rank(RaceCar* car) override { return car ? V(car).rank : 0; }
  void SetRank(RaceCar* car, int r) override { V(car).rank = r; }
  int Lap(RaceCar* car) override { return car ? V(car).lap : 0; }
  bool IsOutOfLives(RaceCar* car) override { return car && V(car).outOfLives; }
  int LivesLeft(RaceCar* car) override { return car ? V(car).lives : 0; }
  int ItemsCollected(RaceCar* car) override { return car ? V(car).items : 0; }
  float JumpDistance(RaceCar*) override { return 0; }
  float Speed(RaceCar* car) override { return car ? V(car).speed : 0; }
  float NitroValue(RaceCar*) override { return 0; }
  bool WrongWay(RaceCar*) override { return false; }
  float DistanceToCar(RaceCar*, RaceCar*) override { return 0; }
  const char* RankText(RaceCar*) override { return ""; }
  const char* PlayerName(RaceCar*, int) override { return ""; }
  void HudCameraValue(float* v, float* lo, float* hi) override { *v = 0, *lo = 0, *hi = 1; }
  void Disqualify(RaceCar* car) override {
    V(car).disqualified = true;
    j.add("Disqualify(" + std::to_string(&V(car) - cars) + ")");
  }
  const char* CarName(RaceCar*) override { return "car"; }
  void RecalculateControl(RaceCar*) override { j.add("RecalculateControl"); }
  void ManageTriggeredReward(RaceCar*, int, bool, float) override {}
  // With no null check, a null car reads the scratch default, true, and pausing it has no lasting
  // effect.
  bool ChronoRunning(RaceCar* car) override { return V(car).chronoRunning; }
  void PauseChrono(RaceCar* car) override { V(car).chronoRunning = false; }
  void ResumeChrono(RaceCar* car) override { V(car).chronoRunning = true; }
  void StopChrono(RaceCar* car) override { V(car).chronoRunning = false; }
  int RaceTime(RaceCar* car) override { return car ? V(car).raceTime : 0; }
  void ScriptUpdate(int dt) override { j.add("ScriptUpdate(" + std::to_string(dt) + ")"); }
  void SceneObjectsUpdate(int dt) override { j.add("SceneObjectsUpdate(" + std::to_string(dt) + ")"); }
  const char* AmbientSound() override { return ""; }
  void ForceUpdateCollectibles() override {}
  void HideCheckpoints() override { j.add("HideCheckpoints"); }
  void SetInGameMessage(const char* t) override { j.add(std::string("Message(") + t + ")"); }
  const char* InGameMessage(int) override { return ""; }
  void ClearInGameMessages() override {}
  float RaceCash() override { return 0; }
  ::VivozuVE* Movie(int file) override {
    // Clearing hudLoaded makes movie 8 null, and Find then returns null for whatever is looked up
    // in it.
    if (file == 8 && !hudLoaded) return nullptr;
    return reinterpret_cast<::VivozuVE*>(static_cast<intptr_t>(file * 4096));
  }
  // The movie is only tested for null. The same path in two movies gives one shared token, with
  // one visibility and one text.
  swfcore::character* Find(::VivozuVE* movie, const char* path) override {
    if (!movie) return nullptr;
    for (const std::string& m : missing)
      if (m == path) return nullptr;
    return Token(path);
  }
  // A character whose visibility was not set reads as hidden, since the map creates its entry as
  // false.
  bool IsVisible(swfcore::character* ch) override { return ch && visible[ids[PathOf(ch)]]; }
  void SetVisible(swfcore::character* ch, bool v) override {
    if (ch) visible[ids[PathOf(ch)]] = v;
  }
  bool IsEnabled(swfcore::character*) override { return false; }
  // The same rectangle for each character, 1600 wide and 2000 high, so positions the race derives
  // from it can be worked out beforehand.
  void GetBounds(swfcore::character*, float* x0, float* x1, float* y0, float* y1) override {
    *x0 = 200, *x1 = 1800, *y0 = 4000, *y1 = 6000;
  }
  void GetTranslation(swfcore::character*, float* x, float* y) override { *x = 400, *y = 1000; }
  // Coordinates lose their fraction in the journal: 12.9 is written as 12.
  void SetPosition(::VivozuVE*, swfcore::character* ch, float x, float y) override {
    j.add("SetPosition(" + PathOf(ch) + "," + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")");
  }
  void SetMovieActive(int file, bool a) override { active[file] = a; }
  std::map<int, bool> active;
  void SetText(::VivozuVE*, swfcore::character* ch, const char* t, bool) override {
    if (ch) texts[ids[PathOf(ch)]] = t;
  }
  void GotoFrame(::VivozuVE*, swfcore::character* ch, int f) override {
    j.add("GotoFrame(" + PathOf(ch) + "," + std::to_string(f) + ")");
  }
  void GotoLabel(::VivozuVE*, swfcore::character* ch, const char* l) override {
    j.add("GotoLabel(" + PathOf(ch) + "," + l + ")");
  }
  void PlayAnim(::VivozuVE*, swfcore::character*, const char*) override {}
  void SetAlpha(swfcore::character*, float) override {}
  void SetScale(swfcore::character*, float) override {}
  // Writes file, path, function and then each argument as text, separated by commas. The line is
  // added before the failure check, so a failing call is journalled too.
  bool Invoke(int file, const char* path, const char* fn, swfcore::as_value* args, int count) override {
    std::string line = "Invoke(" + std::to_string(file) + "," + path + "," + fn;
    for (int i = 0; i < count; ++i) {
      // A fresh buffer for each argument; the text is copied into the line while the buffer is
      // still alive.
      swfcore::bx_string buffer;
      line += "," + std::string(args[i].to_string(&buffer).c_str());
    }
    j.add(line + ")");
    // Matches on the function name alone, so a listed function fails in each movie and on each
    // path.
    for (const std::string& f : failing)
      if (f == fn) return false;
    return true;
  }
  void InitMinimap(int t) override { j.add("InitMinimap(" + std::to_string(t) + ")"); }
  void ReleaseMinimap() override { j.add("ReleaseMinimap"); }
  void SetWeatherType(int a, int b, int c, float d, int e) override {
    j.add("Weather(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
          std::to_string(int(d)) + "," + std::to_string(e) + ")");
  }
  // Id 7 is the one known track, at index 3; another id gets -1.
  int GetTrackIdxFromId(int id) override { return id == 7 ? 3 : -1; }
  int CarCount() override { return 10; }
  int CarIdxFromId(int) override { return 2; }
  bool Tutorial(GP_Base*) override {
    j.add("Tutorial");
    return tutorial;
  }
  void SetCameraSwitch(GP_Base*) override { j.add("CameraSwitch"); }
  void SetWheelCenter(GP_Base*, float x, float y) override { wheelX = x, wheelY = y; }
  void InitOptions() override {}
  void StopOptionSounds() override { j.add("StopOptionSounds"); }
  void SetOptionsFromFlash() override {}
  void ApplyMinimapOption() override {}
  void CustomizeSave() override { j.add("CustomizeSave"); }
  void CustomizeReset() override { j.add("CustomizeReset"); }
  void CustomizeUpdateFromProfile() override {}
  void CustomizeFlashEvent(VivozuVEEvent&) override { j.add("CustomizeFlashEvent"); }
};

// The race's network game: the connection-lost flag it steers and the calls it records. A
// network game is the network root's online-game flag (the fixture's online).
class Network : public RaceNetwork {
 public:
  explicit Network(Journal& j) : j(j) {}
  Journal& j;
  bool connectionLost = false;
  bool PendingConnectionLost() override { return connectionLost; }
  void SetPendingConnectionLost(bool on) override { connectionLost = on; }
  void ResumeGame() override { j.add("Net.ResumeGame"); }
  void ClearSyncWatchdog() override { j.add("Net.ClearSyncWatchdog"); }
  // Writes member before time, while ReceiveCompleteRace writes time before member, each in its
  // own parameter order. Mind this when comparing lines.
  void SendTotalTime(int member, int time) override {
    j.add("Net.MsgTotalTime(" + std::to_string(member) + "," + std::to_string(time) + ")");
  }
  void ReceiveCompleteRace(int time, int member, bool) override {
    j.add("Net.ReceiveCompleteRace(" + std::to_string(time) + "," + std::to_string(member) + ")");
  }
};

// The race state over the hub fixture with the doubles installed and the race menus of
// the real menu table (24 to 34).
class RaceFixture : public kestrtest::HubFixture {
 protected:
  // The journal belongs to the base fixture, so it exists before the doubles bind to it and
  // outlives them.
  RaceFixture() : world(journal), network(journal) {}
  void SetUp() override {
    kestrtest::HubFixture::SetUp();
    ::MenuTable::Install(nullptr);  // the game's own menu table
    RaceStateWorld::Install(&world);
    // Comes after the base SetUp because the cars are built over the hub.
    world.MakeCars();
    RaceNetwork::Install(&network);
    Game::SetSlowMotion(1);
    // A fixed seed makes the race's random choices repeat from test to test.
    GS_Race::SetRandomSeed(1);
  }
  void TearDown() override {
    RaceNetwork::Install(nullptr);
    RaceStateWorld::Install(nullptr);
    // The doubles are uninstalled first, and the cars are freed while the hub they were built over
    // is still up.
    world.FreeCars();
    kestrtest::HubFixture::TearDown();
  }
  // Writes the current menu straight into the stack, without a push or pop.
  void Menu(int menu) { stack()->m_currentMenu = eMenus(menu); }
  // The main profile becomes current on a fresh data folder, with a mark that only a
  // save puts into its file.
  void WatchProfileSaves() {
    profileFolder.reset(new kestrtest::TempDataFolder());
    Game::GetProfileManager()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    // Changes the profile in memory only, so the mark reaches the file through a later save. A
    // test that sets the sensitivity afterwards makes ProfileSaved answer false.
    Game::GetProfileManager()->GetCurrentProfile()->m_controlSensitivity = kSaveMark;
  }
  // Reads the file into a separate profile, leaving the current one untouched. Call
  // WatchProfileSaves first: until then profileFolder is null.
  bool ProfileSaved() const {
    PlayerProfile saved;
    saved.Init(false);
    const std::vector<unsigned char> bytes = profileFolder->read("profile1.sav");
    // Both halves are needed: a file that reads well but lacks the mark holds an earlier state,
    // not a save made since WatchProfileSaves. The exact comparison works because 77 has an exact
    // float value.
    return ReadProfileFile(bytes.data(), bytes.size(), saved) == PROFILE_READ_OK &&
           saved.m_controlSensitivity == kSaveMark;
  }
  static constexpr float kSaveMark = 77.0f;
  std::unique_ptr<kestrtest::TempDataFolder> profileFolder;
  // A race past its loading on a menu, with the HUD handles found.
  void Racing(int menu) {
    Menu(menu);
    race.m_isLoading = false;
    race.m_loadingStep = GS_Race::STEP_CLOSED;
    // Runs after the loading fields are set, so the reset meets a race that has finished loading.
    race.OnMenuReset(false);
    // Drops the lines made by this setup, so a test's journal starts with its own actions.
    journal.take();
  }
  swfcore::character* H(HUD h) { return race.m_hudHandles[h]; }
  // The element's name goes into the database before the event is sent, because the event data
  // itself is left empty.
  void Click(const char* element) {
    Game::GetFlashDB()->WriteToDB<const char*>(DB_BUTTON_CLICK, element);
    swfcore::FlashFXData data;
    race.StateOnSetGameData("buttonClick", data);
  }

  // Members are destroyed in reverse order, so race goes first, while both doubles and the online
  // scope still exist. Keep race last.
  World world;
  Network network;
  kestrtest::OnlineGameScope online{false};
  GS_Race race;
};

}  // namespace racetest
