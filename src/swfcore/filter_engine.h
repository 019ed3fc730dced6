// Pixel operations of the filters on small images held in memory: copy, clear, the
// separable Gaussian blur, the drop shadow and alpha blending. Rasters describe pixels they
// do not own; nothing here allocates or keeps state.
#pragma once

#include <cstdint>

#include "swfcore/effect.h"

namespace swfcore {

// Entry i is the integer part of 255·sqrt(i / 255).
extern const uint8_t sqrt_table[256];

// Fills 2n + 1 weights of the Gaussian of radius n (σ = n / 2), normalised to sum 1.
// Radius 0 is the single weight 1.
void gaussian_kernel(float* weights, int n);

struct filter_engine {
  struct raster {
    uint8_t* m_data = nullptr;
    int m_x = 0;  // byte offset of the first pixel within its row
    int m_y = 0;  // row of the first pixel
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    int m_bpp = 0;  // 1 (coverage) or 4 (blue, green, red, alpha)

    uint8_t* first_pixel() const { return m_data + m_y * m_pitch + m_x; }
  };

  struct params {
    const filter* m_filter = nullptr;
    raster m_src;
    raster m_dst;
  };

  // The largest blur radius the kernel holds.
  static constexpr int MAX_RADIUS = 128;

  static void copy(const raster& src, const raster& dst);
  static void clear(const raster& r);
  // Runs the filter of p; on return p->m_dst describes the result, p->m_src the other
  // buffer (both are scratch).
  static void apply(params* p);
  static void apply_blur_h(params* p);
  static void apply_blur_v(params* p);
  static void apply_glow(params* p);
  // Sizes and places p->m_dst for the filter around p->m_src.
  static void prepare(params* p);
  static void apply_shadow(params* p);
  // Source over destination, both four bytes per pixel, walked from m_data.
  static void blend(const raster& src, const raster& dst);
};

}  // namespace swfcore
