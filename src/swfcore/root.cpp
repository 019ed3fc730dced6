#include "swfcore/root.h"

#include "swfcore/player.h"

namespace swfcore {

root::root(player* owner) : m_player(owner) {
  if (owner) owner->set_root(this);
}

root::~root() { m_movie = nullptr; }

}  // namespace swfcore
