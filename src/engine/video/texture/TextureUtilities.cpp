/*
 * Rewrites the texels of a texture's level 0 in place through a scoped write mapping. The public
 * functions check for a null texture and the pixel format first, then map, then confirm that the
 * mapping gave an address, so a refused texture is never mapped. Texels travel as 32-bit integers
 * through load and store, whether they take two or four bytes, and a layout record turns x and y
 * into an offset. Both colour key variants reduce their input to a key texel and share one
 * replacement loop, while the normal map reads heights from a private copy.
 */
#include "video/texture/TextureUtilities.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "os/Printer.h"
#include "video/ITexture.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

SMapTextureWrite::SMapTextureWrite(const boost::intrusive_ptr<ITexture>& texture)
    : Texture(texture), Data(texture ? texture->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0) : nullptr) {}

SMapTextureWrite::~SMapTextureWrite() {
  // Data is non-null only if Texture was, so this needs no second check. Texture is released after
  // this body, which keeps the object alive through unmap.
  if (Data) Texture->unmap();
}

namespace {

struct SLevel0 {
  uint32_t Bytes;  // per texel
  uint32_t Pitch;  // texels a row holds
  uint32_t Height;
};

// Any format other than EPF_A1R5G5B5 counts as four bytes, so call this only after editable has
// accepted the texture. The pitch is converted from bytes to texels: 1024 bytes at 4 per texel
// gives 256.
SLevel0 level0(const ITexture& t) {
  const uint32_t bytes = t.getPixelFormat() == EPF_A1R5G5B5 ? 2 : 4;
  return {bytes, pixel_format::computePitch(t.getPixelFormat(), t.getWidth()) / bytes, t.getHeight()};
}

bool served(const ITexture& t) { return t.getPixelFormat() == EPF_A1R5G5B5 || t.getPixelFormat() == EPF_A8R8G8B8; }

void logMaking(const char* format, const char* making) {
  char line[128];
  std::snprintf(line, sizeof(line), format, making);
  os::Printer::log(line, ELOG_ERROR);
}

// `making` names the result in the log line ("normal map", "color key channel").
bool editable(const ITexture& t, const char* making) {
  if (served(t)) return true;
  logMaking("Error: Unsupported texture color format for making %s.", making);
  return false;
}

bool locked(const SMapTextureWrite& mapping, const char* making) {
  if (mapping.Data) return true;
  logMaking("Could not lock texture for making %s.", making);
  return false;
}

// A two-byte texel lands in the low half of v only on a little-endian machine; the shifts and
// masks used on the result, and store below, depend on that order.
uint32_t load(const unsigned char* p, uint32_t bytes) {
  uint32_t v = 0;
  std::memcpy(&v, p, bytes);
  return v;
}

void store(unsigned char* p, uint32_t v, uint32_t bytes) { std::memcpy(p, &v, bytes); }

float heightOf(uint32_t texel, bool argb) {
  if (argb) return float((texel >> 16) & 0xFF);
  const uint32_t r = (texel >> 10) & 0x1F, g = (texel >> 5) & 0x1F, b = texel & 0x1F;
  // Averages the three 5-bit channels scaled by 8, in integers: pure red (31, 0, 0) gives 248 / 3
  // = 82, and white gives 248, not 255.
  return float((8 * r + 8 * g + 8 * b) / 3);
}

// Every texel whose colour (alpha forced opaque) equals the key becomes 0, the others opaque.
void applyKey(unsigned char* data, const SLevel0& l, bool argb, uint32_t key) {
  for (uint32_t y = 0; y < l.Height; ++y)
    for (uint32_t x = 0; x < l.Pitch; ++x) {
      unsigned char* p = data + (size_t(y) * l.Pitch + x) * l.Bytes;
      const uint32_t texel = load(p, l.Bytes);
      if (argb) {
        // Alpha is the low byte here. Forcing it to 255 makes the comparison depend on colour
        // alone, so the key must also arrive with 0xFF in that byte.
        const uint32_t t = texel | 0xFFu;
        store(p, t == key ? 0 : t, 4);
      } else {
        store(p, (texel & 0x7FFF) == (key & 0x7FFF) ? 0 : (texel | 0x8000u), 2);
      }
    }
}

}  // namespace

void makeNormalMapTexture(const boost::intrusive_ptr<ITexture>& texture, float amplitude) {
  if (!texture || !editable(*texture, "normal map")) return;
  SMapTextureWrite mapping(texture);
  if (!locked(mapping, "normal map")) return;
  const bool argb = texture->getPixelFormat() == EPF_A8R8G8B8;
  const SLevel0 l = level0(*texture);
  const float w = float(texture->getWidth()), h = float(texture->getHeight());
  const float hh = w / h, vh = h / w, a = amplitude / 255.0f;
  unsigned char* out = static_cast<unsigned char*>(mapping.Data);
  // Heights come from a copy so that the writes do not disturb later reads.
  const size_t bytes = size_t(l.Pitch) * l.Height * l.Bytes;
  // The heights are read through the write mapping, so the result depends on it exposing the
  // level's present contents.
  std::vector<unsigned char> copy(out, out + bytes);
  auto height = [&](int x, int y) {
    const int px = int(l.Pitch), py = int(l.Height);
    // Adding the size before the modulo keeps a neighbour at -1 non-negative: with 256 texels a
    // row, -1 becomes 255 and 256 becomes 0, so the edges wrap round.
    x = (x + px) % px;
    y = (y + py) % py;
    return heightOf(load(&copy[(size_t(y) * l.Pitch + x) * l.Bytes], l.Bytes), argb);
  };
  for (int x = 0; x < int(l.Pitch); ++x)
    for (int y = 0; y < int(l.Height); ++y) {
      const float hy = a * (height(x - 1, y) - height(x + 1, y));
      const float vy = argb ? a * (height(x, y + 1) - height(x, y - 1)) : a * (height(x, y - 1) - height(x, y + 1));
      // Since hh * vh is 1, the middle component stays near -4 and slopes tilt the vector away
      // from it. In a square texture with amplitude 4, a left neighbour 255 higher than the right
      // one gives hy = 4 and n = (-8, -4, 0), which is stored as c = (13, 70, 127).
      float n[3] = {-2.0f * vh * hy, -4.0f * hh * vh, -2.0f * hh * vy};
      const float dot = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
      if (dot != 0.0f) {
        const float length = std::sqrt(dot);
        for (float& c : n) c /= length;
      }
      uint32_t c[3];
      // Maps -1..1 to 0..255 and truncates, so a zero component becomes 127.
      for (int i = 0; i < 3; ++i) c[i] = uint32_t(255.0f * (0.5f + 0.5f * n[i]));
      unsigned char* p = out + (size_t(y) * l.Pitch + x) * l.Bytes;
      if (argb) {
        // The four-byte format keeps the original height in its alpha byte; the two-byte format
        // has one alpha bit and just sets it.
        p[0] = static_cast<unsigned char>(height(x, y));
        p[1] = static_cast<unsigned char>(c[0]);
        p[2] = static_cast<unsigned char>(c[2]);
        p[3] = static_cast<unsigned char>(c[1]);
      } else {
        // Drops each component to 5 bits: a flat area, c = (127, 0, 127), is stored as 0xBDE0.
        store(p, 0x8000u | ((c[0] >> 3) << 10) | ((c[2] >> 3) << 5) | (c[1] >> 3), 2);
      }
    }
  texture->generateMipmaps();
}

void makeColorKeyTexture(const boost::intrusive_ptr<ITexture>& texture, SColor colour) {
  if (!texture || !editable(*texture, "color key channel")) return;
  SMapTextureWrite mapping(texture);
  if (!locked(mapping, "color key channel")) return;
  const bool argb = texture->getPixelFormat() == EPF_A8R8G8B8;
  // The key must have the texel's own layout. In the 16-bit case the low three bits of each
  // channel are lost, so reds 248 to 255 all match 31.
  const uint32_t key = argb ? 0xFFu | (colour.getRed() << 8) | (colour.getGreen() << 16) | (colour.getBlue() << 24)
                            : ((colour.getRed() >> 3) << 10) | ((colour.getGreen() >> 3) << 5) | (colour.getBlue() >> 3);
  applyKey(static_cast<unsigned char*>(mapping.Data), level0(*texture), argb, key);
}

void makeColorKeyTexture(const boost::intrusive_ptr<ITexture>& texture, core::position2d<int> position) {
  if (!texture || !editable(*texture, "color key channel")) return;
  // A position outside level 0 names no texel: nothing changes.
  if (position.X < 0 || position.Y < 0 || uint32_t(position.X) >= texture->getWidth() ||
      uint32_t(position.Y) >= texture->getHeight())
    return;
  SMapTextureWrite mapping(texture);
  if (!locked(mapping, "color key channel")) return;
  const bool argb = texture->getPixelFormat() == EPF_A8R8G8B8;
  const SLevel0 l = level0(*texture);
  const unsigned char* data = static_cast<const unsigned char*>(mapping.Data);
  const uint32_t texel =
      load(data + (size_t(position.Y) * texture->getWidth() + uint32_t(position.X)) * l.Bytes, l.Bytes);
  applyKey(static_cast<unsigned char*>(mapping.Data), l, argb, argb ? texel | 0xFFu : texel | 0x8000u);
}

}  // namespace video
}  // namespace strova
