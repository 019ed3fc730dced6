// The fade's overlay drawn on Mesa through the game scene manager over a white screen:
// every pixel is darkened by the Part of black the phase asks for.
#include <cstdint>
#include <string>
#include <vector>

#include "collada/file/CResFileManager.h"
#include "GameSceneGLBase.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/FadeEffect.h"
#include "io/IFileSystem.h"
#include "scene/SceneServiceHooks.h"
#include "support/DefaultEffectsWriter.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace video {
namespace test {
namespace {

class FadeEffectGLTest : public GameSceneGLBase {
 protected:
  static constexpr int W = 96, H = 64;
  FadeEffectGLTest() : GameSceneGLBase(W, H) {}
  std::vector<uint8_t> drawOverWhite(FadeEffect& fade) {
    driver()->setClearColor(SColor(255, 255, 255, 255));
    driver()->beginScene();
    driver()->clearBuffers(3);
    fade.render(m_smgr);
    driver()->endScene();
    return readScreen();
  }
};

TEST_F(FadeEffectGLTest, EveryPixelIsDarkenedByTheOpacityOfThePhase) {
  struct Case {
    int Phase, Elapsed, FadeTime, Alpha;
  };
  // Alpha as the Part works it: 255 in the hold, 255 x elapsed / fade time, truncated.
  const Case cases[] = {{0, 0, 1000, 0},     {1, 500, 1000, 0},   {2, 250, 1000, 63}, {2, 1000, 1000, 255},
                        {3, 0, 1000, 255},   {4, 600, 1000, 153}, {4, 10, 1000, 2},   {2, 40, 0, 255},
                        {4, 0, 0, 0}};
  for (const Case& c : cases) {
    FadeEffect fade;
    fade.m_phase = c.Phase;
    fade.m_elapsed = c.Elapsed;
    fade.m_fadeTime = c.FadeTime;
    const std::vector<uint8_t> screen = drawOverWhite(fade);
    const int level = static_cast<int>(255.0 * (1.0 - c.Alpha / 255.0) + 0.5);
    const uint32_t expected = rgba(level, level, level, 255);
    int other = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (!near(pixel(screen, W, x, y) | 0xFF000000u, expected, 1)) ++other;
    EXPECT_EQ(0, other) << "phase " << c.Phase << ", " << c.Elapsed << "/" << c.FadeTime << ": centre "
                        << std::hex << pixel(screen, W, W / 2, H / 2);
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
