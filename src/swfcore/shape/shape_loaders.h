// The loader of DefineShape, DefineShape2, DefineShape3 and DefineShape4 (tag types 2, 22,
// 32, 83): reads the character id and the shape, and adds the shape to the movie under it.
#pragma once

namespace swfcore {

class movie_definition_sub;
class stream;

void define_shape_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
