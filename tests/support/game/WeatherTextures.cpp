#include "WeatherTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../video/ImageFileWriters.h"

namespace kestrtest {

namespace {

const int kSize = 32;

// B, G, R, A pixels, top row first: the shape's strength s (0 to 255) in the alpha and,
// for a picture drawn without its alpha, in the colour too, from `ground` where s is 0 to
// `tint` where it is 255.
std::vector<unsigned char> picture(int width, int height, uint8_t (*shape)(int x, int y, int frame),
                                   const uint8_t tint[3], const uint8_t ground[3]) {
  std::vector<unsigned char> pixels;
  pixels.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t s = shape(x % kSize, y, x / kSize);
      for (int c = 0; c < 3; ++c) pixels.push_back(static_cast<uint8_t>(ground[c] + (tint[c] - ground[c]) * s / 255));
      pixels.push_back(s);
    }
  return pixels;
}

uint8_t clampByte(float v) { return static_cast<uint8_t>(std::max(0.0f, std::min(255.0f, v))); }

uint8_t streak(int x, int y, int) {
  const float across = std::fabs(static_cast<float>(x) - 15.5f) / 16.0f;
  return clampByte(255.0f * (1.0f - across * 1.6f) * (0.35f + 0.65f * static_cast<float>(y) / 31.0f));
}

// A ring whose radius grows with the picture: a splash spreading out, each ring a margin
// inside its square so that the filtered strip does not carry it into its neighbour.
uint8_t ring(int x, int y, int frame) {
  const float r = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
  const float radius = 4.0f + 2.5f * static_cast<float>(frame);
  return clampByte(255.0f - 110.0f * std::fabs(r - radius));
}

// A six-armed flake turned a little further in each picture.
uint8_t flake(int x, int y, int frame) {
  const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
  const float r = std::hypot(dx, dy);
  if (r > 14.0f) return 0;
  const float a = std::atan2(dy, dx) * 3.0f + 0.4f * static_cast<float>(frame);
  return clampByte(255.0f * std::pow(std::fabs(std::cos(a)), 8.0f) * (1.0f - r / 15.0f) + (r < 2.5f ? 200 : 0));
}

std::vector<unsigned char> tga(int width, uint8_t (*shape)(int, int, int), const uint8_t tint[3],
                               const uint8_t ground[3]) {
  STgaSpec spec;
  spec.Width = static_cast<uint16_t>(width);
  spec.Height = kSize;
  spec.Depth = 32;
  spec.Pixels = picture(width, kSize, shape, tint, ground);
  return writeTga(spec);
}

}  // namespace

std::vector<SWeatherTexture> weatherTextures() {
  // The drop keeps its colour throughout (its material blends by the alpha). A splash is
  // drawn in its colours alone, at its life's alpha over whatever lies behind it, so its
  // ground is a near white haze that lightens the sky, the road and even a white car
  // rather than darkening them (a drop on the lens catching the light), and its shape is
  // the darker edge of the water: a blue-grey ring, or a grey-blue flake in snow.
  const uint8_t rain[3] = {255, 235, 210};
  const uint8_t ringEdge[3] = {128, 150, 180}, flakeEdge[3] = {196, 206, 222};
  const uint8_t haze[3] = {246, 249, 253};
  return {
      {"RainDropEffect.tga", tga(kSize, streak, rain, rain)},
      {"RainEffect.tga", tga(4 * kSize, ring, ringEdge, haze)},
      {"SnowEffect.tga", tga(4 * kSize, flake, flakeEdge, haze)},
  };
}

}  // namespace kestrtest
