// Whole SWF movies from outside, plain ("FWS") or compressed ("CWS"), read by a movie
// definition through the registered tag loaders; the tables are then walked.
#include <cstddef>
#include <cstdint>

#include "base/bx_file.h"
#include "swfcore/movie_def_impl.h"
#include "swfcore/player.h"
#include "swfcore/tag_table.h"

using namespace swfcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  static player* s_player = [] {
    player* p = new (swf::MEMHINT_DEFAULT) player(nullptr);
    p->add_ref();
    return p;
  }();
  ensure_loaders_registered();
  smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(s_player, 0, 1));
  m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(size), data));
  for (int frame = 0; frame < m->get_frame_count(); ++frame) {
    m->get_playlist(frame);
    m->get_init_actions(frame);
  }
  for (int i = 0; i < m->get_bitmap_info_count(); ++i) m->get_bitmap_info(i);
  m->get_loaded_bytes();
  m->get_width_pixels();
  return 0;
}
