// Seed corpus for fuzz_asset_nodes: files of camera, light, coronas and billboard records.
#include <string>

#include "support/AssetNodeRecords.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Fills one record set with cameras, lights, coronas and nodes and writes it as a single file,
// nodes.bdae, so one seed reaches all these record kinds.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  SAssetNodeRecords r;
  r.UpAxis = 2;
  r.Cameras.push_back({"cam", false, 90, 2, 1, 500, "#bb"});
  r.Cameras.push_back({"map", true, 10, 2, 1, 100, ""});
  for (uint32_t kind = 0; kind < 5; ++kind)
    r.Lights.push_back({"l" + std::to_string(kind), kind, {255, 128, 0, 255}, 1, {1, 0.5f, 0.25f, 30, 2}});
  // Kind 1 again, as in l1 above, but with an empty parameter list.
  r.Lights.push_back({"bare", 1, {1, 2, 3, 4}, 2, {}});
  r.Coronas.push_back({"glow", "Glow", 1, 0.5f, 0.5f, 0.25f, 1, 2, 1});
  r.Coronas.push_back({"dot", "Dot", 0, 0, -1, 0, 0, 0, 0});
  r.Nodes.push_back({"bb", "BB", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, true, 0, 0, {0, 0, 1}, {0, 1, 0}});
  r.Nodes.push_back({"axis", "Axis", {1, 2, 3}, {0, 0, 0, 1}, {1, 1, 1}, true, 2, 2, {1, 0, 0}, {0, 1, 0}});
  // The last two vectors are equal here, while they are perpendicular in the two nodes before, so
  // their cross product is zero.
  r.Nodes.push_back({"flat", "Flat", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, true, 0, 2, {0, 1, 0}, {0, 1, 0}});
  writeWholeFile(dir + "nodes.bdae", assetNodeRecordBytes(r));
  return 0;
}
