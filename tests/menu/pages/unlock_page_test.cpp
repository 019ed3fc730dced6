// The unlock page over the sample unlock movie: the voices of each kind with the shared
// generator seeded (its draws against a python3 model of the generator), a cup without id,
// the queue running out, and what the movie receives.
#include "pages_fixture.h"

#include <cstdio>
#include <memory>

#include "collada/nodes/CCameraSceneNode.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/UnlockManager.h"
#include "game/render/CustomSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "support/AssetSceneWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/game/MenuRoomSamples.h"
#include "support/PackFileWriter.h"
#include "support/game/CarPhysicsWriter.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashDataBase.h"
#include "menu/pages/GP_Unlock.h"

using namespace pagestest;

namespace {

// The page takes a plain function as its sound player, which cannot capture anything, so the
// record is kept at file level. It holds the sound ids in the order the page asked for them.
std::vector<int> s_played;
void Record(int sound) { s_played.push_back(sound); }

// The generator's draws of 0 to 4 from a seed, by python3.
std::vector<int> PythonDraws(unsigned seed, int count) {
  // The state carries over from one draw to the next, two steps for each. Seed 12345 becomes
  // 87628868, then 71072467; shifted right by 16 that is 1084, and modulo 5 the first draw is 4.
  // If python3 fails the list comes back short, which the caller checks by its size.
  char command[256];
  std::snprintf(command, sizeof command,
                "python3 -c \"s=%u\nfor i in range(%d):\n  s=(s*1664525+1013904223)%%2**32\n  s=(s*1664525+1013904223)%%2**32\n"
                "  print((s>>16)%%5)\"",
                seed, count);
  std::vector<int> draws;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  int value = 0;
  while (pipe && std::fscanf(pipe.get(), "%d", &value) == 1) draws.push_back(value);
  return draws;
}

// Tests here make their pages as locals, which are destroyed before TearDown takes the sound
// player and the unlock manager away.
class UnlockPageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // The record is static and outlives each test, so sounds of an earlier one must be cleared.
    s_played.clear();
    GP_Unlock::SetSoundPlayer(Record);
    ProfileManager* profiles = Game::GetProfileManager();
    // The slot is chosen first because GetCurrentProfile is read right after it, and the tests
    // check the played marks on that profile.
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    unlocks = UnlockManager::ManageInstance(false);
    unlocks->ClearAllUnlock();
    enter(37);
  }
  void TearDown() override {
    GP_Unlock::SetSoundPlayer(nullptr);
    UnlockManager::ManageInstance(true);
    PagesTest::TearDown();
  }
  PlayerProfile* profile = nullptr;
  UnlockManager* unlocks = nullptr;
};

TEST_F(UnlockPageTest, EachKindPlaysItsFirstVoiceOnceThenItsLaterOne) {
  const unsigned seed = 12345u;
  GP_Unlock::SetRandomSeed(seed);
  // Three draws serve nine cases, since only a car unlock after the first one draws. The kinds
  // between them must leave the generator alone, or the last case would not match draws[2].
  const std::vector<int> draws = PythonDraws(seed, 3);
  ASSERT_EQ(draws.size(), 3u) << "python3 answered";
  GP_Unlock page;
  // The order of the cases matters: the played marks stay in the profile from one case to the
  // next, so the first case of kinds 0, 1 and 2 gives the first voice and later ones the other.
  // With this seed the second case expects 186 + 4 = 190.
  struct Case {
    int kind;
    std::vector<int> sounds;
  } cases[] = {{0, {98, 625}},
               {0, {186 + draws[0], 625}},
               {0, {186 + draws[1], 625}},
               {1, {100, 625}},
               {1, {192, 625}},
               {2, {99, 625}},
               {2, {191, 625}},
               {5, {625}},
               {0, {186 + draws[2], 625}}};
  for (const Case& c : cases) {
    s_played.clear();
    const UnlockInfos item{c.kind, 1};
    EXPECT_TRUE(page.SendNextUnlock(&item));
    EXPECT_EQ(s_played, c.sounds) << "kind " << c.kind;
    EXPECT_EQ(Game::GetFlashDB()->ReadFromDBDouble(99), c.kind);
  }
  EXPECT_TRUE(profile->PlayedVFX(98));
  // A car's voice is 212 plus its id, so id 88 would ask for 300.
  EXPECT_TRUE(profile->PlayedVFX(300)) << "ids past the table count as played: a car voice above 255 never plays";
}

TEST_F(UnlockPageTest, TheUnlockedCarsOwnVoiceFollowsTheIntroVoiceOnce) {
  data.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(7, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                      {"", "", "Kestrel", "GT"}, 5));
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  GP_Unlock page;
  // An update before any unlock has no car to speak for and must stay silent.
  page.ExecuteGPUpdate(33);
  EXPECT_TRUE(s_played.empty()) << "no car shown: no car voice";
  const UnlockInfos car{0, 7};
  ASSERT_TRUE(page.SendNextUnlock(&car));
  EXPECT_EQ(s_played, (std::vector<int>{98, 625}));
  s_played.clear();
  // The recorder makes no sound, so no intro is running to hold the car's voice back, and the
  // first update asks for it.
  page.ExecuteGPUpdate(33);
  EXPECT_EQ(s_played, std::vector<int>{212 + 7}) << "the car's id names its voice";
  EXPECT_TRUE(profile->PlayedVFX(219));
  s_played.clear();
  page.ExecuteGPUpdate(33);
  EXPECT_TRUE(s_played.empty()) << "a car's voice is heard once";
}

TEST_F(UnlockPageTest, ACupWithoutIdWritesNoTypeButStillCallsTheScreen) {
  FlashDataBase* db = Game::GetFlashDB();
  // 77 is a marker: finding it unchanged after the call shows that row 99 was not written.
  db->WriteToDB<int>(99, 77);
  FlashFXHandler* movie = movieOf(14);
  ASSERT_NE(movie, nullptr);
  // Calls the movie has received so far are read off here, so that the single one counted below
  // comes from SendNextUnlock.
  calls(movie);
  GP_Unlock page;
  const UnlockInfos cup{4, -1};
  EXPECT_TRUE(page.SendNextUnlock(&cup));
  EXPECT_EQ(db->ReadFromDBDouble(99), 77) << "no unlock_type";
  EXPECT_EQ(s_played, std::vector<int>{625});
  const std::vector<std::string> made = calls(movie);
  ASSERT_EQ(made.size(), 1u);
  // rfind with position 0 tests for a prefix, leaving the call's arguments open.
  EXPECT_EQ(made[0].rfind("screen.init_unlockables_screen(", 0), 0u) << made[0];
  EXPECT_FALSE(page.SendNextUnlock(nullptr));
}

TEST_F(UnlockPageTest, TracksOutsideTheTwelveGiveAnEmptyNameAndTheQueueShrinksByOneANext) {
  FlashDataBase* db = Game::GetFlashDB();
  // ExecuteGPInit takes the first item off the queue as it shows it, so track 40 is on screen and
  // the item of type 3 is then at the front. The first release takes that one too, and the second
  // finds the queue empty and leaves the page.
  unlocks->AddUnlockedItem(UnlockInfos{6, 40});
  unlocks->AddUnlockedItem(UnlockInfos{3, 1});
  GP_Unlock page;
  page.ExecuteGPInit();
  EXPECT_STREQ(db->ReadFromDBString(115), "") << "an unknown track has no name row";
  EXPECT_EQ(db->ReadFromDBDouble(100), 40);
  ASSERT_NE(unlocks->GetFirstUnlock(), nullptr);
  EXPECT_EQ(unlocks->GetFirstUnlock()->type, 3);
  PadWords(0, 32768);
  page.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(unlocks->GetFirstUnlock(), nullptr);
  // Cleared so that the 39 read below can only come from the second release.
  Game::GetStateStack()->m_targetMenu = eMenus(0);
  page.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, 39) << "no next career event: the retry page";
  page.ExecuteGPClose();
}

TEST_F(UnlockPageTest, TheUnlockSceneGivesItsColladaCameraAndOneWhiteDirectionalLightReplacesItsOwn) {
  // The scene and the effects must be in the data folder before ExecuteGPInit, which builds the
  // room from them.
  data.write("unlock.bdae", kestrtest::unlockSceneBytes());  // the sample data's scene
  ASSERT_TRUE(kestrtest::writeGameEffects(data.path()));
  CustomSceneManager* smgr = GetCustomSceneManager();
  ASSERT_NE(smgr, nullptr);
  GP_Unlock page;
  page.ExecuteGPInit();
  ASSERT_NE(page.m_sceneNode, nullptr) << "unlock.bdae was built";
  EXPECT_EQ(page.m_sceneNode->getParent(), smgr->getRootSceneNode());
  strova::scene::ICameraSceneNode* camera = smgr->getActiveCamera();
  ASSERT_NE(camera, nullptr);
  // The unary plus passes a copy of the constant; EXPECT_EQ takes its arguments by reference and
  // would otherwise need Type to have a definition to link against.
  EXPECT_EQ(camera->getType(), +strova::collada::CCameraSceneNode::Type);
  std::vector<strova::scene::ISceneNode*> lights;
  // The walk starts at the root rather than at the page's own node, so a light left anywhere in
  // the scene is counted.
  std::vector<strova::scene::ISceneNode*> walk = {smgr->getRootSceneNode()};
  while (!walk.empty()) {
    strova::scene::ISceneNode* node = walk.back();
    walk.pop_back();
    if (node->getType() == strova::scene::ESNT_LIGHT) lights.push_back(node);
    for (strova::scene::ISceneNode* child : node->getChildren()) walk.push_back(child);
  }
  ASSERT_EQ(lights.size(), 1u) << "the scene's own light is gone, one new light is there";
  EXPECT_EQ(lights[0]->getParent(), smgr->getRootSceneNode());
  // The cast holds because the walk kept only nodes whose type is ESNT_LIGHT.
  const strova::video::CLight& light = *static_cast<strova::scene::CLightSceneNode*>(lights[0])->getLight();
  EXPECT_EQ(light.Type, strova::video::ELT_DIRECTIONAL);
  EXPECT_EQ(light.Radius, 100000.0f);
  EXPECT_EQ(light.AmbientColor.r, 1.0f);
  EXPECT_EQ(light.SpecularColor.r, 0.0f);
  EXPECT_EQ(light.Attenuation, strova::core::vector3df(1, 0, 0));
}

}  // namespace
