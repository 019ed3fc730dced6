// The game's factories on a null-driver device: the device builds the game's scene
// manager, and a writer-made scene file loaded through it gets the game's extra effect
// techniques after its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include "CStrovaFactory.h"
#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "collada/file/ResFile.h"
#include "collada/nodes/CRootSceneNode.h"
#include "createDevice.h"
#include "game/objects/ObjectWorld.h"
#include "game/render/CustomColladaFactory.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "game/render/SceneHelper.h"
#include "io/IFileSystem.h"
#include "platform/Application.h"
#include "scene/ISceneNode.h"
#include "support/AssetSceneWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "video/material/CMaterial.h"

namespace {

// Each test gets a fresh null-driver device whose working directory is a temporary folder holding
// one written scene and the game's effect files. SetUp puts the hooks in place, creates the
// device, writes the files and only then changes directory, so a test can load "scene.bdae" by its
// bare name. The hooks and the working directory outlive a single test, so TearDown puts both
// back.
class GameFactoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    // If the current directory can't be read, "/" stands in, so that TearDown still has a
    // directory to change to.
    savedDirectory = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    strova::detail::resetDeviceServiceHooks();
    // Must come after the reset and before createDevice, as the device gets its scene manager
    // through this hook.
    CustomStrovaFactory::InstallSceneManagerHook();  // as at library load
    strova::res::File::resetStatics();
    device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(64, 64), 16, false, true,
                                  false, nullptr);
    // A fatal failure here skips the test body, but gtest still runs TearDown, which is why the
    // device is checked for null there.
    ASSERT_NE(device, nullptr);
    kestrtest::SAssetScene scene;
    scene.Staging = true;
    data.write("scene.bdae", kestrtest::assetSceneBytes(scene));
    ASSERT_TRUE(kestrtest::writeGameEffects(data.path()));
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str()));
  }
  void TearDown() override {
    if (device) device->drop();
    strova::detail::resetDeviceServiceHooks();
    // Installed again after the reset, so that later tests in the same process start with the
    // game's hook in place.
    CustomStrovaFactory::InstallSceneManagerHook();
    if (chdir(savedDirectory.c_str()) != 0) ADD_FAILURE() << "working directory";
  }
  kestrtest::TempDataFolder data;
  std::string savedDirectory;
  strova::IDevice* device = nullptr;
};

TEST_F(GameFactoriesTest, TheDeviceBuildsTheGamesSceneManager) {
  EXPECT_EQ(strova::CStrovaFactory::getInstance(), &CustomStrovaFactory::factory);
  EXPECT_NE(dynamic_cast<CustomSceneManager*>(device->getSceneManager()), nullptr);
}

TEST_F(GameFactoriesTest, ALoadedSceneHasItsOwnTechniqueFirstThenTheGamesAndNoLights) {
  CustomSceneManager* smgr = dynamic_cast<CustomSceneManager*>(device->getSceneManager());
  ASSERT_NE(smgr, nullptr);
  const strova::core::vector3df position(1, 2, 3);
  strova::scene::ISceneNode* node = smgr->SceneMng_Construct(nullptr, "scene.bdae", false, &position, nullptr, nullptr, true);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getParent(), smgr->getRootSceneNode());
  EXPECT_EQ(node->getPosition(), position);
  EXPECT_EQ(node->getSceneNodeFromType(strova::scene::ESNT_LIGHT), nullptr);
  // With no materials the loop below would check nothing and still pass; the count after it also
  // catches the case where every material was skipped.
  ASSERT_GT(node->getMaterialCount(), 0u);
  int checked = 0;
  for (unsigned int i = 0; i < node->getMaterialCount(); ++i) {
    const boost::intrusive_ptr<strova::video::CMaterial> material = node->getMaterial(i);
    if (!material || !material->Renderer) continue;
    const strova::video::CMaterialRenderer* renderer = material->Renderer.get();
    // Index 0 means the scene's own technique is still the first one.
    EXPECT_EQ(SceneHelper::GetMaterialTechniqueID(renderer, "Default"), 0) << renderer->Name;
    // Index 0 is taken by "Default", so each technique the game adds must have an index of 1 or
    // more.
    for (const char* technique : {"customspheremap_opaque", "customspheremap_trans", "roadspecularmap_opaque",
                                  "roadspecularmap_trans", "roadspecular_opaque", "roadspecular_trans", "spheremap",
                                  "spheremapvc", "spheremaplightmap", "spheremapvclightmap", "Minimap"})
      EXPECT_GT(SceneHelper::GetMaterialTechniqueID(renderer, technique), 0) << renderer->Name << " " << technique;
    ++checked;
  }
  EXPECT_GT(checked, 0);
  // Holds a reference across the deconstruction, so the node can still be asked for its parent;
  // the drop below gives it back.
  node->grab();
  smgr->SceneMng_Deconstruct(node, nullptr);
  EXPECT_EQ(node->getParent(), nullptr);
  node->drop();
}

// The level objects' animated-texture flag lands on the factory the scenes are built with:
// the application's, or the process-wide one without it.
TEST(GameColladaFactoryTest, TheObjectsFlagLandsOnTheFactoryTheScenesUse) {
  // The first half needs the process-wide factory, which is used only while no application is set.
  ASSERT_EQ(Application::s_pInstance, nullptr);
  ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
  CustomColladaFactory& standalone = GameColladaFactory();
  EXPECT_EQ(&GameColladaFactory(), &standalone);
  ObjectWorld::Current().SetAnimatedUV(true);
  EXPECT_TRUE(standalone.m_animatedUV);
  // Leaves the process-wide flag false, so the check inside the block can tell that setting the
  // application's flag to true did not touch it.
  ObjectWorld::Current().SetAnimatedUV(false);
  EXPECT_FALSE(standalone.m_animatedUV);
  {
    Application app;
    Application::s_pInstance = &app;
    EXPECT_EQ(&GameColladaFactory(), &app.m_colladaFactory);
    ObjectWorld::Current().SetAnimatedUV(true);
    EXPECT_TRUE(app.m_colladaFactory.m_animatedUV);
    EXPECT_FALSE(standalone.m_animatedUV);
    // Cleared before the block ends, as app is a local and the static pointer would otherwise
    // outlive it.
    Application::s_pInstance = nullptr;
  }
}

}  // namespace
