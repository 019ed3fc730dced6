// The hub's life and frame with the game's own managers, over the device's own scene
// manager, GUI and the game's post-effect chain, and recording doubles of the neighbours
// that live elsewhere: construction and teardown, Init, the update with its FPS overlay,
// the render with the garage reflection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/RecordingDriverInstall.h"
#include "platform/state/HubDoubles.h"
#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "SEvent.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/render/PostEffects.h"
#include "gui/BuiltInFont.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/SObfuscationScheme.h"
#include "collada/file/CResFactory.h"
#include "collada/file/CResFileManager.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TrophyManager.h"
#include "game/career/TuningManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileManager.h"
#include "game/race/RaceManager.h"
#include "game/render/CustomResFactory.h"
#include "game/world/CMinimapManager.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "game/car/RaceCar.h"
#include "game/sound/SoundManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "game/race/GS_Race.h"
#include "platform/Application.h"
#include "platform/hub/DebugText.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "platform/state/StateStack.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/createSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "support/AssetMapWriter.h"
#include "support/CareerTablesWriter.h"
#include "support/EngineLogCapture.h"
#include "support/StringPackWriter.h"
#include "support/AssetSceneWriter.h"
#include "support/RecordingFont.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"
#include "video/ITexture.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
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

// Which of the game's managers exist, by name.
struct ManagerPresence {
  const char* name;
  bool exists;
};
std::vector<ManagerPresence> GameManagers() {
  return {{"StringManager", StringManager::s_pStringManagerInstance != nullptr},
          {"T_SWFManager", Singleton<T_SWFManager>::PeekInstance() != nullptr},
          {"FlashDataBase", Singleton<FlashDataBase>::PeekInstance() != nullptr},
          {"RayCastManager", Singleton<RayCastManager>::PeekInstance() != nullptr},
          {"ScriptManager", Singleton<ScriptManager>::PeekInstance() != nullptr},
          {"TrophyManager", Singleton<TrophyManager>::PeekInstance() != nullptr},
          {"NavLineManager", Singleton<NavLineManager>::PeekInstance() != nullptr},
          {"TrafficManager", Singleton<TrafficManager>::PeekInstance() != nullptr},
          {"CWeatherManager", Singleton<CWeatherManager>::PeekInstance() != nullptr},
          {"IOManager", Singleton<IOManager>::PeekInstance() != nullptr},
          {"ProfileManager", Singleton<ProfileManager>::PeekInstance() != nullptr},
          {"SceneObjectManager", Singleton<SceneObjectManager>::PeekInstance() != nullptr},
          {"CarManager", Singleton<CarManager>::PeekInstance() != nullptr},
          {"CMinimapManager", Singleton<CMinimapManager>::PeekInstance() != nullptr},
          {"RaceManager", Singleton<RaceManager>::PeekInstance() != nullptr},
          {"SponsorMng", Singleton<SponsorMng>::PeekInstance() != nullptr},
          {"TuningManager", Singleton<TuningManager>::PeekInstance() != nullptr},
          {"DecalsManager", Singleton<DecalsManager>::PeekInstance() != nullptr},
          {"TrackManager", TrackManager::PeekInstance() != nullptr},
          {"EventManager", Singleton<EventManager>::PeekInstance() != nullptr},
          {"CareerManager", Singleton<CareerManager>::PeekInstance() != nullptr}};
}
Lines ExistingManagers() {
  Lines names;
  for (const ManagerPresence& m : GameManagers())
    if (m.exists) names.push_back(m.name);
  return names;
}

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

// Files itself in the solid pass and notes each draw in the journal: "drawn <name>", with
// what the note function adds.
class DrawnNode : public strova::scene::ISceneNode {
 public:
  explicit DrawnNode(std::string name) : ISceneNode(-1), Name(std::move(name)) {}
  bool onRegisterSceneNode() override {
    getSceneManager()->registerNodeForRendering(this, nullptr, nullptr, strova::scene::ERP_SOLID);
    return true;
  }
  void render(void*) override {
    ++Draws;
    if (g_journal) g_journal->add("drawn " + Name + (Note ? Note() : std::string()));
  }
  const strova::core::aabbox3df& getBoundingBox() const override { return Box; }
  strova::core::aabbox3df Box;
  std::string Name;
  std::function<std::string()> Note;
  int Draws = 0;
};

// A node of the given type code that draws nothing.
class TypedNode : public strova::scene::ISceneNode {
 public:
  explicit TypedNode(uint32_t type) : ISceneNode(-1), Type(type) {}
  void render(void*) override {}
  const strova::core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return Type; }
  strova::core::aabbox3df Box;
  uint32_t Type;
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
      : menus(journal), swf(journal), loading(journal), scenes(journal), driverInstall(&journal.lines) {}
  void SetUp() override {
    g_journal = &journal;
    NoteShellManagers();
    journal.take();
    strova::detail::SDeviceServiceHooks& hooks = strova::detail::deviceServiceHooks();
    savedHooks = hooks;
    hooks.createAnimationStreamingManager = &MakeStreaming;
    hooks.deleteAnimationStreamingManager = &DeleteStreaming;
    CustomStrovaFactory::InstallSceneManagerHook();  // as at library load; other tests reset the hooks
    ::MenuTable::Install(&menus);
    FlashMovies::Install(&swf);
    ::LoadingScreen::Install(&loading);
    Application::m_DriverType = 1;
  }
  void TearDown() override {
    GameResetForTests();
    ::MenuTable::Install(nullptr);
    FlashMovies::Install(nullptr);
    ::LoadingScreen::Install(nullptr);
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
  static strova::gui::IGUIEnvironment* gui() { return GetGameDevice()->getGUIEnvironment(); }
  // The device's scene manager with an active camera looking at the origin from z = -10.
  strova::scene::CSceneManager* sceneWithCamera() {
    strova::scene::CSceneManager* smgr = hub()->m_pSceneManager;
    strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(
        -1, strova::core::vector3df(0, 0, -10), strova::core::vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    return smgr;
  }
  // A drawn node under parent (the scene's root when null), held by its parent.
  DrawnNode* addDrawn(const std::string& name, strova::scene::ISceneNode* parent = nullptr) {
    DrawnNode* node = new DrawnNode(name);
    (parent ? parent : hub()->m_pSceneManager->getRootSceneNode())->addChild(node);
    node->drop();
    return node;
  }
  static Lines Drawn(const Lines& lines) {
    Lines out;
    for (const std::string& l : lines)
      if (l.compare(0, 6, "drawn ") == 0) out.push_back(l);
    return out;
  }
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
  Menus menus;
  SWF swf;
  kestrtest::LoadingScreen loading;
  kestrtest::Scenes scenes;
  QuietRace race;
  RecordingDriverInstall driverInstall;
  strova::detail::SDeviceServiceHooks savedHooks;
  kestrtest::RecordingState state{journal, "S"};
};

TEST_F(GameHubTest, ConstructionCreatesTheDeviceThenTheManagersTheMenusNeed) {
  Game::NATIVE_SCREEN_WIDTH = 800;
  Game::NATIVE_SCREEN_HEIGHT = 480;
  Game::CreateGame();
  ASSERT_NE(hub(), nullptr);
  // The device's GUI environment loads its built-in font with mip-maps switched off.
  EXPECT_EQ((Lines{"device created", "setOption(16,0)"}), journal.take());
  // The shell's managers and the ones every menu needs; the catalogues and the race's
  // managers wait for their getters.
  NoteShellManagers();
  EXPECT_EQ((Lines{"+StateStack", "+Accelerometer", "+Gyroscope"}), journal.take());
  EXPECT_EQ((Lines{"StringManager", "T_SWFManager", "FlashDataBase", "RayCastManager", "ScriptManager", "TrophyManager",
                   "NavLineManager", "TrafficManager", "CWeatherManager", "IOManager", "ProfileManager"}),
            ExistingManagers());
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

TEST_F(GameHubTest, TeardownEmptiesTheStackAndDeletesEveryManagerWithTheDevice) {
  enterState("S");
  hub()->SetScene(kestrtest::Scenes::Make("garage.bdae"));
  ResetBaseSceneStatics();  // the state leaves it to the hub
  // The managers made on first use (the level objects' one only comes with a track).
  Game::GetCarMgr();
  Game::GetRaceManager();
  Game::GetEventMgr();
  Game::GetCareerMgr();
  Game::GetSponsorMng();
  Game::GetTuningManager();
  Game::GetDecalsManager();
  Game::GetTrackMgr();
  Singleton<CMinimapManager>::ManageInstance(false);
  ASSERT_EQ(ExistingManagers().size(), GameManagers().size() - 1);
  NoteShellManagers();
  journal.take();
  const strova::collada::CResFactory* factory = hub()->m_pResFactory;

  Game::DestroyGame();
  EXPECT_EQ(hub(), nullptr);
  const strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst;
  EXPECT_TRUE(files == nullptr || files->getResFactory() != factory) << "the factory goes with the hub";
  EXPECT_EQ(SoundManager::PeekInstance(), nullptr);
  NoteShellManagers();
  const Lines expected = {"S.Destroy(1)",   "MenuDataRelease", "SWFUninit",      "DeleteScene(garage.bdae)",
                          "removeUnused",   "device dropped", "-StateStack",     "-Accelerometer", "-Gyroscope"};
  EXPECT_EQ(expected, Without(journal.take(), "Loading."));
  EXPECT_TRUE(ExistingManagers().empty()) << "every manager goes with the hub, those made on first use too";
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
  kestrtest::writeStringPackSamples(folder.path());
  std::vector<kestrtest::SampleEvent> events(3);
  for (int i = 0; i < 3; ++i) events[i].id = i;
  folder.write("file01e.bin", kestrtest::writeEventTable(events));
  // A texture archive and the asset-name map of the data folder.
  ASSERT_EQ(0, kestrtest::runCommand("mkdir -p '" + folder.path() + "zipsrc' && printf car > '" + folder.path() +
                                     "zipsrc/car.tga'"));
  const std::vector<unsigned char> zip = kestrtest::runZipTool(folder.path() + "zipsrc", "t.zip", "-q", {"car.tga"});
  ASSERT_FALSE(zip.empty());
  folder.write("carTextures.zip", zip);
  folder.write("file000000.dat",
               kestrtest::writeAssetMap({{"stored.bin", "wanted.bin"}}, strova::io::SObfuscationScheme::Key));
  folder.write("stored.bin", kestrtest::scrambleFirstBytes({'d', 'a', 't', 'a', '!'}));
  // The GUI font of the start-up: a bitmap font (the engine's own image under that name).
  folder.write("font_simple1.bmp", std::vector<unsigned char>(strova::gui::BuiltInFontData, strova::gui::BuiltInFontData + strova::gui::BuiltInFontDataSize));
  kestrtest::EngineLogCapture log;

  Game::CreateGame();
  journal.take();
  strova::video::CTextureManager* textures = GetGameDriver()->getTextureManager();
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(textures->getCreationFlags(), 0x43u);
  EXPECT_TRUE(hub()->Init());
  // The real texture manager loses the lowest creation flag: no client copies kept.
  EXPECT_EQ(textures->getCreationFlags(), 0x42u);
  // The weather loads its three textures with the driver's mip-maps off (and back); the
  // font's texture is made with them off; the post-effect chain makes its targets with them
  // off and puts the option back as it was.
  EXPECT_EQ((Lines{"MenuDataInit", "SWFInit", "setOption(16,0)", "setOption(16,0)", "setOption(16,0)",
                   "setOption(16,0)", "setOption(16,0)", "setOption(16,0)", "setOption(16,0)",
                   "setOption(16,0)", "setOption(16,0)"}),
            journal.take());
  // The English strings and the event table of the folder are read.
  ASSERT_NE(StringManager::s_pStringManagerInstance, nullptr);
  EXPECT_STREQ(StringManager::s_pStringManagerInstance->GetString(0x600D6), "$");
  EXPECT_EQ(Game::GetEventMgr()->GetEventCount(), 3);
  // The font is the skin's default font now, every texture of its sprite bank filtered linearly.
  strova::gui::IGUIFont* font = gui()->getFont("font_simple1.bmp");
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font, gui()->getBuiltInFont());
  EXPECT_EQ(gui()->getSkin()->getFont(strova::gui::EGDF_DEFAULT), font);
  ASSERT_EQ(font->getType(), strova::gui::EGFT_BITMAP);
  strova::gui::IGUISpriteBank* bank = static_cast<strova::gui::IGUIFontBitmap*>(font)->getSpriteBank();
  ASSERT_GT(bank->getTextureCount(), 0u);
  for (uint32_t i = 0; i < bank->getTextureCount(); ++i) {
    EXPECT_EQ(bank->getTexture(i)->getMinFilter(), strova::video::ETFT_LINEAR) << i;
    EXPECT_EQ(bank->getTexture(i)->getMagFilter(), strova::video::ETFT_LINEAR) << i;
  }
  // Driver type 1: the game's post-effect chain over the device's scene manager.
  ASSERT_NE(hub()->m_pPostEffects, nullptr);
  EXPECT_EQ(hub()->m_pPostEffects->m_sceneManager, hub()->m_pSceneManager);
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
  Game::CreateGame();
  const strova::SCreationParameters& params = hub()->m_pDevice->getCreationParameters();
  EXPECT_EQ(params.driverType, strova::video::EDT_OGLES2);
  EXPECT_FALSE(params.stencilBuffer);
  ASSERT_NE(GetGameDriver(), nullptr);
  EXPECT_EQ(GetGameDriver(), kestrtest::CRecordingVideoDriver::Last());
  hub()->Init();
  EXPECT_EQ(gui()->getSkin()->getFont(strova::gui::EGDF_DEFAULT), gui()->getBuiltInFont())
      << "no font file: the skin keeps its own";
  EXPECT_EQ(hub()->m_pPostEffects, nullptr);
  journal.take();
  hub()->GameRender();
  EXPECT_EQ(journal.take().back(), "endScene") << "a frame without the chain";
}

TEST_F(GameHubTest, CleanUpEndsTheSelectedPostEffect) {
  enterState("S");
  PostEffects* chain = hub()->m_pPostEffects;
  ASSERT_NE(chain, nullptr);
  const struct {
    int effect, after;
  } cases[] = {{PostEffects::EPE_RADIAL_BLUR, PostEffects::EPE_NULL},
               {PostEffects::EPE_NULL, PostEffects::EPE_NULL},
               {PostEffects::EPE_NONE, PostEffects::EPE_NONE}};  // nothing selected: left alone
  for (const auto& c : cases) {
    chain->SetEffect(c.effect);
    ASSERT_EQ(chain->GetCurrentEffect(), c.effect);
    hub()->CleanUp();
    EXPECT_EQ(chain->GetCurrentEffect(), c.after) << c.effect;
    EXPECT_EQ(hub()->m_pPostEffects, chain) << "the chain lives until the hub goes";
  }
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
  Game::CreateGame();
  kestrtest::RecordingFont* font = new kestrtest::RecordingFont();
  gui()->getSkin()->setFont(font, strova::gui::EGDF_DEFAULT);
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
    font->drawn.clear();
    PrintScreenDraw();
    ASSERT_EQ(font->drawn.size(), 2u);
    const std::wstring expected = L"FPS: " + std::to_wstring(driver->getFPS()) + L" | DrawCalls3D: " +
                                  std::to_wstring(c.drawCalls) + L" | Tris: " + std::to_wstring(c.primitives);
    EXPECT_EQ(font->drawn[0].text, expected);
    EXPECT_EQ(font->drawn[0].colour, font->drawn[1].colour) << c.primitives << " + 200 x " << c.drawCalls;
  }
  hub()->m_showFPS = false;
  hub()->GameUpdate(16);
  EXPECT_EQ(PrintScreenPending(), 0);
  gui()->getSkin()->setFont(nullptr, strova::gui::EGDF_DEFAULT);
  font->drop();
}

TEST_F(GameHubTest, ARenderDrawsBetweenBeginAndEndSceneInItsOrder) {
  enterState("GS_Other");
  sceneWithCamera();
  addDrawn("scene");
  journal.take();
  PrintScreen("debug", 1, 1, PRINT_COLOR_WHITE);
  hub()->GameRender();
  // The game's scene manager draws the 3D scene (its own depth clear and batching switch
  // included) between the Flash render targets and the state's own drawing.
  EXPECT_EQ((Lines{"beginScene", "setOption(256,1)", "SWFRender(1)", "clearBuffers(2)", "setOption(256,0)",
                   "drawn scene", "SWFRender(0)", "beginScene2D", "endScene2D", "endScene"}),
            journal.take());
}

TEST_F(GameHubTest, TheSceneIsDrawnByTheCurrentStateAndTheRaceWaitsForItsLoading) {
  menus.menus[1].stateRow = 1;
  menus.states[1] = {&race, false};
  Game::CreateGame();
  hub()->Init();
  Game::GetStateStack()->DoStateChange();
  journal.take();
  sceneWithCamera();
  addDrawn("scene");
  journal.take();
  race.m_isLoading = true;
  hub()->GameRender();
  EXPECT_TRUE(Drawn(journal.take()).empty());
  race.m_isLoading = false;
  hub()->GameRender();
  EXPECT_EQ((Lines{"drawn scene"}), Drawn(journal.take()));
}

TEST_F(GameHubTest, TheGarageDrawsTheSelectedCarMirroredBelowTheFloor) {
  kestrtest::TempDataFolder data;
  data.write("car.bdae", kestrtest::assetSceneBytes());
  enterState("GS_MenuMain");
  DeviceConfig::s_useGarageReflection = true;
  strova::scene::CSceneManager* smgr = sceneWithCamera();
  ASSERT_TRUE(GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str()));
  // The scene's two lights, and the shown car: a writer-made asset (its mesh nodes' material
  // passes take the winding) with a drawn node in it, under the scene's root.
  strova::scene::ISceneNode* lights[2];
  for (int i = 0; i < 2; ++i) {
    lights[i] = new TypedNode(strova::scene::ESNT_LIGHT);
    smgr->getRootSceneNode()->addChild(lights[i]);
    lights[i]->drop();
    lights[i]->setPosition(strova::core::vector3df(1, 2.0f + i, 3));
    lights[i]->updateAbsolutePosition(false);
  }
  strova::collada::CColladaDatabase db("car.bdae");
  strova::collada::CRootSceneNode* carRoot = db.constructScene(GetGameDriver());
  ASSERT_NE(carRoot, nullptr);
  smgr->getRootSceneNode()->addChild(carRoot);
  strova::core::vector<strova::scene::ISceneNode*> meshes;
  carRoot->getSceneNodesFromType(strova::collada::ESNT_COLLADA_MESH, meshes);
  ASSERT_FALSE(meshes.empty());
  // The winding of every pass of every mesh material: "0", "1" or "mixed".
  auto winding = [&meshes]() {
    std::string seen;
    for (strova::scene::ISceneNode* mesh : meshes) {
      for (unsigned m = 0; m < mesh->getMaterialCount(); ++m) {
        const strova::video::CMaterialRenderer& r = *mesh->getMaterial(m)->Renderer;
        for (uint8_t t = 0; t < r.TechniqueCount; ++t)
          for (uint8_t p = 0; p < r.getTechnique(t).PassCount; ++p) {
            const std::string w = std::to_string(r.getTechnique(t).Passes[p].RenderState.FrontFace);
            seen = seen.empty() || seen == w ? w : "mixed";
          }
      }
    }
    return seen;
  };
  DrawnNode* body = addDrawn("car", carRoot);
  body->Note = [carRoot, &lights, &winding]() {
    return " scaleY " + std::to_string(static_cast<int>(carRoot->getScale().Y)) + " lights " +
           std::to_string(static_cast<int>(lights[0]->getAbsolutePosition().Y)) + "," +
           std::to_string(static_cast<int>(lights[1]->getAbsolutePosition().Y)) + " winding " + winding();
  };
  addDrawn("floor");
  journal.take();

  // No car selected: the scene once.
  hub()->GameRender();
  EXPECT_EQ((Lines{"drawn car scaleY 1 lights 2,3 winding 0", "drawn floor"}), Drawn(journal.take()));

  // The shown car: a display car whose build stopped at once, on the asset's root.
  bool abort = true;
  RaceCar car(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, &abort);
  car.m_node = carRoot;
  state.m_pCurrentCar = &car;
  for (strova::scene::ISceneNode* mesh : meshes) {
    for (unsigned m = 0; m < mesh->getMaterialCount(); ++m) {
      strova::video::CMaterialRenderer& r = *mesh->getMaterial(m)->Renderer;
      for (uint8_t p = 0; p < r.getTechnique(0).PassCount; ++p) r.getTechnique(0).Passes[p].RenderStateDirty = 0;
    }
  }
  hub()->GameRender();
  // First its subtree upside down, the lights mirrored and the winding turned; then the
  // whole scene as it was.
  EXPECT_EQ((Lines{"drawn car scaleY -1 lights -2,-3 winding 1", "drawn car scaleY 1 lights 2,3 winding 0",
                   "drawn floor"}),
            Drawn(journal.take()));
  EXPECT_EQ(carRoot->getScale(), strova::core::vector3df(1, 1, 1));
  EXPECT_EQ(lights[1]->getPosition(), strova::core::vector3df(1, 3, 3));
  const strova::video::CMaterialRenderer& first = *meshes[0]->getMaterial(0)->Renderer;
  EXPECT_TRUE(first.getTechnique(0).Passes[0].RenderStateDirty) << "a changed winding marks its pass";

  // Without the device's garage reflection, or with the switch off, the car is drawn once.
  for (int off = 0; off < 2; ++off) {
    DeviceConfig::s_useGarageReflection = off == 1;
    Game::EnableMirroredCar = off == 0;
    hub()->GameRender();
    EXPECT_EQ((Lines{"drawn car scaleY 1 lights 2,3 winding 0", "drawn floor"}), Drawn(journal.take())) << off;
  }
  Game::EnableMirroredCar = true;
  state.m_pCurrentCar = nullptr;
  car.m_node = nullptr;  // the scene holds the asset
  carRoot->remove();
  carRoot->drop();
}

}  // namespace

TEST_F(GameHubTest, OnTheEnginesOwnSceneManagerTheFrameDrawsThroughIt) {
  strova::detail::deviceServiceHooks().createSceneManager = &strova::scene::createSceneManager;
  Application::m_DriverType = 0;
  enterState("GS_Other");
  ASSERT_NE(hub()->m_pSceneManager, nullptr);
  ASSERT_EQ(GetCustomSceneManager(), nullptr) << "the engine's manager, not the game's";
  sceneWithCamera();
  addDrawn("scene");
  hub()->GameRender();
  EXPECT_EQ((Lines{"drawn scene"}), Drawn(journal.take()));
}

TEST_F(GameHubTest, TheFramesSceneDrawReachesTheDevicesSceneManager) {
  Application::m_DriverType = 0;
  enterState("GS_Other");
  // The device's manager is the game's.
  CustomSceneManager* smgr = dynamic_cast<CustomSceneManager*>(hub()->m_pSceneManager);
  ASSERT_NE(smgr, nullptr);
  DrawnNode* whole = addDrawn("whole");
  DrawnNode* part = addDrawn("part", whole);
  DrawnNode* other = addDrawn("other");

  // Without an active camera the game's manager draws nothing.
  hub()->GameRender();
  EXPECT_EQ(whole->Draws, 0);
  sceneWithCamera();
  hub()->GameRender();
  EXPECT_EQ(whole->Draws, 1);
  EXPECT_EQ(part->Draws, 1);
  EXPECT_EQ(other->Draws, 1);
  // A start node draws its subtree alone (registered again after a visibility notice).
  smgr->notifyVisibilityChanged();
  smgr->drawAll(whole, false, true);
  EXPECT_EQ(whole->Draws, 2);
  EXPECT_EQ(part->Draws, 2);
  EXPECT_EQ(other->Draws, 1);
}
