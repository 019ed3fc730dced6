// Profile save files laid out from the file's offset table, apart from the game's own
// writer: any state counts, any version, and (with the bytes cut or grown by the caller)
// short and long files.
//
//   SampleProfile p;  p.cash = 500;  p.tracks = {{1, 1}, {2, 0}};
//   std::vector<uint8_t> file = writeProfileFile(p);      // 364 + 8T + ... + 332 bytes
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct SampleObjectState {
  int32_t id;
  int16_t state;
};
struct SampleCarStatus {
  int32_t id = 0;
  int16_t state = 0;
  int16_t colorIndex = 0;
  int32_t customColor[3] = {0, 0, 0};
  int16_t decal = -1;
  int8_t tuning[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
struct SampleEventState {
  int32_t id;
  int16_t state;
  int16_t stars;
};

struct SampleProfile {
  int32_t version = 28;
  int32_t selectedCar = -1;
  int32_t nextCareerEvent = 0;
  std::string name = "player";  // at most 15 characters
  int32_t language = -1;
  int32_t speedUnit = 0;
  int32_t camera = 1;
  int32_t controlType = 0;
  float sensitivity = 50.0f;
  float volumes[6] = {0, 70, 100, 100, 100, 100};  // unused, master, music, co-driver, effects, engine
  uint8_t minimap = 1;
  std::vector<SampleObjectState> tracks;
  std::vector<SampleCarStatus> cars;
  std::vector<SampleEventState> events;
  std::vector<SampleObjectState> cups, sponsors, kits, decals;
  uint32_t racesFinished = 0;
  uint32_t cash = 0;
  uint32_t trophies = 0;
  int32_t winStreak = 0;
  int32_t garageCar[9] = {};
  // The counts written at offsets 4 to 28; empty: the lists' own sizes.
  std::vector<uint32_t> counts;
};

std::vector<uint8_t> writeProfileFile(const SampleProfile& profile);

// The cash a profile file holds, found by the same offset table (the seven counts give
// where the statistics start); -1 for a file too short to hold it.
long long profileFileCash(const std::vector<unsigned char>& file);

}  // namespace kestrtest
