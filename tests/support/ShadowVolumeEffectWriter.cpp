/*
 * Builds the bytes of the shadow effect file from one table of five techniques and writes them to
 * a folder with the shaders they name. shadowVolumeEffectBytes writes each table row twice, as a
 * program technique and as a fixed-function one, with the same pass states from writeStates. The
 * shader list is gathered from the same table, so a changed row reaches both profiles and the
 * copied files.
 */
#include "ShadowVolumeEffectWriter.h"

#include <cstdint>

#include "BdaeWriter.h"
#include "EffectWriterParts.h"

namespace kestrtest {

namespace {

struct STechniqueSpec {
  const char* Name;
  const char* Vertex;
  const char* Fragment;
  bool Volume;       // depth test without writes, one side culled; else the blended zone
  uint32_t CullFace;  // 0 back, 1 front
};

const STechniqueSpec kTechniques[] = {
    {"DrawShadowZone", "DefaultColor.vsh", "DefaultColor.fsh", false, 0},
    {"DepthPassFirstPass", "ShadowVolume.vsh", "ShadowVolume.fsh", true, 0},
    {"DepthPassSecondPass", "ShadowVolume.vsh", "ShadowVolume.fsh", true, 1},
    {"DepthFailFirstPass", "ShadowVolume.vsh", "ShadowVolume.fsh", true, 1},
    {"DepthFailSecondPass", "ShadowVolume.vsh", "ShadowVolume.fsh", true, 0},
};
const uint32_t kTechniqueCount = sizeof(kTechniques) / sizeof(kTechniques[0]);

void writeStates(BdaeWriter& w, BdaeWriter::Ref block, const STechniqueSpec& t) {
  uint32_t source = effects::One, destination = effects::Zero;
  if (!t.Volume) source = effects::SrcAlpha, destination = effects::OneMinusSrcAlpha;
  // Word A: blend equation Add, the culled side. Word B: depth test without writes and
  // culling for the volumes, blending for the zone.
  uint32_t b = effects::Less << 12;
  // The Less comparison is in b for the zone as well, but without DepthTestBit it isn't switched
  // on.
  if (t.Volume) b |= effects::CullBit | effects::DepthTestBit;
  if (!t.Volume) b |= effects::BlendBit;
  effects::writePassStates(w, block, source, destination, t.CullFace << 30, b);
}

}  // namespace

std::vector<unsigned char> shadowVolumeEffectBytes() {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  BdaeWriter::Ref effect = w.addList(w.root(), 0x54, 1, bdae::EffectSize);
  w.string(effect, 0x00, "ShadowVolume");
  // Programmable profile.
  BdaeWriter::Ref techniques = w.addList(effect, 0x20, kTechniqueCount, 12);
  // Fixed-function profile: the same techniques and states.
  BdaeWriter::Ref fixedTechniques = w.addList(effect, 0x08, kTechniqueCount, 12);
  for (uint32_t i = 0; i < kTechniqueCount; ++i) {
    const STechniqueSpec& t = kTechniques[i];
    // The state block of a program technique lies 0x1c into the record returned here; the result
    // of writeFixedTechnique is used as the block itself.
    writeStates(w, effects::writeProgramTechnique(w, techniques, i, t.Name, t.Vertex, t.Fragment).at(0x1c), t);
    writeStates(w, effects::writeFixedTechnique(w, fixedTechniques, i, t.Name), t);
  }
  return w.build();
}

std::vector<std::string> shadowVolumeEffectShaderFiles() {
  std::vector<std::string> files;
  for (const STechniqueSpec& t : kTechniques) {
    for (const char* f : {t.Vertex, t.Fragment}) {
      bool known = false;
      // g is a std::string, so == compares text and not pointers. The ten names in the table come
      // down to four files, in the order first met.
      for (const std::string& g : files) known = known || g == f;
      if (!known) files.push_back(f);
    }
  }
  return files;
}

bool writeShadowVolumeEffect(const std::string& folder) {
  return effects::writeWithShaders(folder, shadowVolumeEffectShaderFiles(), "ShadowVolume.bdae",
                                   shadowVolumeEffectBytes());
}

}  // namespace kestrtest
