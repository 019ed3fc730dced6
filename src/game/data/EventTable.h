// The event table "file01e.bin": little-endian signed 32-bit integers, first the event
// count N, then N records of 24 items each:
//
//    1 id             2 initial state     3 lowest class    4 highest class
//    5 first tip id   6 last tip id       7 reward multiplier in percent
//    8 track id       9 race type        10 P, then P race parameters
//   11-13 values for 3, 2 and 1 stars (-1 none)   14-17 bonus targets of kinds 0-3 (-1 none)
//   18-21 counted lists: tracks, cars, tuning kits, decals unlocked (count, then the ids)
//   22 sponsor (-1 none)   23 event opened by winning (-1 none)   24 unused value
//
//   std::vector<EventRecord> events;
//   ReadEventTable(bytes, size, events);   // false when the table was cut short
//
// Every count is bounded by the bytes still held (a record takes at least 24 integers);
// a table that ends inside a record keeps the whole records before it and logs the cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct EventRecord {
  int id = 0;
  int state = 0;         // an unlock state, read as its low 16 bits
  int defaultState = 0;  // the initial state, never changed
  int classLow = 0;
  int classHigh = 0;
  int firstTip = 0;
  int lastTip = 0;
  float moneyMultiplier = 0.0f;  // the file's percentage / 100
  int trackId = 0;
  int raceType = 0;
  // Counted arrays: element 0 holds the count, then the values; empty for a count of 0.
  std::vector<int> params;
  int starValues[3] = {0, 0, 0};  // for 3, 2 and 1 stars
  int bonusTargets[4] = {0, 0, 0, 0};
  std::vector<int> tracks;
  std::vector<int> cars;
  std::vector<int> tuningKits;
  std::vector<int> decals;
  int sponsor = 0;
  int nextEvent = 0;
  int unused = 0;
  int16_t stars = 0;  // the best number of stars earned, 0 to 3
};

bool ReadEventTable(const uint8_t* data, size_t size, std::vector<EventRecord>& events);
