// Fill and line style records from outside, read as a shape tag reads its style arrays:
// the first byte picks the tag type (DefineShape 1 to 4), then styles follow until the
// input ends, each record's kind picked by the byte before it. Every style read is applied
// to a recording render handler, sampled, copied and interpolated with the one before.
#include <cstddef>
#include <cstdint>

#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/shape/line_style.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/render.h"
#include "swfcore/stream.h"

using namespace swfcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 0x10000) return 0;
  player* s_player = fuzz_player();
  static const int k_tags[] = {2, 22, 32, 83};
  const int tag = k_tags[data[0] & 3];
  const bool create_bitmaps = (data[0] & 4) == 0;
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(s_player, create_bitmaps ? 0 : 1, 1));
  // Bitmap fills of id 3 find a bitmap.
  m->add_bitmap_character(3, new (swf::MEMHINT_DEFAULT) bitmap_character(s_player, render::create_bitmap_info_empty()));
  bx_file file(bx_file::memory_buffer, static_cast<int>(size - 1), const_cast<uint8_t*>(data + 1));
  stream in(&file, false);
  fill_style previous;
  for (int records = 0; records < 512 && in.get_position() < static_cast<int>(size - 1); ++records) {
    const int before = in.get_position();
    if (in.read_u8() & 1) {
      line_style line;
      line.read(&in, tag, m.get_ptr());
      line.apply(0.0f);
      line_style copy = line;
      copy.m_fill_style.apply(0, 0.0f);
    } else {
      fill_style fill;
      fill.read(&in, tag, m.get_ptr());
      fill.apply(0, 0.0f);
      if (fill.m_type == fill_style::LINEAR_GRADIENT || fill.m_type == fill_style::RADIAL_GRADIENT) {
        fill.sample_gradient(records & 255);
        fill_style between = fill;
        between.set_lerp(fill, previous, static_cast<float>(records % 5) / 4.0f);
        between.apply(0, 0.5f);
      }
      previous = fill;
    }
    if (in.get_position() <= before) break;
    handler.calls.clear();
    handler.fills.clear();
    handler.lineColors.clear();
    handler.lineWidths.clear();
  }
  return 0;
}
