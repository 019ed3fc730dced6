// The sample race car's scene file (".bdae", over BdaeWriter) and its textures, for the
// race car's tests and the sample data.
//
// Records: visual scene "vs" with one top-level node per distinct name of the car's 43
// mesh slots ("GlassLights" once), each holding a geometry instance:
//   "BoxRes", "LowRes", "FullRes", "HiRes": quads of growing width (BodyWidths) centred at
//     the origin, group 0 with material "mat_body" (effect "fx_Body_Refl", sampler "Texture" =
//     image "img_body", file "<Base>_Body.tga", and a second sampler "Reflection"), group 1 a
//     narrow quad above it with "mat_window" (effect "fx_Window_Refl");
//   rims and wheels: a small quad with "mat_wheel" (effect "fx_wheel", image
//     "<Base>_wheel.tga"); every other node a small quad with "mat_col" (a colour effect).
// The car's origin is on the road (where the physics sets it down), y up. Wheel nodes sit at
// (+-1, 0.1, +-1.5) ("_FL" at (1, 0.1, 1.5)), the wheel quads 0.1 around them, so that the
// tyres meet the road; "ParticleWheelFL" to "ParticleWheelBR" under their wheels at the
// quads' foot (y 0). The body quads stand on the axles, from y 0.1 to 1.1, the window quad
// from 1.2 to 1.4; the body's nodes and "ShadowPlane" (a flat quad just over the road, y
// 0.01) at the origin; every other node at the body's middle (0, 0.6, 0). The Body_Refl effect also has
// technique "customspheremap_opaque" and the Window_Refl effect "customspheremap_trans" after
// their "Default" technique. With Morph, "FullRes" instances controller
// "FullRes-mesh-morpher" (kind 1) over "#FullRes-mesh" with targets "FullRes_F-mesh" and
// "FullRes_B-mesh" (the body quad raised by 0.5 and 1). Without ShadowPlane or GlowHead
// those nodes are left out.
//
//   std::vector<uint8_t> scene = kestrtest::carSceneBytes(kestrtest::SCarScene());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct SCarScene {
  std::string Base = "sample";
  bool Morph = true;
  bool ShadowPlane = true;
  bool GlowHead = true;
  float BodyWidths[4] = {0.5f, 1.0f, 1.5f, 2.0f};
  float Scale = 1.0f;  // every vertex and node position is multiplied by it
};

// The scale of the car scenes writeSampleCarFiles writes.
constexpr float kSampleCarScale = 120.0f;

// The car's shape before the scale: the wheels' hubs at (+-side, radius, +-axle), the
// left ones at +x and the front ones at +z; the body's quads from bottom to bottom +
// height (the window quad 0.1 over them).
constexpr float kSampleWheelSide = 1.0f, kSampleWheelAxle = 1.5f, kSampleWheelRadius = 0.1f;
constexpr float kSampleBodyBottom = kSampleWheelRadius, kSampleBodyHeight = 1.0f;

std::vector<uint8_t> carSceneBytes(const SCarScene& scene = SCarScene());

// Pixel words (B, G, R, A bytes as a 32-bit TGA stores them) of the sample textures: the
// body (a few flat regions) and its mask (flat regions of the three paint channels and
// kept areas); the rims and the rim mask use the same patterns.
std::vector<uint32_t> sampleBodyPixels(int width, int height);
std::vector<uint32_t> sampleMaskPixels(int width, int height);

// An uncompressed 32-bit TGA of the words, laid out as the game's TGA writer writes them
// (bottom-left origin, rows as given).
std::vector<uint8_t> tgaBytes(int width, int height, const std::vector<uint32_t>& pixels);

// The sample car's files into folder (ending in '/'), after its pack <stem>.car: the
// pack's decal sub-file (3) becomes sampleDecalFile, and the four scene variants of stem
// (at scale, car-sized for the sample track by default), the body (512 x 512) and rim
// (64 x 64) textures with their masks, the low-detail body and mask, the two decal sheets and
// the garage reflection texture. The scene names its textures after base, the body and
// mask bodySize pixels square: cars that stand side by side at full detail (the garage's
// places) need textures of their own, as each car's paint is painted into its body texture.
void writeSampleCarFiles(const std::string& folder, const std::string& stem, float scale = kSampleCarScale,
                         const std::string& base = "sample", int bodySize = 512);

}  // namespace kestrtest
