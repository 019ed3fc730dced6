// Seed corpus for fuzz_career_tables: the sample cup and event tables and a small one of
// each with every list filled.
#include <string>

#include "support/CareerTablesWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "file01c.bin", writeCupTable(sampleCups()));
  writeWholeFile(dir + "file01e.bin", writeEventTable(sampleEvents()));
  SampleEvent e;
  e.params = {1, 2, 3};
  e.tracks = {1};
  e.cars = {42, 1};
  e.tuningKits = {0, 29};
  e.decals = {23};
  writeWholeFile(dir + "full_event.bin", writeEventTable({e}));
  writeWholeFile(dir + "one_cup.bin", writeCupTable({{0, 2, 1, 0, {}}}));
  return 0;
}
