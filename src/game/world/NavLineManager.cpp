// The navigation lines' slots: lifecycle, lookup by name and by type.
#include "game/world/NavLineManager.h"

#include <cstring>

const float aLANEBHV_DISTANCES[LANE_COUNT] = {-1500, -1250, -1000, -750, -500, -250, 0,
                                              250,   500,   750,   1000,  1250,  1500};

NavLineManager::NavLineManager() : m_navLineCount(0), m_collision(nullptr) {
  for (NavLine*& line : m_navLines) line = nullptr;
  for (int& count : m_typeCounts) count = 0;
}

// The track scene lets the lines go itself (Uninit) when it unloads; a manager destroyed
// before that, with the game ended during a race, frees the lines it still holds.
NavLineManager::~NavLineManager() { Uninit(); }

NavLine* NavLineManager::GetNavLine(int line) const {
  return line >= 0 && line < MAX_NAVLINES ? m_navLines[line] : nullptr;
}

bool NavLineManager::AdoptNavLine(NavLine* line) {
  if (!line) return false;
  if (line->m_index < 0 || line->m_index >= MAX_NAVLINES) {
    delete line;
    return false;
  }
  delete m_navLines[line->m_index];
  m_navLines[line->m_index] = line;
  if (m_navLineCount <= line->m_index) m_navLineCount = line->m_index + 1;
  return true;
}

void NavLineManager::UninitNavLine(int slot) {
  if (slot < 0 || slot >= MAX_NAVLINES) return;
  delete m_navLines[slot];
  m_navLines[slot] = nullptr;
  --m_navLineCount;
}

void NavLineManager::Uninit() {
  // Every slot, not only those below the count: a line let go on its own lowers the
  // count, and a line above it would stay held.
  for (int slot = MAX_NAVLINES - 1; slot >= 0; --slot) UninitNavLine(slot);
  for (int& count : m_typeCounts) count = 0;
  m_navLineCount = 0;
}

int NavLineManager::GetNavLineIndexByName(const char* name) const {
  if (!name) return -1;
  const size_t length = std::strlen(name);
  for (int slot = 0; slot < m_navLineCount; ++slot) {
    const NavLine* line = m_navLines[slot];
    if (line && line->m_name.size() == length && std::memcmp(line->m_name.data(), name, length) == 0) return slot;
  }
  return -1;
}

std::vector<NavLine*>* NavLineManager::GetFilteredLanes(eNavLineType type) const {
  std::vector<NavLine*>* lines = new std::vector<NavLine*>();
  for (int slot = 0; slot < m_navLineCount; ++slot)
    if (m_navLines[slot] && m_navLines[slot]->m_type == type) lines->push_back(m_navLines[slot]);
  return lines;
}
