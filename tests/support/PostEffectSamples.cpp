/*
 * Builds in memory the effects, the animated lens scene and the 64 x 64 images of the post-effect
 * chain. writePostEffectFiles brings them together: it writes the two .bdae files first and the
 * images only once both have succeeded, leaving out the quarters atlas, which callers get as
 * bytes. The image functions share one pattern, a header from tgaHeader and then one pixel call
 * per texel, row by row from the top. flareShape gives the flare atlas its alpha, while the test
 * atlas takes flat colours from LensFlareQuarters.
 */
#include "PostEffectSamples.h"

#include <cmath>

#include "AnimationWriter.h"
#include "AssetSceneWriter.h"
#include "EffectWriterParts.h"
#include "TempDataFolder.h"

namespace kestrtest {

namespace {

const uint32_t AssetFloat = 4, AssetFloat4x4 = 10, AssetSampler2D = 11;
const uint32_t ConstantType = 0, TextureType = 2;
const uint32_t kMsKeys = 4;

// The sizes are stored low byte first: 64 gives 64, 0 and 300 gives 44, 1. Callers must append
// exactly width * height pixels, top row first, since the header declares that count and order.
std::vector<unsigned char> tgaHeader(int width, int height) {
  std::vector<unsigned char> bytes(18, 0);
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = static_cast<unsigned char>(width & 0xff);
  bytes[13] = static_cast<unsigned char>(width >> 8);
  bytes[14] = static_cast<unsigned char>(height & 0xff);
  bytes[15] = static_cast<unsigned char>(height >> 8);
  bytes[16] = 32;
  bytes[17] = 0x28;  // top-left origin, 8 alpha bits
  return bytes;
}

// TGA keeps a 32-bit texel as blue, green, red, alpha, hence the order unlike the parameters'. The
// casts keep only the low 8 bits, so values must lie in 0 to 255.
void pixel(std::vector<unsigned char>& bytes, int r, int g, int b, int a) {
  bytes.push_back(static_cast<unsigned char>(b));
  bytes.push_back(static_cast<unsigned char>(g));
  bytes.push_back(static_cast<unsigned char>(r));
  bytes.push_back(static_cast<unsigned char>(a));
}

// Effect names are the engine's across every loaded file: this one is the lens's alone (the
// object samples' textured effect is "fx_tex").
SGameEffect lensEffect() {
  return SGameEffect{"fx_lens",
                     {{"postlens", "PostEffect.vsh", "PostEffectLens.fsh", false}},
                     {{"DiffuseMap", AssetSampler2D, TextureType, "DiffuseMap"},
                      {"texture1", AssetSampler2D, TextureType, "texture1"},
                      {"TextureMatrix0", AssetFloat4x4, ConstantType, "texturematrix0"},
                      {"scale", AssetFloat, ConstantType, "scale"},
                      {"uvScale", AssetFloat, ConstantType, "uvScale"},
                      {"offsetX", AssetFloat, ConstantType, "offsetX"},
                      {"offsetY", AssetFloat, ConstantType, "offsetY"}}};
}

void writeLensEffect(BdaeWriter& w, BdaeWriter::Ref effect) {
  static const SGameEffect e = lensEffect();  // the records keep pointers into it
  writeGameEffect(w, effect, e);
}

}  // namespace

// Indexed by 2 * row + column of the quarter, so the order here fixes which colour lands where.
const uint8_t LensFlareQuarters[4][3] = {{230, 40, 40}, {40, 210, 60}, {50, 70, 240}, {240, 220, 30}};

CustomEffectsWriter postEffectEffects() {
  CustomEffectsWriter writer;
  writer.add(SGameEffect{"Null",
                         {{"postnull", "PostEffect.vsh", "PostEffectNull.fsh", false}},
                         {{"texture0", AssetSampler2D, TextureType, "texture0"},
                          {"TextureMatrix0", AssetFloat4x4, ConstantType, "texturematrix0"}}});
  // Takes the same vertex shader, texture and matrix as "Null" and adds three single floats.
  writer.add(SGameEffect{"RadialBlur",
                         {{"postradialblur", "PostEffect.vsh", "PostEffectRadialBlur.fsh", false}},
                         {{"texture0", AssetSampler2D, TextureType, "texture0"},
                          {"TextureMatrix0", AssetFloat4x4, ConstantType, "texturematrix0"},
                          {"center_x", AssetFloat, ConstantType, "center_x"},
                          {"center_y", AssetFloat, ConstantType, "center_y"},
                          {"scale", AssetFloat, ConstantType, "scale"}}});
  return writer;
}

std::vector<unsigned char> lensAnimationBytes() {
  SAssetScene scene;
  scene.TexturedMaterialId = "LensAnimation";
  scene.TexturedEffect = &writeLensEffect;
  // The name comes from the same function as the effect that writeLensEffect writes, so the two
  // cannot drift apart.
  scene.TexturedEffectName = lensEffect().Name;
  AnimationDataBlock block;
  // The block hands back a handle for each list, which the sampler below needs to find its keys.
  // Times and positions must therefore both be added before block.build() is called.
  const int times = block.addS32(std::vector<int32_t>(lens::KeyTimes, lens::KeyTimes + 3));
  std::vector<float> positions;
  // Each key becomes an x, y, z triple, so three keys give nine floats; there must be as many
  // triples as key times.
  for (float x : lens::PositionX) positions.insert(positions.end(), {x, 0.0f, 0.0f});
  const int values = block.addFloats(positions);
  AnimationAssetWriter w;
  writeAssetScene(w.writer(), scene);
  w.addAnimation(AnimationSpec("lens_move", "top", 1).sampler(kMsKeys, times, values));
  w.addClip("Lens", 0, lens::ClipEnd);
  w.setDefaultClip("all", 0, lens::ClipEnd);
  // The segment's end is 1001, one past the last key at 1000, while the clip itself ends at 1000.
  w.addSegment(0, lens::ClipEnd + 1, block.build(), false);
  return w.build();
}

std::vector<unsigned char> sphereNormalTga() {
  const int n = SphereNormalSize;
  std::vector<unsigned char> bytes = tgaHeader(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Samples at texel centres and turns y over, because row 0 is the top: at x = 0, y = 0 this
      // gives nx = -0.984 and ny = 0.984.
      const double nx = (x + 0.5) / n * 2.0 - 1.0, ny = 1.0 - (y + 0.5) / n * 2.0;
      const double d = nx * nx + ny * ny;
      // Outside the unit circle the normal is (0, 0, 1); the test on d also keeps the square root
      // from a negative argument.
      const double sx = d < 1.0 ? nx : 0.0, sy = d < 1.0 ? ny : 0.0, sz = d < 1.0 ? std::sqrt(1.0 - d) : 1.0;
      // Maps -1..1 to 0..255; 0 gives 127.5, which lround takes up to 128.
      auto byte = [](double c) { return static_cast<int>(std::lround((c + 1.0) * 127.5)); };
      pixel(bytes, byte(sx), byte(sy), byte(sz), 255);
    }
  }
  return bytes;
}

std::vector<unsigned char> lensFlareQuartersTga() {
  const int n = LensFlareSize;
  std::vector<unsigned char> bytes = tgaHeader(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Texel (40, 10) is right of the middle and in the top half, so it takes entry 0 + 1, the
      // green one.
      const uint8_t* c = LensFlareQuarters[(y < n / 2 ? 0 : 2) + (x < n / 2 ? 0 : 1)];
      pixel(bytes, c[0], c[1], c[2], 255);
    }
  }
  return bytes;
}

namespace {

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The strength (0 to 1) of quarter q's picture at (dx, dy), in half-quarters from the
// quarter's middle: the sun (a bright core in a glow), its halo (a faint ring and rays),
// a soft disc and a ring, the lens's ghosts. Each keeps a small full core, so that a
// ghost shows its colour even at its smallest.
float flareShape(int q, float dx, float dy) {
  // r is 1 at the middle of a quarter's side and about 1.37 at its corner texels, so fade needs
  // the clamp to stay at 0 there.
  const float r = std::sqrt(dx * dx + dy * dy);
  const float core = r < 0.16f ? 1.0f : 0.0f;
  const float fade = clamp01(1.0f - r);
  switch (q) {
    case 0:
      // Cubing makes the glow drop quickly: at r = 0.5 it is 0.125.
      return std::fmax(core, fade * fade * fade);
    case 1: {
      // |cos 3a| peaks every 60 degrees, which gives six rays. The 16th power narrows them: 10
      // degrees off a peak about 0.1 is left.
      const float rays = std::pow(std::fabs(std::cos(3.0f * std::atan2(dy, dx))), 16.0f) * fade;
      // A bell curve around r = 0.7 with peak 0.6; 0.06 to either side it is down to about 0.22.
      const float ring = std::exp(-std::pow((r - 0.7f) / 0.06f, 2.0f)) * 0.6f;
      return std::fmax(core, std::fmax(0.5f * rays, ring));
    }
    case 2:
      // Stays at 0.5 out to r = 0.55, then falls in a straight line to 0 at r = 0.8.
      return std::fmax(core, 0.5f * (1.0f - clamp01((r - 0.55f) / 0.25f)));
    default:
      return std::fmax(core, 0.8f * std::exp(-std::pow((r - 0.6f) / 0.1f, 2.0f)));
  }
}

// The sample flare's tints, warm for the sun and its halo, cool and warm for the ghosts.
const uint8_t FlareTints[4][3] = {{255, 248, 230}, {255, 236, 190}, {190, 215, 255}, {255, 220, 170}};

}  // namespace

std::vector<unsigned char> lensFlareTga() {
  const int n = LensFlareSize, half = n / 2;
  std::vector<unsigned char> bytes = tgaHeader(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const int q = (y < half ? 0 : 2) + (x < half ? 0 : 1);
      // The remainder restarts the coordinates in each quarter: x = 40 gives 8, and (8.5 - 16) /
      // 16 = -0.47.
      const float dx = (static_cast<float>(x % half) + 0.5f - half / 2.0f) / (half / 2.0f);
      const float dy = (static_cast<float>(y % half) + 0.5f - half / 2.0f) / (half / 2.0f);
      const uint8_t* c = FlareTints[q];
      // No branch of flareShape leaves 0..1, so the alpha fits a byte.
      pixel(bytes, c[0], c[1], c[2], static_cast<int>(std::lround(255.0f * flareShape(q, dx, dy))));
    }
  }
  return bytes;
}

bool writePostEffectFiles(const std::string& folder) {
  // A failure returns at once, and files written before it stay in the folder.
  if (!postEffectEffects().write(folder, "PostEffect.bdae")) return false;
  // With the asset scene's colour shaders and its texture.
  if (!effects::writeWithShaders(folder, {"PostEffect.vsh", "PostEffectLens.fsh", "DefaultColor.vsh", "DefaultColor.fsh"},
                                 "LensAnimation.bdae", lensAnimationBytes()))
    return false;
  const uint8_t texture[3] = {250, 120, 30};
  writeWholeFile(folder + "tex.tga", solidTga(texture));
  writeWholeFile(folder + "sphere_normal.tga", sphereNormalTga());
  writeWholeFile(folder + "lens_flare.tga", lensFlareTga());
  return true;
}

}  // namespace kestrtest
