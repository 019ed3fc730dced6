// What every player of the application shares: the list of live players, the counter that
// numbers movie definitions and the engine's video driver. The glyph providers join it
// with the text subsystem.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/ref_counted.h"

namespace strova {
namespace video {
class IVideoDriver;
}
}  // namespace strova

namespace swfcore {

class player;

class player_context : public ref_counted {
 public:
  player_context() : m_next_movie_id(0), m_video_driver(nullptr) {}
  // A player still alive is a fault of the owner: logged as an assertion.
  ~player_context() override;

  array<player*> m_players;  // in creation order, not counted
  int32_t m_next_movie_id;
  strova::video::IVideoDriver* m_video_driver;  // not owned
};

}  // namespace swfcore
