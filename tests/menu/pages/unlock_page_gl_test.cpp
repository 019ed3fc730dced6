// The unlock page's car on Mesa, in frames laid out as the game's: the unlock room first,
// then the unlock movie, whose "RenderUnlockedCar" placeholder draws the room again with
// the car at the page's place. The car's pixels lie inside the placeholder's bound, and
// nothing changes outside it.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../game/car/CarGLFixture.h"
#include "collada/file/CResFileManager.h"
#include "game/career/UnlockManager.h"
#include "game/render/CustomSceneManager.h"
#include "io/IFileSystem.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/pages/GP_Unlock.h"
#include "os/Timer.h"
#include "platform/state/StateStack.h"
#include "scene/ISceneNode.h"
#include "support/GameEffectsWriter.h"
#include "support/MenuSamples.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/game/MenuRoomSamples.h"
#include "video/driver/IVideoDriver.h"

namespace {

struct Bound {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  void add(int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  bool empty() const { return x1 < 0; }
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

void Silent(int) {}

class UnlockPageGLTest : public cartest::CarGLTest {
 protected:
  void SetUp() override {
    cartest::CarGLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The sample car at the sample data's size, so that it is seen from the room's camera.
    kestrtest::SCarScene scene;
    scene.Scale = kestrtest::kSampleCarScale;
    writeSampleCar(kestrtest::carInfo(1, 0, 1, 3, 0), scene);
    folder.write("unlock.bdae", kestrtest::unlockSceneBytes());
    ASSERT_TRUE(kestrtest::writeGameEffects(folder.path()));
    ASSERT_TRUE(kestrtest::writeSwfcoreEffects(folder.path()));
    for (int row = 1; row <= 21; ++row) {
      std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(row);
      if (row == 16 || !movie) continue;
      folder.write(kestrtest::menuSampleFileName(row), movie->write(true));
    }
    ASSERT_TRUE(GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str()));
    ASSERT_NE(GetCustomSceneManager(), nullptr);
    files = strova::collada::createResFileManager(GetGameDevice());
    swf()->SWFInit();
    swfReady = true;
    Game::GetStateStack()->m_currentMenu = eMenus(37);
    swf()->SWFUnLoad(false);
    swf()->SWFLoad();
    swf()->SWFManageFlashState(false, false);
    ASSERT_NE(swf()->GetFxByByFlashFile(GP_Unlock::FLASH_UNLOCK), nullptr) << "menu 37 shows unlocks_screen.swf";
    GP_Unlock::SetSoundPlayer(Silent);
    unlocks = UnlockManager::ManageInstance(false);
    unlocks->ClearAllUnlock();
  }
  void TearDown() override {
    page.ExecuteGPClose();
    GP_Unlock::SetSoundPlayer(nullptr);
    UnlockManager::ManageInstance(true);
    if (swfReady) swf()->SWFUninit();
    Loading::ResetForTests();
    if (files) strova::collada::dropResFileManager(files);
    files = nullptr;
    cartest::CarGLTest::TearDown();
  }

  T_SWFManager* swf() { return Game::GetSWFMgr(); }

  // One frame as the game draws it: the room, then the unlock movie's plane.
  std::vector<uint8_t> frame() {
    strova::video::IVideoDriver* driver = GetGameDriver();
    strova::os::Timer::tick();
    driver->setClearColor(strova::video::SColor(0, 0, 0, 255));
    driver->beginScene();
    driver->clearBuffers(3);
    GetCustomSceneManager()->drawAll(nullptr, false, false);
    swf()->GetFxByByFlashFile(GP_Unlock::FLASH_UNLOCK)->Render();
    driver->endScene();
    return readFrame();
  }
  static const uint8_t* at(const std::vector<uint8_t>& p, int x, int y) {
    return &p[4 * (static_cast<size_t>(y) * W + static_cast<size_t>(x))];
  }
  // The sample car's body paint is red; the room's stand is grey-blue.
  static bool red(const std::vector<uint8_t>& a, int x, int y) {
    const uint8_t* p = at(a, x, y);
    return p[0] > p[1] + 60 && p[0] > p[2] + 60;
  }

  strova::collada::CResFileManager* files = nullptr;
  bool swfReady = false;
  UnlockManager* unlocks = nullptr;
  GP_Unlock page;
};

}  // namespace

TEST_F(UnlockPageGLTest, TheUnlockedCarIsDrawnInsideTheRenderUnlockedCarPlaceholderOnly) {
  unlocks->AddUnlockedItem(UnlockInfos{0, 1});
  page.ExecuteGPInit();  // the room, its camera and light, the car shown
  ASSERT_NE(page.m_car, nullptr);
  ASSERT_NE(page.m_car->m_node, nullptr);
  EXPECT_EQ(page.m_car->m_node->getParent(), page.m_sceneNode) << "the car stands in the unlock room";
  frame();  // the car's node, left visible by the build, is hidden by its first draw
  EXPECT_FALSE(page.m_car->m_node->isVisible());
  // The car's origin, where its tyres meet the ground, is on the stand's top.
  strova::scene::ISceneNode* stand = SceneHelper::FindNodeByName(page.m_sceneNode, "unlock_stand");
  ASSERT_NE(stand, nullptr);
  ASSERT_NE(SceneHelper::GetMeshFromNode(stand), nullptr);
  EXPECT_FLOAT_EQ(page.m_car->m_node->getAbsolutePosition().Y,
                  SceneHelper::GetMeshFromNode(stand)->getTransformedBoundingBox().MaxEdge.Y);

  // Without a car the placeholder's callback draws nothing: the movie's own grey clip
  // (0x202020) shows, and gives the placeholder's bound.
  RaceCar* car = page.m_car;
  page.m_car = nullptr;
  const std::vector<uint8_t> noCar = frame();
  page.m_car = car;
  Bound bound;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = at(noCar, x, y);
      if (p[0] == 0x20 && p[1] == 0x20 && p[2] == 0x20) bound.add(x, y);
    }
  ASSERT_FALSE(bound.empty()) << "the placeholder shows";

  // Several frames. The scene manager lists the nodes to draw only every other draw, and
  // each frame draws twice (the room, then the movie's placeholder): an extra draw of the
  // room halfway makes the other of the two the one that lists them, as the game's own
  // frame order may.
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    if (f == 2) GetCustomSceneManager()->drawAll(nullptr, false, false);
    const std::vector<uint8_t> shown = frame();
    int carInside = 0, changedOutside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (sameRgb(shown, noCar, x, y)) continue;
        if (!bound.holds(x, y))
          ++changedOutside;
        else if (red(shown, x, y))
          ++carInside;
      }
    EXPECT_GT(carInside, 20) << "the car's red body";
    EXPECT_EQ(changedOutside, 0);
    EXPECT_FALSE(car->m_node->isVisible()) << "hidden again after its draw";
  }
}
