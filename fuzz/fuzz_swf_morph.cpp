// Morph shapes and drawing canvases from outside bytes. The first byte picks the case:
// bit 0 clear, a morph body (after the character id) of DefineMorphShape (bit 1 clear) or
// DefineMorphShape2 (bit 1 set), read inside its tag as the tag loader reads it, then shown
// at a few ratios and two scales into a recording render handler, bounds taken and points
// hit-tested; bit 0 set, canvas operations driven by the bytes (coordinates as small
// integers or, when picked, as raw floats including infinities and NaN), the canvas shown
// every few operations.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/display/character.h"
#include "swfcore/shape/morph2_character_def.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/rect.h"
#include "swfcore/render.h"
#include "swfcore/stream.h"

using namespace swfcore;

namespace {

void show(character_def* def, character* instance, float ratio, float scale) {
  instance->set_ratio(ratio);
  matrix m;
  m.m_[0][0] = scale;
  m.m_[1][1] = scale;
  instance->set_matrix(m);
  def->display(instance);
  rect bound;
  def->get_bound(&bound);
  def->point_test_local(bound.m_x_min + (bound.m_x_max - bound.m_x_min) * 0.5f,
                        bound.m_y_min + (bound.m_y_max - bound.m_y_min) * 0.25f);
}

void fuzz_morph(const uint8_t* data, size_t size, int tag_type) {
  player* owner = fuzz_player();
  smart_ptr<movie_def_impl> movie(new (swf::MEMHINT_DEFAULT) movie_def_impl(owner, 0, 1));
  // Bitmap fills of id 3 find a bitmap.
  movie->add_bitmap_character(3, new (swf::MEMHINT_DEFAULT) bitmap_character(owner, render::create_bitmap_info_empty()));
  // The body inside a tag with a long header, as a movie holds it.
  std::vector<uint8_t> bytes;
  const uint16_t header = static_cast<uint16_t>((tag_type << 6) | 0x3F);
  const uint32_t length = static_cast<uint32_t>(size);
  bytes.push_back(static_cast<uint8_t>(header));
  bytes.push_back(static_cast<uint8_t>(header >> 8));
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(length >> (8 * i)));
  bytes.insert(bytes.end(), data, data + size);
  bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
  stream in(&file, false);
  in.open_tag();
  smart_ptr<morph2_character_def> morph(new (swf::MEMHINT_DEFAULT) morph2_character_def(owner));
  morph->read(&in, tag_type, true, movie.get_ptr());
  in.close_tag();

  smart_ptr<character> instance(owner->create_generic_character(morph.get_ptr(), nullptr, 1));
  if (!instance) return;
  show(morph.get_ptr(), instance.get_ptr(), 0.0f, 1.0f);
  show(morph.get_ptr(), instance.get_ptr(), 0.5f, 1.0f);
  show(morph.get_ptr(), instance.get_ptr(), 0.5f, 3.0f);
  show(morph.get_ptr(), instance.get_ptr(), 1.0f, 0.25f);
}

// A coordinate from the bytes: a small integer in twips, or a raw float when picked.
// Finite raw floats are folded into ±65536 twips (a few screens): a curve far larger only
// flattens into more points, up to the flattening's depth limit, which costs time and
// memory in proportion and nothing else.
float take_float(const uint8_t*& p, const uint8_t* end, bool raw) {
  if (raw && end - p >= 4) {
    float f;
    std::memcpy(&f, p, 4);
    p += 4;
    if (std::isfinite(f) && std::fabs(f) > 65536.0f) f = std::fmod(f, 65536.0f);
    return f;
  }
  if (end - p >= 2) {
    const int16_t v = static_cast<int16_t>(p[0] | (p[1] << 8));
    p += 2;
    return static_cast<float>(v);
  }
  return 0.0f;
}

rgba take_color(const uint8_t*& p, const uint8_t* end) {
  rgba c;
  if (end - p >= 4) {
    c = rgba(p[0], p[1], p[2], p[3]);
    p += 4;
  }
  return c;
}

void fuzz_canvas(const uint8_t* data, size_t size) {
  player* owner = fuzz_player();
  smart_ptr<canvas> drawing(new (swf::MEMHINT_DEFAULT) canvas(owner));
  smart_ptr<character> instance(owner->create_generic_character(drawing.get_ptr(), nullptr, -1));
  if (!instance) return;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  // Each display after a change tessellates the whole drawing again: a few per input.
  int displays = 0;
  int ops = 0;
  while (p < end && ops < 1024) {
    const uint8_t op = *p++;
    const bool raw = (op & 0x80) != 0;
    switch (op & 7) {
      case 0:
        drawing->begin_fill(take_color(p, end));
        break;
      case 1:
        drawing->end_fill();
        break;
      case 2: {
        const uint16_t width = end - p >= 2 ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
        p += end - p >= 2 ? 2 : end - p;
        drawing->set_line_style(width, take_color(p, end));
        break;
      }
      case 3: {
        const float x = take_float(p, end, raw);
        drawing->move_to(x, take_float(p, end, raw));
        break;
      }
      case 4: {
        const float x = take_float(p, end, raw);
        drawing->line_to(x, take_float(p, end, raw));
        break;
      }
      case 5: {
        const float cx = take_float(p, end, raw);
        const float cy = take_float(p, end, raw);
        const float ax = take_float(p, end, raw);
        drawing->curve_to(cx, cy, ax, take_float(p, end, raw));
        break;
      }
      case 6:
        drawing->add_path((op & 8) != 0);
        break;
      case 7:
        if (++displays <= 8) show(drawing.get_ptr(), instance.get_ptr(), 0.0f, 0.5f + (op >> 4));
        break;
    }
    ++ops;
  }
  show(drawing.get_ptr(), instance.get_ptr(), 0.0f, 1.0f);
  smart_ptr<canvas> copy(new (swf::MEMHINT_DEFAULT) canvas(owner));
  copy->copy_drawing(*drawing);
  copy->end_fill();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x10000) return 0;
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  if (data[0] & 1)
    fuzz_canvas(data + 1, size - 1);
  else
    fuzz_morph(data + 1, size - 1, (data[0] & 2) ? 84 : 46);
  // The instances of this input stay in the player's heap, holding their definitions,
  // until a collection: collect them, so inputs do not pile up.
  fuzz_player()->set_as_garbage();
  fuzz_player()->clear_garbage();
  return 0;
}
