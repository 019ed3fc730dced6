// The shadow material's effects file, "ShadowVolume.bdae": the effect "ShadowVolume" with
// the five techniques the shadow volume nodes and the scene manager draw with. The volume
// passes test depth (less) without writing it and cull one side each: the depth-pass pair
// draws front faces then back faces, the depth-fail pair back faces then front faces (the
// stencil counting itself is the drawing code's). "DrawShadowZone" blends the shadow
// colour over the screen without depth.
//
//   std::vector<unsigned char> bytes = kestrtest::shadowVolumeEffectBytes();
//   kestrtest::writeShadowVolumeEffect(folder);   // the file and its GLSL sources
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

std::vector<unsigned char> shadowVolumeEffectBytes();
// Every shader file the techniques name, each once.
std::vector<std::string> shadowVolumeEffectShaderFiles();
// Writes the file and copies its shaders from data/shaders/ into folder (ending in '/');
// false when a source cannot be read.
bool writeShadowVolumeEffect(const std::string& folder);

}  // namespace kestrtest
