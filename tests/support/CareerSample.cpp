#include "CareerSample.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "CareerTablesWriter.h"
#include "PackFileWriter.h"
#include "game/CarPhysicsWriter.h"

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
  info[8] = 4;  // crash-sound group
  info[26] = 60;
  info[27] = 70;
  info[29] = 50;
  info[30] = 40;
  info[33] = 210;
  info[38] = 1;  // decal group 0 offered
  return info;
}

}  // namespace

bool writeCareerSample(const std::string& folder) {
  const std::vector<int32_t> tesla = withColours(carInfo(42, 0, 1, 3, 0), 0xC01010);
  const std::vector<int32_t> aston = withColours(carInfo(1, 20000, 2, 0, 3), 0x204080);
  const SCarPhysics raceCar = sampleRaceCar();
  return writeFile(folder + "Tesla_Roadster_2010.car", carPackBytes(tesla, raceCar, {"", "", "Tesla", "Roadster"})) &&
         writeFile(folder + "AstonMartin_DBSVolante_2010.car",
                   carPackBytes(aston, raceCar, {"", "", "Aston Martin", "DBS Volante"})) &&
         writeFile(folder + "hatch.traffic", trafficPackBytes(sampleTrafficCar())) &&
         writeFile(folder + "file01c.bin", writeCupTable(sampleCups())) &&
         writeFile(folder + "file01e.bin", writeEventTable(sampleEvents()));
}

}  // namespace kestrtest
