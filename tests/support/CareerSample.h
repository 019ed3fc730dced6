// The career part of the shipped sample data folder, written by tools/mkdata and by the
// tests that start the game on it: the car packs of sampleCars (the default car, id 42,
// owned from the start; the others locked until 3 stars are earned), all with the sample
// race car's physics entries; the traffic packs of every traffic model the sample track
// draws ("hatch.traffic" with the sample traffic car's entries only, the others whole,
// TrafficSample); and the cup and event tables of CareerTablesWriter's sample. The
// opponents of the sample events come from these cars alone (their classes 1 and 2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct SampleCar {
  const char* stem;  // the catalogue's pack name without ".car"
  int id, price, carClass, state, starsNeeded;
  int32_t paint;        // the first paint scheme's colour; the others step from it
  int engineSounds;     // the player's engine-sound set (opponents take the next one)
  const char* make;
  const char* model;
};

// Every car the sample ships, the default car first.
std::vector<SampleCar> sampleCars();

// folder ends in '/'. False when a file cannot be written.
bool writeCareerSample(const std::string& folder);

}  // namespace kestrtest
