// The Flash player's effects file, "swfcore_effects.bdae": the effect "_1_-_Default-fx" with
// the techniques the render handler's blend modes draw with, each one pass over the same
// GLSL program ((texture + diffuse colour) x vertex colour) with a texture parameter and a
// "Diffuse Color" parameter. "default" and "overlay" blend by source alpha, "multiply"
// multiplies the destination by the source colour, "screen" adds the source colour to the
// destination scaled by one minus it. Depth is neither tested nor written: the handler
// sets its mask states itself.
//
//   std::vector<unsigned char> bytes = kestrtest::swfcoreEffectsBytes();
//   kestrtest::writeSwfcoreEffects(folder);   // the file and its GLSL sources
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

std::vector<unsigned char> swfcoreEffectsBytes();
// Writes the file and copies its shaders from data/shaders/ into folder (ending in '/');
// false when a source cannot be read.
bool writeSwfcoreEffects(const std::string& folder);

}  // namespace kestrtest
