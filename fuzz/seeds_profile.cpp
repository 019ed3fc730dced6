// Seed corpus for fuzz_profile: a main profile and its backup of the sample's counts, a
// main file with a wrong version beside a good backup, a short main file, and counts above
// the catalogues'.
#include <string>
#include <vector>

#include "support/ProfileFileWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

std::vector<uint8_t> pair(const std::vector<uint8_t>& main, const std::vector<uint8_t>& backup) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(main.size()), static_cast<uint8_t>(main.size() >> 8)};
  out.insert(out.end(), main.begin(), main.end());
  out.insert(out.end(), backup.begin(), backup.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SampleProfile p;
  for (int i = 0; i < 12; ++i) p.tracks.push_back({i + 1, 1});
  for (int i = 0; i < 42; ++i) {
    SampleCarStatus c;
    c.id = i == 41 ? 42 : (i == 0 ? 1 : 0);
    c.state = i == 41 ? 3 : 0;
    p.cars.push_back(c);
  }
  for (int i = 0; i < 6; ++i) p.events.push_back({i, 2, 1});
  p.cups = {{0, 2}, {1, 0}};
  for (int i = 0; i < 7; ++i) p.sponsors.push_back({i, 1});
  for (int i = 0; i < 30; ++i) p.kits.push_back({i, 0});
  for (int i = 0; i < 24; ++i) p.decals.push_back({i, 2});
  p.cash = 1234;
  const std::vector<uint8_t> good = writeProfileFile(p);
  writeWholeFile(dir + "good.bin", pair(good, good));
  SampleProfile old = p;
  old.version = 27;
  writeWholeFile(dir + "old_main.bin", pair(writeProfileFile(old), good));
  writeWholeFile(dir + "short_main.bin", pair(std::vector<uint8_t>(good.begin(), good.begin() + 500), good));
  SampleProfile many = p;
  for (int i = 7; i < 20; ++i) many.sponsors.push_back({i, 5});
  writeWholeFile(dir + "many_sponsors.bin", pair(writeProfileFile(many), {}));
  return 0;
}
