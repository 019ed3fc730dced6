// Playing, stopping, pausing and moving the sounds; groups and the master volume.
#include <cfloat>

#include "game/sound/SoundManager.h"
#include "JavaCallbacks.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"

namespace {

SoundManager::ExternalMusicQuery s_externalMusicQuery = &nativeIsExternalMusicActive;
SoundManager::StartListener s_startListener = nullptr;
SoundManager::ListenerFrame s_listenerFrame = nullptr;

// Play3D lets only one of these sounds run at a time when DeviceConfig::s_useFullSounds is off.
bool IsRestricted3D(int id) { return (id >= 31 && id <= 48) || (id >= 60 && id <= 71); }

const int kMusicDBLabel = 2;  // "sound_music_lvl"

}  // namespace

void SoundManager::SetExternalMusicQuery(ExternalMusicQuery query) {
  // Null falls back to the native query, so RefreshMusicGroup can call through the pointer without
  // a test.
  s_externalMusicQuery = query ? query : &nativeIsExternalMusicActive;
}

void SoundManager::SetStartListener(StartListener listener) { s_startListener = listener; }

void SoundManager::SetListenerFrame(ListenerFrame frame) { s_listenerFrame = frame; }

void SoundManager::NoteStarted(const wum::DataHandle& data) {
  // The manager is looked up only when a listener is set, and PeekInstance may give null, which
  // ends the call quietly.
  SoundManager* sound = s_startListener ? PeekInstance() : nullptr;
  if (!sound || !sound->m_entries || data.IsInvalid()) return;
  for (int id = 0; id < sound->m_entryCount; ++id) {
    // Turns a data handle back into a sound id by a linear search; if two entries share a source,
    // the lowest id is reported.
    if (sound->m_entries[id].loadedSource != data.GetId()) continue;
    s_startListener(id);
    return;
  }
}

// Play2D and Play3D call this before each start, so a changed setting or external music takes
// effect with the next sound. The stored level is a percentage: 70 becomes a gain of 0.7, and
// external music forces 0.
void SoundManager::RefreshMusicGroup() {
  if (s_externalMusicQuery() == 1)
    SetVolume(GROUP_MUSIC, 0.0f);
  else
    SetVolume(GROUP_MUSIC, static_cast<float>(Game::GetFlashDB()->ReadFromDBDouble(kMusicDBLabel) / 100.0));
}

// An entry remembers a single emitter, so its slot number is always 0. The previous one is cut
// without a fade here, and the caller stores the new emitter in entry.kept once it has started.
int SoundManager::KeptSlot(Entry& entry) {
  entry.currentSlot = 0;
  m_engine->Stop(entry.kept, 0.0f);  // nothing for a dead or empty handle
  return 0;
}

int SoundManager::EmittersOf(Entry& entry, wum::EmitterHandle* out) {
  return m_engine->GetEmitterHandles(entry.data, out, MAX_EMITTERS_PER_SOUND);
}

// Returns 0 when the emitter is kept (loop or keep). The result -1 covers both a sound that did
// not start and a one-shot that did, so it can't be read as failure alone.
int SoundManager::Play2D(int id, bool loop, int fadeMs, bool keep) {
  if (!m_entries || !m_engine) return -1;
  RefreshMusicGroup();
  if (id == -1 || !ValidId(id)) return -1;
  // Ids 90 to 255 share one voice channel: a new one is refused while the last one still plays.
  // The id is recorded before the data is known to be ready; a voice that fails to start is simply
  // not playing, so it blocks nothing.
  if (id >= 90 && id <= 255) {
    if (m_currentVoice != -1 && IsSoundPlaying(m_currentVoice, -1)) return -1;
    m_currentVoice = id;
  }
  Entry& entry = m_entries[id];
  if (!m_engine->IsValid(entry.data)) LoadSound(id);
  // This runs before the readiness test, so an earlier kept emitter ends even when the new one
  // can't start.
  const int slot = (loop || keep) ? KeptSlot(entry) : -1;
  if (!m_engine->IsReady(entry.data)) return -1;  // false for a dead handle too
  wum::EmitterHandle emitter = m_engine->CreateEmitterAsync(entry.data, 0, nullptr);
  m_engine->Set3DEmitterParameterf(emitter, 2, FLT_MAX);
  m_engine->SetGroup(emitter, static_cast<int>(entry.flags & FLAG_GROUP_MASK));
  // The engine takes seconds: a fadeMs of 250 is passed as 0.25.
  m_engine->Play(emitter, loop, static_cast<float>(fadeMs) / 1000.0f);
  if (s_startListener) s_startListener(id);
  if (loop || keep) entry.kept = emitter;
  return slot;
}

int SoundManager::Play3D(int id, const strova::core::vector3d<float>& position, bool loop, float rolloff) {
  if (!m_entries || !m_engine) return -1;
  RefreshMusicGroup();
  if (!ValidId(id)) return -1;
  if (!DeviceConfig::s_useFullSounds && IsRestricted3D(id)) {
    // Unlike the voices in Play2D, the newcomer wins here: the previous restricted sound fades out
    // over 50 ms, even when it has the same id.
    if (m_lastRestricted != -1) Stop(m_lastRestricted, 50, -1);
    m_lastRestricted = id;
  }
  Entry& entry = m_entries[id];
  if (!m_engine->IsValid(entry.data)) LoadSound(id);
  const int slot = loop ? KeptSlot(entry) : -1;
  if (!m_engine->IsReady(entry.data)) return -1;  // false for a dead handle too
  wum::EmitterHandle emitter = m_engine->CreateEmitterAsync(entry.data, 0, nullptr);
  // The engine gets the offset from the listener, worked out once at the start. A sound that
  // should follow its source, or a moving camera, needs Update3DPos afterwards.
  const strova::core::vector3d<float> relative = GetRelativeToListener(position);
  m_engine->Set3DEmitterPosition(emitter, relative.X, relative.Y, relative.Z);
  m_engine->Set3DEmitterParameterf(emitter, 3, rolloff);
  m_engine->SetGroup(emitter, static_cast<int>(entry.flags & FLAG_GROUP_MASK));
  m_engine->Play(emitter, loop, 0.0f);
  if (s_startListener) s_startListener(id);
  if (loop) entry.kept = emitter;
  return slot;
}

int SoundManager::StartSound(int id, bool loop, float gain, float pitch, bool) {
  const int slot = Play2D(id, loop, 0, false);
  if (slot == -1) return -1;
  // Gain and pitch are set through the kept emitter, which is why they need slot 0 from Play2D.
  SetSoundVolume(id, slot, gain);
  SetSoundPitch(id, slot, pitch);
  return slot;
}

// Projects the offset from the eye onto the view's side, up and forward axes. With the eye at the
// origin, the target at (0, 0, 10) and up (0, 1, 0), side is (-1, 0, 0), so position (5, 0, 3)
// gives (-5, 0, 3). Without a frame, or with eye and target equal, the result is (0, 0, 0), which
// places the sound at the listener.
strova::core::vector3d<float> SoundManager::GetRelativeToListener(const strova::core::vector3d<float>& position) {
  typedef strova::core::vector3d<float> V;
  V eye, target, up;
  if (!s_listenerFrame || !s_listenerFrame(eye, target, up)) return V(0, 0, 0);
  V forward = target - eye;
  if (forward.X == 0 && forward.Y == 0 && forward.Z == 0) return V(0, 0, 0);
  forward.normalize();
  V side = forward.crossProduct(up);
  side.normalize();
  // The second cross product makes an up axis square to the view, even when the given up vector
  // leans.
  const V upright = side.crossProduct(forward);
  const V d = position - eye;
  return V(side.dotProduct(d), upright.dotProduct(d), forward.dotProduct(d));
}

// Slot -1 stops the emitters the engine lists for the sound and slot 0 only the kept one; other
// slots do nothing. The handle is cleared while the fade may still run, so later calls for slot 0
// no longer reach that emitter.
void SoundManager::Stop(int id, int fadeMs, int slot) {
  if (!ValidId(id) || !m_entries || !m_engine) return;
  Entry& entry = m_entries[id];
  if (!m_engine->IsReady(entry.data)) return;  // false for a dead handle too
  const float fade = static_cast<float>(fadeMs) / 1000.0f;
  if (slot == -1) {
    wum::EmitterHandle emitters[MAX_EMITTERS_PER_SOUND];
    const int count = EmittersOf(entry, emitters);
    for (int i = 0; i < count; ++i) m_engine->Stop(emitters[i], fade);
    entry.kept = wum::EmitterHandle();
  } else if (slot == 0) {
    m_engine->Stop(entry.kept, fade);
    entry.kept = wum::EmitterHandle();
  }
}

void SoundManager::StopSound(int id, int slot) {
  if (!ValidId(id) || slot != 0 || !m_entries || !m_engine) return;
  m_engine->Stop(m_entries[id].kept, 0.0f);  // nothing for a dead or empty handle
}

void SoundManager::StopAllSounds() {
  if (!m_entries || !m_engine) return;
  m_engine->StopAllEmitters(0xFFFFFFFFu, 0.0f);
  for (int id = 0; id < Audio::AUDIO_COUNT; ++id) m_entries[id].kept = wum::EmitterHandle();
  // Clears the track and the random choice but leaves m_musicOn as it was, so a later
  // SetMusicTrack starts playing at once if music was on.
  SetMusicTrack(-1);
  m_pauseCount = 0;
}

// Slot -1 asks whether any emitter of the sound plays, slot 0 asks about the kept one, and bad
// arguments count as not playing.
int SoundManager::IsSoundPlaying(int id, int slot) {
  if (!ValidId(id) || slot < -1 || slot >= 1 || !m_entries || !m_engine) return 0;
  Entry& entry = m_entries[id];
  if (slot == -1) {
    wum::EmitterHandle emitters[MAX_EMITTERS_PER_SOUND];
    const int count = EmittersOf(entry, emitters);
    for (int i = 0; i < count; ++i)
      if (m_engine->IsPlaying(emitters[i])) return 1;
    return 0;
  }
  return m_engine->IsPlaying(entry.kept) ? 1 : 0;  // false for a dead or empty handle
}

void SoundManager::Pause(int id) {
  if (!ValidId(id) || !m_entries || !m_engine) return;
  Entry& entry = m_entries[id];
  if (!m_engine->IsValid(entry.data)) return;
  wum::EmitterHandle emitters[MAX_EMITTERS_PER_SOUND];
  const int count = EmittersOf(entry, emitters);
  for (int i = 0; i < count; ++i) m_engine->Pause(emitters[i], 0.0f);
}

void SoundManager::Resume(int id) {
  if (!ValidId(id) || !m_entries || !m_engine) return;
  Entry& entry = m_entries[id];
  if (!m_engine->IsValid(entry.data)) return;
  wum::EmitterHandle emitters[MAX_EMITTERS_PER_SOUND];
  const int count = EmittersOf(entry, emitters);
  for (int i = 0; i < count; ++i) m_engine->Resume(emitters[i], 0.0f);
}

void SoundManager::PauseAllSounds() {
  // Pauses nest: the first call pauses the engine, later ones only raise the count, and
  // ResumeAllSounds must be called as often.
  if (m_pauseCount == 0) {
    m_paused = 1;
    if (m_engine) m_engine->PauseAllEmitters(0xFFFFFFFFu, 0.0f);
  }
  ++m_pauseCount;
  // With the flag cleared, RandomMusicUpdate can't start a new track during the pause.
  m_randomMusic = 0;
}

void SoundManager::ResumeAllSounds() {
  if (m_pauseCount > 0) --m_pauseCount;
  if (m_pauseCount != 0) return;
  m_paused = 0;
  if (m_engine) m_engine->ResumeAllEmitters(0xFFFFFFFFu, 0.0f);
  // Rebuilds the flag that PauseAllSounds cleared from the track itself: 590 to 601 is the range
  // DrawRaceTrack draws from.
  if (m_musicTrack >= 590 && m_musicTrack <= 601) m_randomMusic = 1;
}

// Stored positions are relative to the listener, so this is needed when the camera moves as well
// as when the source does.
void SoundManager::Update3DPos(int id, const strova::core::vector3d<float>& position, int slot) {
  if (!ValidId(id) || !m_entries || !m_engine) return;
  Entry& entry = m_entries[id];
  if (!m_engine->IsValid(entry.data)) return;
  const strova::core::vector3d<float> relative = GetRelativeToListener(position);
  if (slot == 0) {
    m_engine->Set3DEmitterPosition(entry.kept, relative.X, relative.Y, relative.Z);
  } else if (slot == -1) {
    wum::EmitterHandle emitters[MAX_EMITTERS_PER_SOUND];
    const int count = EmittersOf(entry, emitters);
    for (int i = 0; i < count; ++i) m_engine->Set3DEmitterPosition(emitters[i], relative.X, relative.Y, relative.Z);
  }
}

void SoundManager::SetSoundVolume(int id, int slot, float gain) {
  if (!ValidId(id) || slot != 0 || !m_entries || !m_engine) return;
  m_engine->SetGain(m_entries[id].kept, gain, 0.0f);  // nothing for a dead or empty handle
}

void SoundManager::SetSoundPitch(int id, int slot, float pitch) {
  if (!ValidId(id) || slot != 0 || !m_entries || !m_engine) return;
  m_engine->SetPitch(m_entries[id].kept, pitch, 0.0f);  // nothing for a dead or empty handle
}

void SoundManager::SetVolume(int group, float gain) {
  if (!m_engine) return;
  // The group is taken as its low byte; a shift of 32 or more would be undefined, and
  // such a group names no engine group.
  const unsigned bit = static_cast<unsigned>(group) & 0xFFu;
  // The engine takes a bit mask here: group 3 becomes 8, and a group of 32 or more becomes an
  // empty mask.
  const unsigned mask = bit < 32 ? 1u << bit : 0u;
  m_engine->SetGroupGain(mask, gain, 0.0f);
}

float SoundManager::GetVolume(int group) { return m_engine ? m_engine->GetGroupGain(group) : 0.0f; }

void SoundManager::SetMasterVolume(float volume) {
  // A volume of 1.0 reaches the engine as a gain of 0.5.
  if (m_engine) m_engine->SetMasterGain(volume * 0.5f, 0.0f);
}

float SoundManager::GetMasterVolume() { return m_engine ? m_engine->GetMasterGain() : 0.0f; }

void SoundManager::SetListener(const strova::core::vector3d<float>& position,
                               const strova::core::vector3d<float>& velocity,
                               const strova::core::vector3d<float>& forward, const strova::core::vector3d<float>& up) {
  if (!m_engine) return;
  m_engine->Set3DListenerPosition(position.X, position.Y, position.Z);
  m_engine->Set3DListenerVelocity(velocity.X, velocity.Y, velocity.Z);
  m_engine->Set3DListenerOrientation(forward.X, forward.Y, forward.Z, up.X, up.Y, up.Z);
}
