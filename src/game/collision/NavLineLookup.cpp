#include "game/collision/NavLineLookup.h"

#include <atomic>

#include "kestrbase/seam/WaitingNeighbour.h"

namespace {
NavLineIndexLookup s_lookup = nullptr;
std::atomic<unsigned> s_waitingSite{0};
}  // namespace

void SetNavLineIndexLookup(NavLineIndexLookup lookup) { s_lookup = lookup; }

int LookUpNavLineIndex(const char* name) {
  if (s_lookup) return s_lookup(name);
  kestr::reportWaitingAt(s_waitingSite, "NavLineManager", "NavLineManager::GetNavLineIndexByName");
  return -1;
}
