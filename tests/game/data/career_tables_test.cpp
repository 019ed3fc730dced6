// The cup and event tables read from their bytes: the writer's records come back item by
// item (python3 lays out the same bytes), and counts from the file are bounded by what it
// holds: whole records are kept, the cut is logged.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <string>
#include <vector>

#include "game/data/CupTable.h"
#include "game/data/EventTable.h"
#include "support/CareerTablesWriter.h"
#include "support/LittleEndianBytes.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

// Counts only lines tagged CareerTables, so a line logged under another tag cannot satisfy a case.
// The match is a plain substring: "cut at cup 1" would also count a line about cup 10.
int logLines(const kestrhost::LogCapture& capture, const std::string& part) {
  int n = 0;
  for (const kestrhost::LogLine& line : capture.lines())
    if (line.tag == "CareerTables" && line.text.find(part) != std::string::npos) ++n;
  return n;
}

// Lays a table out by hand, four bytes per value, so a case can state a count that the bytes after
// it do not match. The cast wraps negatives: -1 becomes 0xFFFFFFFF.
std::vector<uint8_t> ints(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) put32(out, static_cast<uint32_t>(v));
  return out;
}

}  // namespace

// Checks the layout twice: python3 holds the writer's files against the format, then the reader
// takes the same records back. A mistake shared by writer and reader would pass the second half
// alone.
TEST(CareerTables, TheSampleTablesMatchAPython3LayoutAndReadBack) {
  TempDataFolder folder;
  writeWholeFile(folder.file("file01c.bin"), writeCupTable(sampleCups()));
  writeWholeFile(folder.file("file01e.bin"), writeEventTable(sampleEvents()));
  // The cup table from its description: M, then id, state, name, stars, n, ids.
  folder.write("cups.py",
               "import struct, sys\n"
               "cups = [(0, 2, 0x60120, 0, [0, 1, 2]), (1, 0, 0x60121, 1, [3, 4, 5])]\n"
               "out = struct.pack('<i', len(cups))\n"
               "for c in cups:\n"
               "    out += struct.pack('<5i', c[0], c[1], c[2], c[3], len(c[4])) + struct.pack('<%di' % len(c[4]), *c[4])\n"
               "sys.exit(0 if out == open(sys.argv[1], 'rb').read() else 1)\n");
  EXPECT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("cups.py") + " " + folder.file("file01c.bin")), 0);
  // The event table: 24 items per record, the first event as the sample writes it.
  folder.write("events.py",
               "import struct, sys\n"
               "data = open(sys.argv[1], 'rb').read()\n"
               "n = struct.unpack_from('<i', data, 0)[0]\n"
               "head = struct.unpack_from('<9i', data, 4)\n"
               "p = struct.unpack_from('<3i', data, 40)\n"
               "ok = n == 6 and head == (0, 2, 1, 2, 0x60046, 0x6004D, 100, 1, 5) and p == (2, 1, 20)\n"
               "sys.exit(0 if ok else 1)\n");
  // The script reads nine 4-byte items from offset 4, after the table's count. They end at 40,
  // where the parameter list starts with its own count: (2, 1, 20) means two parameters, 1 and 20.
  EXPECT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("events.py") + " " + folder.file("file01e.bin")), 0);

  const std::vector<uint8_t> cupBytes = writeCupTable(sampleCups());
  std::vector<CupRecord> cups;
  ASSERT_TRUE(ReadCupTable(cupBytes.data(), cupBytes.size(), cups));
  ASSERT_EQ(cups.size(), 2u);
  EXPECT_EQ(cups[1].id, 1);
  EXPECT_EQ(cups[1].nameId, 0x60121);
  EXPECT_EQ(cups[1].starsNeeded, 1);
  // The stored list keeps its count in front: n = 3 and the ids 3, 4, 5 come back as four numbers,
  // so the first id is at index 1.
  EXPECT_EQ(cups[1].events, (std::vector<int>{3, 3, 4, 5}));

  const std::vector<uint8_t> eventBytes = writeEventTable(sampleEvents());
  std::vector<EventRecord> events;
  ASSERT_TRUE(ReadEventTable(eventBytes.data(), eventBytes.size(), events));
  ASSERT_EQ(events.size(), 6u);
  const EventRecord& drift = events[1];
  EXPECT_EQ(drift.raceType, 9);
  EXPECT_EQ(drift.params, (std::vector<int>{4, 1, 0, 1000000, 20}));
  EXPECT_EQ(drift.starValues[0], 300);
  EXPECT_EQ(drift.bonusTargets[0], 1000000);
  EXPECT_EQ(drift.bonusTargets[1], -1);
  EXPECT_FLOAT_EQ(drift.moneyMultiplier, 1.0f);
  EXPECT_EQ(drift.state, 3);
  // The file has a single state item per event, and it fills both state and defaultState.
  EXPECT_EQ(drift.defaultState, 3);
  EXPECT_EQ(events[0].tracks, (std::vector<int>{1, 1}));
  EXPECT_EQ(events[0].cars, (std::vector<int>{4, 1, 4, 11, 37}));
  EXPECT_EQ(events[0].decals, (std::vector<int>{1, 0}));
  EXPECT_TRUE(events[1].cars.empty()) << "a count of 0 gives no array";
  EXPECT_EQ(events[5].nextEvent, -1);
}

// Neighbouring items get different values, so reading one item too early or too late changes the
// result.
TEST(CareerTables, EveryEventItemLandsInItsField) {
  SampleEvent e;
  e.id = 41;
  e.state = 0x70003;  // read as its low 16 bits by the manager
  e.classLow = 2;
  e.classHigh = 4;
  e.firstTip = 10;
  e.lastTip = 12;
  e.multiplierPercent = 150;
  e.trackId = 7;
  e.raceType = 8;
  e.params = {12, 210};
  e.starValues[0] = 30;
  e.starValues[1] = 20;
  e.starValues[2] = 10;
  e.bonusTargets[0] = -1;
  e.bonusTargets[1] = 5;
  e.bonusTargets[2] = -1;
  e.bonusTargets[3] = 200;
  e.tracks = {3};
  e.cars = {12, 30};
  e.tuningKits = {4, 5, 6};
  e.decals = {7};
  e.sponsor = 2;
  e.nextEvent = 42;
  e.unused = 99;
  const std::vector<uint8_t> bytes = writeEventTable({e});
  std::vector<EventRecord> events;
  ASSERT_TRUE(ReadEventTable(bytes.data(), bytes.size(), events));
  ASSERT_EQ(events.size(), 1u);
  const EventRecord& r = events[0];
  EXPECT_EQ(r.id, 41);
  // The reader keeps all 32 bits; it does not cut 0x70003 down to 3 itself.
  EXPECT_EQ(r.state, 0x70003);
  EXPECT_EQ(r.classLow, 2);
  EXPECT_EQ(r.classHigh, 4);
  EXPECT_EQ(r.firstTip, 10);
  EXPECT_EQ(r.lastTip, 12);
  // The file holds a whole percentage and the record a factor: 150 becomes 1.5.
  EXPECT_FLOAT_EQ(r.moneyMultiplier, 1.5f);
  EXPECT_EQ(r.trackId, 7);
  EXPECT_EQ(r.raceType, 8);
  EXPECT_EQ(r.params, (std::vector<int>{2, 12, 210}));
  EXPECT_EQ(r.starValues[2], 10);
  EXPECT_EQ(r.bonusTargets[3], 200);
  EXPECT_EQ(r.tracks, (std::vector<int>{1, 3}));
  EXPECT_EQ(r.cars, (std::vector<int>{2, 12, 30}));
  EXPECT_EQ(r.tuningKits, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(r.decals, (std::vector<int>{1, 7}));
  EXPECT_EQ(r.sponsor, 2);
  EXPECT_EQ(r.nextEvent, 42);
  EXPECT_EQ(r.unused, 99);
}

// In the "huge n" case, 0x40000000 ids of four bytes make 2 to the power of 32 bytes, which wraps
// to 0 in 32-bit arithmetic, so a bound checked on that product could let the count through.
TEST(CareerTables, CountsBeyondTheBytesKeepTheWholeRecordsAndLogTheCut) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // The number of records lying whole before the cut. Records are counted from 0, so it equals
    // the index in the log line where the line names one.
    size_t kept;
    const char* line;
  } cups[] = {
      {"huge M", ints({0x7FFFFFFF, 0, 2, 0, 0, 1, 9}), 1, "cut at cup 1"},
      {"negative M", ints({-1, 0, 2, 0, 0, 0}), 0, "cups cannot fit"},
      {"huge n", ints({2, 0, 2, 0, 0, 1, 9, 1, 0, 0, 0, 0x40000000, 1}), 1, "cut at cup 1"},
      {"negative n", ints({1, 0, 2, 0, 0, -3}), 0, "cut at cup 0"},
      {"empty", {}, 0, "no cup count"},
  };
  for (const Case& c : cups) {
    kestrhost::LogCapture capture;
    std::vector<CupRecord> read;
    // A cut table returns false yet still hands over the records before the cut, so result and
    // size are checked apart.
    EXPECT_FALSE(ReadCupTable(c.bytes.data(), c.bytes.size(), read)) << c.name;
    EXPECT_EQ(read.size(), c.kept) << c.name;
    EXPECT_GE(logLines(capture, c.line), 1) << c.name;
  }

  SampleEvent one;
  one.params = {1, 2};
  std::vector<uint8_t> two = writeEventTable({one, one});
  // The count claims a billion events; the list count of the second record is a billion.
  std::vector<uint8_t> manyEvents = two;
  // Index 3 is the top byte of the little-endian count: 2 becomes 0x3B000002, or 989855746, while
  // the bytes still hold two records.
  manyEvents[3] = 0x3B;
  const size_t recordBytes = (two.size() - 4) / 2;
  std::vector<uint8_t> hugeList = two;
  // Steps over the table's count, the first record and the nine single items of the second,
  // landing on the count of its parameter list.
  const size_t secondParams = 4 + recordBytes + 9 * 4;
  hugeList[secondParams + 3] = 0x3B;
  // Takes the last item off the second record; a record short of one item is not kept.
  std::vector<uint8_t> truncated(two.begin(), two.end() - 4);
  struct EventCase {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t kept;
    const char* line;
  } events[] = {
      {"huge N", manyEvents, 2, "cut at event 2"},
      {"huge P", hugeList, 1, "cut at event 1"},
      {"last item missing", truncated, 1, "cut at event 1"},
      {"negative N", ints({-4}), 0, "event count -4"},
  };
  for (const EventCase& c : events) {
    kestrhost::LogCapture capture;
    std::vector<EventRecord> read;
    EXPECT_FALSE(ReadEventTable(c.bytes.data(), c.bytes.size(), read)) << c.name;
    EXPECT_EQ(read.size(), c.kept) << c.name;
    EXPECT_GE(logLines(capture, c.line), 1) << c.name;
  }
}
