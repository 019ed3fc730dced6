/*
 * Reads glyph images and metrics out of GFNT files and keeps each glyph's placement per code and
 * size. Construction loads the header and offset table; a glyph request then passes the range
 * checks, takes its bytes from find_record() and its pixels from decode(). Records come either
 * from one block in memory or from a file that stays open as long as the entity. Decoded pixels
 * and file-backed records sit in buffers that later requests reuse, so a result must be consumed
 * before the next request.
 */
#include "swfcore/text/bitmap_font_entity.h"

#include <cstring>

#include "base/bx_assert.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "swfcore/number_to_int.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/texture_cache.h"

namespace swfcore {

namespace {

const char kAssertFile[] = "src/swfcore/swfcore_bitmapfont";
const int kHeaderBytes = 40;

}  // namespace

bitmap_font_entity::bitmap_font_entity(bitmap_glyph_provider* provider, const bx_string& name)
    : m_provider(provider), m_name(name), m_height_scale(1.0f), m_serial(next_glyph_source_serial()) {}

bitmap_font_entity::~bitmap_font_entity() {
  // The table holds bare pointers, so the entities are deleted here before their entries go.
  for (auto it = m_glyph_entities.begin(); !it.at_end(); ++it) delete it->second;
  m_glyph_entities.clear();
}

bitmap_info* bitmap_font_entity::get_char_image(uint16_t code, int size, rect* bounds, float* advance) {
  const int key = glyph_entity_key(code, size);
  glyph_entity* placed = nullptr;
  if (!m_glyph_entities.get(key, &placed) || !placed) {
    bitmap_glyph_data data;
    bitmap_glyph_metrics metrics;
    // Passing data makes the pixel runs be decoded too, so a glyph with broken runs gets no cached
    // placement. A failure is not remembered: the next request tries again.
    if (!get_char_image(&data, code, size, &metrics)) return nullptr;
    bitmap_glyph_texture_cache* cache = m_provider ? m_provider->m_glyph_cache : nullptr;
    if (!cache) {
      log_error("bitmap texture cache not initialized\n");
      return nullptr;
    }
    // One spare column and row, then the cache's own rounding. This must match the size
    // add_glyph_region() asks for, because the bounds below are fractions of that region.
    int rw = metrics.width + 1, rh = metrics.height + 1;
    texture_cache::get_region_size_requirement(rw, rh);
    placed = new (swf::MEMHINT_DEFAULT) glyph_entity();
    rect& b = placed->m_bounds;
    // With a region 16 wide, a glyph 15 wide and origin_x 3: m_x_max is 15/16 = 0.9375 and m_x_min
    // is 0.9375 × 3/15 = 0.1875, the origin's place in the region.
    b.m_x_max = static_cast<float>(metrics.width) / static_cast<float>(rw);
    b.m_y_max = static_cast<float>(metrics.height) / static_cast<float>(rh);
    b.m_x_min = b.m_x_max * (static_cast<float>(metrics.origin_x) / static_cast<float>(metrics.width));
    b.m_y_min = b.m_y_max * (static_cast<float>(metrics.baseline) / static_cast<float>(metrics.height));
    placed->m_advance = static_cast<float>(metrics.advance) * 20.0f;
    m_glyph_entities.set(key, placed);
  }
  if (bounds) *bounds = placed->m_bounds;
  if (advance) *advance = placed->m_advance;
  bitmap_glyph_texture_cache* cache = m_provider ? m_provider->m_glyph_cache : nullptr;
  return cache ? cache->get_bitmap() : nullptr;
}

void bitmap_font_entity::copy_argb(const unsigned char* source, int x, int y, int source_pitch,
                                   unsigned char* destination, int bytes_per_row, int row_count) {
  // x counts pixels while the pitch counts bytes: x 2, y 1 and a pitch of 64 start at byte 72. The
  // rectangle must lie within the source.
  const unsigned char* from = source + static_cast<ptrdiff_t>(y) * source_pitch + static_cast<ptrdiff_t>(x) * 4;
  for (int r = 0; r < row_count; ++r) {
    std::memcpy(destination, from, static_cast<size_t>(bytes_per_row));
    destination += bytes_per_row;
    from += source_pitch;
  }
}

default_bitmap_font_entity::default_bitmap_font_entity(bitmap_glyph_provider* provider, const bx_string& path)
    : bitmap_font_entity(provider, path), m_glyph_records(nullptr), m_file(nullptr), m_valid(false), m_file_size(0) {
  // When loading fails the entity still exists, but get_char_image() answers false for every code.
  m_valid = load(path);
}

default_bitmap_font_entity::~default_bitmap_font_entity() {
  delete m_glyph_records;
  m_glyph_records = nullptr;
  if (m_file) m_file->close();
  delete m_file;
  m_file = nullptr;
}

// Big-endian read: bytes 00 00 01 02 give 258. An offset outside the held bytes gives 0, so an
// emptied header reads as a font of no glyphs.
uint32_t default_bitmap_font_entity::field(int offset) const {
  if (offset < 0 || offset + 4 > m_header.size()) return 0;
  const unsigned char* b = static_cast<const unsigned char*>(m_header.data()) + offset;
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// Each failing path deletes the file and leaves the header empty. On success the file is either
// handed to m_file or read to its end and closed.
bool default_bitmap_font_entity::load(const bx_string& path) {
  bx_file* file = new (swf::MEMHINT_DEFAULT) bx_file(path.c_str(), "rb");
  if (!file->is_open()) {
    assert_failed(kAssertFile, "default_bitmap_font_entity", 184);
    delete file;
    return false;
  }
  file->go_to_end();
  const int size = file->get_position();
  file->set_position(0);
  m_file_size = size > 0 ? static_cast<uint32_t>(size) : 0;
  if (m_file_size < static_cast<uint32_t>(kHeaderBytes)) {
    log_error("bitmap font '%s': %u bytes hold no header\n", path.c_str(), m_file_size);
    delete file;
    return false;
  }
  // The header is read alone first, since the table's length depends on the glyph count in it.
  m_header.resize(kHeaderBytes);
  if (file->read_fully(&m_header, kHeaderBytes) != kHeaderBytes) {
    log_error("bitmap font '%s': the header could not be read\n", path.c_str());
    m_header = membuf();
    delete file;
    return false;
  }
  const unsigned char* h = static_cast<const unsigned char*>(m_header.data());
  if (std::memcmp(h, "GFNT", 4) != 0) assert_failed(kAssertFile, "default_bitmap_font_entity", 158);
  if (h[4] != 0 || h[5] != 0) assert_failed(kAssertFile, "default_bitmap_font_entity", 160);
  // A font height of 0 keeps the scale at 1 rather than 0 × infinity.
  const float fh = static_cast<float>(font_height());
  // For a height of 16: 1024 / 320 = 3.2, times 16 = 51.2. The height cancels out, so other
  // non-zero heights give the same value up to rounding.
  if (font_height() != 0) m_height_scale = fh * (1024.0f / (fh * 20.0f));
  // Ten header words plus N + 1 offsets: 95 glyphs take (95 + 11) × 4 = 424 bytes. Computed in 64
  // bits because N comes from the file; once it fits the file size, the 32-bit form used in later
  // methods cannot wrap.
  const uint64_t table = (uint64_t(glyph_count()) + 11u) * 4u;
  if (table > m_file_size) {
    log_error("bitmap font '%s': a table of %u glyphs does not fit %u bytes\n", path.c_str(), glyph_count(),
              m_file_size);
    m_header = membuf();
    delete file;
    return false;
  }
  m_header.resize(static_cast<int>(table));
  // Read again from the start, so that m_header holds header and table in one piece and field()
  // serves both.
  file->set_position(0);
  if (file->read_fully(&m_header, static_cast<int>(table)) != static_cast<int>(table)) {
    m_header = membuf();
    delete file;
    return false;
  }
  if (!m_provider || !m_provider->m_keep_in_memory) {
    // The entity takes over the open file; find_record() reads each record from it on request.
    m_file = file;
    return true;
  }
  const int rest = static_cast<int>(m_file_size - table);
  m_glyph_records = new (swf::MEMHINT_DEFAULT) membuf();
  m_glyph_records->resize(rest);
  // The read goes on right behind the table. A font with no record bytes counts as complete
  // without reading.
  const bool complete = rest == 0 || file->read_fully(m_glyph_records, rest) == rest;
  file->close();
  delete file;
  if (!complete) {
    delete m_glyph_records;
    m_glyph_records = nullptr;
    m_header = membuf();
    return false;
  }
  return true;
}

void default_bitmap_font_entity::refuse(uint16_t code, const char* why) const {
  log_error("bitmap font '%s': glyph %u refused: %s\n", m_name.c_str(), unsigned(code), why);
}

// The caller must have checked that the record lies behind the table and inside the file. In
// memory the block begins where the table ends: with a table of 424 bytes, a record at 500 is at
// byte 76. For a file-backed entity the pointer holds only until the next call, which refills the
// same buffer.
const unsigned char* default_bitmap_font_entity::find_record(uint32_t start, uint32_t length) {
  const uint32_t table = (glyph_count() + 11u) * 4u;
  if (m_glyph_records) return static_cast<const unsigned char*>(m_glyph_records->data()) + (start - table);
  if (!m_file) return nullptr;
  if (m_record_buffer.size() < static_cast<int>(length) && !m_record_buffer.resize(static_cast<int>(length)))
    return nullptr;
  if (m_file->set_position(static_cast<int>(start)) != 0) return nullptr;
  if (m_file->read_fully(&m_record_buffer, static_cast<int>(length)) != static_cast<int>(length)) return nullptr;
  return static_cast<const unsigned char*>(m_record_buffer.data());
}

bool default_bitmap_font_entity::decode(const unsigned char* record, uint32_t length) {
  const uint32_t count = cell_width() * cell_height();
  if (m_decoded_pixels.size() < static_cast<int>(count)) m_decoded_pixels.resize(static_cast<int>(count));
  // Tested again because the resize may not have delivered the room.
  if (m_decoded_pixels.size() < static_cast<int>(count)) return false;
  unsigned int* out = m_decoded_pixels.data();
  // Starts behind the two origin fields. The loop ends when the cell is full, so bytes left over
  // in the record are ignored.
  uint32_t at = 4, written = 0;
  while (written < count) {
    if (at >= length) {
      assert_failed(kAssertFile, "get_char_image", 279);
      return false;
    }
    const unsigned char c = record[at++];
    // Control byte 0x83 repeats one value over 4 pixels and needs 4 bytes; 0x02 is followed by 3
    // separate values, 12 bytes.
    const uint32_t run = (c & 0x7Fu) + 1u;
    const bool repeat = (c & 0x80u) != 0;
    const uint64_t needed = repeat ? 4u : 4u * uint64_t(run);
    if (at + needed > length) {
      assert_failed(kAssertFile, "get_char_image", 279);
      return false;
    }
    if (written + run > count) return false;  // the last run passes the cell
    for (uint32_t i = 0; i < run; ++i) {
      // Copied as bytes: the source can start at any address, and the value's byte order stays
      // that of the file.
      std::memcpy(&out[written + i], record + at + (repeat ? 0 : 4 * i), 4);
    }
    at += static_cast<uint32_t>(needed);
    written += run;
  }
  return true;
}

bool default_bitmap_font_entity::get_char_image(bitmap_glyph_data* data, uint16_t code, int size,
                                                bitmap_glyph_metrics* metrics) {
  if (!m_valid) return false;
  // Signed 64-bit, so a code below the first one turns negative instead of wrapping: with
  // first_code 32, code 65 gives 33 and code 10 gives -22.
  const int64_t i = int64_t(code) - int64_t(first_code());
  if (i < 0 || i >= int64_t(glyph_count())) return false;
  const uint32_t start = offset_at(static_cast<uint32_t>(i));
  const uint32_t end = offset_at(static_cast<uint32_t>(i) + 1);
  // Equal offsets mean the font has no such glyph. That is a normal answer, so it leaves before
  // the checks that log.
  if (end == start) return false;
  const uint32_t table = (glyph_count() + 11u) * 4u;
  if (start < table || end < start || end > m_file_size) {
    refuse(code, "its record lies outside the file or out of order");
    return false;
  }
  const uint32_t length = end - start;
  // Also keeps length - 4 below from wrapping and the four origin bytes readable.
  if (length < 4) {
    refuse(code, "its record is shorter than its origin fields");
    return false;
  }
  // The smallest record that can fill the cell: repeated runs of 128 pixels, 5 bytes each.
  const uint64_t area = uint64_t(cell_width()) * cell_height();
  // A 16 × 16 cell has 256 pixels, so it needs two runs and a record of at least 14 bytes. This
  // comes before decode() sizes its buffer by the cell, and the width limit keeps the pitch of
  // width × 4 within an int32_t.
  if (cell_width() == 0 || cell_height() == 0 || cell_width() > 0x1FFFFFFFu || cell_height() > 0x7FFFFFFFu ||
      area > uint64_t((length - 4) / 5) * 128u) {
    refuse(code, "its record cannot fill the cell");
    return false;
  }
  if (metrics && size <= 0) return false;  // no advance for a size of 0 or less
  const unsigned char* record = find_record(start, length);
  if (!record) {
    refuse(code, "its record could not be read");
    return false;
  }
  if (data) {
    if (!decode(record, length)) {
      refuse(code, "its pixel runs do not match the cell");
      return false;
    }
    data->pitch = static_cast<int32_t>(cell_width() * 4);
    data->width = static_cast<int32_t>(cell_width());
    data->height = static_cast<int32_t>(cell_height());
    data->pixels = m_decoded_pixels.data();
  }
  if (metrics) {
    const int32_t origin_x = (int32_t(record[0]) << 8) | record[1];
    const int32_t right_x = (int32_t(record[2]) << 8) | record[3];
    metrics->origin_x = origin_x;
    metrics->baseline = static_cast<int32_t>(baseline());
    metrics->width = static_cast<int32_t>(cell_width());
    metrics->height = static_cast<int32_t>(cell_height());
    // Unsigned arithmetic, so extreme header values wrap without signed overflow. Spacing 1,
    // origin 2 and right 12 give 12; at size 20 the factor is 1024 / 400 = 2.56, and 30.72 goes to
    // to_int32().
    const int32_t sum = static_cast<int32_t>(spacing() + 1u + uint32_t(right_x) - uint32_t(origin_x));
    const float per_pixel = 1024.0f / static_cast<float>(int64_t(size) * 20);
    metrics->advance = to_int32(static_cast<float>(sum) * per_pixel);
  }
  return true;
}

}  // namespace swfcore
