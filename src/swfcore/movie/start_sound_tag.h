// The frame tag of a StartSound tag: starts (or stops) a defined sound when its frame is
// entered, through the registered sound handler.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "swfcore/execute_tag.h"

namespace swfcore {

class stream;

struct sound_envelope {
  uint32_t m_mark44;
  uint16_t m_level0;
  uint16_t m_level1;
};

class start_sound_tag : public execute_tag {
 public:
  // Reads the SOUNDINFO record for the sample's handler id.
  void read(stream* in, int sound_handler_id);
  void execute(character* m) override;

  uint16_t m_handler_id = 0;
  int m_loop_count = 0;
  bool m_stop_playback = false;
  array<sound_envelope> m_envelopes;
};

}  // namespace swfcore
