// Writes a car's two physics entries of its pack: the attribute block (a count byte, then
// that many little-endian int32 raw values for ids 0 up) and the engine torque curve (a
// count byte, then the int32 samples of 1000, 1100, ... rpm). The sample race car and
// traffic car have curves to their maximum engine speed + 200 rpm.
//
//   kestrtest::SCarPhysics car = kestrtest::sampleRaceCar();
//   car.Raw[84] = 6500;                                  // ids by number
//   std::vector<uint8_t> block = kestrtest::attributeBlockBytes(car);
//   std::vector<uint8_t> pack = kestrtest::carPackBytes(info, car, texts);   // a ".car" pack
//
// The packs are laid out by PackFileWriter: a car pack holds the information (sub-file 0),
// the attribute block (1), the torque curve (2), the decals (3, empty) and the texts (4);
// a traffic pack the attribute block (0), the torque curve (1) and the car object (2,
// empty). entries cuts a pack after that many sub-files (a pack missing the rest).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct SCarPhysics {
  int32_t Raw[134] = {};
  int Count = 134;  // the count byte written (values past 134 are written as 0x7f7f7f7f)
  std::vector<int32_t> Torque;
};

// The raw value of a fixed-point attribute (12 fraction bits), rounded.
int32_t fixedPoint(double value);

SCarPhysics sampleRaceCar();
SCarPhysics sampleTrafficCar();
// A curve from 1000 rpm up to maxRpm + 200 of a smooth hump peaking at peak.
std::vector<int32_t> torqueCurve(int maxRpm, int peak);

std::vector<uint8_t> attributeBlockBytes(const SCarPhysics& car);
std::vector<uint8_t> torqueCurveBytes(const SCarPhysics& car);

std::vector<uint8_t> carPackBytes(const std::vector<int32_t>& info, const SCarPhysics& car,
                                  const std::vector<std::string>& texts, int entries = 5);
std::vector<uint8_t> trafficPackBytes(const SCarPhysics& car, int entries = 3);

}  // namespace kestrtest
