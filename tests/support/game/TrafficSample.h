// The sample traffic car's pack ("hatch.traffic", traffic model 1): the traffic physics
// attribute block and torque curve of sampleTrafficCar, and its object, a scene of a
// yellow box body 180 wide, 150 high and 400 long standing on the ground.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrtest {

std::vector<unsigned char> sampleTrafficBodyScene();
std::vector<uint8_t> sampleTrafficPack();

}  // namespace kestrtest
