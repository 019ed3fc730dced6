// The hub's life and frame with recording doubles of the managers and neighbours that
// live elsewhere: construction and teardown in their order, Init, the update with its FPS
// overlay, the render with the garage reflection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/RecordingDriverInstall.h"
#include "platform/state/HubDoubles.h"
#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "SEvent.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/SObfuscationScheme.h"
#include "collada/file/CResFactory.h"
#include "collada/file/CResFileManager.h"
#include "game/render/CustomResFactory.h"
#include "game/car/RaceCar.h"
#include "game/sound/SoundManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "game/race/GS_Race.h"
#include "platform/Application.h"
#include "platform/hub/DebugText.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "platform/state/StateStack.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "support/AssetMapWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"
#include "video/texture/CTextureManager.h"

using kestrtest::B;
using kestrtest::Journal;
using Lines = std::vector<std::string>;

namespace {

Journal* g_journal = nullptr;

// "+Name" / "-Name" when a manager of the shell appeared or went since the last note.
void NoteShellManagers() {
  static bool had[3] = {false, false, false};
  const bool has[3] = {Singleton<StateStack>::PeekInstance() != nullptr,
                       Singleton<Accelerometer>::PeekInstance() != nullptr,
                       Singleton<Gyroscope>::PeekInstance() != nullptr};
  const char* names[3] = {"StateStack", "Accelerometer", "Gyroscope"};
  for (int i = 0; i < 3; ++i) {
    if (has[i] != had[i] && g_journal) g_journal->add((has[i] ? "+" : "-") + std::string(names[i]));
    had[i] = has[i];
  }
}

struct Managers : seam::Managers {
  explicit Managers(Journal& j) : j(j) {}
  Journal& j;
  void ManageInstance(seam::eHubManager m, bool destroy) override {
    NoteShellManagers();
    j.add(std::string(destroy ? "delete " : "make ") + seam::HubManagerName(m));
    // The getters work while the managers are made and deleted.
    EXPECT_NE(Game::s_pInstance, nullptr) << seam::HubManagerName(m);
  }
  bool Exists(seam::eHubManager) override { return true; }
  void Init(seam::eHubManager m) override { j.add(std::string("init ") + seam::HubManagerName(m)); }
};

struct Strings : seam::StringManager {
  explicit Strings(Journal& j) : j(j) {}
  Journal& j;
  void CreateStringManager() override {
    j.add("CreateStringManager");
    EXPECT_EQ(Game::s_pInstance, nullptr) << "the hub is not reachable yet";
  }
  void DestroyStringManager() override { j.add("DestroyStringManager"); }
  void InitStrings(int n) override { j.add("InitStrings(" + std::to_string(n) + ")"); }
};

int g_fontToken = 0;
struct Font : seam::GuiFont {
  explicit Font(Journal& j) : j(j) {}
  Journal& j;
  bool exists = true;
  void* getFont(const char* name) override {
    j.add(std::string("getFont(") + name + ")");
    return exists ? &g_fontToken : nullptr;
  }
  void SetSpriteBankFiltersLinear(void*) override { j.add("SpriteBankLinear"); }
  void setSkinFont(void*) override { j.add("setSkinFont"); }
};

int g_chainToken = 0;
struct PostFX : seam::PostEffectChain {
  explicit PostFX(Journal& j) : j(j) {}
  Journal& j;
  bool active = true;
  bool passDone = false;
  PostEffects* Create(strova::scene::CSceneManager*) override {
    j.add("PostEffects.Create");
    return reinterpret_cast<PostEffects*>(&g_chainToken);
  }
  void Delete(PostEffects*) override { j.add("PostEffects.Delete"); }
  void PreDraw(PostEffects*) override { j.add("PreDraw"); }
  void PostDraw(PostEffects*) override { j.add("PostDraw"); }
  bool IsEffectActive(PostEffects*) override { return active; }
  void DesactivateEffect(PostEffects*) override { j.add("DesactivateEffect"); }
  void Reload(PostEffects*) override { j.add("PostEffects.Reload"); }
};

struct Menus : kestrtest::MenuTable {
  explicit Menus(Journal& j) : j(j) {}
  Journal& j;
  void MenuDataInit() override { j.add("MenuDataInit"); }
  void MenuDataRelease() override { j.add("MenuDataRelease"); }
};

struct SWF : kestrtest::SWF {
  using kestrtest::SWF::SWF;
  void SWFInit() override { j.add("SWFInit"); }
  void SWFUninit() override { j.add("SWFUninit"); }
};

// The game's scene manager, the scene nodes under it and the main menu's selected car's node.
int g_rootToken = 0, g_carNodeToken = 0;
int g_meshTokens[2] = {0, 0};
int g_lightTokens[2] = {0, 0};
std::string NodeName(void* node) {
  if (node == nullptr) return "null";
  if (node == &g_rootToken) return "root";
  if (node == &g_carNodeToken) return "car";
  if (node == &g_meshTokens[0]) return "mesh0";
  if (node == &g_meshTokens[1]) return "mesh1";
  if (node == &g_lightTokens[0]) return "light0";
  if (node == &g_lightTokens[1]) return "light1";
  return "?";
}

struct SceneManager : seam::SceneManager {
  explicit SceneManager(Journal& j) : j(j) {}
  Journal& j;
  bool passDone = false;
  void drawAll(void* root, bool a, bool b) override { j.add("drawAll(" + NodeName(root) + "," + B(a) + "," + B(b) + ")"); }
  bool PostEffectPassDone() override { return passDone; }
  void setVisibilityChanged() override { j.add("VisibilityChanged"); }
  void* getRootSceneNode() override { return &g_rootToken; }
};

struct Nodes : seam::SceneNodes {
  explicit Nodes(Journal& j) : j(j) {}
  Journal& j;
  void getSceneNodesFromType(uint32_t type, std::vector<void*>& out, void* start) override {
    const char code[5] = {static_cast<char>(type), static_cast<char>(type >> 8), static_cast<char>(type >> 16),
                          static_cast<char>(type >> 24), 0};
    j.add(std::string("find(") + code + "," + NodeName(start) + ")");
    if (std::string(code) == "daem") out = {&g_meshTokens[0], &g_meshTokens[1]};
    if (std::string(code) == "lght") out.assign({&g_lightTokens[0], &g_lightTokens[1]});
  }
  void SetPassesFrontFace(void* node, int winding) override {
    j.add("frontFace(" + NodeName(node) + "," + std::to_string(winding) + ")");
  }
  void setScale(void* node, float x, float y, float z) override {
    j.add("scale(" + NodeName(node) + "," + std::to_string(static_cast<int>(x)) + "," +
          std::to_string(static_cast<int>(y)) + "," + std::to_string(static_cast<int>(z)) + ")");
  }
  void updateAbsolutePosition(void* node) override { j.add("abs(" + NodeName(node) + ")"); }
  void InvertPositionY(void* node) override { j.add("invertY(" + NodeName(node) + ")"); }
};

// The race state with its own life switched off: only its loading flag matters here.
struct QuietRace : GS_Race {
  void StateCreate() override {}
  void StateDestroy(bool) override {}
  bool StateUpdate(int) override { return true; }
  void StateRender() override {}
  void OnMenuReset(bool) override {}
};

// The device's life, seen through the animation streaming manager it makes and deletes.
int g_streamingToken = 0;
strova::collada::CAnimationStreamingManager* MakeStreaming() {
  if (g_journal) g_journal->add("device created");
  return reinterpret_cast<strova::collada::CAnimationStreamingManager*>(&g_streamingToken);
}
void DeleteStreaming(strova::collada::CAnimationStreamingManager*) {
  if (g_journal) g_journal->add("device dropped");
}

class GameHubTest : public ::testing::Test {
 protected:
  GameHubTest()
      : managers(journal), strings(journal), font(journal), postFX(journal),
        menus(journal), swf(journal), loading(journal), scenes(journal), sceneManager(journal),
        nodes(journal), driverInstall(&journal.lines) {}
  void SetUp() override {
    g_journal = &journal;
    NoteShellManagers();
    journal.take();
    strova::detail::SDeviceServiceHooks& hooks = strova::detail::deviceServiceHooks();
    savedHooks = hooks;
    hooks.createAnimationStreamingManager = &MakeStreaming;
    hooks.deleteAnimationStreamingManager = &DeleteStreaming;
    seam::SetManagers(&managers);
    seam::SetStrings(&strings);
    seam::SetFont(&font);
    seam::SetPostEffects(&postFX);
    seam::SetMenus(&menus);
    seam::SetSWFManager(&swf);
    seam::SetLoading(&loading);
    seam::SetSceneManager(&sceneManager);
    seam::SetNodes(&nodes);
    Application::m_DriverType = 1;
  }
  void TearDown() override {
    GameResetForTests();
    seam::ResetAll();
    strova::detail::deviceServiceHooks() = savedHooks;
    Application::m_DriverType = 0;
    DeviceConfig::ResetForTests();
    NoteShellManagers();
    g_journal = nullptr;
  }
  // The lines between two lines (both included), or nothing when either is missing.
  static Lines Between(const Lines& lines, const std::string& first, const std::string& last) {
    auto a = std::find(lines.begin(), lines.end(), first);
    auto b = std::find(a, lines.end(), last);
    if (a == lines.end() || b == lines.end()) return {};
    return Lines(a, b + 1);
  }
  static Lines Without(Lines lines, const std::string& prefix) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; }),
                lines.end());
    return lines;
  }
  Game* hub() { return Game::s_pInstance; }
  // A hub after Init whose first menu runs the recording state of that name.
  void enterState(const std::string& name) {
    state.name = name;
    menus.menus[1].stateRow = 1;
    menus.states[1] = {&state, false};
    Game::CreateGame();
    hub()->Init();
    Game::GetStateStack()->DoStateChange();  // the first menu's state is pushed
    journal.take();
  }

  Journal journal;
  Managers managers;
  Strings strings;
  Font font;
  PostFX postFX;
  Menus menus;
  SWF swf;
  kestrtest::LoadingScreen loading;
  kestrtest::Scenes scenes;
  SceneManager sceneManager;
  Nodes nodes;
  QuietRace race;
  RecordingDriverInstall driverInstall;
  strova::detail::SDeviceServiceHooks savedHooks;
  kestrtest::RecordingState state{journal, "S"};
};

TEST_F(GameHubTest, ConstructionCreatesTheDeviceThenTheManagersInOrder) {
  Game::NATIVE_SCREEN_WIDTH = 800;
  Game::NATIVE_SCREEN_HEIGHT = 480;
  Game::CreateGame();
  ASSERT_NE(hub(), nullptr);
  // The device's GUI environment loads its built-in font with mip-maps switched off.
  EXPECT_EQ((Lines{"device created", "setOption(16,0)", "CreateStringManager", "make T_SWFManager", "make FlashDataBase", "make RayCastManager", "+StateStack",
                   "+Accelerometer", "+Gyroscope", "make ScriptManager", "make TrophyManager", "make NavLineManager",
                   "make TrafficManager", "make CWeatherManager", "make IOManager", "make ProfileManager"}),
            journal.take());
  EXPECT_NE(SoundManager::PeekInstance(), nullptr) << "the hub makes the sound manager itself";
  // The scene files' textures come through the game's factory.
  ASSERT_NE(strova::collada::CResFileManager::Inst, nullptr);
  ASSERT_NE(hub()->m_pResFactory, nullptr);
  EXPECT_EQ(strova::collada::CResFileManager::Inst->getResFactory(), hub()->m_pResFactory);
  const strova::SCreationParameters& params = hub()->m_pDevice->getCreationParameters();
  EXPECT_EQ(params.driverType, strova::video::EDT_OGLES2);
  EXPECT_EQ(params.windowSize.Width, 800);
  EXPECT_EQ(params.windowSize.Height, 480);
  EXPECT_EQ(params.bits, 16);
  EXPECT_FALSE(params.fullscreen);
  EXPECT_TRUE(params.stencilBuffer);
  EXPECT_FALSE(params.extraFlag);
  EXPECT_EQ(GetGameDriver(), kestrtest::CRecordingVideoDriver::Last());
  EXPECT_EQ(GetGameDevice(), hub()->m_pDevice);
  // Race type 0 with the defaults; nothing selected, no scene.
  EXPECT_EQ(hub()->m_raceType, 0);
  EXPECT_EQ(hub()->m_laps, 3);
  // The race description starts cleared: empty list and strings, zero counters.
  const Game::RaceInfo& info = hub()->m_raceInfo;
  EXPECT_EQ(info.laps, 3);
  EXPECT_TRUE(info.m_checkpointTimes.empty());
  EXPECT_TRUE(info.m_gapAheadText.empty() && info.m_gapAheadName.empty());
  EXPECT_TRUE(info.m_gapBehindText.empty() && info.m_gapBehindName.empty());
  EXPECT_EQ(info.m_duelGap + info.m_checkpointDelta + info.m_nextCheckpointTime + info.m_collectorGap, 0);
  EXPECT_EQ(info.m_gapAheadRank + info.m_gapBehindRank, 0);
  EXPECT_FALSE(info.m_duelGapChanged || info.m_checkpointDeltaChanged);
  EXPECT_EQ(hub()->m_raceInfo.laps, 3);
  EXPECT_EQ(Game::m_numberOfOpponents, 5);
  EXPECT_EQ(hub()->GetTime(), 0);
  EXPECT_FALSE(hub()->m_showFPS);
  EXPECT_EQ(Game::GetScene(), nullptr);
  EXPECT_EQ(Game::GetStateStack()->GetDepth(), 0u);
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, MENU_NONE) << "no menu before Init";
}

TEST_F(GameHubTest, TeardownEmptiesTheStackThenDeletesInOrderAndDropsTheDeviceLast) {
  enterState("S");
  hub()->SetScene(kestrtest::Scenes::Make("garage.bdae"));
  ResetBaseSceneStatics();  // the state leaves it to the hub
  journal.take();
  const strova::collada::CResFactory* factory = hub()->m_pResFactory;

  Game::DestroyGame();
  EXPECT_EQ(hub(), nullptr);
  const strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst;
  EXPECT_TRUE(files == nullptr || files->getResFactory() != factory) << "the factory goes with the hub";
  EXPECT_EQ(SoundManager::PeekInstance(), nullptr);
  const Lines expected = {"S.Destroy(1)", "MenuDataRelease", "DesactivateEffect", "delete IOManager", "SWFUninit",
                          "delete T_SWFManager",
                          "delete FlashDataBase", "delete RayCastManager", "-StateStack", "-Accelerometer",
                          "-Gyroscope", "delete ScriptManager", "delete TrophyManager", "delete SceneObjectManager",
                          "delete NavLineManager", "delete TrafficManager", "delete ProfileManager", "delete CarManager",
                          "delete CWeatherManager", "delete CMinimapManager", "delete RaceManager", "delete SponsorMng",
                          "delete TuningManager", "delete DecalsManager", "delete TrackManager", "PostEffects.Delete",
                          "DeleteScene(garage.bdae)", "removeUnused", "DestroyStringManager", "delete EventManager",
                          "delete CareerManager", "device dropped"};
  EXPECT_EQ(expected, Without(journal.take(), "Loading."));
}

TEST_F(GameHubTest, CreatingAgainReplacesTheHubAndItsDeviceAndDestroyingNothingIsHarmless) {
  Game::DestroyGame();
  EXPECT_TRUE(journal.take().empty());
  Game::CreateGame();
  Game* first = hub();
  journal.take();
  Game::CreateGame();
  const Lines lines = journal.take();
  ASSERT_FALSE(lines.empty());
  // The old hub with its device is gone before the new device is made.
  auto dropped = std::find(lines.begin(), lines.end(), "device dropped");
  auto created = std::find(lines.begin(), lines.end(), "device created");
  ASSERT_NE(dropped, lines.end());
  EXPECT_LT(dropped, created);
  EXPECT_NE(hub(), nullptr);
  EXPECT_NE(Singleton<StateStack>::PeekInstance(), nullptr) << "fresh managers for the new hub";
  (void)first;
}

TEST_F(GameHubTest, InitReadsTheDataFolderArchivesAndPacksThenSelectsTheFirstMenu) {
  kestrtest::TempDataFolder folder;
  // A texture archive and the asset-name map of the data folder.
  ASSERT_EQ(0, kestrtest::runCommand("mkdir -p '" + folder.path() + "zipsrc' && printf car > '" + folder.path() +
                                     "zipsrc/car.tga'"));
  const std::vector<unsigned char> zip = kestrtest::runZipTool(folder.path() + "zipsrc", "t.zip", "-q", {"car.tga"});
  ASSERT_FALSE(zip.empty());
  folder.write("carTextures.zip", zip);
  folder.write("file000000.dat",
               kestrtest::writeAssetMap({{"stored.bin", "wanted.bin"}}, strova::io::SObfuscationScheme::Key));
  folder.write("stored.bin", kestrtest::scrambleFirstBytes({'d', 'a', 't', 'a', '!'}));
  kestrtest::EngineLogCapture log;

  Game::CreateGame();
  journal.take();
  strova::video::CTextureManager* textures = GetGameDriver()->getTextureManager();
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(textures->getCreationFlags(), 0x43u);
  EXPECT_TRUE(hub()->Init());
  // The real texture manager loses the lowest creation flag: no client copies kept.
  EXPECT_EQ(textures->getCreationFlags(), 0x42u);
  EXPECT_EQ((Lines{"MenuDataInit", "SWFInit", "InitStrings(1)", "init CarManager",
                   "init TrafficManager", "init EventManager", "init CareerManager", "init TrackManager",
                   "init SponsorMng", "init TuningManager", "init DecalsManager", "init CWeatherManager",
                   "getFont(font_simple1.bmp)", "SpriteBankLinear", "setSkinFont", "PostEffects.Create"}),
            journal.take());
  EXPECT_EQ(1, log.count(("------ PATH = " + folder.path()).c_str())) << log.all();

  strova::io::IFileSystem* files = GetGameDevice()->getFileSystem();
  EXPECT_EQ(folder.path(), files->getWorkingDirectory());
  strova::io::IReadFile* texture = files->createAndOpenFile("textures/car.tga");
  ASSERT_NE(texture, nullptr) << "the texture archives are searched, paths ignored";
  char bytes[8] = {};
  EXPECT_EQ(texture->read(bytes, 8), 3);
  EXPECT_STREQ(bytes, "car");
  texture->drop();
  strova::io::IReadFile* mapped = files->createAndOpenFile("wanted.bin");
  ASSERT_NE(mapped, nullptr) << "the asset-name map is registered";
  char data[8] = {};
  EXPECT_EQ(mapped->read(data, 8), 5);
  EXPECT_STREQ(data, "data!");
  mapped->drop();

  // The first menu is requested and opens at the next state change.
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, MENU_INIT);
  Game::GetStateStack()->DoStateChange();
  EXPECT_EQ(Game::GetStateStack()->m_currentMenu, MENU_INIT);
}

// The device is always asked for driver type 1; the application's type 0 only leaves out
// the stencil buffer and the post-effect chain.
TEST_F(GameHubTest, TheCameraIsTheCurrentScenesAndNoneWithoutAScene) {
  EXPECT_EQ(Game::GetCamera(), nullptr) << "no hub";
  Game::CreateGame();
  EXPECT_EQ(Game::GetCamera(), nullptr) << "no scene to ask";
  BaseScene* garage = kestrtest::Scenes::Make("garage.bdae");
  hub()->SetScene(garage);
  EXPECT_EQ(Game::GetCamera(), nullptr) << "the scene has no camera yet";
  garage->SceneCreateCamera();
  ASSERT_NE(garage->GetCamera(), nullptr);
  EXPECT_EQ(Game::GetCamera(), garage->GetCamera());
}

TEST_F(GameHubTest, DriverTypeZeroHasNoStencilOrPostEffects) {
  Application::m_DriverType = 0;
  font.exists = false;
  Game::CreateGame();
  const strova::SCreationParameters& params = hub()->m_pDevice->getCreationParameters();
  EXPECT_EQ(params.driverType, strova::video::EDT_OGLES2);
  EXPECT_FALSE(params.stencilBuffer);
  ASSERT_NE(GetGameDriver(), nullptr);
  EXPECT_EQ(GetGameDriver(), kestrtest::CRecordingVideoDriver::Last());
  hub()->Init();
  const Lines lines = journal.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PostEffects.Create"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "setSkinFont"), 0) << "no font: nothing to set";
  EXPECT_EQ(hub()->m_pPostEffects, nullptr);
  journal.take();
  hub()->GameRender();
  const Lines frame = journal.take();
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "PreDraw"), 0);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "PostDraw"), 0);
}

// A test that wants the null driver says so in the device's creation record.
TEST_F(GameHubTest, TheCreationRecordHookChoosesTheNullDriver) {
  Game::SetDeviceParametersHook([](strova::SCreationParameters& params) { params.driverType = strova::video::EDT_NULL; });
  Game::CreateGame();
  const strova::SCreationParameters& params = hub()->m_pDevice->getCreationParameters();
  EXPECT_EQ(params.driverType, strova::video::EDT_NULL);
  EXPECT_TRUE(params.stencilBuffer) << "the rest of the record is the hub's";
  ASSERT_NE(GetGameDriver(), nullptr);
  EXPECT_NE(GetGameDriver(), kestrtest::CRecordingVideoDriver::Last());
  Game::DestroyGame();
  Game::SetDeviceParametersHook(nullptr);
  Game::CreateGame();
  EXPECT_EQ(hub()->m_pDevice->getCreationParameters().driverType, strova::video::EDT_OGLES2);
}

TEST_F(GameHubTest, WithoutAnOpenGLES2DriverTheGameRunsOnTheNullDriver) {
  kestrhost::LogCapture log;
  // The back end cannot start (the fixture's recording factory is put back at its end).
  strova::CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(
      [](strova::IDevice*) -> strova::video::IVideoDriver* { return nullptr; });
  Game::CreateGame();
  ASSERT_NE(GetGameDevice(), nullptr);
  ASSERT_NE(GetGameDriver(), nullptr);
  EXPECT_EQ(GetGameDevice()->getCreationParameters().driverType, strova::video::EDT_NULL);
  EXPECT_TRUE(log.contains("Game", "no OpenGL ES 2 driver: the game runs on the null driver"));
}

TEST_F(GameHubTest, AnUpdateAddsTheFrameTimeDrainsInputAndRunsTheStateAndTheMusic) {
  enterState("S");
  journal.take();
  hub()->AddMouseEvent(TOUCH_EVENT_PRESS, 5, 6, 77);
  EXPECT_TRUE(hub()->GameUpdate(40));
  EXPECT_TRUE(hub()->GameUpdate(25));
  EXPECT_EQ(Game::s_nTrueDT, 25);
  EXPECT_EQ(hub()->GetTime(), 65);
  const Lines lines = journal.take();
  // Input first, then the state, then the music.
  auto touch = std::find(lines.begin(), lines.end(), "SWFTouch(0,5,6,0)");
  auto update = std::find(lines.begin(), lines.end(), "S.Update(40)");
  ASSERT_NE(touch, lines.end());
  EXPECT_LT(touch, update);
  EXPECT_EQ(hub()->GetLastX(), 5) << "the touch reached the touch screen";
}

TEST_F(GameHubTest, TheFpsOverlayColoursTheFrameLoad) {
  struct Drawn : seam::GuiFont {
    std::vector<std::wstring> texts;
    std::vector<uint32_t> colours;
    void draw(const wchar_t* t, int, int, int, int, uint32_t c, bool, bool) override {
      texts.push_back(t);
      colours.push_back(c);
    }
  } drawn;
  Game::CreateGame();
  seam::SetFont(&drawn);
  hub()->m_showFPS = true;
  strova::video::IVideoDriver* driver = GetGameDriver();
  // Load = primitives + 200 per draw call.
  struct Case {
    unsigned primitives, drawCalls;
    ePrintColor colour;
  } cases[] = {{0, 60, PRINT_COLOR_CYAN},     {11999, 0, PRINT_COLOR_GREEN}, {0, 100, PRINT_COLOR_BLUE},
               {19999, 0, PRINT_COLOR_CYAN}, {0, 0, PRINT_COLOR_GREEN},     {19800, 1, PRINT_COLOR_BLUE}};
  for (const Case& c : cases) {
    driver->PrimitivesDrawn = c.primitives;
    driver->DrawCalls = c.drawCalls;
    driver->endScene();  // the counters of the last frame
    hub()->GameUpdate(16);
    PrintScreen("reference", 0, 0, c.colour);
    drawn.texts.clear();
    drawn.colours.clear();
    PrintScreenDraw();
    ASSERT_EQ(drawn.texts.size(), 2u);
    const std::wstring expected = L"FPS: " + std::to_wstring(driver->getFPS()) + L" | DrawCalls3D: " +
                                  std::to_wstring(c.drawCalls) + L" | Tris: " + std::to_wstring(c.primitives);
    EXPECT_EQ(drawn.texts[0], expected);
    EXPECT_EQ(drawn.colours[0], drawn.colours[1]) << c.primitives << " + 200 x " << c.drawCalls;
  }
  hub()->m_showFPS = false;
  hub()->GameUpdate(16);
  EXPECT_EQ(PrintScreenPending(), 0);
}

TEST_F(GameHubTest, ARenderDrawsBetweenBeginAndEndSceneInItsOrder) {
  enterState("GS_Other");
  journal.take();
  PrintScreen("debug", 1, 1, PRINT_COLOR_WHITE);
  hub()->GameRender();
  EXPECT_EQ((Lines{"beginScene", "setOption(256,1)", "SWFRender(1)", "PreDraw", "drawAll(null,0,0)", "PostDraw",
                   "SWFRender(0)", "beginScene2D", "endScene2D", "endScene"}),
            journal.take());
  // The scene manager already ran the post pass: no second one.
  sceneManager.passDone = true;
  hub()->GameRender();
  const Lines lines = journal.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PostDraw"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PreDraw"), 1);
}

TEST_F(GameHubTest, TheSceneIsDrawnByTheCurrentStateAndTheRaceWaitsForItsLoading) {
  menus.menus[1].stateRow = 1;
  menus.states[1] = {&race, false};
  Game::CreateGame();
  hub()->Init();
  Game::GetStateStack()->DoStateChange();
  journal.take();
  race.m_isLoading = true;
  hub()->GameRender();
  Lines lines = journal.take();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("drawAll", 0) == 0; }),
            0);
  race.m_isLoading = false;
  hub()->GameRender();
  lines = journal.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "drawAll(null,0,0)"), 1);
}

TEST_F(GameHubTest, TheGarageDrawsTheSelectedCarMirroredBelowTheFloor) {
  enterState("GS_MenuMain");
  DeviceConfig::s_useGarageReflection = true;
  journal.take();

  // No car: the scene once, without the light flag.
  hub()->GameRender();
  EXPECT_EQ((Lines{"drawAll(null,0,0)"}), Between(journal.take(), "drawAll(null,0,0)", "drawAll(null,0,0)"));

  // The shown car: a display car whose build stopped at once, on the car node's token.
  bool abort = true;
  RaceCar car(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, &abort);
  car.m_node = reinterpret_cast<strova::scene::ISceneNode*>(&g_carNodeToken);
  state.m_pCurrentCar = &car;
  hub()->GameRender();
  EXPECT_EQ((Lines{"find(daem,car)", "frontFace(mesh0,1)", "frontFace(mesh1,1)", "scale(car,1,-1,1)", "abs(car)",
                   "find(lght,root)", "invertY(light0)", "abs(light0)", "invertY(light1)", "abs(light1)",
                   "VisibilityChanged", "drawAll(car,0,1)", "find(lght,root)", "invertY(light0)", "abs(light0)",
                   "invertY(light1)", "abs(light1)", "find(daem,car)", "frontFace(mesh0,0)", "frontFace(mesh1,0)",
                   "scale(car,1,1,1)", "abs(car)", "VisibilityChanged", "drawAll(null,1,0)"}),
            Between(journal.take(), "find(daem,car)", "drawAll(null,1,0)"));

  // Without the device's garage reflection, or with the switch off, the car is drawn once.
  for (int off = 0; off < 2; ++off) {
    DeviceConfig::s_useGarageReflection = off == 1;
    Game::EnableMirroredCar = off == 0;
    hub()->GameRender();
    const Lines lines = journal.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "drawAll(car,0,1)"), 0) << off;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "drawAll(null,1,0)"), 1) << off;
  }
  state.m_pCurrentCar = nullptr;
  car.m_node = nullptr;  // a token, not a node the car holds
}

}  // namespace

namespace {

// A node of the engine's tree for the seam tests.
class SeamTestNode : public strova::scene::ISceneNode {
 public:
  explicit SeamTestNode(int id) : ISceneNode(id) {}
  void render(void*) override {}
  const strova::core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return strova::scene::makeSceneNodeType('l', 'g', 'h', 't'); }
  strova::core::aabbox3df Box;
};

class TimeRecorder : public strova::scene::ISceneNodeAnimator {
 public:
  void animateNode(strova::scene::ISceneNode*, unsigned int timeMs) override { last = static_cast<int>(timeMs); }
  ISceneNodeAnimator* createClone() override { return nullptr; }
  int last = -1;
};

}  // namespace

TEST_F(GameHubTest, WithoutTheGamesSceneManagerTheShellReachesTheDevicesOwn) {
  seam::SetSceneManager(nullptr);
  seam::SetNodes(nullptr);
  EXPECT_EQ(seam::SceneMgr().getRootSceneNode(), nullptr);  // no hub yet: skipped
  seam::SceneMgr().update(16.0f, false);

  Application::m_DriverType = 0;
  Game::CreateGame();
  strova::scene::CSceneManager* smgr = hub()->m_pSceneManager;
  ASSERT_NE(smgr, nullptr);
  EXPECT_EQ(seam::SceneMgr().getRootSceneNode(), smgr->getRootSceneNode());

  SeamTestNode* light = new SeamTestNode(1);
  smgr->getRootSceneNode()->addChild(light);
  light->drop();
  light->setPosition(strova::core::vector3df(1, 2, 3));
  TimeRecorder* recorder = new TimeRecorder();
  light->addAnimator(recorder);
  recorder->drop();
  seam::SceneMgr().update(16.0f, false);
  seam::SceneMgr().update(16.0f, false);
  EXPECT_EQ(recorder->last, 32);

  std::vector<void*> found;
  seam::Nodes().getSceneNodesFromType(light->getType(), found, seam::SceneMgr().getRootSceneNode());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], light);
  seam::Nodes().InvertPositionY(found[0]);
  seam::Nodes().setScale(found[0], 1.0f, -1.0f, 1.0f);
  seam::Nodes().updateAbsolutePosition(found[0]);
  EXPECT_EQ(light->getAbsolutePosition(), strova::core::vector3df(1, -2, 3));
  EXPECT_EQ(light->getScale(), strova::core::vector3df(1, -1, 1));
  seam::Nodes().InvertPositionY(nullptr);  // null nodes are skipped
}

namespace {

// Files itself in the solid pass and counts its draws.
class DrawnNode : public strova::scene::ISceneNode {
 public:
  DrawnNode() : ISceneNode(-1) {}
  bool onRegisterSceneNode() override {
    getSceneManager()->registerNodeForRendering(this, nullptr, nullptr, strova::scene::ERP_SOLID);
    return true;
  }
  void render(void*) override { ++Draws; }
  const strova::core::aabbox3df& getBoundingBox() const override { return Box; }
  strova::core::aabbox3df Box;
  int Draws = 0;
};

}  // namespace

TEST_F(GameHubTest, TheFramesSceneDrawReachesTheDevicesSceneManager) {
  CustomStrovaFactory::InstallSceneManagerHook();  // as at library load; other tests reset the hooks
  seam::SetSceneManager(nullptr);
  seam::SceneMgr().drawAll(nullptr, false, false);  // no hub yet: skipped
  Application::m_DriverType = 0;
  enterState("GS_Other");
  // The device's manager is the game's, whichever seam forwards the frame to it.
  CustomSceneManager* smgr = dynamic_cast<CustomSceneManager*>(hub()->m_pSceneManager);
  ASSERT_NE(smgr, nullptr);
  DrawnNode* whole = new DrawnNode();
  smgr->getRootSceneNode()->addChild(whole);
  whole->drop();
  DrawnNode* part = new DrawnNode();
  whole->addChild(part);
  part->drop();
  DrawnNode* other = new DrawnNode();
  smgr->getRootSceneNode()->addChild(other);
  other->drop();

  // Without an active camera the game's manager draws nothing.
  hub()->GameRender();
  EXPECT_EQ(whole->Draws, 0);
  strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(
      -1, strova::core::vector3df(0, 0, -10), strova::core::vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  hub()->GameRender();
  EXPECT_EQ(whole->Draws, 1);
  EXPECT_EQ(part->Draws, 1);
  EXPECT_EQ(other->Draws, 1);
  // A start node draws its subtree alone (registered again after a visibility notice).
  smgr->notifyVisibilityChanged();
  seam::SceneMgr().drawAll(whole, false, true);
  EXPECT_EQ(whole->Draws, 2);
  EXPECT_EQ(part->Draws, 2);
  EXPECT_EQ(other->Draws, 1);
}
