// The tag loaders of fonts and texts: DefineFont 10, 48 and 75, DefineFontInfo 13 and 62,
// DefineFontAlignZones 73, DefineText 11 and 33 and DefineEditText 37. Each reads the
// 16-bit id first; the stream is at the tag body.
#pragma once

namespace swfcore {

class movie_definition_sub;
class stream;

void define_font_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_font_info_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_font_alignzones(stream* in, int tag_type, movie_definition_sub* m);
void define_text_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_edit_text_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
