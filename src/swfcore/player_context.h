// What every player of the application shares: the list of live players, the counter that
// numbers movie definitions, the engine's video driver and the two glyph providers (device
// fonts through FreeType, bitmap font files), each of which may lack its glyph cache.
//
//   new player_context(new glyph_provider(1024, 1024, true, 1.0f),
//                      new default_bitmap_glyph_provider(0, 0, true));   // as the menus do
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

class bitmap_glyph_provider;
class glyph_provider;
class player;

class player_context : public ref_counted {
 public:
  player_context() : m_next_movie_id(0), m_video_driver(nullptr), m_glyph_provider(nullptr), m_bitmap_glyph_provider(nullptr) {}
  // Takes ownership of both providers (either may be null).
  player_context(glyph_provider* device_fonts, bitmap_glyph_provider* bitmap_fonts)
      : player_context() {
    m_glyph_provider = device_fonts;
    m_bitmap_glyph_provider = bitmap_fonts;
  }
  // A player still alive is a fault of the owner: logged as an assertion. Deletes the
  // FreeType provider, then the bitmap provider.
  ~player_context() override;

  array<player*> m_players;  // in creation order, not counted
  int32_t m_next_movie_id;
  strova::video::IVideoDriver* m_video_driver;  // not owned
  glyph_provider* m_glyph_provider;               // owned, or null
  bitmap_glyph_provider* m_bitmap_glyph_provider;  // owned, or null
};

}  // namespace swfcore
