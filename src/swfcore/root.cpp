/*
 * Ties a stage to its player on construction and releases its movie before its definition.
 */
#include "swfcore/root.h"

#include "swfcore/movie_definition.h"
#include "swfcore/player.h"

namespace swfcore {

root::root(player* owner, movie_definition* def) : m_player(owner), m_def(def) {
  if (owner) owner->set_root(this);
}

root::~root() {
  m_movie = nullptr;
  m_def = nullptr;
}

}  // namespace swfcore
