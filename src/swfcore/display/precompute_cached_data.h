// Plays a movie once through with drawing and sound off, so that what its frames build on
// first use (meshes, cached glyphs) exists before the movie is shown. Nothing in the game
// calls it.
#pragma once

namespace swfcore {

class movie_definition;

void precompute_cached_data(movie_definition* movie);

}  // namespace swfcore
