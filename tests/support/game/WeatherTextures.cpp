#include "WeatherTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../video/ImageFileWriters.h"

namespace kestrtest {

namespace {

const int kSize = 32;

// B, G, R, A pixels, top row first.
std::vector<unsigned char> picture(int width, int height, uint8_t (*alpha)(int x, int y, int frame),
                                   const uint8_t bgr[3]) {
  std::vector<unsigned char> pixels;
  pixels.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      pixels.insert(pixels.end(), {bgr[0], bgr[1], bgr[2]});
      pixels.push_back(alpha(x % kSize, y, x / kSize));
    }
  return pixels;
}

uint8_t clampByte(float v) { return static_cast<uint8_t>(std::max(0.0f, std::min(255.0f, v))); }

uint8_t streak(int x, int y, int) {
  const float across = std::fabs(static_cast<float>(x) - 15.5f) / 16.0f;
  return clampByte(255.0f * (1.0f - across * 1.6f) * (0.35f + 0.65f * static_cast<float>(y) / 31.0f));
}

// A ring whose radius grows with the picture: a splash spreading out.
uint8_t ring(int x, int y, int frame) {
  const float r = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
  const float radius = 4.0f + 3.5f * static_cast<float>(frame);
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

std::vector<unsigned char> tga(int width, uint8_t (*alpha)(int, int, int), const uint8_t bgr[3]) {
  STgaSpec spec;
  spec.Width = static_cast<uint16_t>(width);
  spec.Height = kSize;
  spec.Depth = 32;
  spec.Pixels = picture(width, kSize, alpha, bgr);
  return writeTga(spec);
}

}  // namespace

std::vector<SWeatherTexture> weatherTextures() {
  const uint8_t rain[3] = {255, 235, 210}, snow[3] = {255, 255, 255};
  return {
      {"RainDropEffect.tga", tga(kSize, streak, rain)},
      {"RainEffect.tga", tga(4 * kSize, ring, rain)},
      {"SnowEffect.tga", tga(4 * kSize, flake, snow)},
  };
}

}  // namespace kestrtest
