// The developer overlay's memory warning over the real material renderer manager of the
// hub's driver: the debug material (built-in type 3, its colour set by the parameter's
// value type) and the corner triangle the game's scene manager draws in the colour of the
// warning code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../RecordingDriverInstall.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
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

// What the driver drew: the triangle's vertex colour and the material it was drawn with.
struct STriangle {
  uint32_t colour;
  std::string renderer;
  strova::core::vector4d<float> float4;
  SColor color;
};

// The hub's recording driver, which also notes every draw with the colour parameter of
// the material current at that moment.
class TriangleDriver : public kestrtest::CRecordingVideoDriver {
 public:
  explicit TriangleDriver(strova::IDevice* device) : CRecordingVideoDriver(ERF_SHELL | ERF_DRAWS_SUCCEED, device) {}
  bool drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                CDriverBinding** binding) override {
    const bool drawn = CRecordingVideoDriver::drawImpl(streams, primitives, binding);
    const CRecordingVideoDriver::SDraw& d = draws.back();
    STriangle draw = {0, d.renderer, {}, SColor()};
    if (d.vertexBytes.size() >= sizeof(CustomSceneManager::SFadeVertex) * 3)
      draw.colour = reinterpret_cast<const CustomSceneManager::SFadeVertex*>(d.vertexBytes.data())[2].Color.color;
    if (CMaterial* material = getCurrentMaterial()) {
      const uint16_t id = material->Renderer->getParameterID(EPST_DIFFUSE_COLOR, 0);
      material->getParameterCvt(id, 0, draw.float4);
      material->getParameterCvt(id, 0, draw.color);
    }
    triangles.push_back(draw);
    return drawn;
  }
  std::vector<STriangle> triangles;
  static IVideoDriver* Create(strova::IDevice* device) { return new TriangleDriver(device); }
};

class MemoryWarningTest : public ::testing::Test {
 protected:
  MemoryWarningTest() : driverInstall(&lines) {}
  void SetUp() override {
    Application::m_DriverType = 1;
    CustomStrovaFactory::InstallSceneManagerHook();  // as at library load; other tests reset the hooks
    strova::CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(&TriangleDriver::Create);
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
    Application::m_DriverType = 0;
  }
  Game* hub() { return Game::s_pInstance; }
  // The hub's memory warning, and every triangle it drew.
  void warn() {
    hub()->HandleMemoryWarning();
    TriangleDriver* driver = static_cast<TriangleDriver*>(kestrtest::CRecordingVideoDriver::Last());
    draws.insert(draws.end(), driver->triangles.begin(), driver->triangles.end());
    driver->triangles.clear();
  }
  // The built-in renderers, of which type 3 binds a colour of this value type.
  void provideEffects(unsigned char valueType) {
    CMaterialRendererManager& manager = *GetGameDriver()->getMaterialRendererManager();
    effects.reset(new test::ColladaDatabaseDouble(manager, new ColourShader(GetGameDriver(), valueType)));
    effects->addEffect("./DefaultEffects.bdae", "Unlit Non Textured No Depth");
  }
  std::vector<std::string> lines;
  RecordingDriverInstall driverInstall;
  std::unique_ptr<kestrtest::TrackSceneOfCars> track;
  std::vector<STriangle> draws;
  std::unique_ptr<test::ColladaDatabaseDouble> effects;
};

}  // namespace

TEST_F(MemoryWarningTest, TheWarningCodeChoosesTheTriangleColour) {
  provideEffects(ESPVT_FLOAT4);
  const uint32_t expected[] = {SColor(0, 255, 0, 255).color, SColor(0, 130, 200, 255).color,
                               SColor(0, 0, 255, 255).color, SColor(0, 255, 0, 255).color};
  for (int code = 0; code < 4; ++code) {
    hub()->m_warningCode = code;
    warn();
  }
  ASSERT_EQ(draws.size(), 4u);
  for (int code = 0; code < 4; ++code) {
    const STriangle& draw = draws[static_cast<size_t>(code)];
    EXPECT_EQ(draw.colour, expected[code]) << code;
    EXPECT_EQ(draw.renderer, "Unlit Non Textured No Depth");
    // A four-float colour parameter is set to (1, 0, 0, 0.8).
    EXPECT_EQ(draw.float4, strova::core::vector4d<float>(1, 0, 0, 0.8f)) << code;
  }
}

TEST_F(MemoryWarningTest, AColourParameterOfAnotherTypeIsWhite) {
  provideEffects(ESPVT_COLOR);
  hub()->m_warningCode = 2;
  warn();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].color.color, SColor(255, 255, 255, 255).color);
}

TEST_F(MemoryWarningTest, NothingIsDrawnAtTheStartCodeOrWithoutASceneOrPlayerCar) {
  provideEffects(ESPVT_FLOAT4);
  EXPECT_EQ(hub()->m_warningCode, -1);
  warn();  // nothing raises the code
  hub()->m_warningCode = 0;
  track->m_raceCars.clear();
  warn();
  kestrtest::CameraScene menuScene;  // a scene that is no track scene has no player car
  hub()->SetScene(&menuScene);
  warn();
  hub()->SetScene(nullptr);
  warn();
  EXPECT_TRUE(draws.empty());
}
