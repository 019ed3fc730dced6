#include "swfcore/tag_loaders.h"

#include "base/bx_assert.h"
#include "base/hash.h"

namespace swfcore {

namespace {

// Freed at exit with the program's other statics.
hash<int, loader_function> s_tag_loaders;

}  // namespace

void register_tag_loader(int tag_type, loader_function loader) {
  BX_ASSERT(s_tag_loaders.find_index(tag_type) < 0);
  BX_ASSERT(loader);
  s_tag_loaders.add(tag_type, loader);
}

bool get_tag_loader(int tag_type, loader_function* out) {
  loader_function found = nullptr;
  if (!s_tag_loaders.get(tag_type, &found)) return false;
  if (out) *out = found;
  return true;
}

bool is_tag_loaders_initialized() {
  // Room for every loader before the first registration, so registering never rebuilds.
  if (s_tag_loaders.slot_count() == 0) {
    s_tag_loaders.set_raw_capacity(144);
  } else {
    int count = s_tag_loaders.size();
    if (count < 96) count = 96;
    s_tag_loaders.set_raw_capacity(count * 3 / 2);
  }
  return s_tag_loaders.size() > 0;
}

void clears_tag_loaders() { s_tag_loaders.clear(); }

}  // namespace swfcore
