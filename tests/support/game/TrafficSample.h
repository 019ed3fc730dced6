// The sample traffic car's pack ("hatch.traffic", traffic model 1): the traffic physics
// attribute block and torque curve of sampleTrafficCar, and its object, a scene of a
// yellow box body 180 wide, 150 high and 400 long standing on the ground.
#pragma once

//
// The other traffic models the sample track draws (the forklift, model 0, and models 4,
// 5 and 6) are whole packs of their own: the same physics with their own cruising speed
// and a box body of their own colour and size.
//
//   for (const kestrtest::SampleTrafficModel& m : kestrtest::sampleTrafficModels())
//     kestrtest::writeWholeFile(folder + m.file, kestrtest::sampleTrafficPack(m));
#include <cstdint>
#include <vector>

namespace kestrtest {

struct SampleTrafficModel {
  const char* file;  // the traffic catalogue's pack name
  uint8_t colour[4];
  float width, height, length;
  int cruise;  // attribute 12 (km/h)
};

std::vector<unsigned char> sampleTrafficBodyScene();
std::vector<uint8_t> sampleTrafficPack();

// The forklift and traffic models 4 to 6.
std::vector<SampleTrafficModel> sampleTrafficModels();
std::vector<unsigned char> sampleTrafficBodyScene(const SampleTrafficModel& model);
std::vector<uint8_t> sampleTrafficPack(const SampleTrafficModel& model);

}  // namespace kestrtest
