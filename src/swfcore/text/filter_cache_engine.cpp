// The filter cache engine: the instances that carry filters, each rendered once into a
// region of the engine's texture.
#include <cmath>
#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_log.h"
#include "swfcore/cxform.h"
#include "swfcore/display/character.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/render_handler.h"
#include "swfcore/text/filter_engine.h"

namespace swfcore {

// While this is set, edit_text_character::draw_text leaves out its own filter copies.
filter_engine* filter_engine::s_instance = nullptr;

namespace {

// Pixels of a bound's side: truncated, in whole cells, at least one; a side that is empty,
// not finite or beyond the int range takes one cell.
int region_side(float min, float max) {
  // Subtracted in double so that extreme float bounds do not overflow; the negated comparison
  // catches NaN as well. A side from 0 to 2000 twips is 100 pixels.
  const double pixels = (static_cast<double>(max) - static_cast<double>(min)) / 20.0;
  if (!(pixels >= 1.0) || pixels > 2147483647.0) return texture_cache::CELL;
  return static_cast<int>(pixels);
}

// The key of an instance's region: its address, then 8 zero bytes.
texture_cache::key instance_key(const character* c) {
  texture_cache::key k;
  k.id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c));
  return k;
}

// A side of the rendered image: the bound's pixels, kept within the region.
int rendered_side(float min, float max, int cells) {
  // Unlike region_side this can be 0, which makes render copy nothing; the upper limit keeps the
  // image from running into a neighbouring region.
  const double pixels = (static_cast<double>(max) - static_cast<double>(min)) / 20.0;
  const int limit = cells * texture_cache::CELL;
  if (!(pixels > 0.0)) return 0;
  return pixels >= limit ? limit : static_cast<int>(pixels);
}

}  // namespace

void create_filter_engine() {
  if (filter_engine::s_instance) return;
  filter_engine::s_instance = new (swf::MEMHINT_DEFAULT) filter_engine();
}

void close_filter_engine() {
  delete filter_engine::s_instance;
  // Cleared so that text fields go back to drawing their own filter copies and
  // create_filter_engine can make a new engine.
  filter_engine::s_instance = nullptr;
}

filter_engine::filter_engine() : texture_cache(256, 256, 4, false), m_rendering(nullptr) {
  if (m_bitmap.get_ptr()) m_bitmap->layout();
}

filter_engine::~filter_engine() {
  m_cache_infos.clear();
  m_readback.resize(0);
  m_readback.reserve(0);
  m_filtered.resize(0);
  m_filtered.reserve(0);
}

// A hidden or fully transparent character is passed over together with its children. A filtered
// parent comes ahead of its filtered children, and each gets its own entry.
void filter_engine::collect_filtered_characters(character* c) {
  if (!c || !c->get_visible()) return;
  if (c->get_world_cxform().m_[3][0] == 0.0f) return;
  if (c->get_effect().m_filters.size() > 0) m_filtered.push_back(c);
  if (!c->is(AS_SPRITE)) return;
  display_list& children = static_cast<sprite_instance*>(c)->get_display_list();
  for (int i = 0; i < children.size(); ++i) collect_filtered_characters(children.get_character(i));
}

void filter_engine::drop_dead_entries() {
  // Keys are gathered first because erasing inside the loop would disturb the iterator.
  array<character*> dead;
  for (auto it = m_cache_infos.begin(); it != m_cache_infos.end(); ++it) {
    if (it->second.m_character.get_ptr() != it->first) dead.push_back(it->first);
  }
  for (int i = 0; i < dead.size(); ++i) m_cache_infos.erase(m_cache_infos.find(dead[i]));
}

filter_cache_infos* filter_engine::find_entry(character* c) {
  auto it = m_cache_infos.find(c);
  if (it.at_end()) return nullptr;
  // The entry's own pointer no longer giving c means that the character it was made for is gone
  // and another now lives at that address. The result is good only until the map changes.
  if (it->second.m_character.get_ptr() != c) {
    m_cache_infos.erase(it);
    return nullptr;
  }
  return &it->second;
}

texture_cache::region* filter_engine::allocate(const character* c, const rect& bound) {
  int w = region_side(bound.m_x_min, bound.m_x_max);
  int h = region_side(bound.m_y_min, bound.m_y_max);
  get_region_size_requirement(w, h);
  const key k = instance_key(c);
  region* r = nullptr;
  // A region already held under this key is returned as it is, whatever w and h now ask for.
  if (m_used_regions.get(k, &r) && r) return r;
  r = find_available_region(w, h);
  if (r) take_region(r, k);
  return r;
}

// Works in three passes: give each new or pending character a region, start over with an emptied
// texture if one did not fit, then render. Rendering waits until the regions are settled, as a
// reset would move them.
void filter_engine::run(root* stage) {
  if (!stage) return;
  m_filtered.resize(0);
  drop_dead_entries();
  collect_filtered_characters(stage->get_root_movie());
  if (m_filtered.size() == 0) return;
  bool short_of_space = false;
  for (int i = 0; i < m_filtered.size(); ++i) {
    character* c = m_filtered[i];
    filter_cache_infos* known = find_entry(c);
    if (known && !known->m_pending) continue;
    filter_cache_infos info = known ? *known : filter_cache_infos();
    c->get_bound(&info.m_bound);
    info.m_region = allocate(c, info.m_bound);
    if (!info.m_region) short_of_space = true;
    info.m_character = c;
    m_cache_infos.set(c, info);
  }
  if (short_of_space) {
    reset();
    // After the reset no earlier region can be relied on, so every entry is allocated again, not
    // just those that failed. One that still gets none is not rendered, and display_cached refuses
    // it.
    for (auto it = m_cache_infos.begin(); it != m_cache_infos.end(); ++it) {
      it->second.m_region = allocate(it->first, it->second.m_bound);
      if (!it->second.m_region) log_error("filter texture cache allocation failed\n");
    }
  }
  for (auto it = m_cache_infos.begin(); it != m_cache_infos.end(); ++it) {
    if (it->second.m_region && it->second.m_pending) render(stage, it->second);
  }
}

// Uses the frame buffer as scratch space and clears it, so it must run before the frame's own
// drawing.
void filter_engine::render(root* stage, filter_cache_infos& info) {
  character* c = info.m_character.get_ptr();
  render_handler* handler = s_render_handler;
  if (!c || !handler) return;
  handler->clear_frame_buffer();
  const matrix saved_matrix = c->get_matrix();
  const cxform saved_cxform = c->get_cxform();
  character* parent = c->get_parent();
  // Without a parent the character is drawn free of its ancestors' transforms. Its own colour
  // transform is neutral as well, since display_cached applies the full one when the image is
  // drawn and it would otherwise count twice.
  c->set_parent(nullptr);
  c->set_cxform(cxform());
  c->m_world_matrix_dirty = true;
  // Makes display_cached refuse this character, so that it draws its content and not its
  // unfinished image.
  m_rendering = c;
  const int x = region_x(info.m_region), y = region_y(info.m_region);
  const int w = rendered_side(info.m_bound.m_x_min, info.m_bound.m_x_max, info.m_region->width);
  const int h = rendered_side(info.m_bound.m_y_min, info.m_bound.m_y_max, info.m_region->height);
  handler->begin_display(rgba(255, 255, 255, 255), x, y, w, h, info.m_bound.m_x_min, info.m_bound.m_x_max,
                         info.m_bound.m_y_max, info.m_bound.m_y_min);
  c->display();
  handler->end_display();
  c->set_matrix(saved_matrix);
  c->set_cxform(saved_cxform);
  c->set_parent(parent);
  // The world transforms worked out while detached are wrong once the parent is back, so both are
  // marked for recalculation.
  c->m_world_matrix_dirty = true;
  c->m_world_cxform_dirty = true;
  m_rendering = nullptr;
  // Turns a y counted from the top into one counted from the bottom: with a viewport 600 high, a
  // region at 40 and a height of 100, reading starts at 460.
  read_frame_buffer(x, stage->get_viewport_height() - h - y, w, h);
  if (unsigned char* pixels = (m_bitmap.get_ptr() && w > 0 && h > 0) ? m_bitmap->lock() : nullptr) {
    const int stride = texture_width() * 4;
    for (int row = 0; row < h; ++row) {
      // Copied row by row because a texture row is wider than the image: with a width of 256, rows
      // lie 1024 bytes apart, and a region at x 16 starts 64 bytes in.
      std::memcpy(pixels + (y + row) * stride + x * 4, m_readback.data() + row * w * 4, static_cast<size_t>(w) * 4);
    }
    m_bitmap->unlock();
  }
  // Cleared even if nothing was copied, so an empty image is not tried again on each run; the
  // early return above leaves it set.
  info.m_pending = false;
}

void filter_engine::read_frame_buffer(int x, int y, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  m_readback.resize(w * h * 4);
  if (s_render_handler && w > 0 && h > 0) s_render_handler->read_frame_buffer(x, y, w, h, m_readback.data());
  for (int i = 0; i < w * h; ++i) {
    uint8_t* p = m_readback.data() + i * 4;
    // Taken out first because the pixel is rewritten in place. Red and blue change places in both
    // branches.
    const uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
    if (a > 0 && a < 255) {
      // Partly transparent pixels are scaled up, alpha included: a table entry of 128 makes f
      // about 1.99, so a channel of 100 becomes 199 and one of 200 stops at 255.
      const float f = 255.0f / static_cast<float>(sqrt_table[a]);
      const float channels[4] = {b * f, g * f, r * f, a * f};
      for (int k = 0; k < 4; ++k) p[k] = channels[k] >= 255.0f ? 255 : static_cast<uint8_t>(channels[k]);
    } else {
      p[0] = b;
      p[2] = r;
    }
  }
}

// False tells the caller that there is no image to use and that the character has to be drawn in
// the ordinary way.
bool filter_engine::display_cached(character* c) {
  if (!c || c == m_rendering || !s_render_handler) return false;
  filter_cache_infos* info = find_entry(c);
  if (!info || !info->m_region) return false;
  const float tw = static_cast<float>(texture_width()), th = static_cast<float>(texture_height());
  const float x = static_cast<float>(region_x(info->m_region)), y = static_cast<float>(region_y(info->m_region));
  const float bw = info->m_bound.m_x_max - info->m_bound.m_x_min;
  const float bh = info->m_bound.m_y_max - info->m_bound.m_y_min;
  const rect coords(0.0f, bw, 0.0f, bh);
  // The bound is in twips and the region in pixels: in a texture 256 wide, a region at x 16 and a
  // bound 640 wide give u from 16 / 256 to 48 / 256.
  const rect uv(x / tw, (bw / 20.0f + x) / tw, y / th, (bh / 20.0f + y) / th);
  // White put through the world colour transform yields the tint that render left out of the
  // image.
  const rgba color = c->get_world_cxform().transform(rgba(255, 255, 255, 255));
  s_render_handler->draw_bitmap(c->get_world_matrix(), m_bitmap.get_ptr(), coords, uv, color);
  return true;
}

}  // namespace swfcore
