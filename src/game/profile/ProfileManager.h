// The profile slots and the current one, and their files. Slot 0 is the initial profile
// ("profileInit.sav"), slot 1 the main profile that is current during play
// ("profile1.sav"), slot 2 the main profile's backup ("profile1.bak"). Each slot is
// loaded at most once per run unless its load-attempted flag is cleared.
//
//   ProfileManager* profiles = Game::GetProfileManager();
//   profiles->SetCurrentProfile(ProfileManager::PROFILE_INIT);   // at start
//   profiles->SetCurrentProfile(ProfileManager::PROFILE_MAIN);   // repaired from the backup
//   profiles->GetCurrentProfile()->m_cash += prize;
//   profiles->SaveCurrentProfile();                              // after every change
//
// A file is replaced whole (written aside, synced, renamed), and the backup only after
// the main file is complete, so a kill at any moment leaves a main file or a backup that
// loads with the last or the one before last save. The catalogues own the live unlock
// states: a save copies them into the profile first, a load hands them back.
#pragma once

#include <cstddef>

#include "game/profile/PlayerProfile.h"
#include "platform/hub/Singleton.h"

struct AFILE;
class ProfileRecordsSink;

// The front end's garage as a profile reset sees it. The front end registers its own
// (ProfileManager::SetResetFrontEnd) when its main-menu state is built; without one the
// reset touches no shown car.
class ProfileResetFrontEnd {
 public:
  virtual ~ProfileResetFrontEnd() {}
  // The catalogue index of the car the current menu state shows in the garage, -1 when
  // none is shown.
  virtual int ShownCarIndex() = 0;
  // The shown car is painted again from the catalogue: its colour 0 and no decal.
  virtual void RepaintShownCar() = 0;
  // The front end selects and shows the car at that carousel position.
  virtual void SetLastValidCar(int position) = 0;
};

class ProfileManager : public Singleton<ProfileManager> {
 public:
  enum Profile { PROFILE_INIT, PROFILE_MAIN, PROFILE_BACKUP, PROFILE_COUNT };
  enum { PATH_SIZE = 1024 };
  static const char* const PROFILE_FILES[PROFILE_COUNT];

  // The slot's profile; null for a slot outside 0 to 2.
  PlayerProfile* GetPlayerProfile(int slot);
  // The current slot's profile; null while no slot is current (-1).
  PlayerProfile* GetCurrentProfile() { return GetPlayerProfile(m_currentSlot); }
  int GetCurrentSlot() const { return m_currentSlot; }
  // Slot 2 backs slot 1 up; every other slot is backed up by slot 0.
  static int GetBackupSlot(int slot) { return slot == PROFILE_MAIN ? PROFILE_BACKUP : PROFILE_INIT; }

  // Makes the slot current and loads it; a damaged file (wrong version, counts or size),
  // one that exists but cannot be opened or read, or a missing one whose backup exists is
  // rewritten from the backup (should that write fail, the slot still holds the backup's
  // data). When the backup fails too both files get the slot's defaults, unless one of
  // them could not be read: it may hold the player's progress, so the slot plays on with
  // its defaults and no save writes its files until a reset asks for it. Returns 1.
  int SetCurrentProfile(int slot);
  // 1 when the slot loaded, was attempted before or was missing and has been written; 0
  // when its file is damaged, exists but cannot be opened or read, or is missing beside a
  // backup that exists. A file of another version is first renamed "<file>.v<version>"
  // (as "profile1.sav.v29"), out of the way of the saves. Replacements that a kill left
  // beside the slot's file and its backup's are removed.
  int LoadProfile(int slot);
  // Refreshes the profile's state arrays from the catalogues, then replaces the slot's
  // file; false when the file could not be written whole (the old file stands).
  bool SaveProfile(PlayerProfile* profile, int slot);
  // The current profile to its slot's file, then, when that one is complete, to its
  // backup's. A save that does not reach both files leaves the profile unsaved: the next
  // save, or SaveUnsavedProfile, writes both whole files again.
  void SaveCurrentProfile();
  // Saves the current profile again when its last save did not reach both files; nothing
  // otherwise. Called at every page change and when the application pauses or ends.
  void SaveUnsavedProfile();
  // True while the current profile's last save did not reach both of its files.
  bool IsCurrentProfileUnsaved() const { return InRange(m_currentSlot) && m_unsaved[m_currentSlot]; }
  // True while the slot's files are kept from every save: the start could not read one
  // of them and found the slot's progress in none (cleared by a reset).
  bool AreSlotFilesKept(int slot) const { return InRange(slot) && m_filesKept[slot]; }
  // Back to the initial profile's catalogue states and a cleared main profile that keeps
  // its options; both main files are rewritten. The garage car the front end shows gets
  // colour 0 and no decal, and the front end goes back to the first carousel car.
  void ResetProfile();
  // The front end the reset repaints; null: none (process-wide, not owned).
  static void SetResetFrontEnd(ProfileResetFrontEnd* frontEnd);

  void UpdateProfileForSave(PlayerProfile* profile);
  void UpdateProfileFromLoad(PlayerProfile* profile);
  // The profile's options to the menus' data base and its volumes to the sound manager, as
  // a load gives them: a slot that starts from its defaults is heard and shown with them.
  void ApplyProfileOptions(PlayerProfile* profile);

  // The data folder followed by the slot's file name; false (and an empty text) for a
  // slot outside 0 to 2 or a path longer than the buffer.
  static bool GetRealSaveFilePath(int slot, char* out, size_t size);

  PlayerProfile m_profiles[PROFILE_COUNT];
  bool m_loadAttempted[PROFILE_COUNT] = {false, false, false};
  int m_currentSlot = -1;  // -1 until a slot is made current

 private:
  // LOAD_UNREADABLE: the file exists but did not open or read; it is not damaged.
  enum LoadResult { LOAD_DONE, LOAD_DAMAGED, LOAD_MISSING, LOAD_UNREADABLE };
  static bool InRange(int slot) { return slot >= 0 && slot < PROFILE_COUNT; }
  // The load of a slot's file; a missing file is reported, not created.
  LoadResult ReadSlot(int slot);
  // The save of a slot's file; the data folder is synced only when syncFolder is set.
  bool WriteSlot(PlayerProfile* profile, int slot, bool syncFolder);
  // The profile refreshed from the catalogues and laid out as its file; false for a null
  // profile.
  bool RecordSave(PlayerProfile* profile, ProfileRecordsSink& records);
  // The laid-out file written to a replacement of the slot's file, not yet committed: the
  // open replacement and the bytes offered, or null when the file does not open.
  AFILE* WriteReplacement(const ProfileRecordsSink& records, int slot, long& size);
  // Both files of the current slot written and renamed, the folder synced; true when
  // all of it succeeded.
  bool WriteCurrentFiles(const ProfileRecordsSink& records);
  bool SlotFileExists(int slot);
  void RestoreFromBackup(int slot, int backup);

  bool m_unreadable[PROFILE_COUNT] = {false, false, false};  // at the slot's last load
  bool m_filesKept[PROFILE_COUNT] = {false, false, false};
  bool m_unsaved[PROFILE_COUNT] = {false, false, false};
};
