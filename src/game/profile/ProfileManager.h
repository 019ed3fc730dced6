// The profile slots and the current one. Slot 0 is the initial profile, slot 1 the main
// profile that is current during play, slot 2 the main profile's backup. Each slot is
// loaded at most once per run unless its load-attempted flag is cleared.
//
//   ProfileManager* profiles = Game::GetProfileManager();
//   PlayerProfile* p = profiles->GetCurrentProfile();   // null before a slot is current
//   PlayerProfile* initial = profiles->GetPlayerProfile(ProfileManager::PROFILE_INIT);
#pragma once

#include "game/profile/PlayerProfile.h"
#include "platform/hub/Singleton.h"

class ProfileManager : public Singleton<ProfileManager> {
 public:
  enum Profile { PROFILE_INIT, PROFILE_MAIN, PROFILE_BACKUP, PROFILE_COUNT };

  // The slot's profile; null for a slot outside 0 to 2.
  PlayerProfile* GetPlayerProfile(int slot);
  // The current slot's profile; null while no slot is current (-1).
  PlayerProfile* GetCurrentProfile() { return GetPlayerProfile(m_currentSlot); }
  int GetCurrentSlot() const { return m_currentSlot; }

  PlayerProfile m_profiles[PROFILE_COUNT];
  bool m_loadAttempted[PROFILE_COUNT] = {false, false, false};
  int m_currentSlot = -1;  // -1 until a slot is made current
};
