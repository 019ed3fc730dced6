/*
 * Writes the record fragments that several effects files have in common, at fixed byte offsets
 * within each record. The technique writers fill one entry of a list the caller has already added
 * and hand back a place to continue: the whole pass for a programmable profile, only the state
 * block for a fixed one. Callers then pass that block to writePassStates. writeWithShaders is the
 * last step, putting finished bytes and shader copies into one folder.
 */
#include "EffectWriterParts.h"

#include "DefaultEffectsWriter.h"
#include "TempDataFolder.h"

namespace kestrtest {
namespace effects {

namespace {
const uint32_t DiffuseColorType = 6;  // the "Diffuse Color" parameter type
const uint32_t AssetFloat4 = 7;
// A GLSL program keeps every uniform in its first stage table.
const uint32_t ProgramStage = 0;
const uint32_t TechniqueSize = 12, ProgramPassSize = 116, FixedPassSize = 224;
}  // namespace

BdaeWriter::Ref writeProgramTechnique(BdaeWriter& w, BdaeWriter::Ref techniques, uint32_t i, const char* name,
                                      const char* vertex, const char* fragment) {
  // The caller must have reserved more than i techniques; nothing here checks the index.
  BdaeWriter::Ref technique = techniques.at(TechniqueSize * i);
  w.string(technique, 0x00, name);
  BdaeWriter::Ref pass = w.addList(technique, 0x04, 1, ProgramPassSize);
  w.string(pass, 0x04, vertex);
  w.string(pass, 0x10, fragment);
  return pass;
}

BdaeWriter::Ref writeFixedTechnique(BdaeWriter& w, BdaeWriter::Ref techniques, uint32_t i, const char* name) {
  BdaeWriter::Ref technique = techniques.at(TechniqueSize * i);
  w.string(technique, 0x00, name);
  // Here the state block sits 0x8c into the pass, against 0x1c in a programmable pass, so the
  // result must not be offset again.
  return w.addList(technique, 0x04, 1, FixedPassSize).at(0x8c);
}

void writeUniformBind(BdaeWriter& w, BdaeWriter::Ref pass, const char* uniform) {
  BdaeWriter::Ref bind = w.addList(pass, 0x6c, 1, 12);
  w.string(bind, 0x00, uniform);
  w.u8(bind, 0x04, 0);
  w.u8(bind, 0x05, ProgramStage);
  w.u32(bind, 0x08, 0);
}

void writePassStates(BdaeWriter& w, BdaeWriter::Ref block, uint32_t source, uint32_t destination, uint32_t wordA,
                     uint32_t wordB) {
  // Both factors share a byte, source in the low four bits: SrcAlpha 4 with One 1 gives 0x14. Each
  // must stay below 16.
  w.u8(block, 0x00, static_cast<uint8_t>(source | (destination << 4)));
  w.u32(block, 0x08, wordA);
  w.u32(block, 0x0c, wordB);
  w.f32(block, 0x28, 1.0f);  // line width
  w.f32(block, 0x2c, 1.0f);  // point size
  w.f32(block, 0x34, 1.0f);  // polygon offset units
  w.f32(block, 0x38, 1.0f);  // sample coverage
}

void writeDiffuseColorParam(BdaeWriter& w, BdaeWriter::Ref effect, uint32_t listOffset, float value) {
  BdaeWriter::Ref param = w.addList(effect, listOffset, 1, bdae::ParamSize);
  w.string(param, 0x00, "DiffuseColor");
  w.u32(param, 0x04, AssetFloat4);
  w.u32(param, 0x08, DiffuseColorType);
  // The four floats live in a record of their own, and the parameter only points to it.
  BdaeWriter::Ref values = w.addRecord(16);
  for (uint32_t i = 0; i < 4; ++i) w.f32(values, 4 * i, value);
  w.pointer(param, 0x14, values);
}

bool writeWithShaders(const std::string& folder, const std::vector<std::string>& shaders, const char* fileName,
                      const std::vector<unsigned char>& bytes) {
  for (const std::string& f : shaders) {
    const std::vector<unsigned char> text = readWholeFile(defaultEffectShaderSourceFolder() + f);
    // An empty source counts as unreadable. Shaders copied before it stay in the folder, but the
    // effects file is not written.
    if (text.empty()) return false;
    writeWholeFile(folder + f, text);
  }
  writeWholeFile(folder + fileName, bytes);
  return true;
}

}  // namespace effects
}  // namespace kestrtest
