/*
 * Produces the bytes of car and traffic packs from an SCarPhysics that a test may change first.
 * The sample functions fill the raw table by id, the two block functions turn the table and the
 * torque curve into bytes, and the pack functions place those blocks in the order that gives each
 * its sub-file number. Torque is stored apart from the table, so it does not follow later changes
 * to Raw.
 */
#include "CarPhysicsWriter.h"

#include <cmath>

#include "../PackFileWriter.h"

namespace kestrtest {

namespace {

// Lowest byte first, whatever the host's byte order. The cast to unsigned keeps the shifts well
// defined for negative values; 6144 (0x1800) becomes 00 18 00 00.
void putInt(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// Fixed-point attributes of a sample car by id, in metres, degrees, km/h and factors.
struct SFixed {
  int Id;
  double Value;
};

// Ids index Raw directly, so they must lie in 0 to 133. Ids not listed keep their value, which
// lets the traffic car lay a short list over the race car's.
void fill(SCarPhysics& car, const SFixed* fixed, int count) {
  for (int i = 0; i < count; ++i) car.Raw[fixed[i].Id] = fixedPoint(fixed[i].Value);
}

}  // namespace

// 4.4 * 4096 = 18022.4 gives 18022. The result fits an int32 only for values within about 524288
// of zero.
int32_t fixedPoint(double value) { return static_cast<int32_t>(std::lround(value * 4096.0)); }

std::vector<int32_t> torqueCurve(int maxRpm, int peak) {
  std::vector<int32_t> out;
  // For 7200 this is 6400 / 100 + 1 = 65 samples, from 1000 to 7400 rpm. The division rounds down,
  // so 6450 ends at 6600 rpm rather than 6650.
  const int samples = (maxRpm + 200 - 1000) / 100 + 1;
  for (int i = 0; i < samples; ++i) {
    const double rpm = 1000 + 100 * i;
    // x is 0 at 60% of maxRpm, where the hump peaks, and the torque falls with its square. With
    // 7200 and 410 the peak is at 4320 rpm, and the first sample, x = -0.77, comes to 265.
    const double x = (rpm - 0.6 * maxRpm) / (0.6 * maxRpm);
    out.push_back(static_cast<int32_t>(std::lround(peak * (1.0 - 0.6 * x * x))));
  }
  return out;
}

SCarPhysics sampleRaceCar() {
  SCarPhysics car;
  const SFixed fixed[] = {
      {0, 4.4},   {1, 1.9},   {2, 1.3},   {3, 2.6},   {4, 1.6},   {5, 1.62},  {6, 0.52},  {7, 0.45},
      {9, 0.42},  {10, 14.0}, {11, 0.35}, {13, 0.018}, {14, 0.026}, {19, 1.0}, {21, 34.0}, {22, 18.0},
      {23, 110.0}, {24, 7.5}, {25, 220.0}, {26, 38.0}, {27, 24.0}, {28, 11.0}, {29, 0.85}, {32, 1.12},
      {33, 1.18}, {41, 0.32}, {42, 0.55}, {44, 0.62}, {46, 0.7},  {47, 0.55}, {48, 0.85}, {49, 0.5},
      {50, 0.3},  {51, 0.6},  {53, 0.72}, {54, 0.57}, {55, 0.87}, {56, 0.52}, {57, 0.32}, {58, 0.62},
      {59, 1.5},  {60, 2.5},  {61, 0.8},  {62, 2.0},  {63, 3.0},  {64, 1.2},  {65, 1.8},  {69, 1.0},
      {70, 1.4},  {71, 1.15}, {72, 1.0},  {73, 60.0}, {74, 150.0}, {75, 0.12}, {76, 0.1}, {77, 1.1},
      {78, 0.9},  {79, 180.0}, {80, 9.0}, {81, 4.0},  {82, 6.0},  {88, 0.86}, {90, 3.1},  {91, 3.4},
      {92, 2.2},  {93, 1.62}, {94, 1.28}, {95, 1.05}, {96, 0.88}, {97, 0.75}, {98, 3.9},  {99, 3.9},
      {100, 3.7}, {101, 3.5}, {102, 0.33}, {103, 1.6}, {105, 0.42}, {106, 0.22}, {108, 0.45},
  };
  fill(car, fixed, static_cast<int>(sizeof(fixed) / sizeof(fixed[0])));
  // From here on the values are plain integers and must not pass through fixedPoint, which would
  // make this mass 5406720. Ids set in neither place stay 0.
  car.Raw[8] = 1320;   // mass
  car.Raw[12] = 265;   // rated top speed
  car.Raw[15] = 215;   // collision length ahead
  car.Raw[16] = 176;   // full width
  car.Raw[17] = 205;   // length behind
  car.Raw[18] = 128;   // height
  car.Raw[20] = 2;     // rear-wheel drive
  car.Raw[43] = 3200;  // brake torque
  car.Raw[66] = 0;
  car.Raw[67] = 60;
  car.Raw[68] = 120;
  car.Raw[84] = 7200;
  car.Raw[85] = 6400;
  car.Raw[87] = 900;
  car.Raw[89] = 6;     // top gear
  car.Raw[104] = 280;  // gear-change time
  // Computed from Raw[84] as it is now; after changing that id, call torqueCurve again if the
  // curve should match.
  car.Torque = torqueCurve(car.Raw[84], 410);
  return car;
}

SCarPhysics sampleTrafficCar() {
  // Everything not overridden below is the race car's, so an edit to sampleRaceCar can change this
  // car too.
  SCarPhysics car = sampleRaceCar();
  const SFixed fixed[] = {{0, 4.8}, {1, 2.0}, {3, 2.9}, {9, 0.6}, {21, 28.0}, {88, 0.8}, {98, 4.3}, {102, 0.36}};
  fill(car, fixed, static_cast<int>(sizeof(fixed) / sizeof(fixed[0])));
  car.Raw[8] = 1650;
  car.Raw[12] = 140;  // cruising speed
  car.Raw[15] = 240;
  car.Raw[16] = 190;
  car.Raw[17] = 235;
  car.Raw[18] = 160;
  car.Raw[20] = 1;  // front-wheel drive
  car.Raw[84] = 5200;
  car.Raw[89] = 4;
  car.Torque = torqueCurve(car.Raw[84], 260);
  return car;
}

std::vector<uint8_t> attributeBlockBytes(const SCarPhysics& car) {
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(car.Count));
  // A Count below 134 cuts the block short and one above it adds filler, never reading past Raw.
  // The full block is 1 + 4 * 134 = 537 bytes.
  for (int i = 0; i < car.Count; ++i) putInt(out, i < 134 ? car.Raw[i] : 0x7f7f7f7f);
  return out;
}

std::vector<uint8_t> torqueCurveBytes(const SCarPhysics& car) {
  std::vector<uint8_t> out;
  // The count is one byte, so a curve may have at most 255 samples.
  out.push_back(static_cast<uint8_t>(car.Torque.size()));
  for (int32_t v : car.Torque) putInt(out, v);
  return out;
}

std::vector<uint8_t> carPackBytes(const std::vector<int32_t>& info, const SCarPhysics& car,
                                  const std::vector<std::string>& texts, int entries) {
  // The empty decals entry holds place 3 so that the texts keep number 4.
  const std::vector<std::vector<uint8_t>> subFiles = {packInfo(info), attributeBlockBytes(car), torqueCurveBytes(car),
                                                      {}, packTexts(texts)};
  PackFileWriter pack;
  // With entries = 2 only the information and the attribute block are added; zero or less adds
  // nothing, and more than 5 is held to 5.
  for (int i = 0; i < entries && i < 5; ++i) pack.add(subFiles[static_cast<size_t>(i)]);
  return pack.bytes();
}

std::vector<uint8_t> trafficPackBytes(const SCarPhysics& car, int entries) {
  const std::vector<std::vector<uint8_t>> subFiles = {attributeBlockBytes(car), torqueCurveBytes(car), {}};
  PackFileWriter pack;
  for (int i = 0; i < entries && i < 3; ++i) pack.add(subFiles[static_cast<size_t>(i)]);
  return pack.bytes();
}

}  // namespace kestrtest
