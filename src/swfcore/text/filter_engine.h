// The filters' pixel operations and the optional filter cache engine.
//
// The statics work on small images held in memory: copy, clear, the separable Gaussian
// blur, the drop shadow and alpha blending. Rasters describe pixels they do not own;
// they allocate nothing and keep no state.
//
// The engine, when one exists (create_filter_engine), renders each display instance that
// carries filters once into its own region of one 256 × 256 RGBA cache texture, so that
// the image can be drawn from there (display_cached). It applies no filter itself.
//
//   create_filter_engine();
//   filter_engine::s_instance->run(stage);      // before the movie's display pass
//   filter_engine::s_instance->display_cached(clip);
//   close_filter_engine();
//
// Entries hold their instances weakly and are dropped once the instance is gone. Render
// thread only.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/effect.h"
#include "swfcore/rect.h"
#include "swfcore/text/texture_cache.h"

namespace swfcore {

// Entry i is the integer part of 255·sqrt(i / 255).
extern const uint8_t sqrt_table[256];

// Fills 2n + 1 weights of the Gaussian of radius n (σ = n / 2), normalised to sum 1.
// Radius 0 is the single weight 1.
void gaussian_kernel(float* weights, int n);

class character;
class root;

// What the engine keeps of one cached instance.
struct filter_cache_infos {
  weak_ptr<character> m_character;
  rect m_bound;                          // twips, when the region was allocated
  texture_cache::region* m_region = nullptr;  // null: allocation failed
  bool m_pending = true;                 // the image still has to be rendered
};

class filter_engine : public texture_cache {
 public:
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

  // The engine's texture: 256 × 256 pixels of 4 bytes.
  filter_engine();
  ~filter_engine() override;

  // Renders every filtered instance under the root's movie that is still pending.
  void run(root* stage);
  // Appends c and its filtered descendants that are visible with a non-zero world alpha.
  void collect_filtered_characters(character* c);
  // Reads w × h pixels of the frame buffer into m_readback as blue, green, red, alpha,
  // un-premultiplied.
  void read_frame_buffer(int x, int y, int w, int h);
  // Draws c's cached image; false when c is being rendered or has none.
  bool display_cached(character* c);
  // Drops the entries of instances that are gone.
  void drop_dead_entries();

  static filter_engine* s_instance;

  array<character*> m_filtered;  // found by the last run; not owned
  array<uint8_t> m_readback;
  hash<character*, filter_cache_infos> m_cache_infos;
  character* m_rendering;

 private:
  // The region for a bound: the one under c's key, or a free one; null when none is free.
  region* allocate(const character* c, const rect& bound);
  void render(root* stage, filter_cache_infos& info);
  // The live entry of c, or null (a dead one is dropped).
  filter_cache_infos* find_entry(character* c);
};

// Makes the one engine unless it exists.
void create_filter_engine();
// Destroys the engine when it exists; s_instance is null afterwards.
void close_filter_engine();

}  // namespace swfcore
