// The career's cup table "file01c.bin" and event table "file01e.bin", little-endian
// signed 32-bit integers, from plain records.
//
//   std::vector<uint8_t> cups = writeCupTable({{0, 2, 0x60100, 0, {1, 2, 3}}});
//   SampleEvent e;  e.id = 1;  e.trackId = 1;  e.raceType = 5;  e.params = {0, 20};
//   std::vector<uint8_t> events = writeEventTable({e});
#pragma once

#include <cstdint>
#include <vector>

namespace kestrtest {

struct SampleCup {
  int id = 0;
  int state = 0;
  int nameId = 0;
  int starsNeeded = 0;
  std::vector<int> events;
};

struct SampleEvent {
  int id = 0;
  int state = 0;
  int classLow = -1;
  int classHigh = -1;
  int firstTip = 0;
  int lastTip = 0;
  int multiplierPercent = 100;
  int trackId = 1;
  int raceType = 0;
  std::vector<int> params;
  int starValues[3] = {-1, -1, -1};  // 3, 2, 1 stars
  int bonusTargets[4] = {-1, -1, -1, -1};
  std::vector<int> tracks, cars, tuningKits, decals;
  int sponsor = -1;
  int nextEvent = -1;
  int unused = 0;
};

std::vector<uint8_t> writeCupTable(const std::vector<SampleCup>& cups);
std::vector<uint8_t> writeEventTable(const std::vector<SampleEvent>& events);

// The shipped sample: two cups of three events (ids 0-2 and 3-5); event 0 a takedown race
// on track 1 (target 1, 20 s), event 1 a drift race whose target cannot be reached, both
// with star thresholds; the others lap races; the second cup needs 3 stars. Every event
// draws its opponents from classes 1 and 2. Winning event 0 unlocks sponsor 5.
std::vector<SampleCup> sampleCups();
std::vector<SampleEvent> sampleEvents();

}  // namespace kestrtest
