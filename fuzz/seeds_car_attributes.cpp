// Seed corpus for fuzz_car_attributes: the sample race and traffic cars, a short block, a
// count byte above 134 and a short curve.
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"

namespace {
// Packs a car into one input: the attribute block's length in two bytes, low byte first, then the
// block, then the torque curve. A block of 300 bytes would start with 44 and 1. The length marks
// where the curve begins, and main uses this layout for all four seeds.
std::vector<unsigned char> input(const kestrtest::SCarPhysics& car) {
  const std::vector<uint8_t> block = kestrtest::attributeBlockBytes(car), curve = kestrtest::torqueCurveBytes(car);
  std::vector<unsigned char> out = {static_cast<unsigned char>(block.size()),
                                    static_cast<unsigned char>(block.size() >> 8)};
  out.insert(out.end(), block.begin(), block.end());
  out.insert(out.end(), curve.begin(), curve.end());
  return out;
}
}  // namespace

// The last two seeds share one car that is changed step by step, so the long block must be written
// before the count and the curve are cut down.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  kestrtest::writeWholeFile(dir + "race_car.bin", input(kestrtest::sampleRaceCar()));
  kestrtest::writeWholeFile(dir + "traffic_car.bin", input(kestrtest::sampleTrafficCar()));
  kestrtest::SCarPhysics car = kestrtest::sampleRaceCar();
  car.Count = 200;
  kestrtest::writeWholeFile(dir + "long_block.bin", input(car));
  car.Count = 20;
  car.Torque.resize(3);
  kestrtest::writeWholeFile(dir + "short_block_curve.bin", input(car));
  return 0;
}
