// Pieces shared by the effects-file writers (the engine's built-in effects, the shadow
// volume effect, the Flash player's blend-mode effect): a pass's render-state block, the
// "DiffuseColor" parameter, and writing a file beside copies of its GLSL sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BdaeWriter.h"

namespace kestrtest {
namespace effects {

// Engine enumerations as the files store them.
const uint32_t Zero = 0, One = 1, OneMinusSrcColor = 3, SrcAlpha = 4, OneMinusSrcAlpha = 5, DstColor = 6;
const uint32_t Less = 1, LessOrEqual = 3;
// Word B's bits.
const uint32_t BlendBit = 1u << 19, CullBit = 1u << 20, DepthTestBit = 1u << 22, DepthWriteBit = 1u << 23;

// A render-state block at block: the blend factors, word A (blend equation, the culled side
// in bits 30-31) and word B (depth function in bits 12-14 and the bits above); line width,
// point size, polygon offset units and sample coverage 1.
void writePassStates(BdaeWriter& w, BdaeWriter::Ref block, uint32_t source, uint32_t destination, uint32_t wordA,
                     uint32_t wordB);
// Technique i of a programmable profile's technique list, named name, with one pass over
// the two shaders; answers the pass (its render-state block is at 0x1c).
BdaeWriter::Ref writeProgramTechnique(BdaeWriter& w, BdaeWriter::Ref techniques, uint32_t i, const char* name,
                                      const char* vertex, const char* fragment);
// Technique i of a fixed-function profile's list with one pass; answers the pass's
// render-state block.
BdaeWriter::Ref writeFixedTechnique(BdaeWriter& w, BdaeWriter::Ref techniques, uint32_t i, const char* name);
// The pass binds the effect's first parameter to the program's uniform.
void writeUniformBind(BdaeWriter& w, BdaeWriter::Ref pass, const char* uniform);
// A "DiffuseColor" parameter of type "Diffuse Color" (float4, all four values value) as the
// one entry of the effect's list at listOffset.
void writeDiffuseColorParam(BdaeWriter& w, BdaeWriter::Ref effect, uint32_t listOffset, float value);
// Copies each shader from data/shaders/ into folder (ending in '/') and writes bytes there
// under fileName; false when a source cannot be read.
bool writeWithShaders(const std::string& folder, const std::vector<std::string>& shaders, const char* fileName,
                      const std::vector<unsigned char>& bytes);

}  // namespace effects
}  // namespace kestrtest
