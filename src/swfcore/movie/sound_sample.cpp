/*
 * Deletes a dying sample's sound through the registered handler, usable or not.
 */
#include "swfcore/movie/sound_sample.h"

#include "swfcore/sound_handler.h"

namespace swfcore {

sound_sample::~sound_sample() {
  if (sound_handler* handler = get_registered_sound_handler()) handler->delete_sound(m_sound_handler_id);
}

}  // namespace swfcore
