#include "swfcore/movie_definition.h"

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
  // The streaming sound's id goes back to the sound handler once one can be installed;
  // this player has none. The values of the previous tables belong to the tags.
  m_prev_matrix.clear();
  m_prev_cxform.clear();
}

}  // namespace swfcore
