// The script's Sound object. It plays nothing itself: every operation goes to the player's
// sound handler, and with none attached (as in this game) the methods answer and do nothing.
//
//   var s = new Sound(mc);  s.attachSound("click");  s.start(0, 2);  s.setVolume(50);
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class character;

class as_sound : public as_object {
 public:
  static constexpr int class_id = AS_SOUND;

  explicit as_sound(player* owner) : as_object(owner) {}
  // A sound this object loaded itself goes back to the handler.
  ~as_sound() override;
  bool is(int id) const override { return id == AS_SOUND || id == AS_OBJECT; }

  // The target while it lives; a dead one is cleared.
  character* get_target();
  // Gives back the sound loaded through "loadSound", when there is one and a handler.
  void release_loaded();

  int m_id = -1;
  bool m_is_loaded = false;
  weak_ptr<character> m_target;
};

}  // namespace swfcore
