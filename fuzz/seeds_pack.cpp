// Seed corpus for fuzz_pack: a car pack, a traffic pack and a track pack from the pack
// writer, and the sample car packs.
#include <string>

#include "support/CareerSample.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  PackFileWriter car;
  car.add(packInfo(carInfo(42, 5000, 2, 1, 3)));
  car.add({1, 2, 3});
  car.add({4});
  car.add({});
  car.add(packTexts({"", "", "Maker", "Model", "", "x"}));
  writeWholeFile(dir + "car.car", car.bytes());
  PackFileWriter traffic;
  traffic.add({7, 7});
  traffic.add({8});
  traffic.add({9, 9, 9});
  writeWholeFile(dir + "traffic.traffic", traffic.bytes());
  PackFileWriter track;
  track.add(packInfo(std::vector<int32_t>(37, -1)));
  track.add({0});
  writeWholeFile(dir + "track.track", track.bytes());
  return writeCareerSample(dir) ? 0 : 1;
}
