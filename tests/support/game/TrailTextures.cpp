#include "TrailTextures.h"

#include <cmath>
#include <cstdint>

#include "../video/ImageFileWriters.h"

namespace kestrtest {

namespace {

const int kSize = 32;

// B, G, R, A pixels, top row first; x runs across the ribbon (U), y along it (V).
std::vector<unsigned char> tga(void (*colour)(int x, int y, uint8_t bgr[3])) {
  STgaSpec spec;
  spec.Width = kSize;
  spec.Height = kSize;
  spec.Depth = 32;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t bgr[3];
      colour(x, y, bgr);
      spec.Pixels.insert(spec.Pixels.end(), {bgr[0], bgr[1], bgr[2], 255});
    }
  return writeTga(spec);
}

// Tread: darker bands every four texels along the ribbon.
uint8_t tread(int x, int y) { return static_cast<uint8_t>((y / 4) % 2 == 0 && x % 8 > 1 ? 150 : 210); }

void skid(int x, int y, uint8_t bgr[3]) { bgr[0] = bgr[1] = bgr[2] = tread(x, y); }

void turbo(int x, int y, uint8_t bgr[3]) {
  const uint8_t t = tread(x, y);
  bgr[0] = 255;
  bgr[1] = static_cast<uint8_t>(t / 2);
  bgr[2] = static_cast<uint8_t>(t / 3);
}

void streak(int x, int, uint8_t bgr[3]) {
  const float across = 1.0f - std::fabs(static_cast<float>(x) - 15.5f) / 16.0f;
  bgr[0] = static_cast<uint8_t>(60.0f + 160.0f * across * across);
  bgr[1] = static_cast<uint8_t>(120.0f + 120.0f * across);
  bgr[2] = 255;
}

}  // namespace

std::vector<STrailTexture> trailTextures() {
  return {{"Car_Skidmark.tga", tga(skid)}, {"Car_SkidmarkTurbo.tga", tga(turbo)}, {"Car_Nitro_Streak.tga", tga(streak)}};
}

}  // namespace kestrtest
