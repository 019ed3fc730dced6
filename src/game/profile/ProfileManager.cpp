#include "game/profile/ProfileManager.h"

PlayerProfile* ProfileManager::GetPlayerProfile(int slot) {
  return slot >= 0 && slot < PROFILE_COUNT ? &m_profiles[slot] : nullptr;
}
