/*
 * Lays out a sample profile as the bytes of a save file and reads the cash back out of such bytes.
 * writeProfileFile appends fields strictly in file order, so a field's offset follows from all
 * that was written before it. The part up to byte 364 has a fixed size, then come seven record
 * lists and a closing block of 332 bytes. profileFileCash finds that block from the seven counts,
 * so its record sizes must match what the writer emits.
 */
#include "ProfileFileWriter.h"

#include <cstring>

#include "LittleEndianBytes.h"

namespace kestrtest {

namespace {

// Copies the float's bits unchanged, so -1.0f is stored as 0xBF800000.
void putF(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(out, bits);
}

void zeros(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }

// Writes 8 bytes per record: id, state and two bytes of padding. No count goes before the list;
// the counts stand at the head of the file.
void putObjects(std::vector<uint8_t>& out, const std::vector<SampleObjectState>& states) {
  for (const SampleObjectState& s : states) {
    put32(out, static_cast<uint32_t>(s.id));
    put16(out, static_cast<uint16_t>(s.state));
    zeros(out, 2);
  }
}

}  // namespace

std::vector<uint8_t> writeProfileFile(const SampleProfile& p) {
  std::vector<uint8_t> out;
  put32(out, static_cast<uint32_t>(p.version));
  // Given counts replace the real sizes while the lists are still written in full, so the two can
  // disagree. There must be seven, or all later offsets shift.
  std::vector<uint32_t> counts = p.counts;
  if (counts.empty())
    counts = {static_cast<uint32_t>(p.tracks.size()),   static_cast<uint32_t>(p.cars.size()),
              static_cast<uint32_t>(p.events.size()),   static_cast<uint32_t>(p.cups.size()),
              static_cast<uint32_t>(p.sponsors.size()), static_cast<uint32_t>(p.kits.size()),
              static_cast<uint32_t>(p.decals.size())};
  for (uint32_t c : counts) put32(out, c);                 // 4 .. 31
  put32(out, static_cast<uint32_t>(p.selectedCar));        // 32
  put32(out, static_cast<uint32_t>(p.nextCareerEvent));    // 36
  char name[16] = {};
  // Copying at most 15 characters into a zeroed array keeps the last byte 0, so a longer name is
  // cut but still terminated.
  std::strncpy(name, p.name.c_str(), 15);
  out.insert(out.end(), name, name + 16);                  // 40
  zeros(out, 166 + 10 + 4);                                // 56: voice, race-type and scheme flags
  put32(out, 0);                                           // 236 completion shown
  put32(out, static_cast<uint32_t>(p.language));           // 240
  put32(out, static_cast<uint32_t>(p.speedUnit));          // 244
  put32(out, static_cast<uint32_t>(p.camera));             // 248
  put32(out, static_cast<uint32_t>(p.controlType));        // 252
  for (int i = 0; i < 20; ++i) putF(out, -1.0f);           // 256 control positions
  putF(out, p.sensitivity);                                // 336
  for (int i = 1; i < 6; ++i) putF(out, p.volumes[i]);     // 340 .. 356
  out.push_back(p.minimap);                                // 360
  zeros(out, 3);
  putObjects(out, p.tracks);                               // 364
  // A car takes 36 bytes: 12 up to the colours, 12 for them, 2 for the decal and 10 for the
  // tuning, with no padding after the decal.
  for (const SampleCarStatus& c : p.cars) {
    put32(out, static_cast<uint32_t>(c.id));
    put16(out, static_cast<uint16_t>(c.state));
    zeros(out, 2);
    put16(out, static_cast<uint16_t>(c.colorIndex));
    zeros(out, 2);
    for (int32_t colour : c.customColor) put32(out, static_cast<uint32_t>(colour));
    put16(out, static_cast<uint16_t>(c.decal));
    // The cast keeps the bits, so a level of -1 is stored as 0xFF.
    for (int8_t level : c.tuning) out.push_back(static_cast<uint8_t>(level));
  }
  for (const SampleEventState& e : p.events) {
    put32(out, static_cast<uint32_t>(e.id));
    put16(out, static_cast<uint16_t>(e.state));
    zeros(out, 2);
    put16(out, static_cast<uint16_t>(e.stars));
    zeros(out, 2);
  }
  putObjects(out, p.cups);
  putObjects(out, p.sponsors);
  putObjects(out, p.kits);
  putObjects(out, p.decals);
  // A: statistics.
  put32(out, p.racesFinished);
  zeros(out, 12);  // first, second, third places
  put32(out, p.cash);
  zeros(out, 8 + 60);  // takedowns, wrecks, shortcut flags
  // A+88: records.
  zeros(out, 8 + 12);  // longest drift and jump, best earnings, most takedowns, most wrecks
  put32(out, p.trophies);
  put32(out, static_cast<uint32_t>(p.winStreak));
  zeros(out, 144);  // track records
  // A+260: garage.
  for (int i = 0; i < 9; ++i) {
    // Nine pairs of car and a number running from 1 to 9, 72 bytes that end the file.
    put32(out, static_cast<uint32_t>(p.garageCar[i]));
    put32(out, static_cast<uint32_t>(i + 1));
  }
  return out;
}

long long profileFileCash(const std::vector<unsigned char>& file) {
  // Reads a little-endian word, or 0 past the end, so a count cut off by a short file adds
  // nothing. The top byte is widened first because shifting it as an int could overflow.
  const auto word = [&file](size_t at) {
    if (at + 4 > file.size()) return 0u;
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
  };
  // Track, car, event, cup, sponsor, kit and decal records.
  const unsigned recordSizes[] = {8, 36, 12, 8, 8, 8, 8};
  size_t statistics = 364;
  // Two tracks and one car give 364 + 16 + 36 = 416, which puts the cash at 432.
  for (int i = 0; i < 7; ++i) statistics += static_cast<size_t>(recordSizes[i]) * word(4 + 4 * i);
  // The cash follows 16 bytes of race counts. The wider return type keeps each 32-bit amount
  // distinct from -1.
  return statistics + 20 > file.size() ? -1 : static_cast<long long>(word(statistics + 16));
}

}  // namespace kestrtest
