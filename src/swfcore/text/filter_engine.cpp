/*
 * Blurs, shadows, blends and copies pixels between caller-owned rasters. The two blur entry points
 * share one pass that weights a window of neighbours with a normalised Gaussian, first along rows
 * and then along columns. The dispatcher reads from the source and writes to the destination,
 * swapping the two descriptors so that one pass's output becomes the next pass's input. Sizing the
 * destination and drawing the shadow are separate steps that the dispatcher does not take. The
 * pixel routines check the depths first and clip to the smaller raster, or to the destination's
 * bytes.
 */
#include "swfcore/text/filter_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/bx_assert.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

const uint8_t sqrt_table[256] = {
    0, 15, 22, 27, 31, 35, 39, 42, 45, 47, 50, 52, 55, 57, 59, 61,
    63, 65, 67, 69, 71, 73, 74, 76, 78, 79, 81, 82, 84, 85, 87, 88,
    90, 91, 93, 94, 95, 97, 98, 99, 100, 102, 103, 104, 105, 107, 108, 109,
    110, 111, 112, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126,
    127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 141,
    142, 143, 144, 145, 146, 147, 148, 148, 149, 150, 151, 152, 153, 153, 154, 155,
    156, 157, 158, 158, 159, 160, 161, 162, 162, 163, 164, 165, 165, 166, 167, 168,
    168, 169, 170, 171, 171, 172, 173, 174, 174, 175, 176, 177, 177, 178, 179, 179,
    180, 181, 182, 182, 183, 184, 184, 185, 186, 186, 187, 188, 188, 189, 190, 190,
    191, 192, 192, 193, 194, 194, 195, 196, 196, 197, 198, 198, 199, 200, 200, 201,
    201, 202, 203, 203, 204, 205, 205, 206, 206, 207, 208, 208, 209, 210, 210, 211,
    211, 212, 213, 213, 214, 214, 215, 216, 216, 217, 217, 218, 218, 219, 220, 220,
    221, 221, 222, 222, 223, 224, 224, 225, 225, 226, 226, 227, 228, 228, 229, 229,
    230, 230, 231, 231, 232, 233, 233, 234, 234, 235, 235, 236, 236, 237, 237, 238,
    238, 239, 240, 240, 241, 241, 242, 242, 243, 243, 244, 244, 245, 245, 246, 246,
    247, 247, 248, 248, 249, 249, 250, 250, 251, 251, 252, 252, 253, 253, 254, 255};

namespace {

// Clamps before narrowing, since a bare cast would wrap 256 to 0. Rounding in the weighted sums
// can push a full channel slightly past 255.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::min(255, std::max(0, to_int32(v)))); }

// The radius of a blur size, inside the kernel's 257 weights.
int blur_radius(float size) {
  BX_ASSERT(size < 256.0f);
  return std::min(filter_engine::MAX_RADIUS, std::max(0, to_int32(size)));
}

// One blur pass. Along rows the window walks pixels of a row, along columns rows of a
// column; the output lands at the same place in dst, clipped to its size.
void blur_pass(const filter_engine::params& p, float size, bool vertical) {
  const filter_engine::raster& src = p.m_src;
  const filter_engine::raster& dst = p.m_dst;
  BX_ASSERT(src.m_bpp == dst.m_bpp);
  const int n = blur_radius(size);
  float w[2 * filter_engine::MAX_RADIUS + 1];
  gaussian_kernel(w, n);
  // A size of 0.5 gives 1 here and goes on, with radius 0 and the single weight 1. A size of 0
  // leaves dst untouched.
  if (to_int32(2.0 * size) <= 0) return;
  if (src.m_bpp != dst.m_bpp || (src.m_bpp != 1 && src.m_bpp != 4)) return;
  const int bpp = src.m_bpp;
  const int rows = std::min(src.m_height, dst.m_height);
  const int columns = std::min(src.m_width, dst.m_width);
  const uint8_t* in = src.first_pixel();
  uint8_t* out = dst.first_pixel();
  // The window runs along the pass's axis.
  const int length = vertical ? src.m_height : src.m_width;
  // Distance in bytes between neighbours in the window: a whole row for the vertical pass, one
  // pixel for the horizontal one.
  const int step = vertical ? src.m_pitch : bpp;
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < columns; ++i) {
      const int at = vertical ? r : i;
      // Cuts the window at the image border. With n = 3, at = 1 and length = 10 the offsets run
      // from -1 to 3. The weights cut off are not shared out again, so borders fade: with n = 1 a
      // flat 255 coverage comes out just under 228 in the first pixel.
      const int lo = std::max(-n, -at);
      const int hi = std::min(n, length - 1 - at);
      const uint8_t* centre = in + r * src.m_pitch + i * bpp;
      uint8_t* target = out + r * dst.m_pitch + i * bpp;
      if (bpp == 1) {
        float sum = 0.0f;
        for (int o = lo; o <= hi; ++o) sum += centre[o * step] * w[n + o];
        target[0] = to_byte(sum);
      } else {
        float b = 0.0f, g = 0.0f, red = 0.0f, a = 0.0f;
        for (int o = lo; o <= hi; ++o) {
          const uint8_t* s = centre + o * step;
          // Colour is weighted by its own pixel's alpha, so transparent neighbours add none. The
          // colour written is therefore already multiplied by alpha: under the single weight 1, a
          // channel of 200 at alpha 128 becomes 100.
          const float v = w[n + o] * s[3] / 255.0f;
          b += s[0] * v;
          g += s[1] * v;
          red += s[2] * v;
          a += w[n + o] * s[3];
        }
        target[0] = to_byte(b);
        target[1] = to_byte(g);
        target[2] = to_byte(red);
        target[3] = to_byte(a);
      }
    }
  }
}

}  // namespace

// The caller provides room for 2n + 1 floats, and the weight for offset i lies at index i + n.
// Radius 0 has to be handled apart, because sigma would be 0 and the exponent would divide by it.
void gaussian_kernel(float* weights, int n) {
  if (n <= 0) {
    weights[0] = 1.0f;
    return;
  }
  // With sigma at half the radius, the window reaches two sigmas to each side. For n = 1 the
  // normalised weights are about 0.107, 0.787 and 0.107.
  const float sigma = n * 0.5f;
  float sum = 0.0f;
  for (int i = -n; i <= n; ++i) {
    weights[i + n] = static_cast<float>(std::exp(-static_cast<double>(i * i) / (2.0 * sigma * sigma)) /
                                        (sigma * 2.5066283));
    sum += weights[i + n];
  }
  // Dividing by the actual sum cancels constant factors and makes up for the cut tails, so a flat
  // area keeps its value.
  for (int i = 0; i <= 2 * n; ++i) weights[i] /= sum;
}

// Copies the overlap of the two images row by row, each side with its own pitch and first pixel.
// Bytes between the end of the pixels and the pitch are left alone. Differing depths copy nothing.
void filter_engine::copy(const raster& src, const raster& dst) {
  BX_ASSERT(src.m_bpp == dst.m_bpp);
  if (src.m_bpp != dst.m_bpp) return;
  const int rows = std::min(src.m_height, dst.m_height);
  const int bytes = std::min(src.m_width, dst.m_width) * src.m_bpp;
  if (bytes <= 0) return;
  const uint8_t* in = src.first_pixel();
  uint8_t* out = dst.first_pixel();
  for (int r = 0; r < rows; ++r) std::copy(in + r * src.m_pitch, in + r * src.m_pitch + bytes, out + r * dst.m_pitch);
}

// Zeroes m_height whole rows counted from m_data, row padding included; m_x and m_y play no part.
void filter_engine::clear(const raster& r) {
  if (r.m_height <= 0 || r.m_pitch <= 0) return;
  std::fill(r.m_data, r.m_data + r.m_height * r.m_pitch, uint8_t(0));
}

void filter_engine::apply_blur_h(params* p) { blur_pass(*p, p->m_filter->m_blur_x, false); }

void filter_engine::apply_blur_v(params* p) { blur_pass(*p, p->m_filter->m_blur_y, true); }

void filter_engine::apply_glow(params*) {}

void filter_engine::apply(params* p) {
  switch (p->m_filter->m_id) {
    case filter::BLUR:
      // Traced with buffers A (source) and B (destination): the row pass writes B and swaps, the
      // column pass reads B, writes A and swaps, and the last swap leaves A as m_dst. With one
      // pass the result is B, and with none m_dst is the unchanged input.
      if (p->m_filter->m_blur_x > 0) {
        apply_blur_h(p);
        std::swap(p->m_src, p->m_dst);
      }
      if (p->m_filter->m_blur_y > 0) {
        apply_blur_v(p);
        std::swap(p->m_src, p->m_dst);
      }
      std::swap(p->m_src, p->m_dst);
      break;
    case filter::DROP_SHADOW:
      // Only the image is copied here. The shadow itself comes from apply_shadow, which has to be
      // called separately.
      copy(p->m_src, p->m_dst);
      break;
    case filter::GLOW:
      apply_glow(p);
      std::swap(p->m_src, p->m_dst);
      clear(p->m_dst);
      break;
    default:
      break;
  }
}

// Sets only position and size. The data pointer, pitch and depth of m_dst stay as the caller left
// them. For a shadow at distance 4, angle 0 and blur 4 by 4, the width grows by 4 + 4, the height
// by 4, and the position becomes (2, -2).
void filter_engine::prepare(params* p) {
  const filter& f = *p->m_filter;
  raster& dst = p->m_dst;
  dst.m_x = 0;
  dst.m_y = 0;
  dst.m_width = p->m_src.m_width;
  dst.m_height = p->m_src.m_height;
  if (f.m_id == filter::DROP_SHADOW) {
    const int dx = to_int32(0.5 + f.m_distance * std::cos(static_cast<double>(f.m_angle)));
    const int dy = to_int32(0.5 + f.m_distance * std::sin(static_cast<double>(f.m_angle)));
    dst.m_x = dx;
    dst.m_y = dy;
    dst.m_width += std::abs(dx);
    dst.m_height += std::abs(dy);
  } else if (f.m_id == filter::GLOW) {
    dst.m_width += 2;
    dst.m_height += 2;
  }
  // The blur margin is added whatever the filter. A blur of 5 widens by 5 and moves the position
  // back by 2, which leaves 3 on the far side.
  dst.m_width += to_int32(0.5 + f.m_blur_x);
  dst.m_height += to_int32(0.5 + f.m_blur_y);
  dst.m_x -= to_int32(0.5 * f.m_blur_x);
  dst.m_y -= to_int32(0.5 * f.m_blur_y);
}

// Stamps the filter's colour wherever the source has alpha, shifted by distance and angle.
// Existing destination pixels are overwritten, not mixed.
void filter_engine::apply_shadow(params* p) {
  const filter& f = *p->m_filter;
  const raster& src = p->m_src;
  const raster& dst = p->m_dst;
  if (src.m_bpp != 4 || dst.m_bpp != 4) return;
  const int ox = to_int32(f.m_distance * std::cos(static_cast<double>(f.m_angle)));
  const int oy = to_int32(f.m_distance * std::sin(static_cast<double>(f.m_angle)));
  // Writes stay inside the destination's rows and the bytes of its pixels in each row
  // (computed wide: distances and sizes come from files).
  const long long first_row = std::max(0, dst.m_y);
  const long long end_row = static_cast<long long>(dst.m_y) + dst.m_height;
  const long long first_byte = std::max(0, dst.m_x);
  const long long end_byte = std::min<long long>(dst.m_pitch, dst.m_x + 4LL * dst.m_width);
  const uint8_t* in = src.first_pixel();
  for (int r = 0; r < src.m_height; ++r) {
    // Rows and byte offsets count from m_data with m_y and m_x already added, so the write below
    // must not start from first_pixel. Either may be negative and is then skipped.
    const long long row = static_cast<long long>(dst.m_y) + oy + r;
    if (row < first_row || row >= end_row) continue;
    for (int i = 0; i < src.m_width; ++i) {
      const int a = in[r * src.m_pitch + i * 4 + 3];
      if (a == 0) continue;
      const long long offset = dst.m_x + 4LL * (static_cast<long long>(ox) + i);
      if (offset < first_byte || offset + 4 > end_byte) continue;
      uint8_t* out = dst.m_data + row * dst.m_pitch + offset;
      out[0] = f.m_color.m_b;
      out[1] = f.m_color.m_g;
      out[2] = f.m_color.m_r;
      // Source alpha scales the colour's alpha: 128 with 128 gives 64. The colour channels are
      // stored unscaled.
      out[3] = static_cast<uint8_t>(f.m_color.m_a * a / 255);
    }
  }
  if (f.m_flags & 0x20) blend(src, dst);
}

void filter_engine::blend(const raster& src, const raster& dst) {
  if (src.m_bpp != 4 || dst.m_bpp != 4) return;
  // Only pixels inside the destination are written.
  const int rows = std::min(src.m_height, dst.m_height);
  const int columns = std::min(src.m_width, std::min(dst.m_width, dst.m_pitch / 4));
  for (int r = 0; r < rows; ++r) {
    // This needs a source whose pixels begin at m_data, with rows packed m_width * 4 bytes apart.
    const uint8_t* in = src.m_data + r * src.m_width * 4;
    uint8_t* out = dst.m_data + r * dst.m_pitch;
    for (int i = 0; i < columns; ++i) {
      const int a = in[i * 4 + 3];
      if (a == 0) continue;
      // Expects source colour already multiplied by its alpha. A source of 100 at alpha 128 over
      // 200 gives 100 + 99 = 199. The clamp catches sums above 255.
      for (int k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<uint8_t>(std::min(255, in[i * 4 + k] + out[i * 4 + k] * (255 - a) / 255));
    }
  }
}

}  // namespace swfcore
