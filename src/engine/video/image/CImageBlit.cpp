// Rectangle fills and blends of CImage: drawRectangle and copyToWithAlpha lay their colour
// out in the target's byte order and hand it to blit, which clips, fills an SBlitJob and runs
// one of eleven kernels. Served: EPF_A1R5G5B5 and the 32-bit EPF_A8R8G8B8, EPF_B8G8R8A8 and
// EPF_R8G8B8A8; every other combination draws nothing.
#include <cstring>

#include "video/image/CImage.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

enum eBlitter { BLITTER_COLOR = 1, BLITTER_COLOR_ALPHA = 2, BLITTER_TEXTURE_BLEND = 3, BLITTER_TEXTURE_BLEND_COLOR = 4 };

// blit fills one after all clipping, so the kernels test no bounds themselves. Dest and Source
// have the same size. The colour is held in each form a kernel may want: four bytes in the
// target's memory order, its alpha, a 1-5-5-5 value and a weight in 32nds.
struct SBlitJob {
  core::rect<int> Dest;
  core::rect<int> Source;
  uint32_t argb;
  uint32_t alpha;
  uint16_t argb16;
  uint16_t alpha5;
  const unsigned char* src;
  unsigned char* dst;
  int width;
  int height;
  uint32_t srcPitch;
  uint32_t dstPitch;
  uint32_t srcBytes;
  uint32_t dstBytes;
};

typedef void (*tExecuteBlit)(const SBlitJob* job);

inline uint16_t load16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void store16(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
// memcpy permits any address, so a pixel need not start on a multiple of 4. The first byte in
// memory has to be the low one of the word for the masks of blend32 to hit the right channels.
inline uint32_t load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store32(unsigned char* p, uint32_t v) { std::memcpy(p, &v, 4); }

// A 16-bit pixel moved towards c by a5 / 32; the result's alpha bit is 0.
inline uint32_t blend16(uint32_t old, uint32_t c, uint32_t a5) {
  // Red and blue share one multiplication because five free bits lie between them. A negative
  // difference wraps in 32 bits, and the mask removes what spills out of a channel. Green going
  // from 0 to 31 with a5 = 16 ends at 496 & 0x03E0, which is 15.
  const uint32_t rb = (old & 0x7C1F) + ((a5 * ((c & 0x7C1F) - (old & 0x7C1F))) >> 5);
  const uint32_t g = (old & 0x03E0) + ((a5 * ((c & 0x03E0) - (old & 0x03E0))) >> 5);
  return (rb & 0x7C1F) | (g & 0x03E0);
}

// The colour bytes of a 32-bit pixel moved towards c's by a / 256, two lanes at a time;
// AlphaFirst: alpha in byte 0 (colour bytes 1 to 3), else in byte 3. The alpha byte becomes 255.
template <bool AlphaFirst>
inline uint32_t blend32(uint32_t old, uint32_t c, uint32_t a) {
  // The shift brings the colour to the low three bytes, so one set of masks serves both layouts;
  // which outer lane is red and which is blue plays no part. a may run from 0 to 256: 0 keeps the
  // old colour bytes and 256 gives those of c.
  const uint32_t shift = AlphaFirst ? 8 : 0;
  const uint32_t o = old >> shift, n = c >> shift;
  const uint32_t ob = o & 0x00FF00FF, og = o & 0x0000FF00;
  const uint32_t nb = n & 0x00FF00FF, ng = n & 0x0000FF00;
  const uint32_t b = (ob + (((nb - ob) * a) >> 8)) & 0x00FF00FF;
  const uint32_t g = (og + (((ng - og) * a) >> 8)) & 0x0000FF00;
  return AlphaFirst ? ((b | g) << 8) | 0xFFu : (b | g) | 0xFF000000u;
}

template <bool AlphaFirst>
inline uint32_t alphaOf(uint32_t pixel) {
  return AlphaFirst ? pixel & 0xFF : pixel >> 24;
}

template <bool AlphaFirst>
inline uint32_t opaque(uint32_t pixel) {
  return AlphaFirst ? pixel | 0xFFu : pixel | 0xFF000000u;
}

// f gets the start of each row. Without a source src is null and stays null, as a pitch must not
// be added to a null pointer. Rows advance by pitch and not by width, so pixels beside the
// rectangle are left alone.
template <typename F>
void eachRow(const SBlitJob* job, F f) {
  const unsigned char* s = job->src;
  unsigned char* d = job->dst;
  for (int y = 0; y < job->height; ++y) {
    f(s, d);
    if (s) s += job->srcPitch;
    d += job->dstPitch;
  }
}

void executeBlit_Color_16_to_16(const SBlitJob* job) {
  const uint32_t c = job->argb16;
  // Both halves hold the same pixel, so one 32-bit store writes two. A width of 5 takes two such
  // stores and one store16.
  const uint32_t pair = c | (c << 16);
  eachRow(job, [&](const unsigned char*, unsigned char* d) {
    int x = 0;
    for (; x + 2 <= job->width; x += 2) store32(d + x * 2, pair);
    if (x < job->width) store16(d + x * 2, c);
  });
}

void executeBlit_Color_32_to_32(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char*, unsigned char* d) {
    for (int x = 0; x < job->width; ++x) store32(d + x * 4, job->argb);
  });
}

void executeBlit_ColorAlpha_16_to_16(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char*, unsigned char* d) {
    for (int x = 0; x < job->width; ++x) store16(d + x * 2, blend16(load16(d + x * 2), job->argb16, job->alpha5));
  });
}

// alpha goes in without being spread to 256, so 128 means exactly one half. drawRectangle sends
// alpha 255 to the plain fill, so full cover does not depend on this kernel.
template <bool AlphaFirst>
void executeBlit_ColorAlpha_32_to_32(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char*, unsigned char* d) {
    for (int x = 0; x < job->width; ++x)
      store32(d + x * 4, blend32<AlphaFirst>(load32(d + x * 4), job->argb, job->alpha));
  });
}

// With the alpha bit set the result is the source pixel. Without it the target's colour bits are
// ORed in and its alpha bit is dropped, so a source of 0 over 0xFC00 gives 0x7C00.
inline uint32_t textureBlend16(uint32_t s, uint32_t t) { return s | (t & ((s & 0x8000) ? 0x8000u : 0x7FFFu)); }

void executeBlit_TextureBlend_16_to_16(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char* s, unsigned char* d) {
    int x = 0;
    for (; x + 2 <= job->width; x += 2) {
      const uint32_t sp = load32(s + x * 2), tp = load32(d + x * 2);
      store32(d + x * 2, textureBlend16(sp & 0xFFFF, tp & 0xFFFF) | (textureBlend16(sp >> 16, tp >> 16) << 16));
    }
    if (x < job->width) store16(d + x * 2, textureBlend16(load16(s + x * 2), load16(d + x * 2)));
  });
}

// A 16-bit pixel multiplied by a 16-bit colour: 5-bit channels (s c) >> 5, the alpha bits ANDed.
inline uint32_t modulate16(uint32_t s, uint32_t c) {
  const uint32_t r = ((((s >> 10) & 0x1F) * ((c >> 10) & 0x1F)) >> 5) << 10;
  const uint32_t g = ((((s >> 5) & 0x1F) * ((c >> 5) & 0x1F)) >> 5) << 5;
  const uint32_t b = ((s & 0x1F) * (c & 0x1F)) >> 5;
  return (s & c & 0x8000) | r | g | b;
}

void executeBlit_TextureBlendColor_16_to_16(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char* s, unsigned char* d) {
    for (int x = 0; x < job->width; ++x)
      store16(d + x * 2, textureBlend16(modulate16(load16(s + x * 2), job->argb16), load16(d + x * 2)));
  });
}

template <bool AlphaFirst>
inline uint32_t textureBlend32(uint32_t s, uint32_t t, uint32_t a) {
  // The two ends skip the arithmetic. a must be the alpha of s, so that returning s at 255 gives
  // an opaque pixel like the other branches do.
  if (a == 0) return opaque<AlphaFirst>(t);
  if (a == 255) return s;
  return blend32<AlphaFirst>(t, s, a + (a >> 7));
}

template <bool AlphaFirst>
void executeBlit_TextureBlend_32_to_32(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char* s, unsigned char* d) {
    for (int x = 0; x < job->width; ++x) {
      const uint32_t sp = load32(s + x * 4);
      store32(d + x * 4, textureBlend32<AlphaFirst>(sp, load32(d + x * 4), alphaOf<AlphaFirst>(sp)));
    }
  });
}

// Each byte (alpha too) multiplied by the colour's: (s c) >> 8.
inline uint32_t modulate32(uint32_t s, uint32_t c) {
  // Pixel and colour must share one byte order, which holds because chooseKernel demands equal
  // formats and the colour is laid out for the target. 255 x 255 >> 8 is 254, so multiplying by
  // white is not neutral.
  uint32_t out = 0;
  for (int i = 0; i < 32; i += 8) out |= ((((s >> i) & 0xFF) * ((c >> i) & 0xFF)) >> 8) << i;
  return out;
}

template <bool AlphaFirst>
void executeBlit_TextureBlendColor_32_to_32(const SBlitJob* job) {
  eachRow(job, [&](const unsigned char* s, unsigned char* d) {
    for (int x = 0; x < job->width; ++x) {
      const uint32_t sp = modulate32(load32(s + x * 4), job->argb);
      const uint32_t a = alphaOf<AlphaFirst>(sp);
      const uint32_t t = load32(d + x * 4);
      // No case for 255 is needed, as the multiplication leaves alpha at 254 or less. At 0 the
      // target keeps its colour bytes and turns opaque.
      store32(d + x * 4, a == 0 ? opaque<AlphaFirst>(t) : blend32<AlphaFirst>(t, sp, a + (a >> 7)));
    }
  });
}

// A null result means that the combination draws nothing; blit tests for it before it works on the
// rectangles.
tExecuteBlit chooseKernel(eBlitter operation, E_PIXEL_FORMAT target, E_PIXEL_FORMAT source) {
  switch (operation) {
    case BLITTER_COLOR:
      if (target == EPF_A1R5G5B5) return executeBlit_Color_16_to_16;
      if (target == EPF_A8R8G8B8 || target == EPF_R8G8B8A8) return executeBlit_Color_32_to_32;
      return nullptr;
    case BLITTER_COLOR_ALPHA:
      if (target == EPF_A1R5G5B5) return executeBlit_ColorAlpha_16_to_16;
      if (target == EPF_A8R8G8B8) return executeBlit_ColorAlpha_32_to_32<true>;
      if (target == EPF_B8G8R8A8 || target == EPF_R8G8B8A8) return executeBlit_ColorAlpha_32_to_32<false>;
      return nullptr;
    case BLITTER_TEXTURE_BLEND:
    case BLITTER_TEXTURE_BLEND_COLOR: {
      // The texture kernels mix raw pixels and convert nothing, so both images must have one
      // format.
      if (target != source) return nullptr;
      const bool modulated = operation == BLITTER_TEXTURE_BLEND_COLOR;
      if (target == EPF_A1R5G5B5) return modulated ? executeBlit_TextureBlendColor_16_to_16 : executeBlit_TextureBlend_16_to_16;
      if (target == EPF_A8R8G8B8)
        return modulated ? executeBlit_TextureBlendColor_32_to_32<true> : executeBlit_TextureBlend_32_to_32<true>;
      if (target == EPF_B8G8R8A8 || target == EPF_R8G8B8A8)
        return modulated ? executeBlit_TextureBlendColor_32_to_32<false> : executeBlit_TextureBlend_32_to_32<false>;
      return nullptr;
    }
  }
  return nullptr;
}

void clipTo(core::rect<int>& r, const core::rect<int>& limit) {
  if (r.UpperLeftCorner.X < limit.UpperLeftCorner.X) r.UpperLeftCorner.X = limit.UpperLeftCorner.X;
  if (r.UpperLeftCorner.Y < limit.UpperLeftCorner.Y) r.UpperLeftCorner.Y = limit.UpperLeftCorner.Y;
  if (r.LowerRightCorner.X > limit.LowerRightCorner.X) r.LowerRightCorner.X = limit.LowerRightCorner.X;
  if (r.LowerRightCorner.Y > limit.LowerRightCorner.Y) r.LowerRightCorner.Y = limit.LowerRightCorner.Y;
}

// colour is laid out in the target's byte order.
bool blit(eBlitter operation, CImage* target, const core::rect<int>* clip, const core::position2d<int>* position,
          const CImage* source, const core::rect<int>* sourceRect, uint32_t colour) {
  if (!target || !target->getData()) return false;
  const E_PIXEL_FORMAT targetFormat = target->getPixelFormat();
  const tExecuteBlit kernel =
      chooseKernel(operation, targetFormat, source ? source->getPixelFormat() : EPF_UNKNOWN);
  if (!kernel) return false;
  if ((operation == BLITTER_TEXTURE_BLEND || operation == BLITTER_TEXTURE_BLEND_COLOR) && (!source || !source->getData()))
    return false;

  // For a plain colour there is no source image, and the caller's rectangle serves only for its
  // width and height; the place comes from position.
  core::rect<int> sourceArea = sourceRect ? *sourceRect
                               : source   ? core::rect<int>(0, 0, source->getWidth(), source->getHeight())
                                          : core::rect<int>(0, 0, 0, 0);
  const core::position2d<int> pos = position ? *position : core::position2d<int>(0, 0);
  // The clip never reaches past the target, nor the source area past the source image.
  const core::rect<int> whole(0, 0, target->getWidth(), target->getHeight());
  core::rect<int> clipArea = clip ? *clip : whole;
  clipTo(clipArea, whole);
  core::position2d<int> place = pos;
  if (source) {
    const core::rect<int> unclipped = sourceArea;
    clipTo(sourceArea, core::rect<int>(0, 0, source->getWidth(), source->getHeight()));
    // Cutting the left or top of the source area moves the destination by the same amount, or the
    // picture would slide. Columns -4 to 12 placed at X = 10 become 0 to 12 placed at 14.
    place.X += sourceArea.UpperLeftCorner.X - unclipped.UpperLeftCorner.X;
    place.Y += sourceArea.UpperLeftCorner.Y - unclipped.UpperLeftCorner.Y;
  }

  SBlitJob job;
  // Dest is the overlap of the clip area and the placed source. No overlap gives a size of 0 or
  // less, and the test below ends the blit.
  job.Dest.UpperLeftCorner.X = place.X > clipArea.UpperLeftCorner.X ? place.X : clipArea.UpperLeftCorner.X;
  job.Dest.LowerRightCorner.X = clipArea.LowerRightCorner.X < place.X + sourceArea.getWidth()
                                    ? clipArea.LowerRightCorner.X
                                    : place.X + sourceArea.getWidth();
  job.Dest.UpperLeftCorner.Y = place.Y > clipArea.UpperLeftCorner.Y ? place.Y : clipArea.UpperLeftCorner.Y;
  job.Dest.LowerRightCorner.Y = clipArea.LowerRightCorner.Y < place.Y + sourceArea.getHeight()
                                    ? clipArea.LowerRightCorner.Y
                                    : place.Y + sourceArea.getHeight();
  job.width = job.Dest.getWidth();
  job.height = job.Dest.getHeight();
  if (job.width <= 0 || job.height <= 0) return false;
  // Pixels the clip removed are skipped in the source too: with place.X = -3 and a clip starting
  // at 0, reading begins 3 columns further in.
  job.Source.UpperLeftCorner.X = sourceArea.UpperLeftCorner.X + job.Dest.UpperLeftCorner.X - place.X;
  job.Source.UpperLeftCorner.Y = sourceArea.UpperLeftCorner.Y + job.Dest.UpperLeftCorner.Y - place.Y;
  job.Source.LowerRightCorner.X = job.Source.UpperLeftCorner.X + job.width;
  job.Source.LowerRightCorner.Y = job.Source.UpperLeftCorner.Y + job.height;

  unsigned char bytes[4];
  std::memcpy(bytes, &colour, 4);
  uint32_t a, r, g, b;
  // layOut writes the bytes for this format as red, green, blue, alpha, so they are read back in
  // that fixed order; the 32-bit formats give their byte positions through the descriptor.
  if (targetFormat == EPF_A1R5G5B5) {
    r = bytes[0];
    g = bytes[1];
    b = bytes[2];
    a = bytes[3];
  } else {
    const pixel_format::SPixelFormatDesc& d = pixel_format::getDesc(targetFormat);
    a = bytes[d.ChannelIndex[pixel_format::EC_ALPHA] & 3];
    r = bytes[d.ChannelIndex[pixel_format::EC_RED] & 3];
    g = bytes[d.ChannelIndex[pixel_format::EC_GREEN] & 3];
    b = bytes[d.ChannelIndex[pixel_format::EC_BLUE] & 3];
  }
  job.argb = colour;
  job.alpha = a;
  // Keeps the top bits of each channel: red 255, green 128, blue 0 and alpha 255 become 0x8000 |
  // 0x7C00 | 0x0200 = 0xFE00.
  job.argb16 = static_cast<uint16_t>(((a & 0x80) << 8) | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
  job.alpha5 = static_cast<uint16_t>(a >> 3);
  job.dstBytes = pixel_format::getSize(targetFormat);
  job.dstPitch = target->getPitch();
  job.dst = static_cast<unsigned char*>(target->getData()) + size_t(job.Dest.UpperLeftCorner.Y) * job.dstPitch +
            size_t(job.Dest.UpperLeftCorner.X) * job.dstBytes;
  if (source) {
    job.srcBytes = pixel_format::getSize(source->getPixelFormat());
    job.srcPitch = source->getPitch();
    job.src = source->getData() ? static_cast<const unsigned char*>(source->getData()) +
                                      size_t(job.Source.UpperLeftCorner.Y) * job.srcPitch +
                                      size_t(job.Source.UpperLeftCorner.X) * job.srcBytes
                                : nullptr;
  } else {
    job.srcBytes = job.dstBytes;
    job.srcPitch = uint32_t(job.width) * job.dstBytes;
    job.src = nullptr;
  }
  kernel(&job);
  return true;
}

// The colour's bytes in the format's memory order.
uint32_t layOut(const SColor& colour, E_PIXEL_FORMAT format) {
  unsigned char bytes[4];
  const unsigned char r = static_cast<unsigned char>(colour.getRed()), g = static_cast<unsigned char>(colour.getGreen()),
                      b = static_cast<unsigned char>(colour.getBlue()), a = static_cast<unsigned char>(colour.getAlpha());
  if (format == EPF_A8R8G8B8) {
    bytes[0] = a, bytes[1] = r, bytes[2] = g, bytes[3] = b;
  } else if (format == EPF_B8G8R8A8) {
    bytes[0] = b, bytes[1] = g, bytes[2] = r, bytes[3] = a;
  } else {
    bytes[0] = r, bytes[1] = g, bytes[2] = b, bytes[3] = a;
  }
  uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

}  // namespace

// The rectangle is passed as the source area and its corner as the position, so blit clips it to
// the image. One whose corners are crossed draws nothing. Any alpha below 255, 0 included, runs
// the blend kernel.
void CImage::drawRectangle(const core::rect<int>& rectangle, const SColor& colour) {
  const core::position2d<int> position = rectangle.UpperLeftCorner;
  blit(colour.getAlpha() == 255 ? BLITTER_COLOR : BLITTER_COLOR_ALPHA, this, nullptr, &position, nullptr, &rectangle,
       layOut(colour, m_format));
}

void CImage::copyToWithAlpha(CImage* target, const core::position2d<int>& position, const core::rect<int>& sourceRect,
                             const SColor& colour, const core::rect<int>* clipRect) const {
  // Needed here as well as in blit, because the target's format is read before the call.
  if (!target) return;
  // White with full alpha takes the kernels without a multiplication, which would turn 255 into
  // 254. position is where the upper left corner of sourceRect lands, also when that corner lies
  // outside this image.
  blit(colour.color == 0xFFFFFFFFu ? BLITTER_TEXTURE_BLEND : BLITTER_TEXTURE_BLEND_COLOR, target, clipRect, &position,
       this, &sourceRect, layOut(colour, target->getPixelFormat()));
}

}  // namespace video
}  // namespace strova
