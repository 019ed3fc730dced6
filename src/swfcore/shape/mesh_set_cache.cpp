// The cache file form of a mesh set: 4-byte little-endian numbers, 1-byte slot flags.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "swfcore/shape/mesh_set.h"

namespace swfcore {

// Bytes are taken out by shifting, so the file is the same whatever the byte order of the machine:
// 0x00010203 is written as 03 02 01 00.
void put_cached_u32(bx_file* out, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  out->write_bytes(b, 4);
}

// On a short read v is left untouched. The top byte is widened to unsigned before its shift,
// because a value of 0x80 or more would otherwise be shifted into the sign bit of an int.
bool get_cached_u32(bx_file* in, uint32_t* v) {
  unsigned char b[4];
  if (in->read_bytes(b, 4) != 4) return false;
  *v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

namespace {

// Read in steps, so that a count that the data does not hold allocates no more than it holds.
const int k_read_step = 1024;
// The most mesh slots and the highest line style a set can hold, as its building allows.
const uint32_t k_max_slots = 10000;
const int32_t k_max_line_style = 999;


// The bits of the float are copied, not its value converted, so it comes back exactly: 1.0f is
// stored as 00 00 80 3f.
void put_f32(bx_file* out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  put_cached_u32(out, v);
}

// The leading count is a number of floats, not of points or bytes; get_floats relies on that.
void put_floats(bx_file* out, const array<float>& values) {
  put_cached_u32(out, static_cast<uint32_t>(values.size()));
  for (int i = 0; i < values.size(); ++i) put_f32(out, values[i]);
}

// Indices take 2 bytes each, unlike the 4-byte count before them: three indices occupy 4 + 6 = 10
// bytes.
void put_indices(bx_file* out, const array<uint16_t>& values) {
  put_cached_u32(out, static_cast<uint32_t>(values.size()));
  for (int i = 0; i < values.size(); ++i) {
    unsigned char b[2] = {static_cast<unsigned char>(values[i]), static_cast<unsigned char>(values[i] >> 8)};
    out->write_bytes(b, 2);
  }
}


bool get_f32(bx_file* in, float* f) {
  uint32_t v;
  if (!get_cached_u32(in, &v)) return false;
  std::memcpy(f, &v, 4);
  return true;
}

// Appends to values, block by block. A false result can leave the blocks read so far in the array,
// so the caller has to give up the whole set.
bool get_floats(bx_file* in, array<float>* values) {
  uint32_t count;
  if (!get_cached_u32(in, &count)) return false;
  // Keeps the size in bytes, count * 4, within the range of an int.
  if (count > static_cast<uint32_t>(0x7ffffff0 / 4)) return false;
  unsigned char buffer[k_read_step * 4];
  uint32_t done = 0;
  while (done < count) {
    // A count of 2500 is read as 1024, 1024 and 452 values. The array grows only after a block has
    // arrived, so an overstated count ends at the first short read.
    const int step = count - done < static_cast<uint32_t>(k_read_step) ? static_cast<int>(count - done) : k_read_step;
    if (in->read_bytes(buffer, step * 4) != step * 4) return false;
    const int base = values->size();
    values->resize(base + step);
    if (values->size() != base + step) return false;
    for (int i = 0; i < step; ++i) {
      uint32_t v = buffer[i * 4] | (buffer[i * 4 + 1] << 8) | (buffer[i * 4 + 2] << 16) |
                   (static_cast<uint32_t>(buffer[i * 4 + 3]) << 24);
      std::memcpy(&(*values)[base + i], &v, 4);
    }
    done += step;
  }
  return true;
}

// Works like get_floats with 2-byte values, so the count limit is twice as high and the buffer
// half as large.
bool get_indices(bx_file* in, array<uint16_t>* values) {
  uint32_t count;
  if (!get_cached_u32(in, &count)) return false;
  if (count > static_cast<uint32_t>(0x7ffffff0 / 2)) return false;
  unsigned char buffer[k_read_step * 2];
  uint32_t done = 0;
  while (done < count) {
    const int step = count - done < static_cast<uint32_t>(k_read_step) ? static_cast<int>(count - done) : k_read_step;
    if (in->read_bytes(buffer, step * 2) != step * 2) return false;
    const int base = values->size();
    values->resize(base + step);
    if (values->size() != base + step) return false;
    for (int i = 0; i < step; ++i) (*values)[base + i] = static_cast<uint16_t>(buffer[i * 2] | (buffer[i * 2 + 1] << 8));
    done += step;
  }
  return true;
}

// A mesh the handler can draw: whole vertices, whole triangles, every index naming a vertex.
bool is_drawable(const mesh& m) {
  if ((m.m_strip_coords.size() & 1) != 0 || (m.m_list_coords.size() & 1) != 0) return false;
  if (m.m_list_indices.size() % 3 != 0) return false;
  // With 8 list coordinates there are 4 vertices, and indices 0 to 3 pass while 4 is refused.
  // Without vertices every index is refused; a wholly empty mesh passes.
  const int vertices = m.m_list_coords.size() / 2;
  for (int i = 0; i < m.m_list_indices.size(); ++i) {
    if (m.m_list_indices[i] >= vertices) return false;
  }
  return true;
}

}  // namespace

// input_cached_data reads these fields back in the same order, and the data carries no field names
// or version mark, so a change here needs the same change there.
void mesh_set::output_cached_data(bx_file* out) const {
  put_f32(out, m_error_tolerance);
  put_cached_u32(out, static_cast<uint32_t>(m_layers.size()));
  for (int i = 0; i < m_layers.size(); ++i) {
    const layer& l = *m_layers[i];
    put_cached_u32(out, static_cast<uint32_t>(l.m_meshes.size()));
    for (int j = 0; j < l.m_meshes.size(); ++j) {
      const mesh* m = l.m_meshes[j];
      // An unused slot still writes its zero byte; leaving it out would move later meshes to the
      // wrong fill style.
      const unsigned char present = m ? 1 : 0;
      out->write_bytes(&present, 1);
      if (!m) continue;
      put_floats(out, m->m_strip_coords);
      put_floats(out, m->m_list_coords);
      put_indices(out, m->m_list_indices);
    }
    put_cached_u32(out, static_cast<uint32_t>(l.m_line_strips.size()));
    for (int j = 0; j < l.m_line_strips.size(); ++j) {
      const line_strip* strip = l.m_line_strips[j];
      put_cached_u32(out, static_cast<uint32_t>(strip->m_style));
      put_floats(out, strip->m_coords);
    }
  }
}

// Layers are attached to the set as they are read, so after a failure it may be partly filled and
// should not be drawn; its destructor frees what was read.
bool mesh_set::input_cached_data(bx_file* in) {
  if (!get_f32(in, &m_error_tolerance)) return false;
  // Infinity and NaN are refused along with zero and negative values, as display asserts a
  // tolerance above zero.
  if (!std::isfinite(m_error_tolerance) || !(m_error_tolerance > 0)) {
    log_error("cached mesh set has tolerance %f; skipping\n", m_error_tolerance);
    return false;
  }
  uint32_t layers;
  if (!get_cached_u32(in, &layers)) return false;
  // Every layer needs at least 8 bytes for its two counts, so a layer count larger than the data
  // stops at a failed read.
  for (uint32_t i = 0; i < layers; ++i) {
    new_layer();
    layer& l = *m_layers.back();
    uint32_t slots;
    if (!get_cached_u32(in, &slots)) return false;
    if (slots > k_max_slots) {
      log_error("cached mesh set has %u fill styles in a layer; skipping\n", slots);
      return false;
    }
    for (uint32_t j = 0; j < slots; ++j) {
      unsigned char present = 0;
      if (in->read_bytes(&present, 1) != 1) return false;
      // The slot is added before the flag is examined, so slot j keeps its place even when it
      // holds no mesh.
      l.m_meshes.push_back(nullptr);
      if (present == 0) continue;
      if (present != 1) return false;
      mesh* m = new (swf::MEMHINT_DEFAULT) mesh();
      // The mesh goes into its slot before it is filled; the early returns below would otherwise
      // leak it.
      l.m_meshes.back() = m;
      if (!get_floats(in, &m->m_strip_coords) || !get_floats(in, &m->m_list_coords) ||
          !get_indices(in, &m->m_list_indices)) {
        return false;
      }
      if (!is_drawable(*m)) {
        log_error("cached mesh does not hold whole triangles of its vertices; skipping\n");
        return false;
      }
    }
    uint32_t strips;
    if (!get_cached_u32(in, &strips)) return false;
    for (uint32_t j = 0; j < strips; ++j) {
      uint32_t style;
      if (!get_cached_u32(in, &style)) return false;
      line_strip* strip = new (swf::MEMHINT_DEFAULT) line_strip();
      // The strip too belongs to the layer before its data is read, so a failed read leaves it to
      // the destructor.
      l.m_line_strips.push_back(strip);
      strip->m_style = static_cast<int32_t>(style);
      if (!get_floats(in, &strip->m_coords)) return false;
      // Four coordinates are the two points that a line needs, and an odd count would leave an x
      // without its y. A stored style of 0xffffffff turns into -1 and is refused here.
      if (strip->m_style < 0 || strip->m_style > k_max_line_style || strip->m_coords.size() < 4 ||
          (strip->m_coords.size() & 1) != 0) {
        log_error("cached line strip of style %d with %d coordinates; skipping\n", strip->m_style,
                  strip->m_coords.size());
        return false;
      }
    }
  }
  return true;
}

}  // namespace swfcore
