#include "SwfcoreEffectsWriter.h"

#include <cstdint>

#include "BdaeWriter.h"
#include "DefaultEffectsWriter.h"
#include "TempDataFolder.h"

namespace kestrtest {

namespace {

// Engine enumerations as the file stores them.
const uint32_t kOne = 1, kOneMinusSrcColor = 3, kSrcAlpha = 4, kOneMinusSrcAlpha = 5, kDstColor = 6;
const uint32_t kLessOrEqual = 3;
const uint32_t kDiffuseColorType = 6;
const uint32_t kAssetFloat4 = 7;
const uint32_t kProgramStage = 0;

struct STechniqueSpec {
  const char* Name;
  uint32_t Source, Destination;
};

const STechniqueSpec kTechniques[] = {
    {"default", kSrcAlpha, kOneMinusSrcAlpha},
    {"multiply", kDstColor, kOneMinusSrcAlpha},
    {"screen", kOne, kOneMinusSrcColor},
    {"overlay", kSrcAlpha, kOneMinusSrcAlpha},
};
const uint32_t kTechniqueCount = sizeof(kTechniques) / sizeof(kTechniques[0]);
const char* const kVertex = "SwfcoreDefault.vsh";
const char* const kFragment = "SwfcoreDefault.fsh";

void writeStates(BdaeWriter& w, BdaeWriter::Ref block, const STechniqueSpec& t) {
  w.u8(block, 0x00, static_cast<uint8_t>(t.Source | (t.Destination << 4)));
  w.u32(block, 0x08, 0);  // blend equation Add, cull face Back
  // Word B: depth function, blending on; no culling, depth test or depth writes.
  w.u32(block, 0x0c, (kLessOrEqual << 12) | (1u << 19));
  w.f32(block, 0x28, 1.0f);  // line width
  w.f32(block, 0x2c, 1.0f);  // point size
  w.f32(block, 0x34, 1.0f);  // polygon offset units
  w.f32(block, 0x38, 1.0f);  // sample coverage
}

// The diffuse colour, (0, 0, 0, 0) until the handler sets it.
void writeParams(BdaeWriter& w, BdaeWriter::Ref effect, uint32_t listOffset) {
  BdaeWriter::Ref param = w.addList(effect, listOffset, 1, bdae::ParamSize);
  w.string(param, 0x00, "DiffuseColor");
  w.u32(param, 0x04, kAssetFloat4);
  w.u32(param, 0x08, kDiffuseColorType);
  BdaeWriter::Ref values = w.addRecord(16);
  for (uint32_t i = 0; i < 4; ++i) w.f32(values, 4 * i, 0.0f);
  w.pointer(param, 0x14, values);
}

}  // namespace

std::vector<unsigned char> swfcoreEffectsBytes() {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  BdaeWriter::Ref effect = w.addList(w.root(), 0x54, 1, bdae::EffectSize);
  w.string(effect, 0x00, "_1_-_Default-fx");
  BdaeWriter::Ref techniques = w.addList(effect, 0x20, kTechniqueCount, 12);
  BdaeWriter::Ref fixedTechniques = w.addList(effect, 0x08, kTechniqueCount, 12);
  for (uint32_t i = 0; i < kTechniqueCount; ++i) {
    const STechniqueSpec& t = kTechniques[i];
    BdaeWriter::Ref technique = techniques.at(12 * i);
    w.string(technique, 0x00, t.Name);
    BdaeWriter::Ref pass = w.addList(technique, 0x04, 1, 116);
    w.string(pass, 0x04, kVertex);
    w.string(pass, 0x10, kFragment);
    writeStates(w, pass.at(0x1c), t);
    BdaeWriter::Ref bind = w.addList(pass, 0x6c, 1, 12);
    w.string(bind, 0x00, "diffusecolor");
    w.u8(bind, 0x04, 0);
    w.u8(bind, 0x05, kProgramStage);
    w.u32(bind, 0x08, 0);
    BdaeWriter::Ref fixedTechnique = fixedTechniques.at(12 * i);
    w.string(fixedTechnique, 0x00, t.Name);
    BdaeWriter::Ref fixedPass = w.addList(fixedTechnique, 0x04, 1, 224);
    writeStates(w, fixedPass.at(0x8c), t);
  }
  writeParams(w, effect, 0x28);
  writeParams(w, effect, 0x10);
  return w.build();
}

bool writeSwfcoreEffects(const std::string& folder) {
  for (const char* f : {kVertex, kFragment}) {
    const std::vector<unsigned char> text = readWholeFile(defaultEffectShaderSourceFolder() + f);
    if (text.empty()) return false;
    writeWholeFile(folder + f, text);
  }
  writeWholeFile(folder + "swfcore_effects.bdae", swfcoreEffectsBytes());
  return true;
}

}  // namespace kestrtest
