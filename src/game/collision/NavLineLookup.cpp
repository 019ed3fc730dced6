#include "game/collision/NavLineLookup.h"

#include "game/world/NavLineManager.h"

int LookUpNavLineIndex(const char* name) {
  // A floor loaded before the track's lines (or without them) names no line.
  const NavLineManager* lines = NavLineManager::PeekInstance();
  return lines ? lines->GetNavLineIndexByName(name) : -1;
}
