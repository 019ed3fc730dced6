// Movies from outside played: read through the tag loaders, given a stage placed on the
// screen in a scale mode picked by the input's last bytes, and played by the stage for 60
// game frames, with jumps to frames picked by the same bytes and a display per frame. The
// stage's mouse-button state machine follows a pointer and a button picked by those bytes,
// and the buttons of the first levels get events and hit tests of their own. Scripts run
// under an action budget, so a movie that loops for ever still ends.
#include <cstddef>
#include <cstdint>

#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/event_id.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

// Sends every button among the clip's children, and those of its child clips down to a few
// levels, one event of codes 1 to 8 (key presses with a key code) and a hit test.
void poke_buttons(sprite_instance* clip, uint32_t pick, int levels) {
  display_list& list = clip->get_display_list();
  for (int i = 0; i < list.size(); ++i) {
    smart_ptr<character> ch(list.get_character(i));
    if (!ch) continue;
    if (ch->get_kind() == character::KIND_BUTTON) {
      const int code = 1 + static_cast<int>(pick % 8);
      ch->on_event(event_id(code, code == event_id::KEY_PRESS ? static_cast<int>((pick >> 3) & 0x7F) | 1 : 0));
      ch->get_topmost_mouse_entity(static_cast<float>((pick >> 10) & 0x3FF) * 4, static_cast<float>(pick >> 20) * 4);
      rect bound;
      ch->get_bound(&bound);
    } else if (levels > 0) {
      sprite_instance* child = cast_to<sprite_instance>(ch.get_ptr());
      if (child) poke_buttons(child, pick * 2654435761u, levels - 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  player* s_player = fuzz_player();
  ensure_loaders_registered();
  set_action_budget(20000);  // scripts of the movie may loop for ever
  {
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(s_player, 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(size), data));
    smart_ptr<root> stage(m->create_instance());
    sprite_instance* clip = stage ? cast_to<sprite_instance>(stage->get_root_movie()) : nullptr;
    if (clip) {
      uint32_t picks = 0;
      for (size_t i = size > 4 ? size - 4 : 0; i < size; ++i) picks = (picks << 8) | data[i];
      stage->set_display_viewport(0, 0, 480, 320);
      stage->set_display_bounds(0, 0, 480, 320, static_cast<int>(picks & 3));
      point touch(static_cast<float>(picks % 480), static_cast<float>((picks >> 9) % 320));
      stage->screen_to_logical(touch);
      // The mapping may leave the int range (or give NaN) for odd bounds: clamp first.
      const auto to_int = [](float v) { return v > -1e9f && v < 1e9f ? static_cast<int>(v) : 0; };
      stage->notify_mouse_state(to_int(touch.m_x), to_int(touch.m_y), 0);
      const int frames = clip->get_frame_count() > 0 ? clip->get_frame_count() : 1;
      mouse_button_state mouse;
      for (int step = 0; step < 60; ++step) {
        picks = picks * 1664525u + 1013904223u;
        if ((picks >> 28) < 3) {
          clip->goto_frame(static_cast<int>((picks >> 8) % static_cast<uint32_t>(frames + 1)) - ((picks >> 7) & 1));
          if ((picks >> 27) & 1) clip->set_play_state(character::PLAY);
        }
        stage->advance(1.0f / 30, false);
        poke_buttons(clip, picks, 3);
        mouse.m_topmost_entity = clip->get_topmost_mouse_entity(static_cast<float>((picks >> 4) % 11000),
                                                                static_cast<float>((picks >> 14) % 8000));
        mouse.m_mouse_button_state_current = ((picks >> 25) & 1) != 0;
        stage->generate_mouse_button_events(&mouse);
        if (((picks >> 26) & 3) == 0) stage->notify_key_event(s_player, static_cast<int>((picks >> 16) & 0x7F) | 1, true);
        stage->display();
      }
      clip->clear_display_objects();
    }
  }
  s_player->clear_unused_instances();
  s_player->set_as_garbage();
  s_player->clear_garbage();
  set_action_budget(-1);
  return 0;
}
