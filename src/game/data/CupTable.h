// The cup table "file01c.bin": little-endian signed 32-bit integers, first the cup count
// M, then per cup its id, initial state, name string id, stars needed, event count n and
// the n event ids in play order.
//
//   std::vector<CupRecord> cups;
//   ReadCupTable(bytes, size, cups);   // false when the table was cut short
//
// Every count is bounded by the bytes still held (a cup takes at least five integers); a
// table that ends inside a cup keeps the whole cups before it and logs where it stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CupRecord {
  int id = 0;
  int state = 0;  // an unlock state, read as its low 16 bits
  int nameId = 0;
  int starsNeeded = 0;
  // Element 0 holds the event count n, elements 1 to n the event ids; empty for n = 0.
  std::vector<int> events;
};

bool ReadCupTable(const uint8_t* data, size_t size, std::vector<CupRecord>& cups);
