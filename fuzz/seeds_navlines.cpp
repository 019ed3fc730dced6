// Seed corpus for fuzz_navlines: the sample track's level scene and the navigation-line
// tests' scenes, each behind a few positions.
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/game/SampleTrackScene.h"

using kestrtest::SSplineLine;
using strova::core::vector3df;

namespace {

// Puts a small table of positions in front of a scene: a two-byte count, low byte first, then
// twelve bytes for each position as three raw floats. With four positions the scene starts at byte
// 50. main wraps three scenes this way: the sample track, a set of named lines and a line split
// over two buffers.
std::vector<unsigned char> withPositions(const std::vector<unsigned char>& scene) {
  const float positions[][3] = {{0, 0, 0}, {1500, 20, -300}, {-4000, 0, 2500}, {1e6f, -5, 1e6f}};
  const size_t count = sizeof(positions) / sizeof(positions[0]);
  std::vector<unsigned char> bytes = {static_cast<unsigned char>(count), 0};
  for (const auto& p : positions) {
    unsigned char raw[12];
    std::memcpy(raw, p, 12);
    bytes.insert(bytes.end(), raw, raw + 12);
  }
  bytes.insert(bytes.end(), scene.begin(), scene.end());
  return bytes;
}

// Point i is from plus i steps, so the end is count - 1 steps away, and a count of zero gives an
// empty list.
std::vector<vector3df> line(vector3df from, vector3df step, int count) {
  std::vector<vector3df> points;
  for (int i = 0; i < count; ++i) points.push_back(from + step * static_cast<float>(i));
  return points;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const kestrtest::SampleTrackGeometry track;
  kestrtest::writeWholeFile(dir + "sample_level.bin", withPositions(kestrtest::sampleLevelSceneBytes(track)));
  // Eight points run from x 0 to 7000, and the next eight come back at z 5000, giving 16 in all
  // without repeating the first.
  std::vector<vector3df> loop = line(vector3df(0, 0, 0), vector3df(1000, 0, 0), 8);
  for (const vector3df& p : line(vector3df(7000, 0, 5000), vector3df(-1000, 0, 0), 8)) loop.push_back(p);
  const std::vector<SSplineLine> lines = {
      {"center_route", loop},
      {"traffic_near", {vector3df(0, 0, 0), vector3df(1000, 0, 0)}},
      {"x_traffic_customspline", {vector3df(0, 0, 0), vector3df(0, 0, 500)}},
      {"ramp_customspline", line(vector3df(1500, 0, 200), vector3df(1000, 0, 100), 4)},
      {"start0_customspline", {vector3df(1, 1, 1)}},
  };
  kestrtest::writeWholeFile(dir + "patterns.bin", withPositions(kestrtest::splineSceneBytes("lines", lines)));
  kestrtest::SCollisionBuffer a, b;
  // Each buffer holds two points, at z 0 and z 50, and the first piece takes both buffers while
  // the second takes one.
  a.Positions = {0, 0, 0, 100, 0, 0};
  b.Positions = {0, 0, 50, 100, 0, 50};
  kestrtest::writeWholeFile(dir + "two_buffers.bin",
                            withPositions(kestrtest::pieceSceneBytes("split", {{"traffic_split", "", {a, b}},
                                                                                {"lone_customspline", "", {a}}})));
  return 0;
}
