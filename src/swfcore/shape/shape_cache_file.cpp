// The shape's part of a movie's cache file: the number of mesh sets, then each set.
#include <cstdint>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/shape/shape_character_def.h"

namespace swfcore {

void shape_character_def::output_cached_data(bx_file* out, const cache_options&) {
  if (!out) return;
  put_cached_u32(out, static_cast<uint32_t>(m_cached_meshes.size()));
  for (int i = 0; i < m_cached_meshes.size(); ++i) m_cached_meshes[i]->output_cached_data(out);
}

void shape_character_def::input_cached_data(bx_file* in) {
  if (!in) return;
  // Sets read replace whatever the shape had drawn so far.
  flush_cache();
  uint32_t stored = 0;
  if (!get_cached_u32(in, &stored)) {
    log_error("unexpected eof reading cached mesh sets\n");
    return;
  }
  const int32_t count = static_cast<int32_t>(stored);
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
