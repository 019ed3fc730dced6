// The game's texture source for exported bitmaps: a bitmap a movie exports under a name the
// game knows is drawn with the game's texture instead of the movie's pixels (this is how
// JPEG bitmaps, which load empty, get their images).
#pragma once

namespace strova {
namespace video {
class ITexture;
}
}  // namespace strova

namespace swfcore {

class bitmap_character_def;
class movie_definition_sub;

// Answers the engine texture for an exported bitmap name and its size, or null.
typedef strova::video::ITexture* (*texture_loader_callback)(const char* name, int width, int height);

// Stores the callback (null removes it); a later call replaces it.
void register_texture_loader_callback(texture_loader_callback callback);
texture_loader_callback get_texture_loader_callback();

// Asks the callback for the exported name and gives a texture it returns to the bitmap's
// wrapper. Without a callback nothing happens.
void substitute_bitmap_character(const char* name, bitmap_character_def* bitmap, movie_definition_sub* owner);

}  // namespace swfcore
