// The sound table's flags, loading and release of the sounds' data sources.
#include "game/sound/SoundManager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <sys/time.h>

#include "engine/WumUtils.h"
#include "kestrbase/file/DataFolder.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "os/RandomSources.h"
#include "platform/hub/DeviceConfig.h"

namespace {

// The millisecond part of the wall clock when the library is loaded: the first music seed.
uint32_t LoadTimeMilliseconds() {
  timeval now = {};
  gettimeofday(&now, nullptr);
  return static_cast<uint32_t>(now.tv_usec / 1000);
}
// Defined before the listing below, since variables in one source file are initialised in order: a
// seed set through the callback cannot then be overwritten by this one.
uint32_t s_loadTimeSeed = LoadTimeMilliseconds();

// A restart of the random sources gives the music its seed, in the manager there is and
// in the next one made.
void RestartMusicSeed(uint32_t seed) {
  s_loadTimeSeed = seed;
  if (SoundManager* sounds = SoundManager::PeekInstance()) sounds->SetMusicSeed(seed);
}
[[maybe_unused]] const bool s_musicSeedListed = strova::os::listRandomSource(&RestartMusicSeed);

// The file name's prefix picks the loading mode, the id range the volume group and the extension
// the decoder. A "mem_od" file ending in ".wav" at id 300 gets 0x10 | 4 | 0x1000 = 0x1014. An
// unlisted extension leaves decoder 0, which LoadSound refuses.
uint32_t FlagsFor(int id) {
  const char* file = Audio::AUDIO_FILENAME[id];
  uint32_t flags;
  if (std::strncmp(file, "mem_od", 6) == 0)
    flags = SoundManager::FLAG_IN_MEMORY;
  else if (std::strncmp(file, "mem_gp", 6) == 0)
    flags = DeviceConfig::s_useFullSounds ? SoundManager::FLAG_STREAMED : SoundManager::FLAG_IN_MEMORY;
  else
    flags = SoundManager::FLAG_STREAMED;

  if (id >= 590 && id <= 606)
    flags |= SoundManager::GROUP_MUSIC;
  else if ((id >= 90 && id <= 255) || (id >= 631 && id <= 634))
    flags |= SoundManager::GROUP_VOICES;
  else if ((id >= 256 && id <= 556) || id == 630)
    flags |= SoundManager::GROUP_ENGINE;
  else
    flags |= SoundManager::GROUP_EFFECTS;

  const char* dot = std::strrchr(file, '.');
  if (dot) {
    if (std::strcmp(dot, ".wav") == 0)
      flags |= 1u << SoundManager::FLAG_DECODER_SHIFT;
    else if (std::strcmp(dot, ".wmn") == 0)
      flags |= 4u << SoundManager::FLAG_DECODER_SHIFT;
    else if (std::strcmp(dot, ".mpc") == 0)
      flags |= 3u << SoundManager::FLAG_DECODER_SHIFT;
  }
  return flags;
}

}  // namespace

SoundManager::SoundManager() : m_randomSeed(s_loadTimeSeed) {
  // The block is raw memory, so each row is constructed in place. If the allocation fails the
  // table stays null, and the loading methods check for that.
  void* block = CustomAlloc(static_cast<unsigned>(sizeof(Entry) * Audio::AUDIO_COUNT));
  if (block) {
    m_entries = static_cast<Entry*>(block);
    for (int id = 0; id < Audio::AUDIO_COUNT; ++id) new (&m_entries[id]) Entry();
  }
  m_engine = wum::WumEngine::GetWumEngine();
  if (m_engine) m_engine->Initialize();
}

SoundManager::~SoundManager() {
  if (m_entries) {
    // Every row lets go of its data and emitter handles while the engine still exists; the engine
    // is destroyed last. Rows made by placement new need their destructors called by hand before
    // the block is freed.
    for (int id = 0; id < Audio::AUDIO_COUNT; ++id) {
      m_entries[id].data = wum::DataHandle();
      m_entries[id].kept = wum::EmitterHandle();
    }
    for (int id = 0; id < Audio::AUDIO_COUNT; ++id) m_entries[id].~Entry();
    CustomFree(m_entries);
    m_entries = nullptr;
  }
  wum::WumEngine::DestroyWumEngine();
  m_engine = nullptr;
}

void SoundManager::Init() {
  if (!m_entries) return;
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id) {
    // Flags come first because LoadSound reads the decoder, group and loading mode from them.
    // In-memory rows get only their flags here.
    m_entries[id].flags = FlagsFor(id);
    if (m_entries[id].flags & FLAG_STREAMED) LoadSound(id);
  }
}

void SoundManager::LoadSound(int id) {
  if (!ValidId(id) || !m_entries || !m_engine) return;
  Entry& entry = m_entries[id];
  // A loaded row or one marked missing returns at once, so repeated calls are cheap.
  if (entry.missing || m_engine->IsValid(entry.data)) return;
  const int decoder = static_cast<int>((entry.flags & FLAG_DECODER_MASK) >> FLAG_DECODER_SHIFT);
  if (decoder != 1 && decoder != 3 && decoder != 4) return;
  // A plain buffer: library code keeps its allocations on one side of the C++ runtime.
  char path[1024];
  // No separator is added between the data folder and "Audio". The returned length is that of the
  // full path, so 1024 or more means it was cut and the load is dropped.
  const int length = std::snprintf(path, sizeof(path), "%s%s/%s", GetDataFolder(), "Audio", Audio::AUDIO_FILENAME[id]);
  if (length < 0 || length >= static_cast<int>(sizeof(path))) return;
  const int group = static_cast<int>(entry.flags & FLAG_GROUP_MASK);
  const wum::WumSourceLoadingFlags loading =
      (entry.flags & FLAG_IN_MEMORY) ? wum::WUM_SOURCE_LOADING_TO_RAM : wum::WUM_SOURCE_LOADING_STREAMED;
  entry.data = wum::WumUtils::LoadDataSourceFromFileEx(path, decoder, loading, group);
  entry.missing = !m_engine->IsValid(entry.data);
  // Updated only on success and left alone by the unloads, so it still identifies the row's last
  // good source.
  if (!entry.missing) entry.loadedSource = entry.data.GetId();
}

// Stops the sound with a 50 ms fade, then clears the missing mark so that the next load tries the
// file again. Streamed rows keep their source open.
void SoundManager::UnloadSound(int id) {
  if (!ValidId(id) || !m_entries) return;
  Stop(id, 50, -1);
  m_entries[id].missing = false;
  if (m_entries[id].flags & FLAG_IN_MEMORY) m_entries[id].data = wum::DataHandle();
}

void SoundManager::UnloadAllSounds() {
  StopAllSounds();
  if (!m_entries) return;
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id) {
    m_entries[id].missing = false;
    if (m_entries[id].flags & FLAG_IN_MEMORY) m_entries[id].data = wum::DataHandle();
  }
}

// All id names are searched before any file name, so an id name wins if both match. Null or
// unknown names give -1, which ValidId refuses.
int SoundManager::GetSoundID(const char* name) const {
  if (!name) return -1;
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id)
    if (std::strcmp(Audio::AUDIO_ID_NAME[id], name) == 0) return id;
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id)
    if (std::strcmp(Audio::AUDIO_FILENAME[id], name) == 0) return id;
  return -1;
}

// Does not load: a row without a source gives an empty handle, so in-memory sounds need LoadSound
// first.
wum::DataHandle SoundManager::GetWumDataHandle(int id) const {
  if (!ValidId(id) || !m_entries) return wum::DataHandle();
  return m_entries[id].data;
}

void SoundManager::SuspendEngine() {
  if (m_engine) m_engine->SuspendEngine();
}

void SoundManager::ResumeEngine() {
  if (m_engine) m_engine->ResumeEngine();
}

void SoundManager::Shutdown() {
  if (m_engine) m_engine->Shutdown();
}
