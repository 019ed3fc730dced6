#include "EffectWriterParts.h"

#include "DefaultEffectsWriter.h"
#include "TempDataFolder.h"

namespace kestrtest {
namespace effects {

namespace {
const uint32_t DiffuseColorType = 6;  // the "Diffuse Color" parameter type
const uint32_t AssetFloat4 = 7;
}  // namespace

void writePassStates(BdaeWriter& w, BdaeWriter::Ref block, uint32_t source, uint32_t destination, uint32_t wordA,
                     uint32_t wordB) {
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
  BdaeWriter::Ref values = w.addRecord(16);
  for (uint32_t i = 0; i < 4; ++i) w.f32(values, 4 * i, value);
  w.pointer(param, 0x14, values);
}

bool writeWithShaders(const std::string& folder, const std::vector<std::string>& shaders, const char* fileName,
                      const std::vector<unsigned char>& bytes) {
  for (const std::string& f : shaders) {
    const std::vector<unsigned char> text = readWholeFile(defaultEffectShaderSourceFolder() + f);
    if (text.empty()) return false;
    writeWholeFile(folder + f, text);
  }
  writeWholeFile(folder + fileName, bytes);
  return true;
}

}  // namespace effects
}  // namespace kestrtest
