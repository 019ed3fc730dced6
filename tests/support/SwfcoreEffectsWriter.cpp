/*
 * Builds an effects file with one effect, whose techniques come from a small table of names and
 * blend factors. Each table row is written twice at the same index, as a shader program technique
 * and as a fixed one, with the same pass states. The bytes can be had directly or written to a
 * folder along with the shaders.
 */
#include "SwfcoreEffectsWriter.h"

#include <cstdint>

#include "BdaeWriter.h"
#include "EffectWriterParts.h"

namespace kestrtest {

namespace {

struct STechniqueSpec {
  const char* Name;
  uint32_t Source, Destination;
};

// A row's position is its index in both technique lists, whose lengths follow from this array.
const STechniqueSpec kTechniques[] = {
    {"default", effects::SrcAlpha, effects::OneMinusSrcAlpha},
    {"multiply", effects::DstColor, effects::OneMinusSrcAlpha},
    {"screen", effects::One, effects::OneMinusSrcColor},
    {"overlay", effects::SrcAlpha, effects::OneMinusSrcAlpha},
};
const uint32_t kTechniqueCount = sizeof(kTechniques) / sizeof(kTechniques[0]);
const char* const kVertex = "SwfcoreDefault.vsh";
const char* const kFragment = "SwfcoreDefault.fsh";

// Blending on; no culling, depth test or depth writes.
void writeStates(BdaeWriter& w, BdaeWriter::Ref block, const STechniqueSpec& t) {
  effects::writePassStates(w, block, t.Source, t.Destination, 0, (effects::LessOrEqual << 12) | effects::BlendBit);
}

}  // namespace

std::vector<unsigned char> swfcoreEffectsBytes() {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  BdaeWriter::Ref effect = w.addList(w.root(), 0x54, 1, bdae::EffectSize);
  w.string(effect, 0x00, "_1_-_Default-fx");
  // Both lists are added at full length first, because the loop fills their entries by index.
  BdaeWriter::Ref techniques = w.addList(effect, 0x20, kTechniqueCount, 12);
  BdaeWriter::Ref fixedTechniques = w.addList(effect, 0x08, kTechniqueCount, 12);
  for (uint32_t i = 0; i < kTechniqueCount; ++i) {
    const STechniqueSpec& t = kTechniques[i];
    BdaeWriter::Ref pass = effects::writeProgramTechnique(w, techniques, i, t.Name, kVertex, kFragment);
    // The program pass holds its state block at 0x1c, while the fixed technique's writer returns a
    // reference used as the block itself.
    writeStates(w, pass.at(0x1c), t);
    effects::writeUniformBind(w, pass, "diffusecolor");
    writeStates(w, effects::writeFixedTechnique(w, fixedTechniques, i, t.Name), t);
  }
  // The diffuse colour, (0, 0, 0, 0) until the handler sets it.
  effects::writeDiffuseColorParam(w, effect, 0x28, 0.0f);
  effects::writeDiffuseColorParam(w, effect, 0x10, 0.0f);
  return w.build();
}

bool writeSwfcoreEffects(const std::string& folder) {
  return effects::writeWithShaders(folder, {kVertex, kFragment}, "swfcore_effects.bdae", swfcoreEffectsBytes());
}

}  // namespace kestrtest
