// The order in which the last animation pass of a scene visited its nodes, kept so that
// the next pass fetches the memory of the nodes it is about to visit ahead of time.
//
// The pass chases pointers over the whole tree (a node's children, each child's sibling),
// and on a track the nodes are cold in the cache at every frame: each visit waited on a
// miss it could not start earlier, since the next node's address was in the node before.
// From one frame to the next the pass visits nearly the same nodes in the same order, so
// the order recorded last time names the node a few visits ahead, and its lines are
// fetched while the nodes before it animate: all the lines the pass reads of a node that
// passed its animation guard last time, the first line and the guard's of one that did not.
//
//   CAnimationPassOrder::Scope scope(order);  // passes on this thread record into order
//   root->onAnimate(timeMs);                  // each visit fetches the node Lead ahead
//
// The order is a hint only: it never decides what the pass visits or in which order, and
// its addresses are compared and prefetched but never read through, so a node destroyed
// or moved since the last pass costs a useless fetch and nothing else. A node that is not
// where the pass expected it in the last order is found again by the index it keeps of
// its last place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/SAllocator.h"

namespace strova {
namespace scene {

class CAnimationPassOrder {
 public:
  // Makes order the current one of this thread until the scope ends; the order recorded
  // during the scope is the one the next scope follows.
  class Scope {
   public:
    explicit Scope(CAnimationPassOrder& order);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    CAnimationPassOrder& Order;
    CAnimationPassOrder* Outer;
  };

  // Where the pass reads a node: [0, Bytes) when it animates, the line at GuardOffset
  // (with the first) when its guard stops it.
  struct SNodeSpan {
    size_t Bytes;
    size_t GuardOffset;
  };

  // The order of the scope open on this thread, or null.
  static CAnimationPassOrder* current();

  // Called by the pass just before node animates: fetches the node Lead visits ahead in
  // the last order and records node at the end of this one. place is the node's slot for
  // its index in the order; returns the index, for passed.
  uint32_t visit(const void* node, uint32_t& place, const SNodeSpan& span) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(node);
    if (Cursor >= Last.size() || (Last[Cursor] & ~Passed) != key)
      Cursor = place < Last.size() && (Last[place] & ~Passed) == key ? place : Last.size();
    if (Cursor < Last.size()) {
      if (Cursor + Lead < Last.size()) fetch(Last[Cursor + Lead], span);
      ++Cursor;
    }
    place = static_cast<uint32_t>(Recording.size());
    Recording.push_back(key);
    return place;
  }

  // The node recorded at index passed its animation guard.
  void passed(uint32_t index) { Recording[index] |= Passed; }

  // How many visits ahead the lines are fetched.
  static const size_t Lead = 8;

 private:
  // The low bit of a recorded address (nodes are aligned): the node passed its guard.
  static const uintptr_t Passed = 1;

  // Prefetches by address alone: the node may be gone.
  static void fetch(uintptr_t entry, const SNodeSpan& span) {
    const uintptr_t node = entry & ~Passed;
    if (!(entry & Passed)) {
      __builtin_prefetch(reinterpret_cast<const void*>(node));
      __builtin_prefetch(reinterpret_cast<const void*>(node + span.GuardOffset));
      return;
    }
    const uintptr_t end = node + span.Bytes;
    for (uintptr_t line = node & ~uintptr_t(63); line < end; line += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(line));
  }

  core::vector<uintptr_t> Last;
  core::vector<uintptr_t> Recording;
  size_t Cursor = 0;
};

}  // namespace scene
}  // namespace strova
