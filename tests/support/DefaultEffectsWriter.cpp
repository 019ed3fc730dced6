/*
 * Builds the built-in effects file from one constant table and copies the shaders it names beside
 * it. defaultEffectsBytes reserves a list with one slot per table row, and writeEffect fills each
 * slot with two profiles that carry the same render states. The shader list is gathered from the
 * same table, so a new row reaches both the effects file and the copied sources. Layout details
 * common to other effects files come from the effects helpers.
 */
#include "DefaultEffectsWriter.h"

#include <cstdint>
#include <cstring>

#include "BdaeWriter.h"
#include "EffectWriterParts.h"

#ifndef KESTR_SHADER_SOURCE_DIR
// A build may define this to point elsewhere. The default is relative, so it resolves only when
// the process runs from the folder that holds data/. File names are appended directly, so a
// replacement must end in '/'.
#define KESTR_SHADER_SOURCE_DIR "data/shaders/"
#endif

namespace kestrtest {

namespace {

enum EBlend { NoBlend, AlphaBlend, AdditiveBlend };

// One table row. The names are plain pointers to string literals, which live as long as the
// program, so rows can be copied or referenced freely.
struct SEffectSpec {
  const char* Name;
  const char* Vertex;
  const char* Fragment;
  EBlend Blend;
  bool Depth;
  bool Culling;
  bool MaterialColor;  // a "DiffuseColor" parameter (white) bound to the shader's colour
};

// Row order is the order of the effects in the file. The three closing booleans are depth, culling
// and material colour; exchanging two of them still compiles, so check them against the struct
// when adding a row.
const SEffectSpec kEffects[] = {
    {"Unlit Non Textured", "DefaultColor.vsh", "DefaultColor.fsh", NoBlend, true, true, false},
    {"Unlit Non Textured Blend", "DefaultColor.vsh", "DefaultColor.fsh", AlphaBlend, true, true, false},
    {"Unlit Non Textured Blend Material Color", "DefaultColor.vsh", "DefaultColorMaterial.fsh", AlphaBlend, true,
     true, true},
    {"Unlit Non Textured No Depth", "DefaultColor.vsh", "DefaultColor.fsh", NoBlend, false, true, false},
    {"Unlit Non Textured Blend No Depth", "DefaultColor.vsh", "DefaultColor.fsh", AlphaBlend, false, true, false},
    {"Unlit Textured Blend", "DefaultTextured.vsh", "DefaultTextured.fsh", AlphaBlend, true, true, false},
    {"Unlit Textured Blend No Depth", "DefaultTextured.vsh", "DefaultTextured.fsh", AlphaBlend, false, true, false},
    {"Unlit Textured Additive Blend No Depth No Culling", "DefaultTextured.vsh", "DefaultTexturedAlpha.fsh",
     AdditiveBlend, false, false, false},
    {"Unlit Textured Blend Texture Alpha No Culling", "DefaultTextured.vsh", "DefaultTexturedAlpha.fsh", AlphaBlend,
     true, false, false},
    {"Unlit Textured Blend Texture Alpha No Culling No Depth", "DefaultTextured.vsh", "DefaultTexturedAlpha.fsh",
     AlphaBlend, false, false, false},
    {"Unlit Textured No Depth", "DefaultTextured.vsh", "DefaultTextured.fsh", NoBlend, false, true, false},
    {"Unlit Cube Map No Depth", "DefaultCubeMap.vsh", "DefaultCubeMap.fsh", NoBlend, false, true, false},
    {"Unlit Textured Blend Color Filter", "DefaultTextured.vsh", "DefaultTexturedFilter.fsh", AlphaBlend, true, true,
     true},
    {"Unlit Multi Textured Blend", "DefaultMultiTextured.vsh", "DefaultMultiTextured.fsh", AlphaBlend, true, true,
     false},
    {"Unlit Two Texture Lerp No Matrices", "DefaultTwoTextureLerp.vsh", "DefaultTwoTextureLerp.fsh", NoBlend, true,
     true, false},
    {"Force Commit Texture", "DefaultTextured.vsh", "DefaultTexturedAlpha.fsh", NoBlend, true, true, false},
};
const uint32_t kEffectCount = sizeof(kEffects) / sizeof(kEffects[0]);

// Translates a row into blend factors and word B. "Unlit Textured Blend No Depth" gets source 4
// and destination 5, and word B 0x183000: LessOrEqual in bits 12 to 14, plus the blend and cull
// bits.
void writeStates(BdaeWriter& w, BdaeWriter::Ref block, const SEffectSpec& e) {
  // One and Zero let the new colour replace the old one, which matches blending being off.
  uint32_t source = effects::One, destination = effects::Zero;
  if (e.Blend == AlphaBlend) source = effects::SrcAlpha, destination = effects::OneMinusSrcAlpha;
  if (e.Blend == AdditiveBlend) source = effects::SrcAlpha, destination = effects::One;
  // Word A: blend equation Add (0), cull face Back (0).
  uint32_t b = effects::LessOrEqual << 12;
  if (e.Blend != NoBlend) b |= effects::BlendBit;
  if (e.Culling) b |= effects::CullBit;
  // One flag drives both bits, so no effect here tests depth without also writing it.
  if (e.Depth) b |= effects::DepthTestBit | effects::DepthWriteBit;
  effects::writePassStates(w, block, source, destination, 0, b);
}

void writeEffect(BdaeWriter& w, BdaeWriter::Ref effect, const SEffectSpec& e) {
  w.string(effect, 0x00, e.Name);
  // Programmable profile.
  BdaeWriter::Ref pass = effects::writeProgramTechnique(w, w.addList(effect, 0x20, 1, 12), 0, "Default", e.Vertex,
                                                        e.Fragment);
  writeStates(w, pass.at(0x1c), e);
  if (e.MaterialColor) {
    // The bind refers to parameter 0 of the effect, so the colour has to stay the first entry of
    // the list at 0x28, written next.
    effects::writeUniformBind(w, pass, "diffusecolor");
    effects::writeDiffuseColorParam(w, effect, 0x28, 1.0f);
  }
  // Fixed-function profile: the same technique and states, values without binds.
  writeStates(w, effects::writeFixedTechnique(w, w.addList(effect, 0x08, 1, 12), 0, "Default"), e);
  if (e.MaterialColor) effects::writeDiffuseColorParam(w, effect, 0x10, 1.0f);
}

}  // namespace

std::vector<unsigned char> defaultEffectsBytes() {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  BdaeWriter::Ref first = w.addList(w.root(), 0x54, kEffectCount, bdae::EffectSize);
  // The list is one contiguous block, so slot i starts i times the effect size after the first.
  for (uint32_t i = 0; i < kEffectCount; ++i) writeEffect(w, first.at(i * bdae::EffectSize), kEffects[i]);
  return w.build();
}

std::vector<std::string> defaultEffectShaderFiles() {
  std::vector<std::string> files;
  for (const SEffectSpec& e : kEffects) {
    for (const char* f : {e.Vertex, e.Fragment}) {
      bool known = false;
      // One side is a std::string, so this compares text and not pointers. Shaders shared by
      // several rows are therefore listed once, in order of first use.
      for (const std::string& g : files) known = known || g == f;
      if (!known) files.push_back(f);
    }
  }
  return files;
}

std::string defaultEffectShaderSourceFolder() { return KESTR_SHADER_SOURCE_DIR; }

bool writeDefaultEffects(const std::string& folder) {
  return effects::writeWithShaders(folder, defaultEffectShaderFiles(), "DefaultEffects.bdae", defaultEffectsBytes());
}

}  // namespace kestrtest
