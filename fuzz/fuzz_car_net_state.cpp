// A remote car fed arbitrary network state and input: the input's bytes choose the car's
// control type (remote player or remote AI), then a list of records, each a kind byte and
// its raw 32-bit members (any bit pattern, finite or not): a car state (members 0 to 7), a
// car input structure (members 8 to 14) or an input record. After the records the car runs
// 100 frames of its update, post-update and node placement.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzInputReader.h"
#include "SCreationParameters.h"
#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "kestrbase/file/DataFolder.h"
#include "net/game/NetCarStruct.h"
#include "platform/hub/Game.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"

namespace {

// A hub on the null driver with the sample race car as car 0, kept for the process.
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
    folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                          {}, 5));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    restoreDirectory();
  }
  // The file system moves the process into the data folder; the fuzzer's own paths are
  // relative to where it started.
  void restoreDirectory() const {
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) std::abort();
  }
};

float raw(FuzzInputReader& in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in.byte()) << (8 * i);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SFuzzHub* hub = new SFuzzHub();
  FuzzInputReader in(data, size);
  const eControlType type = in.byte() & 1 ? CONTROL_REMOTE_AI : CONTROL_REMOTE_HUMAN;
  RaceCar car(0, nullptr, 1, false, type, true, false, nullptr, -1, nullptr, nullptr);
  car.m_node = new strova::scene::CEmptySceneNode(1);
  NetCarStruct state;
  for (int record = 0; record < 64 && in.more(); ++record) {
    const uint8_t kind = in.byte() % 3;
    if (kind == 0) {
      for (int m = 0; m < 8; ++m) static_cast<NetStructFloat*>(state.GetMember(m))->SetValue(raw(in));
      car.HandleCarState(state);
    } else if (kind == 1) {
      float word = raw(in);
      int32_t bits;
      std::memcpy(&bits, &word, 4);
      state.m_input.SetValue(bits);
      for (auto& member : state.m_inputValues) member.SetValue(raw(in));
      car.GetCarControl()->HandleCarInput(state);
    } else {
      NetCarInput input;
      float word = raw(in);
      std::memcpy(&input.m_actionBits, &word, 4);
      input.m_accelX = raw(in), input.m_accelY = raw(in), input.m_accelZ = raw(in);
      input.m_gyro4 = raw(in), input.m_gyro5 = raw(in), input.m_steering = raw(in);
      car.GetCarControl()->HandleCarInput(input);
    }
  }
  for (int frame = 0; frame < 100; ++frame) {
    car.PreUpdateCar(16);
    car.UpdateCar(16);
    car.PostUpdate(16);
    car.GraphicUpdate(16);
  }
  hub->restoreDirectory();
  return 0;
}
