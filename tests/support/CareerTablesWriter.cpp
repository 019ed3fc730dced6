#include "CareerTablesWriter.h"

#include <cstddef>

#include "LittleEndianBytes.h"

namespace kestrtest {

namespace {

void putInt(std::vector<uint8_t>& out, int v) { put32(out, static_cast<uint32_t>(v)); }

void putList(std::vector<uint8_t>& out, const std::vector<int>& list) {
  putInt(out, static_cast<int>(list.size()));
  for (int v : list) putInt(out, v);
}

}  // namespace

std::vector<uint8_t> writeCupTable(const std::vector<SampleCup>& cups) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int>(cups.size()));
  for (const SampleCup& c : cups) {
    putInt(out, c.id);
    putInt(out, c.state);
    putInt(out, c.nameId);
    putInt(out, c.starsNeeded);
    putList(out, c.events);
  }
  return out;
}

std::vector<uint8_t> writeEventTable(const std::vector<SampleEvent>& events) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int>(events.size()));
  for (const SampleEvent& e : events) {
    for (int v : {e.id, e.state, e.classLow, e.classHigh, e.firstTip, e.lastTip, e.multiplierPercent, e.trackId,
                  e.raceType}) {
      putInt(out, v);
    }
    putList(out, e.params);
    for (int v : e.starValues) putInt(out, v);
    for (int v : e.bonusTargets) putInt(out, v);
    putList(out, e.tracks);
    putList(out, e.cars);
    putList(out, e.tuningKits);
    putList(out, e.decals);
    putInt(out, e.sponsor);
    putInt(out, e.nextEvent);
    putInt(out, e.unused);
  }
  return out;
}

std::vector<SampleCup> sampleCups() {
  // The second cup opens with the first star (the first event's bronze).
  return {{0, 2, 0x60120, 0, {0, 1, 2}}, {1, 0, 0x60121, 1, {3, 4, 5}}};
}

std::vector<SampleEvent> sampleEvents() {
  std::vector<SampleEvent> events(6);
  for (int i = 0; i < 6; ++i) {
    SampleEvent& e = events[static_cast<size_t>(i)];
    e.id = i;
    e.state = i == 0 ? 2 : 3;  // the first playable, the others wait for their cup
    e.firstTip = 0x60046;  // the loading tips of the sample's string packs
    e.lastTip = 0x6004D;
    e.trackId = 1;
    e.raceType = 0;
    e.params = {3};  // lap races of 3 laps: their stars come from the rank
    e.nextEvent = i + 1 < 6 ? i + 1 : -1;
    // The opponents come from the sample's cars (classes 1 and 2) only.
    e.classLow = 1;
    e.classHigh = 2;
  }
  // The takedown race on the sample track: one takedown needed, 20 seconds.
  events[0].raceType = 5;
  events[0].params = {1, 20};
  events[0].starValues[0] = 2;  // takedowns beyond the target for 3, 2 and 1 stars
  events[0].starValues[1] = 1;
  events[0].starValues[2] = 0;
  events[0].tracks = {1};
  // The sample's other cars: the car carousel shows them after the default car, in this
  // order (they need the same stars).
  events[0].cars = {1, 4, 11, 37};
  // Winning it unlocks the first decal and sponsor 5 (10 % more of every reward), which the
  // unlock page then shows; the sponsor is then offered on the tuning shop's sponsor page.
  events[0].decals = {0};
  events[0].sponsor = 5;
  // A drift race whose target is out of reach: the lose run.
  events[1].raceType = 9;
  events[1].params = {1, 0, 1000000, 20};
  events[1].starValues[0] = 300;  // metres beyond the target for 3, 2 and 1 stars
  events[1].starValues[1] = 200;
  events[1].starValues[2] = 100;
  events[1].bonusTargets[0] = 1000000;
  return events;
}

}  // namespace kestrtest
