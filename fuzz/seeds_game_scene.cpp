// Seed corpus for fuzz_game_scene: the writer's scene files, as fuzz_bdae starts from.
#include <string>

#include "support/AnimatedAssetWriter.h"
#include "support/AssetSceneWriter.h"
#include "support/BdaeSamples.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Writes five scene files into the folder named by the first argument, going from default samples
// to variants that change a few fields of a default scene description.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "sample.bdae", sampleBytes(SBdaeSample()));
  writeWholeFile(dir + "scene.bdae", assetSceneBytes());
  SAssetScene staged;
  staged.Staging = true;
  writeWholeFile(dir + "scene_staged.bdae", assetSceneBytes(staged));
  SAssetScene missing;
  // Two departures share this seed: material entry 0 becomes -1 and the vertex inputs are switched
  // off.
  missing.Materials[0] = -1;
  missing.VertexInputs = false;
  writeWholeFile(dir + "scene_missing_material.bdae", assetSceneBytes(missing));
  writeWholeFile(dir + "animated.bdae", animatedAssetBytes());
  return 0;
}
