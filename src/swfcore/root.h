// What the script layer reads of the stage of a movie: its root movie, where paths that
// begin with a slash and the names _root and _level0 start. The stage's frame loop, events
// and display live with the display list.
#pragma once

#include "base/ref_counted.h"
#include "swfcore/character.h"
#include "swfcore/listener.h"

namespace swfcore {

class movie_definition;
class player;

class root : public ref_counted {
 public:
  // Becomes the player's current root.
  explicit root(player* owner, movie_definition* def = nullptr);
  ~root() override;

  character* get_root_movie() const { return m_movie.get_ptr(); }
  void set_root_movie(character* movie) { m_movie = movie; }
  player* get_player() const { return m_player.get_ptr(); }
  movie_definition* get_movie_definition() const { return m_def.get_ptr(); }
  void get_drag_state(character::drag_state* state) const { *state = m_drag; }
  void set_drag_state(const character::drag_state& state) { m_drag = state; }

  // Children that handle key presses, registered by the display lists that hold them.
  listener m_keypress_listener;

 private:
  weak_ptr<player> m_player;
  smart_ptr<character> m_movie;
  smart_ptr<movie_definition> m_def;
  character::drag_state m_drag;
};

}  // namespace swfcore
