// The Flash planes drawn on Mesa: screen planes in order with plane 0 on top, the main
// menu drawn into the render target of "MenuFlash_Screen_node03" and read back against the
// same movie drawn alone, targets kept across menus that show the node again, every
// target rebuilt after a lost context, and a released screen of the sample garage given
// back the texture its scene file names.
#include <algorithm>
#include <memory>

#include "flash_manager_fixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "game/render/SceneHelper.h"
#include "scene/CSceneManager.h"
#include "support/DefaultEffectsWriter.h"
#include "support/SwfcoreEffectsWriter.h"
#include "scene/ISceneNode.h"
#include "support/game/TrackSamples.h"
#include "support/video/CHeadlessGLContext.h"
#include "swfcore/render/bitmap_info_ogl.h"
#include "video/driver/IVideoDriver.h"
#include "video/image/CImage.h"
#include "video/texture/CTextureManager.h"

using flashtest::FlashManagerTest;

namespace {

const int W = 480, H = 320;

std::vector<unsigned char> squareMovie(int x, int y, int w, int h, uint32_t rgb) {
  kestrtest::MenuMovieWriter movie(W, H, 30);
  movie.clip("square", x, y, w, h, rgb);
  movie.controller("main_menu_movie_controller", {0});
  return movie.write(true);
}

class FlashPlanesGLTest : public FlashManagerTest {
 protected:
  void deviceParameters(strova::SCreationParameters& p) override {
    p.driverType = strova::video::EDT_OGLES2;
    p.windowSize = strova::core::dimension2d<int>(W, H);
  }
  void SetUp() override {
    context.reset(new kestrtest::CHeadlessGLContext(W, H));
    if (!context->ok()) GTEST_SKIP() << context->error();
    FlashManagerTest::SetUp();
    ASSERT_EQ(GetGameDevice()->getCreationParameters().driverType, strova::video::EDT_OGLES2);
  }
  void TearDown() override {
    if (context && context->ok()) FlashManagerTest::TearDown();
  }
  // The player's render handler reads its effects through a resource file manager.
  void beforeInit() override {
    ASSERT_TRUE(kestrtest::writeSwfcoreEffects(data.path()));
    files = strova::collada::createResFileManager(GetGameDevice());
  }
  void afterUninit() override {
    if (files) strova::collada::dropResFileManager(files);
    files = nullptr;
  }
  strova::collada::CResFileManager* files = nullptr;
  strova::video::IVideoDriver* driver() { return GetGameDriver(); }
  strova::scene::ISceneNode* addScreenNode(const char* name) {
    strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
    strova::scene::ISceneNode* node = smgr->addSceneNode("empty", smgr->getRootSceneNode());
    node->setName(name);
    return node;
  }
  // The target's pixels, read with the target on top of the driver's stack.
  boost::intrusive_ptr<strova::video::CImage> readTarget(const boost::intrusive_ptr<strova::video::IRenderTarget>& t) {
    driver()->pushRenderTarget(t);
    boost::intrusive_ptr<strova::video::CImage> image = driver()->createScreenShot();
    driver()->popRenderTarget();
    return image;
  }
  // The movie drawn alone into a fresh target of the same size.
  boost::intrusive_ptr<strova::video::CImage> drawnAlone(VivozuVE* movie, int width, int height) {
    boost::intrusive_ptr<strova::video::ITexture> texture = driver()->getTextureManager()->addTexture(
        strova::core::dimension2d<int>(width, height), "alone", strova::video::EPF_R8G8B8A8, false);
    boost::intrusive_ptr<strova::video::IRenderTarget> target =
        swfcore::bitmap_info_ogl::create_render_target(driver(), texture);
    driver()->pushRenderTarget(target);
    driver()->setClearColor(strova::video::SColor(0, 0, 0, 0));
    driver()->clearBuffers(1);
    movie->Render();
    driver()->popRenderTarget();
    boost::intrusive_ptr<strova::video::CImage> image = readTarget(target);
    target = nullptr;
    driver()->getTextureManager()->removeTexture(texture.get());
    return image;
  }
  static int differing(const strova::video::CImage& a, const strova::video::CImage& b) {
    if (a.getDimension() != b.getDimension()) return -1;
    int count = 0;
    for (int y = 0; y < a.getDimension().Height; ++y)
      for (int x = 0; x < a.getDimension().Width; ++x) count += a.getPixel(x, y).color != b.getPixel(x, y).color;
    return count;
  }
  std::unique_ptr<kestrtest::CHeadlessGLContext> context;
};

TEST_F(FlashPlanesGLTest, ScreenPlanesAreDrawnFromPlane11DownSoPlane0LiesOnTop) {
  data.write("main_menu_2d_hud.swf", squareMovie(0, 0, 100, 100, 0xFF0000));
  data.write("all_tunning_menu.swf", squareMovie(0, 0, W, H, 0x0000FF));
  enter(13);  // plane 0: file 6, plane 1: file 17, both on screen
  driver()->beginScene();
  driver()->setClearColor(strova::video::SColor(0, 0, 0, 255));
  driver()->clearBuffers(1);
  swf()->SWFRender(false);
  boost::intrusive_ptr<strova::video::CImage> screen = driver()->createScreenShot();
  driver()->endScene();
  ASSERT_TRUE(screen);
  const strova::video::SColor top = screen->getPixel(50, 50), below = screen->getPixel(300, 200);
  EXPECT_EQ(top.getRed(), 255u);
  EXPECT_EQ(top.getBlue(), 0u);
  EXPECT_EQ(below.getBlue(), 255u);
  EXPECT_EQ(below.getRed(), 0u);
}

TEST_F(FlashPlanesGLTest, TheMainMenuIsDrawnIntoItsScreenNodesTextureAndSurvivesAContextLoss) {
  data.write("main_menu.swf", squareMovie(40, 30, 100, 80, 0x20C040));
  strova::scene::ISceneNode* screenNode = addScreenNode("MenuFlash_Screen_node03");
  enter(3);
  swf()->On3DLoad();
  const int slot = swf()->PlaneTarget(1);
  ASSERT_GE(slot, 0);
  const T_SWFManager::RenderTargetSlot& target = swf()->TargetSlot(slot);
  EXPECT_EQ(target.node, screenNode);
  ASSERT_TRUE(target.texture);
  EXPECT_STREQ(target.texture->getName().c_str(), "MenuFlash_Screen_node03");
  EXPECT_EQ(target.texture->getWidth(), 256u);
  EXPECT_EQ(target.texture->getHeight(), 256u);
  EXPECT_NE(screenNode->getTriangleSelector(), nullptr) << "registered for ray casts";

  FlashFXHandler* main = movieOf(FLASH_MAIN_MENU);
  driver()->beginScene();
  swf()->SWFRender(true);
  boost::intrusive_ptr<strova::video::CImage> drawn = readTarget(target.target);
  boost::intrusive_ptr<strova::video::CImage> alone = drawnAlone(main, 256, 256);
  driver()->endScene();
  ASSERT_TRUE(drawn && alone);
  EXPECT_EQ(differing(*drawn, *alone), 0);
  int x0 = 256, y0 = 256, x1 = -1, y1 = -1;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (drawn->getPixel(x, y).getGreen() == 0xC0) {
        x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
      }
  // The 480 x 320 movie stretched onto 256 x 256; a target's rows read back bottom up.
  EXPECT_EQ(x0, 21);
  EXPECT_EQ(x1, 74);
  EXPECT_EQ(y0, 256 - 88);
  EXPECT_EQ(y1, 256 - 25);

  // Menu 6 shows the node again: the same target.
  const strova::video::IRenderTarget* kept = target.target.get();
  enter(6);
  swf()->On3DLoad();
  EXPECT_EQ(swf()->TargetSlot(swf()->PlaneTarget(1)).target.get(), kept);

  // A lost context: everything released, then rebuilt by On3DLoad.
  swf()->SWFRelease3DRenderTargets(true);
  EXPECT_EQ(swf()->PlaneTarget(1), -1);
  EXPECT_EQ(swf()->TargetSlot(slot).node, nullptr);
  EXPECT_EQ(screenNode->getTriangleSelector(), nullptr);
  swf()->On3DLoad();
  ASSERT_GE(swf()->PlaneTarget(1), 0);
  driver()->beginScene();
  swf()->SWFRender(true);
  drawn = readTarget(swf()->TargetSlot(swf()->PlaneTarget(1)).target);
  driver()->endScene();
  ASSERT_TRUE(drawn);
  EXPECT_EQ(differing(*drawn, *alone), 0);
}

TEST_F(FlashPlanesGLTest, ASlotHoldsItsNodeSoAFreedSceneLeavesNothingDangling) {
  strova::scene::ISceneNode* screenNode = addScreenNode("MenuFlash_Screen_node03");
  enter(3);
  swf()->On3DLoad();
  ASSERT_GE(swf()->PlaneTarget(1), 0);
  screenNode->grab();
  const int held = screenNode->getReferenceCount();
  screenNode->drop();
  EXPECT_EQ(held, 3) << "the tree's, the slot's and ours";
  // The scene goes: its node lives on in the slot until the slot lets it go.
  Game::s_pInstance->m_pSceneManager->getRootSceneNode()->removeAll();
  swf()->SWFRelease3DRenderTargets(true);
  EXPECT_EQ(swf()->TargetSlot(0).node, nullptr);
}

// The sample garage's monitor carries its scene's own dark texture until the main menu
// draws on it, and gets that texture back when a menu without 3D screens releases its
// target (a mesh left with no texture at all shows the engine's missing-texture colour);
// a lost context's release and rebuild leave it the same way, and a menu that names the
// monitor without a movie keeps its last frame.
TEST_F(FlashPlanesGLTest, AReleasedScreenShowsItsScenesOwnTextureAgain) {
  // The scene's screen effect draws through the engine's default textured shaders.
  ASSERT_TRUE(kestrtest::writeDefaultEffects(data.path()));
  data.write("Garage.bdae", kestrtest::garageSceneBytes());
  data.write(kestrtest::GarageScreenOff().File, kestrtest::garageScreenOffImage());
  strova::scene::ISceneNode* scene =
      strova::collada::CColladaDatabase::constructScene(driver(), "Garage.bdae", false, nullptr);
  ASSERT_NE(scene, nullptr);
  Game::s_pInstance->m_pSceneManager->getRootSceneNode()->addChild(scene);
  scene->drop();
  strova::scene::ISceneNode* monitor = SceneHelper::FindNodeByName(scene, "MenuFlash_Screen_node03");
  ASSERT_NE(monitor, nullptr);
  const auto shown = [&] { return SceneHelper::GetNodeTexture(SceneHelper::GetMeshFromNode(monitor)); };
  const SceneHelper::TexturePtr own = shown();
  ASSERT_TRUE(own);
  // Loaded from the image file the scene names (the texture takes its path as name).
  const std::string name = own->getName().c_str(), file = std::string("/") + kestrtest::GarageScreenOff().File;
  EXPECT_EQ(name.rfind(file), name.size() - file.size()) << name;
  EXPECT_EQ(own->getWidth(), 8u);

  struct Step {
    const char* what;
    int menu;          // entered before On3DLoad; -1 for a lost context's release of all
    bool movieShown;   // the monitor shows the main menu's target, else its own texture
  } steps[] = {{"main menu", 3, true}, {"information menu", 23, false}, {"main menu again", 3, true},
               {"lost context", -1, false}, {"rebuilt", 3, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.menu >= 0) {
      enter(step.menu);
      swf()->On3DLoad();
    } else {
      swf()->SWFRelease3DRenderTargets(true);
    }
    const int slot = swf()->PlaneTarget(1);
    if (step.movieShown) {
      ASSERT_GE(slot, 0);
      EXPECT_EQ(shown(), swf()->TargetSlot(slot).texture);
    } else {
      EXPECT_EQ(shown(), own);
    }
  }
  // The options name the monitor without a movie: its target, and its last frame, stay.
  const SceneHelper::TexturePtr last = shown();
  enter(18);
  swf()->On3DLoad();
  EXPECT_EQ(swf()->PlaneTarget(1), -1);
  EXPECT_EQ(shown(), last);
}

}  // namespace
