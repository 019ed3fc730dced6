#include "scene/CDrawOrderMemo.h"

#include <utility>

namespace strova {
namespace scene {

bool CDrawOrderMemo::reorder(core::vector<SDefaultNodeEntry>& list) {
  const size_t n = list.size();
  if (n < 2 || n != Filed.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (list[i].Node != Filed[i].Node || list[i].Key != Filed[i].Key) return false;
  // Moved into place, not moved over default entries made first.
  Scratch.reserve(n);
  for (size_t i = 0; i < n; ++i) Scratch.push_back(std::move(list[Drawn[i]]));
  list.swap(Scratch);
  Scratch.clear();
  return true;
}

void CDrawOrderMemo::keep(const core::vector<SDefaultNodeEntry>& sorted) {
  const size_t n = sorted.size();
  Filed.resize(n);
  Drawn.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const SDefaultNodeEntry& entry = sorted[i];
    // Orders outside 0..n-1 (a list not numbered first) keep nothing.
    if (entry.Order >= n) {
      Filed.clear();
      Drawn.clear();
      return;
    }
    Filed[entry.Order] = SFiled{entry.Node, entry.Key};
    Drawn[i] = entry.Order;
  }
}

}  // namespace scene
}  // namespace strova
