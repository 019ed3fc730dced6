#include "swfcore/movie/movie_definition.h"

#include "swfcore/sound_handler.h"

namespace swfcore {

movie_definition_sub::movie_definition_sub(player* owner)
    : movie_definition(owner),
      m_ss_id(-1),
      m_ss_format(0),
      m_ss_start(-1),
      m_file_attributes{0, 0, 0},
      m_frame_count(0),
      m_loading_frame(0),
      m_stop_loading(false) {}

movie_definition_sub::~movie_definition_sub() {
  m_stop_loading = true;
  if (sound_handler* handler = get_sound_handler()) handler->delete_sound(m_ss_id);
  // The values of the depth table belong to the tags.
  m_depth_states.clear();
}

}  // namespace swfcore
