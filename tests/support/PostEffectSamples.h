// The files of the game's post-effect chain, and the lens flare's atlas:
// "PostEffect.bdae" (effects "Null" and "RadialBlur"), "LensAnimation.bdae" (the asset
// scene with its textured material "LensAnimation" and one animated node), the lens's
// normal map "sphere_normal.tga" and the flare atlas "lens_flare.tga".
//
//   kestrtest::writePostEffectFiles(folder);          // all four, with their GLSL
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameEffectsWriter.h"

namespace kestrtest {

// "Null" (technique "postnull": the target as it is) and "RadialBlur" ("postradialblur":
// the target smeared toward center_x, center_y by scale); both sample "texture0" through
// "TextureMatrix0".
CustomEffectsWriter postEffectEffects();

namespace lens {
// The animated node "top" moves along x between these keys (ms), positions x below.
const int32_t KeyTimes[3] = {0, 500, 1000};
const float PositionX[3] = {0.0f, 1.0f, 0.0f};
const int32_t ClipEnd = 1000;
}  // namespace lens
// The asset scene with its textured material named "LensAnimation", drawn by effect
// "fx_lens" with "DiffuseMap", "texture1", "TextureMatrix0", "scale", "uvScale",
// "offsetX" and "offsetY"; one animation moves "top" over the clip "Lens" (0 to 1000).
std::vector<unsigned char> lensAnimationBytes();

// A 64 x 64 TGA of the normals of a sphere seen from the front, (n + 1) / 2 per channel,
// outside the sphere straight up (128, 128, 255).
std::vector<unsigned char> sphereNormalTga();
const int SphereNormalSize = 64;

// The flare atlas "lens_flare.tga": a 64 x 64 TGA of four pictures, in the order top-left,
// top-right, bottom-left, bottom-right as stored top row first: the sun (a bright core in a
// glow), its halo (a faint ring and rays), a soft disc and a ring, their shapes in the
// alpha over warm and cool tints.
std::vector<unsigned char> lensFlareTga();
// A test atlas of the same size whose four quarters are one colour each (red, green and
// blue bytes of LensFlareQuarters; alpha 255), in the same order.
extern const uint8_t LensFlareQuarters[4][3];
std::vector<unsigned char> lensFlareQuartersTga();
const int LensFlareSize = 64;

// "PostEffect.bdae", "LensAnimation.bdae" with the shaders they name, and both TGAs into
// folder (ending in '/'); false when a shader source cannot be read.
bool writePostEffectFiles(const std::string& folder);

}  // namespace kestrtest
