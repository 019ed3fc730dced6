/*
 * Keeps decal states in a zeroed array, freed before each new allocation.
 */
#include "game/career/DecalsManager.h"

void DecalsManager::IUL_Init() {
  delete[] m_states;
  m_states = new int[DECAL_COUNT]();
  m_count = DECAL_COUNT;
}

void DecalsManager::UnlockAll() {
  for (int i = 0; i < m_count; ++i) m_states[i] = 1;
}
