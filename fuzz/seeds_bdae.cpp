// Seed corpus for fuzz_bdae: scene files from the writer in every layout.
#include <string>

#include "support/AnimatedAssetWriter.h"
#include "support/AssetNodeRecords.h"
#include "support/AssetSceneWriter.h"
#include "support/BdaeSamples.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Writes scene files by switching features of the sample structures on one at a time or in pairs,
// so that each file reaches a different part of the loader. Most blocks start from a fresh
// structure, which keeps one variant's settings out of the next.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  for (int segments = 0; segments <= 2; ++segments) {
    SBdaeSample sample;
    sample.Segments = segments;
    writeWholeFile(dir + "sample" + std::to_string(segments) + ".bdae", sampleBytes(sample));
    // The same sample is written again with 24 on-demand bytes, so the two files of a pair differ
    // in nothing else.
    sample.OnDemand.assign(24, 0x5a);
    writeWholeFile(dir + "ondemand" + std::to_string(segments) + ".bdae", sampleBytes(sample));
  }
  writeWholeFile(dir + "scene.bdae", assetSceneBytes());
  SAssetScene missing;
  // An index of -1 stands for no material here, as the file name says.
  missing.Materials[0] = -1;
  missing.VertexInputs = false;
  writeWholeFile(dir + "scene_missing_material.bdae", assetSceneBytes(missing));
  SAssetScene billboard;
  billboard.LonelyBillboard = true;
  billboard.OtherFile = "scene.bdae";
  writeWholeFile(dir + "scene_billboard_other_file.bdae", assetSceneBytes(billboard));
  for (uint32_t method = 0; method < 2; ++method) {
    SAssetScene morph;
    morph.Morph.Enabled = true;
    morph.Morph.Method = method;
    // Method 0 gets first target 1 and normals 7, method 1 gets 9 and 5.
    morph.Morph.FirstTarget = method ? 9 : 1;
    morph.Morph.Normals = method ? 5 : 7;
    writeWholeFile(dir + "scene_morph" + std::to_string(method) + ".bdae", assetSceneBytes(morph));
  }
  // Force fields of the three kinds, a bad kind and one without words, instanced by a node.
  SAssetNodeRecords forces;
  forces.Forces.push_back({"fall", 0, {9.8f, 0.5f, 1}});
  forces.Forces.push_back({"breeze", 1, {2, 0.1f, 0, 0.5f, 3, 1}});
  forces.Forces.push_back({"wall", 2, {0.8f, 0.2f, 0.3f, 0.4f, 0.5f, 4, 4}});
  forces.Forces.push_back({"odd", 5, {1}});
  forces.Forces.push_back({"bare", 1, {}});
  SNodeRecord holder = {"holder", "Holder", {0, 0, 5}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  // Each url is a hash sign plus the name of a force pushed above, so renaming a force means
  // changing it here too.
  for (const char* url : {"#fall", "#breeze", "#wall", "#odd", "#bare"}) holder.Instances.push_back({12, url, {}});
  forces.Nodes.push_back(holder);
  writeWholeFile(dir + "forces.bdae", assetNodeRecordBytes(forces));
  // Variant 0 is the plain skin; each other variant changes one group of settings on top of it.
  for (int variant = 0; variant < 4; ++variant) {
    SAssetScene skin;
    skin.Skin.Enabled = true;
    skin.Skin.JointBoxes = variant == 1;
    if (variant == 1) {
      skin.Skin.MaxInfluences = 3;
      skin.Skin.Indices[1] = 1;
      skin.Skin.Weights[1] = 0.5f;
    }
    if (variant == 2) {
      skin.Morph.Enabled = true;
      // The skin takes the morph as its source instead of the default, which is why the morph is
      // enabled in the same variant.
      skin.Skin.Source = "#morph_q";
    }
    if (variant == 3) {
      skin.Skin.MaxInfluences = 6;
      skin.Skin.JointNodes = 1;
    }
    writeWholeFile(dir + "scene_skin" + std::to_string(variant) + ".bdae", assetSceneBytes(skin));
  }
  SAssetScene modular;
  modular.Skin.Enabled = true;
  modular.Modular.Enabled = true;
  writeWholeFile(dir + "scene_modular.bdae", assetSceneBytes(modular));
  writeWholeFile(dir + "animated.bdae", animatedAssetBytes());
  SAnimatedAsset plain;
  // Puts a default scene in place of the one the animated sample starts with.
  plain.Scene = SAssetScene();
  plain.Events = false;
  plain.ExtraTracks = 3;
  writeWholeFile(dir + "animated_plain.bdae", animatedAssetBytes(plain));
  // Nothing is added before build, which gives the smallest file the writer makes.
  BdaeWriter empty;
  writeWholeFile(dir + "empty.bdae", empty.build());
  BdaeWriter shared(true);
  shared.addList(shared.root(), 0x4c, 1, bdae::ImageSize);
  writeWholeFile(dir + "external.bdae", shared.build());
  return 0;
}
