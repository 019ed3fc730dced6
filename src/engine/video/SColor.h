// Colours.
//
// SColor: 32 bits, red in bits 0-7, green 8-15, blue 16-23, alpha 24-31, so that its
// bytes in memory are red, green, blue, alpha (the layout of an R8G8B8A8 pixel).
// SColorf: four floats red, green, blue, alpha, normally 0 to 1; a channel converts
// as byte / 255, and back as the float times 255 truncated to 8 bits.
#pragma once

namespace strova {
namespace video {

class SColor {
 public:
  unsigned int color;

  SColor() : color(0) {}
  explicit SColor(unsigned int packed) : color(packed) {}
  // Channels 0 to 255 each, in memory order.
  SColor(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha)
      : color(pack(red, green, blue, alpha)) {}

  bool operator==(const SColor& o) const { return color == o.color; }
  bool operator!=(const SColor& o) const { return color != o.color; }

  unsigned int getRed() const { return color & 0xff; }
  unsigned int getGreen() const { return (color >> 8) & 0xff; }
  unsigned int getBlue() const { return (color >> 16) & 0xff; }
  unsigned int getAlpha() const { return color >> 24; }

  void setRed(unsigned int v) { color = (color & 0xffffff00u) | (v & 0xff); }
  void setGreen(unsigned int v) { color = (color & 0xffff00ffu) | ((v & 0xff) << 8); }
  void setBlue(unsigned int v) { color = (color & 0xff00ffffu) | ((v & 0xff) << 16); }
  void setAlpha(unsigned int v) { color = (color & 0x00ffffffu) | ((v & 0xff) << 24); }

  void set(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha) {
    color = pack(red, green, blue, alpha);
  }

 private:
  static unsigned int pack(unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
    return (r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16) | ((a & 0xff) << 24);
  }
};

class SColorf {
 public:
  float r, g, b, a;

  SColorf() : r(0), g(0), b(0), a(1) {}
  SColorf(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  explicit SColorf(SColor c)
      : r(c.getRed() / 255.0f), g(c.getGreen() / 255.0f), b(c.getBlue() / 255.0f), a(c.getAlpha() / 255.0f) {}

  bool operator==(const SColorf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const SColorf& o) const { return !(*this == o); }

  void set(float red, float green, float blue, float alpha) {
    r = red;
    g = green;
    b = blue;
    a = alpha;
  }

  // Each channel times 255, truncated to 8 bits: 1.2 gives 306 and so 50; negative
  // values and NaN give 0.
  SColor toSColor() const {
    return SColor(toByte(r * 255.0f), toByte(g * 255.0f), toByte(b * 255.0f), toByte(a * 255.0f));
  }

  // The float-to-unsigned conversion of the engine's original ARM build, which
  // saturates (negative and NaN to 0) instead of being undefined, then keeps the low
  // 8 bits.
  static unsigned int toByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967296.0f) return 0xff;
    return static_cast<unsigned int>(value) & 0xff;
  }
};

}  // namespace video
}  // namespace strova
