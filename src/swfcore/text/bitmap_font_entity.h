// Bitmap font files ("GFNT"): one fixed-size cell of 4-byte pixels per character code.
//
// File layout, all integers unsigned big-endian: a 40-byte header (magic "GFNT", two zero
// bytes, six unread bytes, glyph_count N, cell_width, cell_height, baseline, font_height,
// spacing, first_code), N + 1 absolute record offsets (record i spans offset i to offset
// i + 1; an empty record: no glyph), then the records: origin_x (u16), right_x (u16) and
// pixel runs covering cell_width × cell_height pixels row by row. A run is a control byte c
// for (c & 0x7F) + 1 pixels followed by one 4-byte value repeated (bit 7 set) or one value
// per pixel; the value's bytes are kept in file order.
//
// The file is outside input: a table that does not fit the file, a record outside the file
// or out of order, a cell the record cannot fill and runs past the record or the cell are
// refused (that code has no glyph, with a log line). Nothing is read beyond what is held.
//
//   default_bitmap_font_entity* e = provider->get_font_entity("Menu", false, false);
//   rect bounds; float advance;
//   bitmap_info* texture = e->get_char_image(code, size, &bounds, &advance);
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "base/membuf.h"
#include "base/ref_counted.h"
#include "swfcore/rect.h"
#include "swfcore/text/glyph.h"

namespace swfcore {

class bitmap_glyph_provider;
class bitmap_info;
class bx_file;

// A decoded glyph image; pixels belong to the entity until its next decode.
struct bitmap_glyph_data {
  int32_t pitch = 0;
  int32_t width = 0;
  int32_t height = 0;
  const unsigned int* pixels = nullptr;
};

struct bitmap_glyph_metrics {
  int32_t origin_x = 0;
  int32_t baseline = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t advance = 0;
};

class bitmap_font_entity : public ref_counted {
 public:
  bitmap_font_entity(bitmap_glyph_provider* provider, const bx_string& name);
  ~bitmap_font_entity() override;

  // True when the font has a glyph for the code; fills data (decoding) and metrics when given.
  virtual bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) = 0;
  // The glyph's placement and advance, computed once per code and size: the bitmap glyph
  // cache's texture, or null (bounds and advance then untouched).
  bitmap_info* get_char_image(uint16_t code, int size, rect* bounds, float* advance);
  // Copies rows × bytes_per_row bytes of 4-byte pixels from (x, y) of the source into a
  // packed destination.
  static void copy_argb(const unsigned char* source, int x, int y, int source_pitch, unsigned char* destination,
                        int bytes_per_row, int row_count);

  uint32_t get_serial() const { return m_serial; }

  bitmap_glyph_provider* m_provider;  // not owned
  bx_string m_name;                   // the font file's path
  hash<int, glyph_entity*, fixed_size_hash<int> > m_glyph_entities;
  float m_height_scale;

 private:
  uint32_t m_serial;  // the glyph-cache key's identity
};

class default_bitmap_font_entity : public bitmap_font_entity {
 public:
  // Loads header and table, and every record when the provider keeps fonts in memory.
  default_bitmap_font_entity(bitmap_glyph_provider* provider, const bx_string& path);
  ~default_bitmap_font_entity() override;

  bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) override;
  using bitmap_font_entity::get_char_image;

  // Header fields (0 while no valid header is held).
  uint32_t glyph_count() const { return field(12); }
  uint32_t cell_width() const { return field(16); }
  uint32_t cell_height() const { return field(20); }
  uint32_t baseline() const { return field(24); }
  uint32_t font_height() const { return field(28); }
  uint32_t spacing() const { return field(32); }
  uint32_t first_code() const { return field(36); }
  bool is_loaded() const { return m_valid; }

  array<unsigned int> m_decoded_pixels;
  membuf m_record_buffer;
  membuf m_header;
  membuf* m_glyph_records;  // every byte after the table, or null
  bx_file* m_file;          // the open file of a file-backed entity, or null

 private:
  uint32_t field(int offset) const;
  uint32_t offset_at(uint32_t index) const { return field(40 + 4 * static_cast<int>(index)); }
  bool load(const bx_string& path);
  const unsigned char* find_record(uint32_t start, uint32_t length);
  bool decode(const unsigned char* record, uint32_t length);
  void refuse(uint16_t code, const char* why) const;

  bool m_valid;
  uint32_t m_file_size;
};

}  // namespace swfcore
