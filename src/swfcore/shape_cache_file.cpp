// The shape's part of a movie's cache file: the number of mesh sets, then each set.
#include <cstdint>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "swfcore/mesh_set.h"
#include "swfcore/shape_character_def.h"

namespace swfcore {

void shape_character_def::output_cached_data(bx_file* out, const cache_options&) {
  if (!out) return;
  const uint32_t count = static_cast<uint32_t>(m_cached_meshes.size());
  unsigned char b[4] = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
  out->write_bytes(b, 4);
  for (int i = 0; i < m_cached_meshes.size(); ++i) m_cached_meshes[i]->output_cached_data(out);
}

void shape_character_def::input_cached_data(bx_file* in) {
  if (!in) return;
  // Sets read replace whatever the shape had drawn so far.
  flush_cache();
  unsigned char b[4];
  if (in->read_bytes(b, 4) != 4) {
    log_error("unexpected eof reading cached mesh sets\n");
    return;
  }
  const int32_t count = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  BX_ASSERT(count >= 0);
  // Sets are added as they are read, so a count the data does not hold allocates nothing.
  for (int32_t i = 0; i < count; ++i) {
    mesh_set* set = new (swf::MEMHINT_DEFAULT) mesh_set(1.0f);
    if (!set->input_cached_data(in)) {
      log_error("error reading cached mesh set %d of %d; skipping the rest\n", i, count);
      delete set;
      break;
    }
    m_cached_meshes.push_back(set);
  }
  sort_and_clean_meshes();
}

}  // namespace swfcore
