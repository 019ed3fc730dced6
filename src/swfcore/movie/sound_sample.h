// A DefineSound character: the id under which the sound handler keeps its samples.
#pragma once

#include "swfcore/movie/character_def.h"

namespace swfcore {

class sound_sample : public character_def {
 public:
  static constexpr int class_id = AS_SOUND_SAMPLE;
  sound_sample(player* owner, int sound_handler_id) : character_def(owner), m_sound_handler_id(sound_handler_id) {}
  // The handler forgets the sound when the sample goes.
  ~sound_sample() override;
  bool is(int id) const override { return id == AS_SOUND_SAMPLE || character_def::is(id); }

  int m_sound_handler_id;
};

}  // namespace swfcore
