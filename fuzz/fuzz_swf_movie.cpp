// Whole SWF movies from outside, plain ("FWS") or compressed ("CWS"), read by a movie
// definition through the registered tag loaders, with a sound handler that takes every
// sound; the tables are then walked.
#include <cstddef>
#include <cstdint>

#include "FuzzMemoryBound.h"
#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "swfcore/execute_tag.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/sound_handler.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

// Takes every sound so that the sound tags and the ADPCM decoder run too.
struct null_sound_handler : sound_handler {
  int make_sound(const void*, int, int, int, int, bool) override { return ++m_sounds; }
  int load_sound(const char*) override { return -1; }
  void append_sound(int, const void*, int) override {}
  void play_sound(int, int) override {}
  void set_volume(int, int) override {}
  void stop_sound(int) override {}
  void stop_all_sounds() override {}
  void delete_sound(int) override {}
  bool is_usable() const override { return true; }
  void pause(int, bool) override {}
  int get_position(int) override { return 0; }
  int m_sounds = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  fuzzmemory::input_bound bound(64);
  player* s_player = fuzz_player();
  static null_sound_handler s_sounds;
  set_sound_handler(&s_sounds);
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
  for (int i = 0; i < m->get_frame_count(); ++i) {
    const movie_definition_sub::tag_list& tags = m->get_playlist(i);
    for (int t = 0; t < tags.size(); ++t) tags[t]->get_depth_id_of_replace_or_add_tag();
  }
  return 0;
}
