// Seed corpus for fuzz_collision_scene: the sample track's collision scene with its level
// scene, the collision scene alone, the level scene alone and the collision scene given
// as both files, each as the target's input (collision scene length, its bytes, level).
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/game/SampleTrackScene.h"

namespace {

std::vector<unsigned char> input(const std::vector<unsigned char>& collision, const std::vector<unsigned char>& level) {
  const uint32_t n = static_cast<uint32_t>(collision.size());
  std::vector<unsigned char> out = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                    static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
  out.insert(out.end(), collision.begin(), collision.end());
  out.insert(out.end(), level.begin(), level.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const kestrtest::SampleTrackGeometry track;
  const std::vector<unsigned char> collision = kestrtest::sampleCollisionSceneBytes(track);
  const std::vector<unsigned char> level = kestrtest::sampleLevelSceneBytes(track);
  kestrtest::writeWholeFile(dir + "sample_track.bin", input(collision, level));
  kestrtest::writeWholeFile(dir + "collision_only.bin", input(collision, {}));
  kestrtest::writeWholeFile(dir + "level_only.bin", input({}, level));
  kestrtest::writeWholeFile(dir + "collision_twice.bin", input(collision, collision));
  return 0;
}
