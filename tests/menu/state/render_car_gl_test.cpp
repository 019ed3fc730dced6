// The selected car drawn by the car-selection movie's "RenderCar" display callbacks on Mesa,
// in frames laid out as the game's: the whole garage scene first (the car hidden), then the
// Flash planes. The car's pixels lie inside the placeholder's bound, and none outside.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../game/car/CarGLFixture.h"
#include "collada/file/CResFileManager.h"
#include "game/render/CustomSceneManager.h"
#include "io/IFileSystem.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/state/GS_MenuMain.h"
#include "os/Timer.h"
#include "platform/state/StateStack.h"
#include "scene/CCameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "support/MenuSamples.h"
#include "support/SwfcoreEffectsWriter.h"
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

class RenderCarGLTest : public cartest::CarGLTest {
 protected:
  void SetUp() override {
    cartest::CarGLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(GetCustomSceneManager(), nullptr) << "the hub's scene manager is the game's";
    ASSERT_TRUE(kestrtest::writeSwfcoreEffects(folder.path()));
    for (int row = 1; row <= 21; ++row) {
      std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(row);
      if (row == 16 || !movie) continue;
      folder.write(kestrtest::menuSampleFileName(row), movie->write(true));
    }
    ASSERT_TRUE(GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(folder.path().c_str()));
    files = strova::collada::createResFileManager(GetGameDevice());
    swf()->SWFInit();
    swfReady = true;
    Game::GetStateStack()->m_currentMenu = eMenus(15);
    swf()->SWFUnLoad(false);
    swf()->SWFLoad();
    swf()->SWFManageFlashState(false, false);
    ASSERT_NE(swf()->GetFxByByFlashFile(7), nullptr) << "menu 15 shows car_selection.swf";

    strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
    camera = new strova::scene::CCameraSceneNode(-1, strova::core::vector3df(0, 0, -4), strova::core::vector3df(0, 0, 0),
                                                 false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    // The garage's light: the car's own draw borrows it and gives it back.
    light = new strova::scene::CLightSceneNode(-1, strova::core::vector3df(0, 5, -5), strova::video::SColorf(1, 1, 1), 100.0f);
    smgr->getRootSceneNode()->addChild(light);
    light->drop();
    // Menu 15 draws the car 400 units ahead and 40 up; the car's display offsets bring it to
    // 12 units ahead of the camera, on its axis.
    cars()->SetCarInfo(0, 19, 392);
    cars()->SetCarInfo(0, 20, 0);
    cars()->SetCarInfo(0, 21, -40);
    car = garage();
    car->m_lod = LOD_HIGH;
    car->UpdateMeshes(16);
    smgr->getRootSceneNode()->addChild(car->m_node);
    car->m_node->setVisible(false);
  }
  void TearDown() override {
    menu.m_pCurrentCar = nullptr;  // the fixture owns the car
    if (car && car->m_node) car->m_node->remove();
    if (swfReady) swf()->SWFUninit();
    Loading::ResetForTests();
    if (files) strova::collada::dropResFileManager(files);
    files = nullptr;
    cartest::CarGLTest::TearDown();
  }

  T_SWFManager* swf() { return Game::GetSWFMgr(); }
  CarManager* cars() { return Game::GetCarMgr(); }

  // One frame as the game draws it in the garage: the scene, then the Flash planes.
  std::vector<uint8_t> frame() {
    strova::video::IVideoDriver* driver = GetGameDriver();
    strova::os::Timer::tick();
    driver->setClearColor(strova::video::SColor(0, 0, 0, 255));
    driver->beginScene();
    driver->clearBuffers(3);
    GetCustomSceneManager()->drawAll(nullptr, false, false);
    swf()->GetFxByByFlashFile(7)->Render();  // the car-selection plane alone
    driver->endScene();
    return readFrame();
  }

  strova::collada::CResFileManager* files = nullptr;
  bool swfReady = false;
  strova::scene::CCameraSceneNode* camera = nullptr;
  strova::scene::CLightSceneNode* light = nullptr;
  RaceCar* car = nullptr;
  GS_MenuMain menu;
};

}  // namespace

TEST_F(RenderCarGLTest, TheSelectedCarIsDrawnInsideTheRenderCarPlaceholderOnly) {
  // The placeholder's bound: the pixels of the movie's own grey clip (0x202020).
  const std::vector<uint8_t> placeholder = frame();
  Bound bound;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = &placeholder[4 * (static_cast<size_t>(y) * W + static_cast<size_t>(x))];
      if (p[0] == 0x20 && p[1] == 0x20 && p[2] == 0x20) bound.add(x, y);
    }
  ASSERT_FALSE(bound.empty()) << "the placeholder shows";

  menu.RegisterRenderCarCallbacks();
  const std::vector<uint8_t> noCar = frame();  // the callback with no car draws nothing
  menu.m_pCurrentCar = car;
  // Several frames: the scene manager registers its lists only every other draw.
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const std::vector<uint8_t> shown = frame();
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (!sameRgb(shown, noCar, x, y)) ++(bound.holds(x, y) ? inside : outside);
    EXPECT_GT(inside, 20) << "the car's pixels";
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(car->m_node->isVisible()) << "hidden again after its draw";
    EXPECT_EQ(light->getParent(), Game::s_pInstance->m_pSceneManager->getRootSceneNode()) << "the light given back";
  }
}
