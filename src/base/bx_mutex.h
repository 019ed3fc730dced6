// The player's mutex. Everything of the player runs on the render thread, so locking and
// unlocking it do nothing; the calls mark where the player's state is taken and given back.
#pragma once

namespace swfcore {

class bx_mutex {
 public:
  void lock() {}
  void unlock() {}
};

}  // namespace swfcore
