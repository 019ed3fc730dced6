// Seed corpus for fuzz_level_objects: level object files from the test writer: a Level
// record, bonuses with models and respawn times, every attribute kind, a record of an
// unknown type, a text with a zero byte, and a file cut short; and the sample track's
// level objects.
#include <fstream>
#include <string>
#include <vector>

#include "support/LevelObjectWriter.h"
#include "support/game/SampleLevelObjects.h"

using kestrtest::LevelObjectWriter;

namespace {

void save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  LevelObjectWriter level;
  level.record(0, "level", {0, 0, 0}).integer(0, 0).text(1, "sky.tga").text(2, "amb_city").integer(3, 0).boolean(4, true);
  level.record(1, "nitro", {10, 0, 5}, {0, 90, 0}).text(0, "Bonus\\Nitro.bdae").integer(1, 3000).boolean(2, true);
  level.record(11, "prop", {0, 0, 40}, {0, 0, 0}, {2, 2, 2}).text(0, "prop.bdae").real(1, 1.5f).text(2, std::string("a\0b", 3));
  level.record(30, "unknown", {1, 2, 3}).integer(0, 1).integer(1, 2).integer(2, 3);
  level.record(12, "box", {5, 0, 5}).text(0, "box.bdae").integer(1, -1);
  save(dir + "level", level.bytes());
  std::vector<uint8_t> cut = level.bytes();
  cut.resize(cut.size() / 2);
  save(dir + "cut", cut);
  save(dir + "empty", LevelObjectWriter().bytes());
  save(dir + "sample_track", kestrtest::sampleLevelObjectBytes(kestrtest::SampleTrackGeometry()));
  return 0;
}
