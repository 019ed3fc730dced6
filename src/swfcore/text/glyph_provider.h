// Device fonts through FreeType: the player context's source of TrueType glyphs.
//
// A font name and style ("B" and "I" appended, compared byte for byte) is mapped to a font
// file by the game's font table (font_file.h); the file is opened with FreeType once and
// its face shared by every key that leads to the same path. For each code and pixel size
// the provider keeps the glyph's placement and advance; with a glyph texture cache (the
// game always configures one) the pixels reach the cache's shared alpha texture only when
// the glyph is displayed, without one every glyph gets a texture of its own.
//
//   glyph_provider provider(1024, 1024, true, 1.0f);
//   rect place; float advance;
//   bitmap_info* texture = provider.get_char_image('A', "Vera", false, false, 24, &place, &advance);
//   rect r; glyph_texture_cache::filter_info plain;
//   provider.m_glyph_cache->get_glyph_region('A', provider.get_face_entity("Vera", false, false), 24, plain, r);
//
// Font bytes come through the player's file callbacks (bx_file): read whole into memory
// when keep_in_memory is set, else streamed to FreeType from the open file. A FreeType
// that cannot start leaves the provider without a library: it then finds no faces, and
// fonts fall back to their own tables.
#pragma once

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/rect.h"
#include "swfcore/text/glyph.h"

namespace swfcore {

class bitmap_info;
class bx_file;
class canvas;
class glyph_texture_cache;
class image_alpha;
class membuf;
class shape_character_def;

// One open FreeType face, from memory (file_data) or streamed from an open file.
class face_entity : public ref_counted {
 public:
  face_entity(const bx_string& name, FT_Face face, membuf* file_data, bx_file* file, FT_Stream stream);
  ~face_entity() override;

  uint32_t get_serial() const { return m_serial; }

  bx_string m_name;       // the font file's path
  membuf* m_file_data;    // owned; outlives the face
  FT_Face m_face;         // owned, never null
  hash<int, glyph_entity*, fixed_size_hash<int> > m_glyph_entities;  // code | (size << 16)

 private:
  bx_file* m_file;        // owned: the stream's source of a file-backed face
  FT_Stream m_stream;     // owned, with m_file
  uint32_t m_serial;
};

class glyph_provider {
 public:
  SWF_PLAYER_ALLOCATED

  // A glyph cache of width × height alpha pixels when both are above 0.
  glyph_provider(int width, int height, bool keep_in_memory, float scale);
  ~glyph_provider();
  glyph_provider(const glyph_provider&) = delete;
  glyph_provider& operator=(const glyph_provider&) = delete;

  // The face of the name and style, or null; the provider keeps the reference.
  face_entity* get_face_entity(const bx_string& name, bool bold, bool italic);
  // The image holding the glyph (the cache texture, or the glyph's own) with its placement
  // and advance; null when the face or glyph is missing or the size gives no pixels.
  bitmap_info* get_char_image(uint16_t code, const bx_string& name, bool bold, bool italic, int size,
                              rect* bounds, float* advance);
  // A new image of the bitmap: power-of-two sized, at least 4 wide; the caller deletes it.
  static image_alpha* draw_bitmap(const FT_Bitmap& bitmap);
  // Device glyphs have no outline: logs and answers null.
  shape_character_def* get_char_def(uint16_t code, const char* name, bool bold, bool italic, int size,
                                    rect* bounds, float* advance);
  // The live face entity at that address, or null when the provider holds none there
  // (a released entity is never looked at).
  face_entity* find_face_entity(const void* entity) const;
  // The pixel size FreeType renders a requested size at; 0 when it gives no pixels.
  int render_size(int size) const;
  // Empties the face table, releasing every face, and resets the glyph cache.
  void clear_fonts();

  // Outline decomposition callbacks (user data: the provider) driving m_canvas.
  static int move_to_callback(const FT_Vector* to, void* user);
  static int line_to_callback(const FT_Vector* to, void* user);
  static int conic_to_callback(const FT_Vector* control, const FT_Vector* to, void* user);
  static int cubic_to_callback(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user);

  FT_Library m_lib;  // null when FreeType could not start
  float m_scale;
  bool m_keep_in_memory;
  bx_string m_face_key;
  smart_ptr<canvas> m_canvas;
  hash<bx_string, smart_ptr<face_entity>, string_hash_functor> m_face_entities;
  glyph_texture_cache* m_glyph_cache;  // owned, or null

 private:
  face_entity* open_face(const bx_string& path);
  face_entity* open_memory_face(const bx_string& path);
  face_entity* open_stream_face(const bx_string& path);
};

// The file of a font: the game's answer, or the system's Times New Roman files for names
// containing "Times New Roman"; false when neither.
bool get_fontfile(const char* name, bx_string* path, bool bold, bool italic);

}  // namespace swfcore
