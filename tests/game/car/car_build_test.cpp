// Building the sample race car on the null driver: scene file and node slots, features,
// texture names and private copies, reflection slots, body root and head node, and
// construction stopped between its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CarGLFixture.h"
#include "game/car/RaceCar.h"
#include "game/render/CustomColladaFactory.h"
#include "game/render/SceneHelper.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/ISceneNode.h"
#include "support/CarSceneWriter.h"
#include "support/DecalFileWriter.h"
#include "support/PackFileWriter.h"
#include "support/game/CarPhysicsWriter.h"
#include "collada/database/IMesh.h"
#include "collada/file/CResFileManager.h"
#include "collada/skin/CMorphingMesh.h"
#include "scene/mesh/IMesh.h"
#include "video/ITexture.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/SRenderPass.h"
#include <cstring>
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

using cartest::kSampleStem;

class CarBuildTest : public cartest::CarGLTest {};

TEST_F(CarBuildTest, GarageCarFindsItsNodesTexturesAndReflections) {
  RaceCar* car = garage();
  ASSERT_NE(nullptr, car->m_node);
  EXPECT_EQ(kSampleStem, car->m_carName);
  for (int i = 0; i < CAR_MESH_COUNT; ++i) {
    ASSERT_NE(nullptr, car->m_meshNodes[i]) << CAR_MESH_NAMES[i];
    // GlowHead is replaced by a coloured node of the same name.
    EXPECT_STREQ(CAR_MESH_NAMES[i], car->m_meshNodes[i]->getName());
  }
  EXPECT_EQ(car->m_meshNodes[29], car->m_meshNodes[41]);
  // Texture names are the file names the scene file stores, as the game's texture factory
  // registers a car's own textures (their case kept).
  EXPECT_EQ("sample_Body.tga", car->m_bodyTextureName);
  EXPECT_EQ("sample_mask.tga", car->m_bodyMaskName);
  EXPECT_EQ("sample_wheel.tga", car->m_wheelTextureName);
  EXPECT_EQ("sample_wheelMask.tga", car->m_wheelMaskName);
  EXPECT_FALSE(car->m_modelShared);
  ASSERT_TRUE(car->m_bodyTexture);
  EXPECT_EQ(512u, car->m_bodyTexture->getWidth());
  for (int i = 0; i < CAR_REFLECTION_COUNT; ++i) EXPECT_TRUE(car->m_reflectionTextures[i]) << i;
  // Body parts hang under the body root; the wheels stay under the scene root.
  ASSERT_NE(nullptr, car->m_bodyRootNode);
  EXPECT_STREQ("m_BodyRootNode", car->m_bodyRootNode->getName());
  for (int slot : {0, 3, 8, 25, 30, 36, 39, 42}) EXPECT_EQ(car->m_bodyRootNode, car->m_meshNodes[slot]->getParent());
  EXPECT_NE(car->m_bodyRootNode, car->m_meshNodes[13]->getParent());
  ASSERT_NE(nullptr, car->m_headNode);
  const strova::core::vector3df head = car->m_headNode->getPosition();
  EXPECT_FLOAT_EQ(0.0f, head.X);
  EXPECT_FLOAT_EQ(100 + kestrtest::kSampleWheelRadius, head.Y);
  EXPECT_FLOAT_EQ(50 + kestrtest::kSampleWheelAxle, head.Z);
  // Wheel records: the high-resolution set at level 3 outside the race menus, rest heights
  // from the nodes.
  EXPECT_EQ(LOD_HIGH, car->m_lod);
  EXPECT_EQ(car->m_meshNodes[21], car->m_wheels[0].m_wheelNode);
  EXPECT_EQ(car->m_meshNodes[20], car->m_wheels[3].m_rimNode);
  EXPECT_FLOAT_EQ(kestrtest::kSampleWheelRadius, car->m_wheels[2].m_restHeight);
  // Rendering layers of the mesh nodes.
  auto layer = [car](int slot) { return SceneHelper::GetMeshFromNode(car->m_meshNodes[slot])->getRenderingLayer(); };
  EXPECT_EQ(1, layer(4));
  EXPECT_EQ(0, layer(13));
  EXPECT_EQ(-1, layer(9));
  EXPECT_EQ(-2, layer(40));
  EXPECT_EQ(-2, layer(28));
  EXPECT_EQ(-3, layer(41));
  EXPECT_EQ(-4, layer(27));
  EXPECT_EQ(-5, car->m_meshNodes[25]->getRenderingLayer());
}

TEST_F(CarBuildTest, FeatureBitsComeFromTheCatalogue) {
  struct Case {
    int field, value;
    uint32_t bit;
  } cases[] = {{12, 1, 0x02}, {15, 1, 0x04}, {13, 1, 0x01}, {18, 1, 0x20}, {17, 1, 0x10}, {16, 3, 0x08}, {12, 2, 0}};
  for (const Case& c : cases) {
    std::vector<int32_t> info = kestrtest::carInfo(1, 0, 1, 3, 0);
    info[static_cast<size_t>(c.field)] = c.value;
    writeSampleCar(info);
    RaceCar* car = garage();
    EXPECT_EQ(c.bit, car->m_carFeatures & 0x3F) << "info " << c.field << " = " << c.value;
  }
}

TEST_F(CarBuildTest, MorphTargetsArePositionsFromOne) {
  std::vector<int32_t> info = kestrtest::carInfo(1, 0, 1, 3, 0);
  info[16] = 1;
  writeSampleCar(info);
  DeviceConfig::s_useCarMorphMesh = true;
  RaceCar* car = garage();
  ASSERT_NE(nullptr, car->m_morphMeshes[1]);  // "FullRes-mesh-morpher" is level 2's
  const auto& targets = car->m_morphMeshes[1]->getTargets();
  ASSERT_GT(car->m_morphTargets[1][0], 0);
  ASSERT_GT(car->m_morphTargets[1][1], 0);
  auto name = [&targets](int position) {
    return dynamic_cast<const strova::collada::IMesh*>(targets[static_cast<size_t>(position - 1)].Mesh.get())->getName();
  };
  EXPECT_STREQ("FullRes_F-mesh", name(car->m_morphTargets[1][0]));
  EXPECT_STREQ("FullRes_B-mesh", name(car->m_morphTargets[1][1]));
  EXPECT_EQ(nullptr, car->m_morphMeshes[0]);
  EXPECT_EQ(nullptr, car->m_driverMorpher);
}

TEST_F(CarBuildTest, LowDetailCarsSharingAModelGetPrivateCopies) {
  // Loaded scene files stay with the resource-file manager, as while a race loads; menu
  // cars at level 2 load the plain scene files.
  strova::collada::CResFileManager::Inst->setAutoUnload(false);
  DeviceConfig::s_MenuCarLOD = 2;
  RaceCar* first = build(3, false, CONTROL_AI, true, true);
  RaceCar* second = build(4, false, CONTROL_AI, true, true);
  EXPECT_EQ("sample_Body_low.tga", first->m_bodyTextureName);
  EXPECT_EQ("sample_mask_low.tga", first->m_bodyMaskName);
  EXPECT_FALSE(first->m_modelShared);
  ASSERT_TRUE(first->m_bodyTexture);
  ASSERT_TRUE(second->m_bodyTexture);
  // A 512-wide low texture gives a copy 256 wide and half as high.
  EXPECT_EQ(256u, first->m_bodyTexture->getWidth());
  EXPECT_EQ(128u, first->m_bodyTexture->getHeight());
  EXPECT_NE(first->m_bodyTexture.get(), second->m_bodyTexture.get());
  EXPECT_TRUE(second->m_modelShared);
  EXPECT_STREQ("sample_Body_low.tga4", second->m_bodyTexture->getName().c_str());
  EXPECT_STREQ("sample_wheel.tga4", second->m_wheelTexture->getName().c_str());
  EXPECT_EQ(strova::video::EPF_B8G8R8A8, second->m_wheelTexture->getPixelFormat());
  EXPECT_EQ(second->m_bodyTexture, SceneHelper::GetNodeTexture(second->m_meshNodes[RaceCar::MESH_HIRES]));
  EXPECT_EQ(2, second->GetNbDecals(0));
  EXPECT_EQ(0, second->GetCurrentDecalFrame());
}

// Construction stopped between its steps leaves a car that is only destroyed: set before
// the build, and set by another thread while it runs.
TEST_F(CarBuildTest, AnAbortedCarDestroysCleanly) {
  bool abort = true;
  RaceCar* early = build(0, true, CONTROL_DISPLAY, false, true, &abort);
  EXPECT_EQ(nullptr, early->m_node);
  EXPECT_FALSE(early->m_bodyTexture);
  built.clear();
  for (int delay = 0; delay < 4000; delay += 250) {
    volatile bool flag = false;
    std::atomic<bool> go{false};
    std::thread stopper([&] {
      while (!go) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
      flag = true;
    });
    go = true;
    build(0, true, CONTROL_DISPLAY, false, true, const_cast<bool*>(&flag));
    stopper.join();
    built.clear();
  }
}

// With the shader driver the player's body and window materials draw with the sphere-map
// techniques; the window pass blends with factors 1 and 5.
TEST_F(CarBuildTest, ShaderDriverSwitchesThePlayersMaterialsToSphereMaps) {
  Application::m_DriverType = 1;
  RaceCar* car = garage();
  const boost::intrusive_ptr<strova::scene::IMesh> mesh =
      SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(car->m_meshNodes[RaceCar::MESH_HIRES]));
  ASSERT_TRUE(mesh);
  ASSERT_EQ(2u, mesh->getMeshBufferCount());
  const auto body = mesh->getMaterial(0), window = mesh->getMaterial(1);
  EXPECT_EQ(SceneHelper::GetMaterialTechniqueID(body->Renderer.get(), "customspheremap_opaque"), body->Technique);
  EXPECT_EQ(SceneHelper::GetMaterialTechniqueID(window->Renderer.get(), "customspheremap_trans"), window->Technique);
  uint32_t word = 0;
  std::memcpy(&word, static_cast<const void*>(&window->Renderer->getTechnique(window->Technique).Passes[0].RenderState),
              sizeof(word));
  EXPECT_EQ(0x51u, word & 0xFF);
}

// Before it builds its scene a car sets the factory's mode word: 0 for a low-detail car or,
// on a low-resolution platform, for a car without full textures; 1 otherwise. Its
// low-detail byte on the hub is back to clear once the scene is built.
TEST_F(CarBuildTest, TheCarSetsTheFactoryModeForItsMaterials) {
  const struct {
    bool lowDetail, fullTextures, lowResPlatform;
    int mode;
  } rows[] = {{false, true, false, 1}, {true, true, false, 0}, {false, false, true, 0},
              {false, true, true, 1},  {false, false, false, 1}};
  for (const auto& row : rows) {
    DeviceConfig::s_isLowResPlatform = row.lowResPlatform;
    GameColladaFactory().m_mode = 7;
    build(1, row.fullTextures, CONTROL_AI, row.lowDetail, false);
    EXPECT_EQ(GameColladaFactory().m_mode, row.mode) << row.lowDetail << row.fullTextures << row.lowResPlatform;
    EXPECT_FALSE(Game::s_pInstance->m_lowDetailLoading);
    built.clear();
  }
  DeviceConfig::s_isLowResPlatform = false;
  GameColladaFactory().m_mode = 0;
}

TEST_F(CarBuildTest, ShadowBoxIsTheLargestVertexTimesOnePointTwo) {
  RaceCar* car = garage();
  float x = -1, z = -1;
  getCarShadowBox(SceneHelper::GetMeshFromNode(car->m_meshNodes[RaceCar::MESH_HIRES]), x, z);
  // The HiRes hull reaches half its width to each side and its front end ahead.
  EXPECT_FLOAT_EQ(1.2f * kestrtest::SCarScene().BodyWidths[3] / 2, x);
  EXPECT_FLOAT_EQ(1.2f * std::max(kestrtest::kSampleBodyFront, -kestrtest::kSampleBodyRear), z);
  getCarShadowBox(nullptr, x, z);
  EXPECT_EQ(0.0f, x);
}

TEST_F(CarBuildTest, ATextureRebuildRepaintsFromTheCatalogueOnlyWhenAskedFor) {
  RaceCar* car = garage();
  car->m_colorScheme = 1;
  car->RegenerateTexture();
  EXPECT_EQ(1, car->m_colorScheme);  // no rebuild was asked for
  car->m_regenerateTexture = true;
  car->RegenerateTexture();
  EXPECT_FALSE(car->m_regenerateTexture);
  EXPECT_EQ(0, car->m_colorScheme);  // the catalogue's default scheme
  EXPECT_EQ(0, car->GetCurrentDecalFrame());
}
