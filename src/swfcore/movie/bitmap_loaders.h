// The bitmap tags: the JPEG tags (6, 8, 21, 35), which make empty bitmaps because no JPEG
// codec is linked, the lossless tags (20, 36) in their colour-mapped, 16-bit and 32-bit
// formats, the native image tag (200), which carries a whole image file for the engine's
// texture loader, and the zlib adapter that inflates their data straight from the movie file.
#pragma once

namespace swfcore {

class bx_file;
class movie_definition_sub;
class stream;

// Inflates one zlib stream read byte by byte from the file's current position into
// destination (size bytes). Stops at the stream's end, at an inflate error (logged) and
// when the file has no more bytes. Answers whether the stream ended cleanly.
bool inflate_wrapper(bx_file* source, void* destination, int size);

void define_bits_jpeg_loader(stream* in, int tag_type, movie_definition_sub* m);
void jpeg_tables_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_bits_jpeg2_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_bits_jpeg3_loader(stream* in, int tag_type, movie_definition_sub* m);
// Tag 20 decodes into RGB, tag 36 into RGBA.
void define_bits_lossless_2_loader(stream* in, int tag_type, movie_definition_sub* m);
// Tag 200: the image file, stored or deflated, handed to the render front end with the
// declared size, whatever the definition's create-bitmaps setting.
void define_native_image_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
