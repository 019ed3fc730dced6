// A full body paint pass of the race car on a 512 x 512 body (the mask and body files
// read, every pixel painted with the previous result reused over runs of equal mask and
// body pixels) against the same files read and painted by a plain per-pixel loop. The
// sample mask and body are large flat regions, where the reuse pays: goal 1.5 times
// faster (ratio at most 0.67).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "game/car/RaceCar.h"
#include "game/car/decals/RO_Texture.h"
#include "game/career/CarManager.h"
#include "game/render/SceneHelper.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "support/CarSceneWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace {

// Both TGA files, the car's pixel buffer and the plain loop's output take their size from this, so
// either benchmark paints 262,144 pixels per iteration.
const int Size = 512;

// The data folder override and the null-driver hook are set before CreateGame, and the car pack is
// written before InitCarMng is called. Keep this order.
struct Fixture {
  Fixture() {
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                          {}, 5));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    const std::vector<uint32_t> body = kestrtest::sampleBodyPixels(Size, Size);
    const std::vector<uint32_t> mask = kestrtest::sampleMaskPixels(Size, Size);
    SceneHelper::WriteTextureToFileTGA("sample_Body.tga", Size, Size, 32, reinterpret_cast<const uint8_t*>(body.data()));
    SceneHelper::WriteTextureToFileTGA("sample_mask.tga", Size, Size, 32, reinterpret_cast<const uint8_t*>(mask.data()));
    // The texture, file names and pixel buffer the paint pass works with are filled in by hand
    // below, using the two TGA files just written.
    car.reset(new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr));
    car->m_bodyTexture = GetGameDriver()->getTextureManager()->addTexture(
        strova::core::dimension2d<int>(Size, Size), "bench_body", strova::video::EPF_B8G8R8A8, false);
    car->m_bodyTextureName = "sample_Body.tga";
    car->m_bodyMaskName = "sample_mask.tga";
    car->m_bodyPixels.assign(static_cast<size_t>(Size) * Size, 0);
    const uint8_t colours[4][3] = {{200, 30, 30}, {245, 245, 245}, {128, 128, 128}, {0, 0, 0}};
    // Copies four RGB triples, 12 bytes in all, so colour.rgb needs room for four rows of three.
    std::memcpy(colour.rgb, colours, sizeof(colours));
  }
  kestrtest::TempDataFolder folder;
  std::unique_ptr<RaceCar> car;
  CarCustomizeColor colour{};
};

// Built on the first call and shared, so both benchmarks read the same files and use the same
// colours. It is held by pointer, so no destructor runs for it at exit.
Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_CarCustomizeBody(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.car->CarCustomizeBody(&f.colour);
    benchmark::DoNotOptimize(f.car->m_bodyPixels.data());
  }
}

void BM_PlainPerPixelPaint(benchmark::State& state) {
  Fixture& f = fixture();
  strova::video::CImageLoaderTGA loader;
  std::vector<uint32_t> out(static_cast<size_t>(Size) * Size);
  for (auto _ : state) {
    // Loading inside the loop keeps both file reads in the measured time, while out is allocated
    // once outside it.
    RO_Texture mask, body;
    mask.Load("sample_mask.tga", loader);
    body.Load("sample_Body.tga", loader);
    const uint32_t* m = reinterpret_cast<const uint32_t*>(mask.GetData());
    const uint32_t* b = reinterpret_cast<const uint32_t*>(body.GetData());
    // Pixel i of the body is combined with pixel i of the mask by a full call, even when the pair
    // equals the one before.
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(b[i]), static_cast<int>(m[i]), &f.colour));
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_CarCustomizeBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPerPixelPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The strings must match the registered names. A car pass of 6 ms against a plain loop of 10 ms
  // gives 0.6, within the limit.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_CarCustomizeBody", "BM_PlainPerPixelPaint", 0.67}});
}
