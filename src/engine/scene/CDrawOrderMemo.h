// The order the last sort of a list of entries without materials gave, kept with what it
// sorted: the node and key of each entry in registration order. That order follows from
// nothing else (keys, then node addresses, then registration order), so a frame that files
// the same nodes under the same keys in the same order gets the same order back without a
// sort, as every frame of a scene that does not change does.
//
//   if (!memo.reorder(list)) { sort(list); memo.keep(list); }
//
// Entries are numbered in registration order (their Order) before either call.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SAllocator.h"
#include "scene/SNodeEntries.h"

namespace strova {
namespace scene {

class ISceneNode;

class CDrawOrderMemo {
 public:
  // Puts list in the kept order when it files what the kept sort did and returns true;
  // otherwise leaves it alone and returns false.
  bool reorder(core::vector<SDefaultNodeEntry>& list);
  // Keeps the order of a sorted list and what it was sorted from.
  void keep(const core::vector<SDefaultNodeEntry>& sorted);

 private:
  struct SFiled {
    const ISceneNode* Node;
    int Key;
  };
  std::vector<SFiled> Filed;    // by registration order
  std::vector<uint32_t> Drawn;  // Drawn[i]: the registration place of the i-th entry drawn
  core::vector<SDefaultNodeEntry> Scratch;
};

}  // namespace scene
}  // namespace strova
