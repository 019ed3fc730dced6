// The developer overlay's memory warning over the real material renderer manager of the
// hub's driver: the debug material (built-in type 3, its colour set by the parameter's
// value type) and the corner triangle in the colour of the warning code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../RecordingDriverInstall.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "support/game/CameraScene.h"
#include "support/game/TrackSceneOfCars.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShader.h"
#include "video/driver/IVideoDriver.h"

using namespace strova::video;

namespace {

// A shader whose fragment stage has one material uniform, the colour.
class ColourShader : public IShader {
 public:
  ColourShader(IVideoDriver* driver, unsigned char valueType) : IShader(500, "colour", driver) {
    m_stages[ESS_FRAGMENT].Parameters = new SShaderParameterDef[1];
    m_stages[ESS_FRAGMENT].Parameters[0] =
        SShaderParameterDef(strova::core::SSharedString("tint", true), EPST_DIFFUSE_COLOR, valueType, 0, 1, 0);
    m_stages[ESS_FRAGMENT].Count = 1;
  }
  ~ColourShader() override { delete[] m_stages[ESS_FRAGMENT].Parameters; }
  void releaseDriverSpecificResources() override {}
};

int g_playerCar = 0;

// The hub's scene: a track scene whose player car (its car 0) is a token.
RaceCar* PlayerCarToken() { return reinterpret_cast<RaceCar*>(&g_playerCar); }

// What the driver holds when the triangle is drawn.
struct SceneManager : seam::SceneManager {
  struct SDraw {
    uint32_t colour;
    std::string renderer;
    strova::core::vector4d<float> float4;
    SColor color;
  };
  std::vector<SDraw> draws;
  void draw2DTriangle(uint32_t colour) override {
    SDraw draw = {colour, "", {}, SColor()};
    if (CMaterial* material = GetGameDriver()->getCurrentMaterial()) {
      draw.renderer = material->Renderer->Name;
      const uint16_t id = material->Renderer->getParameterID(EPST_DIFFUSE_COLOR, 0);
      material->getParameterCvt(id, 0, draw.float4);
      material->getParameterCvt(id, 0, draw.color);
    }
    draws.push_back(draw);
  }
};

class MemoryWarningTest : public ::testing::Test {
 protected:
  MemoryWarningTest() : driverInstall(&lines) {}
  void SetUp() override {
    Application::m_DriverType = 1;
    seam::SetSceneManager(&sceneManager);
    Game::CreateGame();
    track.reset(new kestrtest::TrackSceneOfCars({PlayerCarToken()}));
    hub()->SetScene(track.get());
  }
  void TearDown() override {
    effects.reset();
    hub()->SetScene(nullptr);
    track.reset();
    ResetBaseSceneStatics();
    GameResetForTests();
    seam::ResetAll();
    Application::m_DriverType = 0;
  }
  Game* hub() { return Game::s_pInstance; }
  // The built-in renderers, of which type 3 binds a colour of this value type.
  void provideEffects(unsigned char valueType) {
    CMaterialRendererManager& manager = *GetGameDriver()->getMaterialRendererManager();
    effects.reset(new test::ColladaDatabaseDouble(manager, new ColourShader(GetGameDriver(), valueType)));
    effects->addEffect("./DefaultEffects.bdae", "Unlit Non Textured No Depth");
  }

  std::vector<std::string> lines;
  RecordingDriverInstall driverInstall;
  std::unique_ptr<kestrtest::TrackSceneOfCars> track;
  SceneManager sceneManager;
  std::unique_ptr<test::ColladaDatabaseDouble> effects;
};

}  // namespace

TEST_F(MemoryWarningTest, TheWarningCodeChoosesTheTriangleColour) {
  provideEffects(ESPVT_FLOAT4);
  const uint32_t expected[] = {SColor(0, 255, 0, 255).color, SColor(0, 130, 200, 255).color,
                               SColor(0, 0, 255, 255).color, SColor(0, 255, 0, 255).color};
  for (int code = 0; code < 4; ++code) {
    hub()->m_warningCode = code;
    hub()->HandleMemoryWarning();
  }
  ASSERT_EQ(sceneManager.draws.size(), 4u);
  for (int code = 0; code < 4; ++code) {
    const SceneManager::SDraw& draw = sceneManager.draws[static_cast<size_t>(code)];
    EXPECT_EQ(draw.colour, expected[code]) << code;
    EXPECT_EQ(draw.renderer, "Unlit Non Textured No Depth");
    // A four-float colour parameter is set to (1, 0, 0, 0.8).
    EXPECT_EQ(draw.float4, strova::core::vector4d<float>(1, 0, 0, 0.8f)) << code;
  }
}

TEST_F(MemoryWarningTest, AColourParameterOfAnotherTypeIsWhite) {
  provideEffects(ESPVT_COLOR);
  hub()->m_warningCode = 2;
  hub()->HandleMemoryWarning();
  ASSERT_EQ(sceneManager.draws.size(), 1u);
  EXPECT_EQ(sceneManager.draws[0].color.color, SColor(255, 255, 255, 255).color);
}

TEST_F(MemoryWarningTest, NothingIsDrawnAtTheStartCodeOrWithoutASceneOrPlayerCar) {
  provideEffects(ESPVT_FLOAT4);
  EXPECT_EQ(hub()->m_warningCode, -1);
  hub()->HandleMemoryWarning();  // nothing raises the code
  hub()->m_warningCode = 0;
  track->m_raceCars.clear();
  hub()->HandleMemoryWarning();
  kestrtest::CameraScene menuScene;  // a scene that is no track scene has no player car
  hub()->SetScene(&menuScene);
  hub()->HandleMemoryWarning();
  hub()->SetScene(nullptr);
  hub()->HandleMemoryWarning();
  EXPECT_TRUE(sceneManager.draws.empty());
}
