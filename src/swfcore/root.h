// What the script layer reads of the stage of a movie: its root movie, where paths that
// begin with a slash and the names _root and _level0 start. The stage's frame loop, events
// and display live with the display list.
#pragma once

#include "base/ref_counted.h"
#include "swfcore/character.h"

namespace swfcore {

class player;

class root : public ref_counted {
 public:
  // Becomes the player's current root.
  explicit root(player* owner);
  ~root() override;

  character* get_root_movie() const { return m_movie.get_ptr(); }
  void set_root_movie(character* movie) { m_movie = movie; }
  player* get_player() const { return m_player.get_ptr(); }

 private:
  weak_ptr<player> m_player;
  smart_ptr<character> m_movie;
};

}  // namespace swfcore
