#include "game/profile/ProfileManager.h"

#include <android/log.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/profile/IOManager.h"
#include "game/profile/ProfileFile.h"
#include "platform/AppCallbacks.h"
#include "platform/hub/Game.h"

const char* const ProfileManager::PROFILE_FILES[PROFILE_COUNT] = {"profileInit.sav", "profile1.sav",
                                                                  "profile1.bak"};

namespace {

const char kTag[] = "ProfileManager";

// The profile's records go to a replacement file, one write call each.
class ReplacementSink : public ProfileFileSink {
 public:
  explicit ReplacementSink(AFILE* file) : m_file(file) {}
  bool Put(const uint8_t* bytes, size_t size) override {
    m_offered += static_cast<long>(size);
    return Fwrite(bytes, 1, static_cast<int>(size), m_file) == size;
  }
  long Offered() const { return m_offered; }

 private:
  AFILE* m_file;
  long m_offered = 0;
};

// The whole file, once its size fits the counts of its header; an empty vector and
// false for a file too short or too long for them. The version is set for a file of
// another version. A seek that fails sets unreadable, as a failed read sets the handle's
// readFailed: the file is not damaged then, only out of reach.
ProfileReadResult ReadWholeFile(AFILE* file, std::vector<uint8_t>& bytes, int32_t& version, bool& unreadable) {
  unreadable = true;
  if (Fseek(file, 0, SEEK_END) != 0) return PROFILE_READ_DAMAGED;
  const long size = Ftell(file);
  if (size < 0 || Fseek(file, 0, SEEK_SET) != 0) return PROFILE_READ_DAMAGED;
  unreadable = false;
  uint8_t header[PROFILE_HEADER_SIZE];
  const int headerSize = size < PROFILE_HEADER_SIZE ? static_cast<int>(size) : PROFILE_HEADER_SIZE;
  if (Fread(header, 1, headerSize, file) != headerSize) return PROFILE_READ_DAMAGED;
  if (headerSize >= 4) {
    std::memcpy(&version, header, 4);
    if (version != PlayerProfile::VERSION) return PROFILE_READ_WRONG_VERSION;
  }
  if (headerSize < PROFILE_HEADER_SIZE) return PROFILE_READ_DAMAGED;
  uint32_t counts[PlayerProfile::STATE_ARRAY_COUNT];
  for (int i = 0; i < PlayerProfile::STATE_ARRAY_COUNT; ++i) {
    const uint8_t* at = header + 4 + 4 * i;
    counts[i] = at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
  }
  // Nothing is allocated for a file whose size its counts do not account for.
  if (ProfileFileSize(counts) != size) return PROFILE_READ_DAMAGED;
  bytes.assign(header, header + PROFILE_HEADER_SIZE);
  bytes.resize(static_cast<size_t>(size));
  const int rest = static_cast<int>(size) - PROFILE_HEADER_SIZE;
  if (rest > 0 && Fread(bytes.data() + PROFILE_HEADER_SIZE, 1, rest, file) != rest) return PROFILE_READ_DAMAGED;
  return PROFILE_READ_OK;
}

// A file of another version is renamed "<file>.v<version>" (replacing an older one of
// that name) before any save can write over it, so that a game of that version still
// finds the player's progress.
void KeepOtherVersionAside(IOManager* io, const char* path, int32_t version) {
  char aside[ProfileManager::PATH_SIZE + 16];
  std::snprintf(aside, sizeof(aside), "%s.v%d", path, static_cast<int>(version));
  if (io->rename(path, aside)) io->syncFolder(path);
}

}  // namespace

PlayerProfile* ProfileManager::GetPlayerProfile(int slot) {
  return slot >= 0 && slot < PROFILE_COUNT ? &m_profiles[slot] : nullptr;
}

bool ProfileManager::GetRealSaveFilePath(int slot, char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = 0;
  if (slot < 0 || slot >= PROFILE_COUNT) return false;
  return GetSaveFilePath(out, size, PROFILE_FILES[slot]);
}

bool ProfileManager::SlotFileExists(int slot) {
  char path[PATH_SIZE];
  return GetRealSaveFilePath(slot, path, sizeof(path)) && Game::GetIOManager()->fileExists(path);
}

ProfileManager::LoadResult ProfileManager::ReadSlot(int slot) {
  char path[PATH_SIZE];
  if (!GetRealSaveFilePath(slot, path, sizeof(path))) return LOAD_DONE;
  IOManager* io = Game::GetIOManager();
  io->removeStaleReplacement(path);
  // The backup's replacement too: a kill inside the backup's save leaves it, and a slot
  // whose load succeeds never reads its backup.
  char backupPath[PATH_SIZE];
  if (GetRealSaveFilePath(GetBackupSlot(slot), backupPath, sizeof(backupPath))) io->removeStaleReplacement(backupPath);
  if (!io->fileExists(path)) return LOAD_MISSING;
  // A file that is there but does not open or read (a failing card, a passing error of
  // the system) may hold the player's progress: it is never taken for defaults.
  AFILE* file = io->open(path, "rb");
  if (!file) return LOAD_UNREADABLE;
  std::vector<uint8_t> bytes;
  int32_t version = 0;
  bool unreadable = false;
  ProfileReadResult result = ReadWholeFile(file, bytes, version, unreadable);
  unreadable = unreadable || file->readFailed;
  io->close(file);
  if (unreadable) return LOAD_UNREADABLE;
  PlayerProfile& profile = m_profiles[slot];
  if (result == PROFILE_READ_OK) result = ReadProfileFile(bytes.data(), bytes.size(), profile);
  if (result == PROFILE_READ_WRONG_VERSION) KeepOtherVersionAside(io, path, version);
  if (result != PROFILE_READ_OK) return LOAD_DAMAGED;
  UpdateProfileFromLoad(&profile);
  return LOAD_DONE;
}

int ProfileManager::LoadProfile(int slot) {
  if (slot < 0 || slot >= PROFILE_COUNT) return 1;
  if (m_loadAttempted[slot]) return 1;
  m_loadAttempted[slot] = true;
  m_unreadable[slot] = false;
  m_profiles[slot].Init(false);
  switch (ReadSlot(slot)) {
    case LOAD_DONE: return 1;
    case LOAD_UNREADABLE: m_unreadable[slot] = true; return 0;
    case LOAD_DAMAGED: return 0;
    case LOAD_MISSING: break;
  }
  // A missing file beside a backup that exists is restored from the backup, never the
  // backup overwritten with defaults.
  const int backup = GetBackupSlot(slot);
  if (backup != slot && SlotFileExists(backup)) return 0;
  ApplyProfileOptions(&m_profiles[slot]);
  SaveCurrentProfile();
  return 1;
}

void ProfileManager::RestoreFromBackup(int slot, int backup) {
  const bool rewritten = SaveProfile(&m_profiles[backup], slot);
  m_currentSlot = slot;
  if (rewritten) {
    m_loadAttempted[slot] = false;
    if (LoadProfile(slot)) return;
  }
  // The slot's file does not hold the backup: the slot plays on with the backup's data
  // (the catalogues already hold its states), so that the next save writes that to both
  // files and never the defaults over the backup. Until then the profile is unsaved.
  ProfileBytesSink copy;
  WriteProfileFile(m_profiles[backup], copy);
  ReadProfileFile(copy.m_bytes.data(), copy.m_bytes.size(), m_profiles[slot]);
  m_unsaved[slot] = true;
}

int ProfileManager::SetCurrentProfile(int slot) {
  // A slot loaded afresh is no longer kept from the saves by an earlier start.
  if (InRange(slot) && !m_loadAttempted[slot]) m_filesKept[slot] = false;
  m_currentSlot = slot;
  const int loaded = LoadProfile(slot);
  if (loaded) return loaded;
  const int backup = GetBackupSlot(slot);
  m_currentSlot = backup;
  // A missing backup is not created here: the defaults below go to both files.
  bool backupLoaded = false;
  bool backupUnreadable = false;
  if (backup != slot && SlotFileExists(backup)) {
    backupLoaded = LoadProfile(backup) == 1;
    backupUnreadable = !backupLoaded && m_unreadable[backup];
  }
  if (backupLoaded) {
    RestoreFromBackup(slot, backup);
    return 1;
  }
  m_currentSlot = slot;
  ApplyProfileOptions(&m_profiles[slot]);
  // A file that could not be read may hold the progress that no other file held: both
  // files stay as they are, and the next start reads them again. Only a reset writes
  // over them.
  m_filesKept[slot] = m_unreadable[slot] || backupUnreadable;
  if (!m_filesKept[slot]) {
    SaveCurrentProfile();
  } else {
    const char* unread = PROFILE_FILES[m_unreadable[slot] ? slot : backup];
    __android_log_print(ANDROID_LOG_WARN, kTag,
                        "%s cannot be read: the profile files are kept as they are and this run is not saved", unread);
  }
  return 1;
}

bool ProfileManager::SaveProfile(PlayerProfile* profile, int slot) { return WriteSlot(profile, slot, true); }

bool ProfileManager::WriteSlot(PlayerProfile* profile, int slot, bool syncFolder) {
  ProfileRecordsSink records;
  if (!RecordSave(profile, records)) return false;
  long size = 0;
  AFILE* file = WriteReplacement(records, slot, size);
  return file && Game::GetIOManager()->commitReplacement(file, size, syncFolder);
}

bool ProfileManager::RecordSave(PlayerProfile* profile, ProfileRecordsSink& records) {
  if (!profile) return false;
  UpdateProfileForSave(profile);
  records.Reserve(*profile);
  WriteProfileFile(*profile, records);
  return true;
}

AFILE* ProfileManager::WriteReplacement(const ProfileRecordsSink& records, int slot, long& size) {
  char path[PATH_SIZE];
  if (!GetRealSaveFilePath(slot, path, sizeof(path))) return nullptr;
  AFILE* file = Game::GetIOManager()->openReplacement(path);
  if (!file) return nullptr;
  ReplacementSink sink(file);
  records.Replay(sink);
  size = sink.Offered();
  return file;
}

void ProfileManager::SaveCurrentProfile() {
  // The profile is refreshed and laid out once; both files get the same bytes.
  ProfileRecordsSink records;
  if (!RecordSave(GetCurrentProfile(), records)) return;
  if (m_filesKept[m_currentSlot]) return;
  // A save that fails is made again, whole, at the next chance (SaveUnsavedProfile), so
  // that a race finished while the storage failed once is not lost.
  m_unsaved[m_currentSlot] = !WriteCurrentFiles(records);
}

void ProfileManager::SaveUnsavedProfile() {
  if (IsCurrentProfileUnsaved()) SaveCurrentProfile();
}

bool ProfileManager::WriteCurrentFiles(const ProfileRecordsSink& records) {
  IOManager* io = Game::GetIOManager();
  long mainSize = 0, backupSize = 0;
  AFILE* main = WriteReplacement(records, m_currentSlot, mainSize);
  if (!main) return false;
  AFILE* backup = WriteReplacement(records, GetBackupSlot(m_currentSlot), backupSize);
  // Both files start towards storage before the main file's sync waits for its own: the
  // backup's bytes travel with them, and its own sync finds little left to do.
  io->startReplacement(main);
  if (backup) io->startReplacement(backup);
  // Both files are on storage before either takes its name, so that the backup's sync
  // finds its bytes committed with the main file's instead of committing the main file's
  // rename. The backup is synced only when the main file was, and renamed only after it:
  // the backup keeps the previous save until the main file holds the new one whole. Both
  // renames reach storage with one sync of the folder: should only the later one last,
  // each file is still a whole save. A failed sync makes its file's commit fail.
  if (io->syncReplacement(main, mainSize) && backup) io->syncReplacement(backup, backupSize);
  if (!io->commitReplacement(main, mainSize, false)) {
    io->abandonReplacement(backup);
    return false;
  }
  const bool backupStored = backup && io->commitReplacement(backup, backupSize, false);
  char path[PATH_SIZE];
  const bool synced = GetRealSaveFilePath(m_currentSlot, path, sizeof(path)) && io->syncFolder(path);
  return backupStored && synced;
}
