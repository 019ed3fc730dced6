// The emitter side of the engine: creation and kill, the requests, the emitter update pass,
// groups, master gain, priority banks, suspension, the listener and the debug report.
#include <cfloat>
#include <cstring>

#include "engine/WumEngineInternal.h"
#include "engine/WumEngineInternalAccess.h"
#include "system/Console.h"

namespace wum {

namespace {

// Keeps an emitter's group within 0 to 31, so that it has a bit in the group masks and an entry in
// the gain arrays. Anything else, such as 32 or -1, is reported and becomes group 0.
int checkedGroup(int group) {
  if (group < 0 || group > 31) {
    Console::GetInstance()->Print(3, "Emitter group Id cannot be %d (needs %d~%d), set to k_nWumGroupId_default\n", group,
                                  0, 31);
    return 0;
  }
  return group;
}

}  // namespace

// Builds the emitter while holding the read side of the live data controller, since the stream,
// decoder and data source are used until the emitter is registered with its source. Every early
// return has to release that access and undo what was already made. The synchronous path creates
// the cursors here; the asynchronous path makes the emitter without any, from the track parameters
// the data source already knows.
EmitterHandle WumEngineInternal::MakeEmitter(DataHandle& handle, int priority, void* driverParams, bool async) {
  m_liveDataAccess.GetReadAccess();
  DataObj* data = GetDataObject(handle);
  if (!data || !data->IsReady()) {
    Console::GetInstance()->Print(3, "%s\n", data ? "Data source not ready yet, cannot create emitter"
                                                  : "Could not get a data source, cannot create emitter");
    m_liveDataAccess.ReleaseReadAccess();
    return EmitterHandle();
  }
  // Without a voice an emitter would die at the next update: none is made (the game asks
  // again frame after frame while the output is down, and would allocate for it each time).
  if (!m_driver || !m_driver->CanCreateSources()) {
    m_liveDataAccess.ReleaseReadAccess();
    return EmitterHandle();
  }
  StreamInterface* stream = data->GetStream();
  DecoderInterface* decoder = data->GetDecoder();
  int decoderType = decoder ? decoder->GetType() : -1;
  EmitterObj* emitter = nullptr;
  // The slot is chosen once and used for both the emitter and its handle, so the two refer to the
  // same time stamp.
  int slot = NextSlot();
  if (!async) {
    // The decoder cursor reads through the stream cursor, so the stream cursor is made first. When
    // there is no stream, streamCursor is null and the decoder step is skipped, which leaves a
    // single check on cursor for all the failures.
    StreamCursorInterface* streamCursor = stream ? stream->CreateNewCursor() : nullptr;
    DecoderCursorInterface* cursor = streamCursor && decoder ? decoder->CreateNewCursor(streamCursor) : nullptr;
    if (!cursor) {
      if (streamCursor) stream->DestroyCursor(streamCursor);
      m_liveDataAccess.ReleaseReadAccess();
      return EmitterHandle();
    }
    TrackParams params = cursor->GetTrackParams();
    DriverSourceInterface* source = nullptr;
    if (params.channels >= 1 && m_driver) source = m_driver->CreateDriverSource(&params, driverParams, priority);
    // The buffer size depends on both the driver source and the cursor. A result of zero or less
    // means no emitter is made, and the cleanup below runs.
    int size = EmitterObj::BufferSize(source, cursor);
    if (size > 0)
      emitter = new EmitterObj(GetFreeEmitterObjectId(), slot, data, cursor, source, priority, data->GetPriorityBankId(),
                               size, decoderType);
    if (!emitter) {
      // Undone in reverse order: the decoder cursor still refers to the stream cursor, so it goes
      // first. Both pointers are known to be non-null here, because cursor could not exist without
      // a decoder and a stream.
      decoder->DestroyCursor(cursor);
      stream->DestroyCursor(streamCursor);
      if (source && m_driver) m_driver->DestroyDriverSource(source);
      m_liveDataAccess.ReleaseReadAccess();
      return EmitterHandle();
    }
  } else {
    // No cursor exists yet to ask for the format, so it comes from the data source. A channel
    // count below 1 is refused before a driver source is made for it.
    TrackParams params = data->GetTrackParams();
    if (!stream || !decoder || params.channels < 1) {
      m_liveDataAccess.ReleaseReadAccess();
      return EmitterHandle();
    }
    DriverSourceInterface* source = m_driver ? m_driver->CreateDriverSource(&params, driverParams, priority) : nullptr;
    emitter = new EmitterObj(GetFreeEmitterObjectId(), slot, data, source, priority, data->GetPriorityBankId(), params,
                             decoderType);
    if (!emitter) {
      if (source && m_driver) m_driver->DestroyDriverSource(source);
      m_liveDataAccess.ReleaseReadAccess();
      return EmitterHandle();
    }
  }
  emitter->SetGroup(checkedGroup(data->GetGroup()));
  // Registered by id while the data access is still held, so the source knows of its emitter
  // before anyone can take the write side. KillEmitter undoes this with UnregisterEmitter.
  data->RegisterEmitter(emitter->GetId());
  m_liveDataAccess.ReleaseReadAccess();
  // Made before the emitter is put in the map. Once it is there, other threads can reach it and
  // kill it, and reading its id from the pointer would no longer be sound.
  EmitterHandle result(emitter->GetId(), Cell(), emitter, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
  m_newEmitterAccess.GetWriteAccess();
  // Only the new map is locked for the insert. UpdateEmitters moves the emitter to the live map on
  // its next pass.
  m_newEmitters.Add(emitter);
  m_newEmitterAccess.ReleaseWriteAccess();
  return result;
}

EmitterHandle WumEngineInternal::CreateEmitter(DataHandle& data, int priority, void* driverParams) {
  return MakeEmitter(data, priority, driverParams, false);
}

EmitterHandle WumEngineInternal::CreateEmitterAsync(DataHandle& data, int priority, void* driverParams) {
  return MakeEmitter(data, priority, driverParams, true);
}

// Detaching and tearing down are separate steps. The write side is held only while the emitter
// leaves the maps; after that no lookup can find it, and this thread alone owns it. A second kill
// of the same id gets null from the detach and does nothing.
void WumEngineInternal::KillEmitter(EmitterHandle& handle) {
  m_liveEmitterAccess.GetWriteAccess();
  EmitterObj* emitter = DetachEmitterObject(handle.GetId());
  m_liveEmitterAccess.ReleaseWriteAccess();
  if (emitter) KillEmitter(emitter);
}

// The emitter is detached from both maps (stamp raised, its source's kill count raised).
void WumEngineInternal::KillEmitter(EmitterObj* emitter) {
  Console::GetInstance()->Print(5, "Killing Emitter %lld\n", emitter->GetId());
  // The bank lets go of the emitter first, so that it holds no pointer to an object about to be
  // deleted.
  if (m_banks) m_banks->RemoveEmitter(emitter->GetPriorityBankId(), emitter);
  // The driver source is taken out of the emitter and destroyed before the decoder cursor is
  // touched, so the voice is gone before the data behind it.
  DriverSourceInterface* source = emitter->TakeDriverSource();
  if (source && m_driver) m_driver->DestroyDriverSource(source);
  emitter->CleanUp();
  DataObj* data = emitter->GetDataObj();
  DecoderCursorInterface* cursor = emitter->TakeDecoderCursor();
  // Held while the source's decoder and stream are used to destroy the cursors and while the
  // emitter is unregistered, which keeps the source pass from changing the registry meanwhile.
  m_liveDataAccess.GetReadAccess();
  if (cursor) {
    // Read now because the decoder cursor is the only link to the stream cursor and is destroyed
    // just below.
    StreamCursorInterface* streamCursor = cursor->GetStreamCursor();
    if (data && data->GetDecoder())
      data->GetDecoder()->DestroyCursor(cursor);
    else
      delete cursor;
    if (streamCursor) {
      if (data && data->GetStream())
        data->GetStream()->DestroyCursor(streamCursor);
      else
        delete streamCursor;
    }
  }
  if (data) {
    data->UnregisterEmitter(emitter->GetId());
    // Queued after the emitter is unregistered, so whoever takes the source from the queue sees it
    // without this emitter.
    QueueDataObject(data);
  }
  m_liveDataAccess.ReleaseReadAccess();
  // The last touch of the data source: from here the source pass may destroy it.
  if (data) data->m_killsInFlight.fetch_sub(1, std::memory_order_release);
  delete emitter;
}

// Asks the priority bank for a place before any sound starts. An emitter that is already playing
// is reset and started again from there, so a second Play acts as a restart.
void WumEngineInternal::Play(EmitterObj* emitter, bool loop, float fade) {
  int bank = emitter->GetPriorityBankId();
  // Gives back any place the emitter already has, so that a restart does not compete with itself.
  // In a bank limited to one voice, replaying the emitter that holds it would otherwise find the
  // bank full.
  m_banks->RemoveEmitter(bank, emitter);
  if (!m_banks->AddEmitter(bank, emitter)) {
    // The bank refused the emitter, so it is stopped with no fade, even if it was playing before
    // this call. Its loop setting is left as it was.
    emitter->Stop(0.0f);
    return;
  }
  if (emitter->IsPlaying()) emitter->Reset();
  emitter->Play(fade);
  emitter->SetLoop(loop);
}

// The bank place is given up at once, not at the end of the fade. With a fade of 2 seconds,
// another emitter can take the place while this one is still fading out.
void WumEngineInternal::Stop(EmitterObj* emitter, float fade) {
  m_banks->RemoveEmitter(emitter->GetPriorityBankId(), emitter);
  emitter->Stop(fade);
}

void WumEngineInternal::Play(EmitterHandle& h, bool loop, float fade) {
  WithEmitter(h, [&](EmitterObj* e) {
    Play(e, loop, fade);
    return true;
  }, false);
}

void WumEngineInternal::Stop(EmitterHandle& h, float fade) {
  WithEmitter(h, [&](EmitterObj* e) {
    Stop(e, fade);
    return true;
  }, false);
}

// Runs one call on the emitter under the read side of the live controller. When the handle finds
// no emitter the call is skipped without a message, and the get calls leave the caller's variables
// as they were. The returned true serves only to give WithEmitter a result type.
#define WUM_EMITTER_DO(handle, call) WithEmitter(handle, [&](EmitterObj* e) { e->call; return true; }, false)

void WumEngineInternal::Pause(EmitterHandle& h, float fade) { WUM_EMITTER_DO(h, Pause(fade)); }
void WumEngineInternal::Resume(EmitterHandle& h, float fade) { WUM_EMITTER_DO(h, Resume(fade)); }
void WumEngineInternal::SetLoop(EmitterHandle& h, bool loop) { WUM_EMITTER_DO(h, SetLoop(loop)); }
void WumEngineInternal::SetGain(EmitterHandle& h, float gain, float fade) { WUM_EMITTER_DO(h, SetGain(gain, fade)); }
void WumEngineInternal::SetPitch(EmitterHandle& h, float pitch, float fade) { WUM_EMITTER_DO(h, SetPitch(pitch, fade)); }
void WumEngineInternal::SetPlayCursor(EmitterHandle& h, float seconds) { WUM_EMITTER_DO(h, SetPlayCursor(seconds)); }
void WumEngineInternal::SetAutoKillAfterDone(EmitterHandle& h, bool on) { WUM_EMITTER_DO(h, SetAutoKillAfterDone(on)); }
void WumEngineInternal::SetUserData(EmitterHandle& h, EmitterHandleUserData& d) { WUM_EMITTER_DO(h, SetUserData(d)); }
void WumEngineInternal::SetInteractiveMusicState(EmitterHandle& h, const char* s) {
  WUM_EMITTER_DO(h, SetInteractiveMusicState(s));
}
void WumEngineInternal::SetDSPEmitterParameter(EmitterHandle& h, int id, void* v) { WUM_EMITTER_DO(h, SetDSPParameter(id, v)); }
void WumEngineInternal::RegisterForEmitterStateChangeNotification(EmitterHandle& h, EmitterStateCallback cb, void* u) {
  WUM_EMITTER_DO(h, RegisterStateChangedCallback(cb, u));
}
void WumEngineInternal::UnregisterForEmitterStateChangeNotification(EmitterHandle& h) {
  WUM_EMITTER_DO(h, UnregisterStateChangedCallback());
}
void WumEngineInternal::Set3DEmitterPosition(EmitterHandle& h, float x, float y, float z) {
  // Ids 8, 9 and 10 are the three-component parameters: position, velocity and direction. The get
  // calls use the same ids.
  WUM_EMITTER_DO(h, Set3DParameter3f(8, x, y, z));
}
void WumEngineInternal::Set3DEmitterVelocity(EmitterHandle& h, float x, float y, float z) {
  WUM_EMITTER_DO(h, Set3DParameter3f(9, x, y, z));
}
void WumEngineInternal::Set3DEmitterDirection(EmitterHandle& h, float x, float y, float z) {
  WUM_EMITTER_DO(h, Set3DParameter3f(10, x, y, z));
}
void WumEngineInternal::Get3DEmitterPosition(EmitterHandle& h, float& x, float& y, float& z) {
  WUM_EMITTER_DO(h, Get3DParameter3f(8, x, y, z));
}
void WumEngineInternal::Get3DEmitterVelocity(EmitterHandle& h, float& x, float& y, float& z) {
  WUM_EMITTER_DO(h, Get3DParameter3f(9, x, y, z));
}
void WumEngineInternal::Get3DEmitterDirection(EmitterHandle& h, float& x, float& y, float& z) {
  WUM_EMITTER_DO(h, Get3DParameter3f(10, x, y, z));
}
void WumEngineInternal::Set3DEmitterParameteri(EmitterHandle& h, int id, int v) { WUM_EMITTER_DO(h, Set3DParameteri(id, v)); }
void WumEngineInternal::Set3DEmitterParameterf(EmitterHandle& h, int id, float v) { WUM_EMITTER_DO(h, Set3DParameterf(id, v)); }
void WumEngineInternal::Get3DEmitterParameteri(EmitterHandle& h, int id, int& v) { WUM_EMITTER_DO(h, Get3DParameteri(id, v)); }
void WumEngineInternal::Get3DEmitterParameterf(EmitterHandle& h, int id, float& v) {
  WUM_EMITTER_DO(h, Get3DParameterf(id, v));
}

// Sends the whole set under one lookup, so the emitter cannot be killed halfway through. Id 0 is
// the only integer; ids 1 to 7 are floats.
void WumEngineInternal::Set3DEmitterParameters(EmitterHandle& h, const Wum3DEmitterParameters& p) {
  WithEmitter(h, [&](EmitterObj* e) {
    e->Set3DParameteri(0, p.relativeToListener);
    // The order fixes the ids: entry id - 1 belongs to parameter id, so rolloffFactor at index 2
    // is sent as id 3. Get3DEmitterParameters has the same order, and the two lists must change
    // together.
    const float values[7] = {p.maxDistance,    p.referenceDistance, p.rolloffFactor, p.innerConeAngle,
                             p.outerConeAngle, p.outerConeGain,     p.parameter7};
    for (int id = 1; id <= 7; ++id) e->Set3DParameterf(id, values[id - 1]);
    return true;
  }, false);
}

void WumEngineInternal::Get3DEmitterParameters(EmitterHandle& h, Wum3DEmitterParameters& p) {
  WithEmitter(h, [&](EmitterObj* e) {
    e->Get3DParameteri(0, p.relativeToListener);
    // Pointers into the caller's struct, so each read lands straight in its field.
    float* values[7] = {&p.maxDistance,    &p.referenceDistance, &p.rolloffFactor, &p.innerConeAngle,
                        &p.outerConeAngle, &p.outerConeGain,     &p.parameter7};
    for (int id = 1; id <= 7; ++id) e->Get3DParameterf(id, *values[id - 1]);
    return true;
  }, false);
}

float WumEngineInternal::GetGain(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->GetGain(); }, 0.0f);
}
float WumEngineInternal::GetPitch(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->GetPitch(); }, 0.0f);
}
float WumEngineInternal::GetPlayCursor(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->GetPlayCursor(); }, 0.0f);
}
int WumEngineInternal::GetGroup(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->GetGroup(); }, 0);
}
// The new group's gain is heard from the next update pass, which sets the gain modifier from the
// emitter's current group.
void WumEngineInternal::SetGroup(EmitterHandle& h, int group) {
  WithEmitter(h, [group](EmitterObj* e) {
    e->SetGroup(checkedGroup(group));
    return true;
  }, false);
}
int WumEngineInternal::GetStatus(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->GetStatus(); }, 0);
}
bool WumEngineInternal::IsDone(EmitterHandle& h) {
  // The fallback is true, so code that waits for a sound to finish also ends when the emitter has
  // already been killed.
  return WithEmitter(h, [](EmitterObj* e) { return e->IsDone(); }, true);
}
bool WumEngineInternal::IsPlaying(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->IsPlaying(); }, false);
}
bool WumEngineInternal::IsAlive(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->IsAlive(); }, false);
}
bool WumEngineInternal::IsValid(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj*) { return true; }, false);
}
bool WumEngineInternal::IsReady(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->IsReady(); }, false);
}
EmitterHandleUserData WumEngineInternal::GetUserData(EmitterHandle& h) {
  return WithEmitter(h, [](EmitterObj* e) { return e->GetUserData(); }, EmitterHandleUserData());
}

DataHandle WumEngineInternal::GetData(EmitterHandle& h) {
  // Only the id leaves the lookup, with -1 standing for a dead emitter or one without a data
  // source. The data handle is then built from the id after the emitter access has been released,
  // with no object pointer in it.
  long long id = WithEmitter(h, [](EmitterObj* e) { return e->GetDataObj() ? e->GetDataObj()->GetId() : -1LL; }, -1LL);
  if (id == -1) return DataHandle();
  return DataHandle(id, Cell(), nullptr, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Many emitters

template <typename F>
void WumEngineInternal::ForEachEmitter(unsigned groupMask, F f) {
  // Live before new, as the lock order demands. With both read sides held, the merge in
  // UpdateEmitters cannot run, so an emitter does not move from one map to the other during the
  // walk and get visited twice or missed. The callback must not kill emitters or ask for a write
  // side.
  m_liveEmitterAccess.GetReadAccess();
  m_newEmitterAccess.GetReadAccess();
  for (const HandlableContainer* map : {&m_liveEmitters, &m_newEmitters})
    for (const auto& entry : *map) {
      EmitterObj* emitter = static_cast<EmitterObj*>(entry.second);
      if (emitter->IsGroup(groupMask)) f(emitter);
    }
  m_newEmitterAccess.ReleaseReadAccess();
  m_liveEmitterAccess.ReleaseReadAccess();
}

void WumEngineInternal::PlayAllEmitters(unsigned mask, float fade) {
  // Each emitter keeps its own loop setting. The banks still decide, so with more emitters than
  // voices some may be refused and stopped.
  ForEachEmitter(mask, [&](EmitterObj* e) { Play(e, e->GetLoop(), fade); });
}
void WumEngineInternal::StopAllEmitters(unsigned mask, float fade) {
  ForEachEmitter(mask, [&](EmitterObj* e) { Stop(e, fade); });
}
void WumEngineInternal::PauseAllEmitters(unsigned mask, float fade) {
  // Unlike StopAllEmitters, pausing does not remove the emitters from their priority banks.
  ForEachEmitter(mask, [&](EmitterObj* e) { e->Pause(fade); });
}
void WumEngineInternal::ResumeAllEmitters(unsigned mask, float fade) {
  ForEachEmitter(mask, [&](EmitterObj* e) { e->Resume(fade); });
}

int WumEngineInternal::GetAllEmitters(EmitterHandle* out, int max) {
  int n = 0;
  ForEachEmitter(0xffffffffu, [&](EmitterObj* e) {
    // Returning only ends this callback, so the walk goes on but writes no more. The result is the
    // number of handles written, not the number of emitters, and is 0 for a null array or a max of
    // 0.
    if (n >= max || !out) return;
    int slot = e->GetTimeStampSlot();
    out[n++] = EmitterHandle(e->GetId(), Cell(), e, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
  });
  return n;
}

// ---------------------------------------------------------------------------------------------
// Groups and master gain

void WumEngineInternal::SetGroupGain(unsigned mask, float gain, float fade) {
  Console* console = Console::GetInstance();
  if (mask == 0) {
    console->Print(4, "%s\n", "No group set to set gain to");
    return;
  }
  if (gain < 0.0f) {
    console->Print(4, "Trying to set groups %#x gain lower than 0, set to 0\n", mask);
    gain = 0.0f;
  } else if (gain > 1.0f) {
    console->Print(4, "Trying to set groups %#x gain higher than 1, set to 1\n", mask);
    gain = 1.0f;
  } else if (gain != gain) {
    gain = 0.0f;
  }
  MutexLock lock(m_mixMutex);
  // Each group in the mask starts its own fade to the same target. The extra millisecond keeps the
  // length above zero when the caller passes a fade of 0.
  for (int g = 0; g < kGroups; ++g)
    if (mask & (1u << g)) m_groupFades[g].Restart(gain, fade + 0.001f);
}

float WumEngineInternal::GetGroupGain(int group) {
  if (group < 0 || group >= kGroups) return 0.0f;
  MutexLock lock(m_mixMutex);
  return m_groupFades[group].target;
}

// For a master value of 0.5 and a group value of 0.8 this gives 0.4. Changes made since the last
// update pass do not show yet.
float WumEngineInternal::GetEffectiveGroupGain(int group) {
  if (group < 0 || group >= kGroups) return 0.0f;
  MutexLock lock(m_mixMutex);
  return m_groupGains[group];
}

void WumEngineInternal::SetMasterGain(float gain, float fade) {
  if (gain < 0.0f) {
    Console::GetInstance()->Print(4, "%s\n", "Trying to set master gain lower than 0, set to 0");
    gain = 0.0f;
  } else if (gain > 1.0f) {
    Console::GetInstance()->Print(4, "%s\n", "Trying to set master gain higher than 1, set to 1");
    gain = 1.0f;
  } else if (gain != gain) {
    gain = 0.0f;
  }
  MutexLock lock(m_mixMutex);
  m_masterFade.Restart(gain, fade + 0.001f);
}

float WumEngineInternal::GetMasterGain() {
  MutexLock lock(m_mixMutex);
  return m_masterFade.target;
}

bool WumEngineInternal::SetPriorityBank(int bank, int minPriority, int maxVoices, PriorityBankBehavior behavior) {
  return m_banks ? m_banks->SetPriorityBank(bank, minPriority, maxVoices, behavior) : false;
}

// ---------------------------------------------------------------------------------------------
// The emitter update pass

void WumEngineInternal::UpdateEmitters(float dt) {
  // A local copy of the gains, so the emitter loop can read them without holding the mix mutex.
  float groupGains[kGroups];
  {
    MutexLock lock(m_mixMutex);
    // While suspended nothing moves: fades keep their place, new emitters stay in the new map and
    // changed flags stay raised until the first pass after Resume.
    if (m_suspendCount > 0) return;
    // Written as a negated comparison so that NaN becomes 0 along with negative values. The upper
    // limit turns a long frame of 0.5 s into a step of 0.1 s, so fades do not jump to their end
    // after a stall.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (dt > 0.1f) dt = 0.1f;
    if (m_driver) {
      // The driver gets a pointer whose type depends on the id: a float for 0 and 1, an int for 2,
      // three floats for 3 and 4, and six for 5. Without a driver the flags are not cleared.
      if (m_changed[0]) m_driver->Set3DParameter(0, &m_dopplerFactor);
      if (m_changed[1]) m_driver->Set3DParameter(1, &m_speedOfSound);
      if (m_changed[2]) m_driver->Set3DParameter(2, &m_distanceModel);
      if (m_changed[3]) m_driver->Set3DParameter(3, m_listenerPosition);
      if (m_changed[4]) m_driver->Set3DParameter(4, m_listenerVelocity);
      if (m_changed[5]) m_driver->Set3DParameter(5, m_listenerOrientation);
      for (bool& changed : m_changed) changed = false;
      m_driver->Update(dt);
    }
    m_masterFade.Advance(dt);
    float master = m_masterFade.Value();
    for (int g = 0; g < kGroups; ++g) {
      m_groupFades[g].Advance(dt);
      m_groupGains[g] = master * m_groupFades[g].Value();
      groupGains[g] = m_groupGains[g];
    }
  }
  // Both write sides are held for the merge, so no reader sees an emitter in neither map or in
  // both.
  m_liveEmitterAccess.GetWriteAccess();
  m_newEmitterAccess.GetWriteAccess();
  if (!m_newEmitters.Empty()) {
    m_liveEmitters.Merge(&m_newEmitters);
    m_newEmitters.Forget();
  }
  m_newEmitterAccess.ReleaseWriteAccess();
  m_liveEmitterAccess.ReleaseWriteAccess();

  // The access is dropped and taken again as a reader, so other threads can look up emitters
  // during the update, which is the long part of the pass.
  m_liveEmitterAccess.GetReadAccess();
  for (const auto& entry : m_liveEmitters) {
    EmitterObj* emitter = static_cast<EmitterObj*>(entry.second);
    int group = emitter->GetGroup();
    // Set before Update so that the emitter works with this pass's gain and not the previous one.
    emitter->SetGainModifier(group >= 0 && group < kGroups ? groupGains[group] : 1.0f);
    emitter->Update(dt);
  }
  // Finished emitters are only collected here. Removing them would change the map being walked and
  // needs the write side, which cannot be asked for while this thread holds the read side.
  for (const auto& entry : m_liveEmitters) {
    EmitterObj* emitter = static_cast<EmitterObj*>(entry.second);
    if (emitter->ShouldDie()) m_killList.push_back({entry.first, emitter});
  }
  // Run while the read side still keeps the emitters from being deleted under the banks.
  if (m_banks) m_banks->Update();
  m_liveEmitterAccess.ReleaseReadAccess();

  // The write side is taken only when something has to die, so ordinary passes do not shut out
  // readers a second time.
  if (!m_killList.empty()) {
    m_liveEmitterAccess.GetWriteAccess();
    while (!m_killList.empty()) {
      // Only the id is used. Between the release of the read side and this point another thread
      // may have deleted the emitter, so the stored pointer cannot be relied on.
      long long id = m_killList.back().first;
      m_killList.pop_back();
      // Killed here unless a KillEmitter on another thread detached it meanwhile.
      if (EmitterObj* emitter = DetachEmitterObject(id)) KillEmitter(emitter);
    }
    m_liveEmitterAccess.ReleaseWriteAccess();
  }
}

// ---------------------------------------------------------------------------------------------
// Suspension

void WumEngineInternal::Suspend() {
  Console::GetInstance()->Print(2, "%s\n", "Suspend");
  if (!m_driver) return;
  MutexLock lock(m_mixMutex);
  if (m_suspendCount == 0) m_driver->Suspend();
  ++m_suspendCount;
}

// Counts back down and wakes the driver only at the last step: after two Suspend calls the first
// Resume goes from 2 to 1 and the second resumes the driver. An extra call prints a message and
// leaves the count at 0.
void WumEngineInternal::Resume() {
  Console* console = Console::GetInstance();
  console->Print(2, "%s\n", "Resume");
  {
    MutexLock lock(m_mixMutex);
    if (m_suspendCount < 1) console->Print(1, "%s\n", "Trying to resume a non-suspended engine");
  }
  if (!m_driver) return;
  MutexLock lock(m_mixMutex);
  if (m_suspendCount > 1) {
    --m_suspendCount;
  } else if (m_suspendCount == 1) {
    // The driver resumes before the count reaches zero, both under the mutex, so an update pass
    // cannot reach a driver that is still suspended.
    m_driver->Resume();
    m_suspendCount = 0;
  }
}

bool WumEngineInternal::IsSuspended() {
  MutexLock lock(m_mixMutex);
  return m_suspendCount > 0;
}

// ---------------------------------------------------------------------------------------------
// Listener and general 3D parameters

void WumEngineInternal::Set3DListenerPosition(float x, float y, float z) {
  MutexLock lock(m_mixMutex);
  m_listenerPosition[0] = x;
  m_listenerPosition[1] = y;
  m_listenerPosition[2] = z;
  m_changed[3] = true;
}

void WumEngineInternal::Set3DListenerVelocity(float x, float y, float z) {
  MutexLock lock(m_mixMutex);
  m_listenerVelocity[0] = x;
  m_listenerVelocity[1] = y;
  m_listenerVelocity[2] = z;
  m_changed[4] = true;
}

void WumEngineInternal::Set3DListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz) {
  MutexLock lock(m_mixMutex);
  const float values[6] = {fx, fy, fz, ux, uy, uz};
  std::memcpy(m_listenerOrientation, values, sizeof values);
  m_changed[5] = true;
}

// The listener getters return the stored values, which may not have been sent to the driver yet.
void WumEngineInternal::Get3DListenerPosition(float& x, float& y, float& z) {
  MutexLock lock(m_mixMutex);
  x = m_listenerPosition[0];
  y = m_listenerPosition[1];
  z = m_listenerPosition[2];
}

void WumEngineInternal::Get3DListenerVelocity(float& x, float& y, float& z) {
  MutexLock lock(m_mixMutex);
  x = m_listenerVelocity[0];
  y = m_listenerVelocity[1];
  z = m_listenerVelocity[2];
}

void WumEngineInternal::Get3DListenerOrientation(float& fx, float& fy, float& fz, float& ux, float& uy, float& uz) {
  MutexLock lock(m_mixMutex);
  fx = m_listenerOrientation[0];
  fy = m_listenerOrientation[1];
  fz = m_listenerOrientation[2];
  ux = m_listenerOrientation[3];
  uy = m_listenerOrientation[4];
  uz = m_listenerOrientation[5];
}

// Raises all three flags even if a value is unchanged, so the driver gets the full set on the next
// pass.
void WumEngineInternal::Set3DGeneralParameter(const Wum3DGeneralParameters& p) {
  MutexLock lock(m_mixMutex);
  m_dopplerFactor = p.dopplerFactor;
  m_speedOfSound = p.speedOfSound;
  m_distanceModel = p.distanceModel;
  m_changed[0] = m_changed[1] = m_changed[2] = true;
}

void WumEngineInternal::Get3DGeneralParameter(Wum3DGeneralParameters& p) {
  MutexLock lock(m_mixMutex);
  p.dopplerFactor = m_dopplerFactor;
  p.speedOfSound = m_speedOfSound;
  p.distanceModel = m_distanceModel;
}

// Id 2, the distance model, is the only integer. Ids 0 and 1 are floats and belong to
// Set3DGeneralParameterf. A wrong id or type is reported and changes nothing.
void WumEngineInternal::Set3DGeneralParameteri(int id, int value) {
  if (id == 2) {
    MutexLock lock(m_mixMutex);
    m_distanceModel = value;
    m_changed[2] = true;
  } else if (id == 0 || id == 1) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take an int as value\n", id);
  } else {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  }
}

void WumEngineInternal::Set3DGeneralParameterf(int id, float value) {
  if (id == 0 || id == 1) {
    MutexLock lock(m_mixMutex);
    (id == 0 ? m_dopplerFactor : m_speedOfSound) = value;
    // The flag index is the same as the parameter id, so id 1 marks the speed of sound.
    m_changed[id] = true;
  } else if (id == 2) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take a f32 as value\n", id);
  } else {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  }
}

// With a wrong id or type a message is printed and value keeps whatever the caller had in it.
void WumEngineInternal::Get3DGeneralParameteri(int id, int& value) {
  if (id == 2) {
    MutexLock lock(m_mixMutex);
    value = m_distanceModel;
  } else if (id == 0 || id == 1) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take an int as value\n", id);
  } else {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  }
}

void WumEngineInternal::Get3DGeneralParameterf(int id, float& value) {
  if (id == 0 || id == 1) {
    MutexLock lock(m_mixMutex);
    value = id == 0 ? m_dopplerFactor : m_speedOfSound;
  } else if (id == 2) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take a f32 as value\n", id);
  } else {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  }
}

// ---------------------------------------------------------------------------------------------
// Driver pass-throughs and debug

void WumEngineInternal::SetOutputMode(WumOutputMode mode) {
  MutexLock lock(m_mixMutex);
  if (m_driver) m_driver->SetOutputMode(mode);
}

WumOutputMode WumEngineInternal::GetOutputMode() {
  MutexLock lock(m_mixMutex);
  // Without a driver there is no mode to report, so callers must expect -1, cast to the enum.
  return m_driver ? m_driver->GetOutputMode() : static_cast<WumOutputMode>(-1);
}

void WumEngineInternal::SetSFXPresetActive(int preset, bool active, float fade) {
  MutexLock lock(m_mixMutex);
  if (m_driver) m_driver->SetSFXPresetActive(preset, active, fade);
}

void WumEngineInternal::SetDynamicBusRouting(char* routing) {
  MutexLock lock(m_mixMutex);
  if (m_driver) m_driver->SetDynamicBusRouting(routing);
}

void WumEngineInternal::SetStaticBusRouting(char* routing) {
  MutexLock lock(m_mixMutex);
  if (m_driver) m_driver->SetStaticBusRouting(routing);
}

// The two maps are read one after the other under separate locks, so the source and emitter counts
// may belong to slightly different moments.
void WumEngineInternal::GetDebugInfo(DebugInfo& info) {
  m_liveDataAccess.GetReadAccess();
  info.dataSources = m_liveData.Size();
  m_liveDataAccess.ReleaseReadAccess();
  m_liveEmitterAccess.GetReadAccess();
  info.emitters = m_liveEmitters.Size();
  info.playingEmitters = 0;
  for (const auto& entry : m_liveEmitters)
    if (static_cast<EmitterObj*>(entry.second)->IsPlaying()) ++info.playingEmitters;
  m_liveEmitterAccess.ReleaseReadAccess();
  // Always -1; no count is kept for this field.
  info.unused = -1;
}

// Prints the driver's report, then each live data source followed by its live emitters. Both read
// sides are held for the whole listing, so kills and merges wait until the printing is over.
void WumEngineInternal::PrintDebug() {
  {
    // In its own block so that the mix mutex is released before the controllers below are taken.
    MutexLock lock(m_mixMutex);
    if (m_driver) m_driver->PrintDebug();
  }
  Console* c = Console::GetInstance();
  const char* rule = "###############################################################################";
  // Data before emitters, which is the order the lock rules allow.
  m_liveDataAccess.GetReadAccess();
  m_liveEmitterAccess.GetReadAccess();
  for (const auto& entry : m_liveData) {
    DataObj* data = static_cast<DataObj*>(entry.second);
    DebugChunk_dataSource d;
    data->GetDebugInfo(&d);
    c->Print(1, "%s\n", rule);
    c->Print(1, "%s\n", "############################      Data Source      ############################");
    c->Print(1, "%s\n", rule);
    c->Print(1, "%s\n", "#");
    c->Print(1, "#    Data source Id : %lld\n", d.id);
    c->Print(1, "%s\n", "#");
    c->Print(1, "#    Stream : %d\n", d.streamType);
    c->Print(1, "#    Decoder : %d\n", d.decoderType);
    c->Print(1, "%s\n", "#");
    c->Print(1, "#    Sampling Rate : %d\n", d.sampleRate);
    c->Print(1, "#    Channels : %d\n", d.channels);
    c->Print(1, "#    Bits per sample(per channel) : %d\n", d.bitsPerSample);
    c->Print(1, "#    Duration : %4.3f s\n", static_cast<double>(d.duration));
    c->Print(1, "%s\n", "#");
    c->Print(1, "#    GroupId : %d\n", d.group);
    c->Print(1, "#    Reference count : %d\n", d.refCount);
    c->Print(1, "#    Active Emitter : %d\n", d.emitters);
    c->Print(1, "%s\n", "#");
    c->Print(1, "%s\n", rule);
    // Taken once for each source while the controllers are already held. This is the permitted
    // order, since only waiting for a controller with the mutex held is ruled out.
    MutexLock lock(m_mixMutex);
    int skip = 0;
    long long id;
    // Walks the source's emitter ids from the last one backwards, one step further each round,
    // until there are none left.
    while (data->GetEmitterFromEnd(skip++, id)) {
      EmitterObj* emitter = static_cast<EmitterObj*>(m_liveEmitters.Find(id));
      // An id without a live emitter is passed over, for instance one created since the last
      // update pass and still in the new map.
      if (!emitter) continue;
      DebugChunk_emitter e;
      emitter->GetDebugInfo(&e);
      c->Print(1, "  %s\n", rule);
      c->Print(1, "%s\n", "  ##############################      Emitter      ##############################");
      c->Print(1, "  %s\n", rule);
      c->Print(1, "%s\n", "  #");
      c->Print(1, "  #    Emitter Id : %lld\n", e.id);
      c->Print(1, "%s\n", "  #");
      c->Print(1, "  #    State : %d\n", e.state);
      c->Print(1, "  #    Looping : %d\n", e.loop);
      c->Print(1, "  #    GroupId : %d\n", e.group);
      c->Print(1, "  #    Reference count : %d\n", e.refCount);
      c->Print(1, "%s\n", "  #");
      c->Print(1, "  %s\n", rule);
    }
  }
  m_liveEmitterAccess.ReleaseReadAccess();
  m_liveDataAccess.ReleaseReadAccess();
}

}  // namespace wum
