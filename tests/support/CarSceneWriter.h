// The sample race car's scene file (".bdae", over BdaeWriter) and its textures, for the
// race car's tests and the sample data.
//
// Records: visual scene "vs" with one top-level node per distinct name of the car's 43
// mesh slots ("GlassLights" once), each holding a geometry instance:
//   "BoxRes", "LowRes", "FullRes", "HiRes": the body of each level of detail, a closed hull
//     as wide as the level's BodyWidths over the whole wheelbase with a narrower cabin on it
//     (the shape constants below), group 0 with material "mat_body" (effect "fx_Body_Refl",
//     sampler "Texture" = image "img_body", file "<Base>_Body.tga", and a second sampler
//     "Reflection"), group 1 the windows on the cabin's four sides with "mat_window" (effect
//     "fx_Window_Refl", their vertices a glass tint). Every face has its outward normal; the
//     body texture is laid over the body as seen from behind, from the sides and from above
//     (its upper half on the cabin and the hull's front half, its lower half below);
//   rims and wheels: a small quad with "mat_wheel" (effect "fx_wheel", image
//     "<Base>_wheel.tga"); every other node a small quad with "mat_col" (a colour effect).
// The car's origin is on the road (where the physics sets it down), y up. Wheel nodes sit at
// the hubs (+-side, radius, +-axle) of the shape below ("_FL" at +x, +z), the wheel quads a
// radius around them, so that the tyres meet the road at the hull's sides;
// "ParticleWheelFL" to "ParticleWheelBR" under their wheels at the quads' foot (y 0). The
// body stands on the axles, from y 0.1 to 1.1; the body's nodes and "ShadowPlane" (a flat
// quad under the hull and a little beyond it, just over the road, y 0.01) at the origin.
// The parts fixed to the body stand on its faces: the head lights on the hull's front, the
// stop and reverse lights, both brakes and the exhaust fires on its rear (the left fire at
// +x), the interior, seats and driver inside the cabin, the rank marker over the roof and
// the damage effect on the bonnet. The Body_Refl effect also has
// technique "customspheremap_opaque" and the Window_Refl effect "customspheremap_trans" after
// their "Default" technique. With Morph, "FullRes" instances controller
// "FullRes-mesh-morpher" (kind 1, normalised) over "#FullRes-mesh" with targets
// "FullRes_F-mesh" and "FullRes_B-mesh" (the body with its front, then its rear, pushed in
// by kSampleCrushDepth: the same vertices in the same order). Without ShadowPlane or
// GlowHead those nodes are left out.
//
//   std::vector<uint8_t> scene = kestrtest::carSceneBytes(kestrtest::SCarScene());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

// The scale of the car scenes writeSampleCarFiles writes.
constexpr float kSampleCarScale = 120.0f;

// The car's shape before the scale: the wheels' hubs at (+-side, radius, +-axle), the
// left ones at +x and the front ones at +z. The body rests on the axles: the hull from
// bottom to bottom + hull height and from rear to front, over both axles; the cabin on it
// up to bottom + height, from cabin rear to cabin front and cabin inset inside the hull's
// sides. A damage target pushes the hull's front or rear in by the crush depth. At the
// sample scale the car is the sample physics' one (sampleRaceCar): the wheels where the
// physics puts them (half its 176-unit collision width to each side, half its 2.6 m
// wheelbase at 92 units a metre ahead and behind), the hull over its collision box (215
// units ahead, 205 behind, the full-detail hull as wide).
constexpr float kSampleWheelSide = 88.0f / kSampleCarScale, kSampleWheelAxle = 2.6f * 92.0f / 2 / kSampleCarScale,
                kSampleWheelRadius = 0.1f;
constexpr float kSampleBodyBottom = kSampleWheelRadius, kSampleBodyHeight = 1.0f, kSampleHullHeight = 0.5f;
constexpr float kSampleBodyFront = 215.0f / kSampleCarScale, kSampleBodyRear = -205.0f / kSampleCarScale;
constexpr float kSampleCabinFront = 0.4f, kSampleCabinRear = -1.0f, kSampleCabinInset = 0.15f;
constexpr float kSampleCrushDepth = 0.4f;

struct SCarScene {
  std::string Base = "sample";
  bool Morph = true;
  bool ShadowPlane = true;
  bool GlowHead = true;
  // The hull's width at each level of detail, about the track width (the wheels' half in it).
  float BodyWidths[4] = {1.36f, 1.41f, 2 * kSampleWheelSide, 1.5f};
  float Scale = 1.0f;  // every vertex and node position is multiplied by it
};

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
