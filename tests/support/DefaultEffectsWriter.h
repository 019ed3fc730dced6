// The engine's built-in effects file, "DefaultEffects.bdae": one effect per built-in
// material type (named by its literal), each with a programmable profile over the GLSL
// sources kept in data/shaders/ and a fixed-function profile, render states as the name
// says (blend by source alpha, additive blending, no depth test or writes, no culling).
//
//   std::vector<unsigned char> bytes = kestrtest::defaultEffectsBytes();
//   for (const char* f : kestrtest::defaultEffectShaderFiles()) copy data/shaders/f beside it;
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

std::vector<unsigned char> defaultEffectsBytes();
// Every shader file the effects name, each once.
std::vector<std::string> defaultEffectShaderFiles();
// The repository's folder of those sources (data/shaders/, ending in '/').
std::string defaultEffectShaderSourceFolder();
// Writes the effects file and copies the shaders into folder (ending in '/'); false when
// a source cannot be read.
bool writeDefaultEffects(const std::string& folder);

}  // namespace kestrtest
