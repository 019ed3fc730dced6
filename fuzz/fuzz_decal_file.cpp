// A car pack's decal sub-file from outside bytes: read by a garage car on the null driver
// (frames, modules, the image list), then the first frame and the last one composed on
// the body with the sample sheets, body and mask.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "SCreationParameters.h"
#include "game/car/RaceCar.h"
#include "game/career/BaseCarManager.h"
#include "game/career/CarManager.h"
#include "game/render/SceneHelper.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "support/DecalFileWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace {

// Wraps the input bytes as the decal entry of an otherwise sample-built car pack and drives the
// garage's decal calls over it. The game, the sheets and one car are set up once; after that a run
// rewrites only the pack file and reuses the same car, so state left in the car carries into the
// next input. Body customizing opens before decal customizing and closes after it.
struct Environment {
  kestrtest::TempDataFolder folder;
  std::unique_ptr<RaceCar> car;

  // The decal bytes are the fourth of five entries, and the order of the add calls fixes that
  // place. Size 0 gives an empty entry, which is what the constructor uses.
  std::vector<uint8_t> pack(const uint8_t* decals, size_t size) const {
    kestrtest::PackFileWriter pack;
    pack.add(kestrtest::packInfo(kestrtest::carInfo(1, 0, 1, 3, 0)));
    pack.add(kestrtest::attributeBlockBytes(kestrtest::sampleRaceCar()));
    pack.add(kestrtest::torqueCurveBytes(kestrtest::sampleRaceCar()));
    pack.add(std::vector<uint8_t>(decals, decals + size));
    pack.add(kestrtest::packTexts({}));
    return pack.bytes();
  }
  void tga(const char* name, int w, int h, const std::vector<uint8_t>& pixels) const {
    SceneHelper::WriteTextureToFileTGA(name, static_cast<int16_t>(w), static_cast<int16_t>(h), 32, pixels.data());
  }

  // The folder override and the driver hook are set before CreateGame so that they are in place
  // when the game starts, and a pack is on disk before InitCarMng runs.
  Environment() {
    SetDataFolderOverride(folder.path().c_str());
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    folder.write(CarFileNames[0], pack(nullptr, 0));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    tga("sample_decals_a.tga", 64, 64, kestrtest::decalSheetPixels(1, 64, 64));
    tga("sample_decals_b.tga", 64, 64, kestrtest::decalSheetPixels(2, 64, 64));
    tga("sample_Body.tga", 256, 256, kestrtest::decalSheetPixels(3, 256, 256));
    tga("sample_mask.tga", 256, 256, kestrtest::decalSheetPixels(4, 256, 256));
    car.reset(new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr));
    car->m_bodyTexture = GetGameDriver()->getTextureManager()->addTexture(
        strova::core::dimension2d<int>(256, 256), "fuzz_body", strova::video::EPF_B8G8R8A8, false);
    car->m_bodyTextureName = "sample_Body.tga";
    car->m_bodyMaskName = "sample_mask.tga";
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment;
  RaceCar& car = *environment->car;
  environment->folder.write(CarFileNames[0], environment->pack(data, size));
  car.BeginCarCustomize();
  car.BeginCarDecalCustomize();
  const int frames = car.GetNbDecals(0);
  // The count comes from the input: 5 frames give 0 and 4, 1 gives frame 0 twice, and 0 gives 0
  // and -1, so a negative index is tried too.
  for (int frame : {0, frames - 1}) {
    car.SetCurrentDecalFrame(frame);
    car.CarCustomizeDecalLayer(0, 0, 0, 128, 128, 128, 3, -5, frame == 0 ? 101 : -1);
    car.UpdateCarCustomize();
  }
  car.GetNbDecals(2);
  car.EndCarDecalCustomize();
  car.EndCarCustomize();
  return 0;
}
