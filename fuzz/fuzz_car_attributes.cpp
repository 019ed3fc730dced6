// The car body built from its two pack entries from outside bytes: the input's first two
// bytes give the attribute block's length, the block follows, the torque curve is the rest.
// The entries go into a car pack and a traffic pack in a data folder, which the car
// catalogue and the traffic layout over the same base read, as the game reads them; the
// tuning kits and the sponsor bonus are the managers' own tables.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SCreationParameters.h"
#include "game/career/CarManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "kestrbase/file/DataFolder.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/Game.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"

namespace {

// A hub on the null driver over a data folder kept for the process.
struct SFuzzHub {
  kestrtest::TempDataFolder folder;
  std::string workingDirectory;

  SFuzzHub() {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) workingDirectory = cwd;
    std::free(cwd);
    SetDataFolderOverride(folder.path().c_str());
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTrafficMgr()->InitCarMng();
    Game::GetTuningManager()->IUL_Init();
    Game::GetSponsorMng()->IUL_Init();
    Game::GetSponsorMng()->SetSponsor(6);
    restoreDirectory();
  }
  // The file system moves the process into the data folder; the fuzzer's own paths are
  // relative to where it started.
  void restoreDirectory() const {
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static SFuzzHub* hub = new SFuzzHub();
  const size_t length = std::min<size_t>(static_cast<size_t>(data[0] | data[1] << 8), size - 2);
  const std::vector<uint8_t> block(data + 2, data + 2 + length), curve(data + 2 + length, data + size);
  kestrtest::PackFileWriter car, traffic;
  car.add(kestrtest::packInfo(kestrtest::carInfo(1, 0, 1, 3, 0)));
  car.add(block);
  car.add(curve);
  traffic.add(block);
  traffic.add(curve);
  hub->folder.write(CarFileNames[0], car.bytes());
  hub->folder.write(TrafficCarFileNames[0], traffic.bytes());
  int levels[10] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
  for (CARTYPE kind : {CARTYPE_RACE, CARTYPE_TRAFFIC}) {
    PhysicCar* physics = PhysicCar::Create(0, CONTROL_AI, kind, kind == CARTYPE_RACE ? levels : nullptr, -1);
    if (!physics) continue;
    physics->ResetPhysicValues();
    physics->m_collidable.ComputeCollisionBody();
    delete physics;
  }
  hub->restoreDirectory();
  return 0;
}
