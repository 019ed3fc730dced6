// Recording doubles of the neighbours the shell calls: the menu table, the Flash manager,
// the loading screen and the scenes, and a fixture that installs them around a hub whose
// engine device has the recording video driver and the game's scene manager.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../RecordingDriverInstall.h"
#include "DeviceServiceHooks.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "menu/FlashDataBase.h"
#include "platform/Application.h"
#include "game/camera/Camera.h"
#include "game/scene/BaseScene.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/GP_Base.h"
#include "platform/state/LoadingScreen.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"
#include "scene/CCameraSceneNode.h"

namespace kestrtest {

// Every double appends "Who.call(args)" lines here.
struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& line) { lines.push_back(line); }
  // Lines recorded since the last take, then forgets them.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
  bool has(const std::string& line) const {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
};

inline std::string B(bool b) { return b ? "1" : "0"; }

struct MenuRow {
  int raceKind = 0;
  int stateRow = 0;
  int pageRow = 0;
  std::string scene = "NO_LOADED_SCENE";
  std::string param;
  int lock = 0;
};

class MenuTable : public ::MenuTable {
 public:
  std::map<int, MenuRow> menus;
  std::map<int, std::pair<BaseState*, bool>> states;
  std::map<int, GP_Base*> pages;
  int aMenuData(int menu, int column) override {
    auto it = menus.find(menu);
    if (it == menus.end()) return 0;
    switch (column) {
      case 0: return it->second.raceKind;
      case 1: return it->second.stateRow;
      case 2: return it->second.pageRow;
      case 8: return it->second.lock;
      default: return 0;
    }
  }
  const char* aMenuDataText(int menu, int column) override {
    auto it = menus.find(menu);
    if (it == menus.end()) return column == 3 ? "NO_LOADED_SCENE" : "";
    return column == 3 ? it->second.scene.c_str() : it->second.param.c_str();
  }
  BaseState* aStateInfoData(int row) override { return states.count(row) ? states[row].first : nullptr; }
  bool aStateInfoPush(int row) override { return states.count(row) ? states[row].second : false; }
  GP_Base* aGameplayInfoData(int row) override { return pages.count(row) ? pages[row] : nullptr; }
};

class SWF : public FlashMovies {
 public:
  explicit SWF(Journal& j) : j(j) {}
  Journal& j;
  void SWFLoad() override { j.add("SWFLoad"); }
  void SWFUnLoad(bool all) override { j.add("SWFUnLoad(" + B(all) + ")"); }
  bool SWFUpdate(int dt) override {
    j.add("SWFUpdate(" + std::to_string(dt) + ")");
    return true;
  }
  void SWFRender(bool targets) override { j.add("SWFRender(" + B(targets) + ")"); }
  void SWFDispatchTouchEvent(eTouchEvents e, int x, int y, int id) override {
    j.add("SWFTouch(" + std::to_string(e) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
          std::to_string(id) + ")");
  }
  void SWFDispatchKeyEvent(bool press, int p) override { j.add("SWFKey(" + B(press) + "," + std::to_string(p) + ")"); }
  void SWFManageFlashState(bool a, bool b) override { j.add("SWFManageFlashState(" + B(a) + "," + B(b) + ")"); }
  void SWFRelease3DRenderTargets(bool a) override { j.add("SWFRelease3DRenderTargets(" + B(a) + ")"); }
  void On3DLoad() override { j.add("On3DLoad"); }
  void OnTransitionCamAnimEnd() override { j.add("SWFTransitionEnd"); }
};

class LoadingScreen : public ::LoadingScreen {
 public:
  explicit LoadingScreen(Journal& j) : j(j) {}
  Journal& j;
  void Start(bool race) override { j.add("Loading.Start(" + B(race) + ")"); }
  void Stop() override { j.add("Loading.Stop"); }
  void DisplayFrame() override { j.add("Loading.DisplayFrame"); }
  void DisplayLoadingFrame() override { j.add("Loading.DisplayLoadingFrame"); }
};

// The menu scenes the hub makes: BaseScenes that journal the hub's and the states' calls
// under their file's name. Their camera is the game's own, a free camera (type 6) over a
// node that journals the view angle each camera update sets.
class RecordingCameraNode : public strova::scene::CCameraSceneNode {
 public:
  explicit RecordingCameraNode(Journal& j) : CCameraSceneNode(-1, {0, 0, 0}, {0, 0, 1}, false), j(j) {}
  void setFOV(float fovy) override {
    j.add("Camera_Update");
    CCameraSceneNode::setFOV(fovy);
  }
  Journal& j;
};

class RecordingScene : public BaseScene {
 public:
  RecordingScene(Journal& j, const std::string& file) : BaseScene(file.c_str()), j(j), file(file) {
    j.add("MenuScene(" + file + ")");
  }
  ~RecordingScene() override {
    j.add("DeleteScene(" + file + ")");
    delete m_camera;
    m_camera = nullptr;
    if (node) node->drop();
  }
  void SceneCreateCamera() override {
    j.add("SceneCreateCamera(" + file + ")");
    BaseScene::SceneCreateCamera();
    if (!node) node = new RecordingCameraNode(j);
    m_camera->m_type = 6;
    m_camera->m_node = node;
  }
  void ScenePreUpdate(int dt) override { j.add("ScenePreUpdate(" + std::to_string(dt) + ")"); }
  void SceneUpdate(int dt) override { j.add("SceneUpdate(" + std::to_string(dt) + ")"); }
  void SceneUpdateAudio(int dt) override { j.add("SceneUpdateAudio(" + std::to_string(dt) + ")"); }
  void SceneOnMenuReset(bool r) override { j.add("SceneOnMenuReset(" + B(r) + ")"); }
  void SceneOnTouch(eTouchEvents e, int, int, int) override { j.add("SceneOnTouch(" + std::to_string(e) + ")"); }
  void OnTransitionCamAnimEnd() override { j.add("SceneTransitionEnd"); }
  Journal& j;
  std::string file;
  RecordingCameraNode* node = nullptr;
};

// While it lives, the hub makes its menu scenes as recording scenes journalled into j.
class Scenes {
 public:
  explicit Scenes(Journal& j) {
    s_journal = &j;
    Game::SetMenuSceneMaker(&Make);
  }
  ~Scenes() {
    Game::SetMenuSceneMaker(nullptr);
    s_journal = nullptr;
  }
  Scenes(const Scenes&) = delete;
  Scenes& operator=(const Scenes&) = delete;
  static BaseScene* Make(const char* file) { return new RecordingScene(*s_journal, file ? file : ""); }
  static inline Journal* s_journal = nullptr;
};

// The game's scene manager, as the hub's device makes it, with its updates recorded:
// "SceneManager.update(ms,timeOnly)" before the manager's own update runs.
class RecordingSceneManager : public CustomSceneManager {
 public:
  RecordingSceneManager(strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::io::IFileSystem>& files,
                        strova::gui::ICursorControl* cursor, strova::gui::IGUIEnvironment* gui)
      : CustomSceneManager(driver, files, cursor, nullptr, gui) {}
  void update(float dt, bool b) override {
    if (journal()) journal()->add("SceneManager.update(" + std::to_string(static_cast<int>(dt)) + "," + B(b) + ")");
    CustomSceneManager::update(dt, b);
  }
  // The journal of the fixture whose device makes the manager.
  static Journal*& journal() {
    static Journal* installed = nullptr;
    return installed;
  }
  // The device's scene manager is made as this one, for the given journal.
  static void Install(Journal* j) {
    journal() = j;
    strova::detail::deviceServiceHooks().createSceneManager =
        [](strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::io::IFileSystem>& files,
           strova::gui::ICursorControl* cursor, strova::gui::IGUIEnvironment* gui) -> strova::scene::CSceneManager* {
      return new RecordingSceneManager(driver, files, cursor, gui);
    };
  }
  // Back to the game's own, as at library load.
  static void Uninstall() {
    journal() = nullptr;
    CustomStrovaFactory::InstallSceneManagerHook();
  }
};

// A state that records its life and then behaves as the plain state.
class RecordingState : public BaseState {
 public:
  RecordingState(Journal& j, const std::string& name) : j(j), name(name) {}
  Journal& j;
  std::string name;
  const char* GetName() override { return name.c_str(); }
  void StateCreate() override {
    j.add(name + ".Create");
    BaseState::StateCreate();
  }
  void StateDestroy(bool unload) override {
    j.add(name + ".Destroy(" + B(unload) + ")");
    BaseState::StateDestroy(unload);
  }
  void StatePause() override { j.add(name + ".Pause"); }
  void StateResume() override {
    j.add(name + ".Resume");
    BaseState::StateResume();
  }
  bool StateUpdate(int dt) override {
    j.add(name + ".Update(" + std::to_string(dt) + ")");
    return BaseState::StateUpdate(dt);
  }
  void OnMenuReset(bool resumed) override {
    j.add(name + ".OnMenuReset(" + B(resumed) + ")");
    BaseState::OnMenuReset(resumed);
  }
  int DoAction(int action) override {
    j.add(name + ".DoAction(" + std::to_string(action) + ")");
    return 0;
  }
};

class RecordingPage : public GP_Base {
 public:
  RecordingPage(Journal& j, const std::string& name) : j(j), name(name) {}
  Journal& j;
  std::string name;
  bool allwaysReset = false;
  bool ExecuteGPAllwaysReset() override {
    j.add(name + ".AllwaysReset");
    return allwaysReset;
  }
  void ExecuteGPOn3DLoad() override { j.add(name + ".On3DLoad"); }
  void ExecuteGPInit() override { j.add(name + ".Init"); }
  void ExecuteGPUpdate(int dt) override { j.add(name + ".Update(" + std::to_string(dt) + ")"); }
  void ExecuteGPPostUpdateScene(int dt) override { j.add(name + ".PostUpdateScene(" + std::to_string(dt) + ")"); }
  void ExecuteGPPostRender() override { j.add(name + ".PostRender"); }
  void ExecuteSetGameData(const char* n, swfcore::FlashFXData&) override { j.add(name + ".SetGameData(" + n + ")"); }
  void ExecuteFlashEvent(VivozuVEEvent& e) override { j.add(name + ".FlashEvent(" + std::to_string(e.type) + ")"); }
  void ExecuteTouch(eTouchEvents e, int x, int y, int id) override {
    j.add(name + ".Touch(" + std::to_string(e) + "," + std::to_string(x) + "," + std::to_string(y) + "," +
          std::to_string(id) + ")");
  }
  void ExecuteGamePad(eGamePadActions a, int p) override {
    j.add(name + ".GamePad(" + std::to_string(a) + "," + std::to_string(p) + ")");
  }
  void ExecuteOnCamAnimEnd() override { j.add(name + ".CamAnimEnd"); }
  void ExecuteGPClose() override { j.add(name + ".Close"); }
};

// A hub whose engine device has the recording video driver, with every seam recorded.
class HubFixture : public ::testing::Test {
 protected:
  HubFixture()
      : swf(journal), loading(journal), scenes(journal), driverInstall(&journal.lines) {}
  void SetUp() override {
    Application::m_DriverType = 1;
    ::MenuTable::Install(&menus);
    FlashMovies::Install(&swf);
    ::LoadingScreen::Install(&loading);
    RecordingSceneManager::Install(&journal);
    game = new Game();
    Game::s_nTrueDT = 0;
    video = kestrtest::CRecordingVideoDriver::Last();
    journal.take();  // what the construction did
  }
  void TearDown() override {
    Singleton<StateStack>::ManageInstance(true);  // before the states it may still hold
    delete game;
    RecordingSceneManager::Uninstall();
    ResetBaseSceneStatics();
    ::MenuTable::Install(nullptr);
    FlashMovies::Install(nullptr);
    ::LoadingScreen::Install(nullptr);
    FlashDataBase::ManageInstance(true);
    DeviceConfig::ResetForTests();
    AppStatics::ResetForTests();
    Application::m_DriverType = 0;
  }
  StateStack* stack() { return Game::GetStateStack(); }
  // The game's scene manager of the hub's device.
  CustomSceneManager* sceneManager() { return GetCustomSceneManager(); }
  // One frame of the application: the pending change, then the update.
  void Frame(int dt) {
    stack()->DoStateChange();
    Game::s_nTrueDT = dt;
    stack()->UpdateStateStack(dt);
  }

  Journal journal;
  MenuTable menus;
  SWF swf;
  LoadingScreen loading;
  Scenes scenes;
  RecordingDriverInstall driverInstall;
  Game* game = nullptr;
  kestrtest::CRecordingVideoDriver* video = nullptr;  // the hub's driver
};

}  // namespace kestrtest
