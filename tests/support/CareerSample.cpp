#include "CareerSample.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "CareerTablesWriter.h"
#include "PackFileWriter.h"
#include "game/CarPhysicsWriter.h"
#include "game/TrafficSample.h"

namespace kestrtest {

namespace {

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<int32_t> withColours(std::vector<int32_t> info, int32_t base) {
  for (int c = 0; c < 11; ++c) {
    for (int k = 0; k < 3; ++k) info[static_cast<size_t>(59 + 3 * c + k)] = (base + c * 0x101010 + k * 0x202020) & 0xFFFFFF;
  }
  info[58] = 11;  // the preset colours above, each offered on the paint page
  info[8] = 4;  // engine-sound set (the opponents' the next one)
  info[26] = 60;
  info[27] = 70;
  info[29] = 50;
  info[30] = 40;
  info[33] = 210;
  info[38] = 1;  // decal group 0 offered
  return info;
}

}  // namespace

std::vector<SampleCar> sampleCars() {
  return {{"Tesla_Roadster_2010", 42, 0, 1, 3, 0, 0xC01010, 4, "Tesla", "Roadster"},
          {"AstonMartin_DBSVolante_2010", 1, 20000, 2, 0, 3, 0x204080, 4, "Aston Martin", "DBS Volante"},
          {"Audi_R8GT_2010", 4, 30000, 2, 0, 3, 0xE0E0D0, 8, "Audi", "R8 GT"},
          {"BMW_M3GTS_2010", 11, 25000, 1, 0, 3, 0xE06010, 8, "BMW", "M3 GTS"},
          {"Nissan_GT-R_2010", 37, 35000, 2, 0, 3, 0x10A040, 8, "Nissan", "GT-R"}};
}

bool writeCareerSample(const std::string& folder) {
  const SCarPhysics raceCar = sampleRaceCar();
  for (const SampleCar& car : sampleCars()) {
    std::vector<int32_t> info = withColours(carInfo(car.id, car.price, car.carClass, car.state, car.starsNeeded), car.paint);
    info[8] = car.engineSounds;
    if (!writeFile(folder + car.stem + ".car", carPackBytes(info, raceCar, {"", "", car.make, car.model}))) return false;
  }
  for (const SampleTrafficModel& model : sampleTrafficModels())
    if (!writeFile(folder + model.file, sampleTrafficPack(model))) return false;
  return writeFile(folder + "hatch.traffic", trafficPackBytes(sampleTrafficCar())) &&
         writeFile(folder + "file01c.bin", writeCupTable(sampleCups())) &&
         writeFile(folder + "file01e.bin", writeEventTable(sampleEvents()));
}

}  // namespace kestrtest
