// The script's Key object: which key codes are held down, the last code seen and the
// objects listening for key changes. The player reports every key it receives here.
//
//   key->set_key_down(37);   // LEFT held; listeners hear "onKeyDown"
//   key->is_key_down(37);    // true
#pragma once

#include <cstdint>

#include "swfcore/as/as_object.h"
#include "swfcore/as/listener.h"

namespace swfcore {

class as_key : public as_object {
 public:
  static constexpr int class_id = AS_KEY;
  // Key codes the object keeps, 0 to kMaxKeyCode.
  static constexpr int kMaxKeyCode = 222;

  explicit as_key(player* p);
  ~as_key() override {}

  bool is(int id) const override { return id == AS_KEY || id == AS_OBJECT; }

  // Codes outside 0 to 222 are ignored altogether.
  void set_key_down(int code);
  void set_key_up(int code);
  bool is_key_down(int code) const;
  int get_last_key_pressed() const { return m_last_key_pressed; }

  listener m_listeners;

 private:
  uint8_t m_keymap[28];
  int m_last_key_pressed;
};

}  // namespace swfcore
