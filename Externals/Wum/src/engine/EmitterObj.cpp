/*
 * Plays one data source through one driver source: decodes through a cursor into a small ring of
 * buffers, uploads them and steers the driver's state. Callers' requests (play, stop, gain, loop,
 * 3D and DSP values) are mostly just recorded under the object mutex; Update() applies them later.
 * m_requestedState is what callers want and m_state what the driver last reported, with 1 playing,
 * 2 paused, 3 stopped and -1 failed, and each Update() moves the second towards the first once the
 * fades allow it. An emitter made while its data is still loading gets its cursor and ring from
 * LoadAsync() on a later Update().
 */
#include "engine/EmitterObj.h"

#include <cstring>

#include "engine/DataObj.h"
#include "native/DecoderNative.h"
#include "system/Console.h"

namespace wum {

namespace {

// Returns memory that the caller must release with MemFree(), or null when the allocation fails.
char* copyString(const char* text) {
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(MemAlloc(n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// Rounds down so that no buffer ends inside a frame: 11025 bytes with 4-byte frames become 11024.
// A frame size of 0 skips the remainder, which would divide by zero.
int wholeFrames(int size, int frameBytes) { return frameBytes > 0 ? size - size % frameBytes : size; }

}  // namespace

int EmitterObj::BufferSize(DriverSourceInterface* source, DecoderCursorInterface* cursor) {
  // A size of 0 is how callers learn that no ring can be built.
  if (!cursor) return 0;
  // Unless both sides can share memory, a buffer holds a quarter of a second: 48000 Hz 16-bit
  // stereo has 4-byte frames, so 48000 * 4 / 4 = 48000 bytes.
  const TrackParams& p = cursor->GetTrackParams();
  int frameBytes = p.bitsPerSample * p.channels / 8;
  long long size;
  if (source && source->AllowBufferReference() && cursor->AllowBufferReference())
    size = static_cast<long long>(p.frames) * p.bitsPerSample / 8;
  else
    size = static_cast<long long>(p.sampleRate) * frameBytes / 4;
  // Clamped before the cast to int, then cut to whole frames.
  if (size > 0x7fffffff) size = 0x7fffffff;
  return wholeFrames(static_cast<int>(size), frameBytes);
}

EmitterObj::EmitterObj(long long id, int slot, DataObj* data, DecoderCursorInterface* cursor,
                       DriverSourceInterface* source, int priority, int bankId, int bufferSize, int decoderType)
    : Handlable(id, slot),
      m_priority(priority),
      m_priorityBankId(bankId),
      m_source(source),
      m_cursor(cursor),
      m_data(data),
      m_decoderType(decoderType) {
  m_gainFade.Set(0, 1.0f, 0, 0, true);
  m_playFade.Set(0, 1.0f, 0, 0, true);
  m_pitchFade.Set(0, 1.0f, 0, 0, true);
  if (cursor) {
    const TrackParams& p = cursor->GetTrackParams();
    int frameBytes = p.channels * (p.bitsPerSample / 8);
    m_bytesPerSecond = p.sampleRate * frameBytes;
    m_totalBytes = static_cast<int>(static_cast<long long>(p.frames) * frameBytes > 0x7fffffff
                                        ? 0x7fffffff
                                        : static_cast<long long>(p.frames) * frameBytes);
  }
  // A constructor cannot return failure, so the emitter is marked instead and ShouldDie() is true
  // from the start.
  if (!source || !cursor || !SetUpRing(bufferSize)) m_mustDie = true;
  SetDefaultParameters();
}

EmitterObj::EmitterObj(long long id, int slot, DataObj* data, DriverSourceInterface* source, int priority, int bankId,
                       const TrackParams& p, int decoderType)
    : Handlable(id, slot),
      m_loading(true),
      m_priority(priority),
      m_priorityBankId(bankId),
      m_source(source),
      m_cursor(nullptr),
      m_data(data),
      m_decoderType(decoderType) {
  m_gainFade.Set(0, 1.0f, 0, 0, true);
  m_playFade.Set(0, 1.0f, 0, 0, true);
  m_pitchFade.Set(0, 1.0f, 0, 0, true);
  // There is no cursor yet, so the byte rate and length used by GetPlayCursor() come from the
  // format passed in.
  int frameBytes = p.channels * (p.bitsPerSample / 8);
  m_bytesPerSecond = p.sampleRate * frameBytes;
  long long total = static_cast<long long>(p.frames) * frameBytes;
  m_totalBytes = static_cast<int>(total > 0x7fffffff ? 0x7fffffff : total);
  if (!source) m_mustDie = true;
  SetDefaultParameters();
}

// Frees the ring and the DSP strings only. The driver source and the cursor are not deleted here:
// the owner collects them with TakeDriverSource() and TakeDecoderCursor().
EmitterObj::~EmitterObj() { CleanUp(); }

bool EmitterObj::SetUpRing(int bufferSize) {
  m_bufferSize = bufferSize;
  m_buffers.clear();
  m_nextBuffer = 0;
  bool cursorRefs = m_cursor && m_cursor->AllowBufferReference();
  // A cursor that lends its own memory needs no buffers; its ring is a single null entry, which
  // FeedOne() accepts only from such a cursor.
  m_ownsBuffers = !cursorRefs;
  if (bufferSize <= 0) {
    m_bufferCount = 0;
    return false;
  }
  if (m_source && m_source->AllowBufferReference()) {
    if (cursorRefs) {
      m_buffers.push_back(nullptr);
    } else {
      // The source keeps pointing into uploaded buffers, so the ring has one more than it can
      // queue: with a buffer count of 3 there are 4, leaving one to decode into.
      int n = m_source->GetBufferCount() + 1;
      for (int i = 0; i < n; ++i) {
        unsigned char* buffer = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(bufferSize)));
        if (!buffer) {
          Console::GetInstance()->Print(3, "Could not allocate all emitter internal buffer (%d/%d)\n", i, 4);
          // A partly allocated ring is still used at its smaller size; setup fails only when not a
          // single buffer was obtained.
          break;
        }
        m_buffers.push_back(buffer);
      }
    }
  } else if (cursorRefs) {
    m_buffers.push_back(nullptr);
  } else {
    // This source does not play from the caller's memory, so one buffer can be refilled for each
    // upload.
    unsigned char* buffer = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(bufferSize)));
    if (buffer)
      m_buffers.push_back(buffer);
    else
      Console::GetInstance()->Print(3, "Could not allocate all emitter internal buffer (%d/%d)\n", 0, 1);
  }
  m_bufferCount = static_cast<int>(m_buffers.size());
  return m_bufferCount > 0;
}

void EmitterObj::CleanUp() {
  if (m_ownsBuffers)
    for (unsigned char* buffer : m_buffers) MemFree(buffer);
  m_buffers.clear();
  m_bufferCount = 0;
  MemFree(m_dsp);
  MemFree(m_pendingDsp);
  m_dsp = m_pendingDsp = nullptr;
}

DriverSourceInterface* EmitterObj::TakeDriverSource() {
  MutexLock lock(m_objectMutex);
  DriverSourceInterface* source = m_source;
  // Ownership passes to the caller: a second call returns null, and Update() does nothing once the
  // source or the cursor is gone.
  m_source = nullptr;
  return source;
}

DecoderCursorInterface* EmitterObj::TakeDecoderCursor() {
  MutexLock lock(m_objectMutex);
  DecoderCursorInterface* cursor = m_cursor;
  m_cursor = nullptr;
  return cursor;
}

// ---------------------------------------------------------------------------------------------
// Requests

void EmitterObj::Play(float fade) {
  MutexLock lock(m_objectMutex);
  // Play during a pause, pending or reached, fades up from the present level, say 0.4, to avoid a
  // jump; in other cases it starts from silence.
  float start = m_requestedState == 2 ? m_playFade.Value() : 0.0f;
  m_playFade.Set(start, 1.0f, 0.0f, fade, false);
  m_requestedState = 1;
}

void EmitterObj::Stop(float fade) {
  MutexLock lock(m_objectMutex);
  if (m_state == 1) {
    // A repeated stop can only shorten the fade: with 2 s left, Stop(5) is ignored and Stop(0.5)
    // takes over.
    if (m_requestedState == 3 && !(fade < m_playFade.Remaining())) return;
    m_requestedState = 3;
    m_playFade.Restart(0.0f, fade);
  } else {
    m_requestedState = 3;
    // Nothing is audible, so the fade is marked finished and Update() can stop without waiting for
    // it.
    m_playFade.Set(0, 1.0f, 0, 0, true);
  }
}

void EmitterObj::Pause(float fade) {
  MutexLock lock(m_objectMutex);
  if (m_requestedState == 2 || m_requestedState == 3) {
    // A pause or stop already under way keeps its target and may only end sooner, so a pause never
    // cancels a stop.
    if (fade < m_playFade.Remaining()) m_playFade.Restart(0.0f, fade);
  } else if (m_requestedState == 1) {
    m_requestedState = 2;
    if (m_state == 1)
      m_playFade.Restart(0.0f, fade);
    else
      m_playFade.Set(0, 1.0f, 0, 0, true);
  }
}

void EmitterObj::Resume(float fade) {
  MutexLock lock(m_objectMutex);
  // Undoes a pause, pending or reached; a requested stop is left alone.
  if (m_requestedState == 2 || (m_state == 2 && m_requestedState != 3)) {
    m_requestedState = 1;
    m_playFade.Restart(1.0f, fade);
  }
}

void EmitterObj::SetGain(float gain, float fade) {
  MutexLock lock(m_objectMutex);
  m_requestedGain = gain;
  // The fade moves in Update(), so GetGain() reports the old level until then.
  m_gainFade.Restart(gain, fade);
}

void EmitterObj::SetPitch(float pitch, float fade) {
  MutexLock lock(m_objectMutex);
  // GetPitch() returns the target at once; the next Update() overwrites it with the fade's current
  // value.
  m_pitch = pitch;
  m_pitchFade.Restart(pitch, fade);
}

float EmitterObj::GetGain() {
  MutexLock lock(m_objectMutex);
  // This is the product last computed by Update(), with the play fade and the modifier included,
  // not the value given to SetGain().
  return m_effectiveGain;
}

float EmitterObj::GetPitch() {
  MutexLock lock(m_objectMutex);
  return m_pitch;
}

void EmitterObj::SetLoop(bool loop) {
  MutexLock lock(m_objectMutex);
  m_requestedLoop = loop;
}

bool EmitterObj::GetLoop() {
  MutexLock lock(m_objectMutex);
  // Reports the mode the cursor was last given, so it trails SetLoop() until the next Update().
  return m_loop;
}

void EmitterObj::Reset() {
  MutexLock lock(m_objectMutex);
  m_resetRequested = true;
}

bool EmitterObj::CanSeek() {
  // Takes no lock itself: call it with the object mutex held. Decoder type 4, handled here as
  // DecoderNativeCursor, and tracks without a known length cannot seek.
  return m_source && m_cursor && m_cursor->GetTrackParams().frames > 0 && m_data && m_data->IsReady() &&
         m_data->GetDecoder() && m_data->GetDecoder()->GetType() != 4;
}

void EmitterObj::SetPlayCursor(float seconds) {
  MutexLock lock(m_objectMutex);
  if (!CanSeek()) return;
  const TrackParams& p = m_cursor->GetTrackParams();
  // Written as a negated test so that NaN becomes 0 as well as negative times.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  double frames = static_cast<double>(p.sampleRate) * seconds;
  // Converting a double beyond the unsigned range is undefined, hence the clamp first.
  unsigned frame = frames >= 4294967295.0 ? 4294967295u : static_cast<unsigned>(frames);
  m_source->Reset();
  // Source and cursor must agree on the position: 1.5 s at 48000 Hz is frame 72000, which for
  // 16-bit stereo is byte 288000.
  m_source->SetByteOffset(static_cast<int>(static_cast<long long>(frame) * p.channels * (p.bitsPerSample / 8)));
  m_cursor->Seek(frame);
  // After a seek a paused emitter is asked to stop, so Resume() no longer restarts it but Play()
  // does.
  if (m_requestedState == 2) m_requestedState = 3;
}

float EmitterObj::GetPlayCursor() {
  MutexLock lock(m_objectMutex);
  if (m_totalBytes < 1 || !m_source || m_bytesPerSecond <= 0) return 0.0f;
  // The remainder folds an offset that has run past the end back into the track: byte 500000 of a
  // 384000-byte track is 116000, about 0.6 s at 192000 bytes per second. The test above keeps the
  // divisor from being 0.
  int offset = m_source->GetByteOffset() % m_totalBytes;
  return static_cast<float>(offset) / static_cast<float>(m_bytesPerSecond);
}

int EmitterObj::GetStatus() {
  MutexLock lock(m_objectMutex);
  switch (m_state) {
    case 1:
      if (m_playFade.finished) return 1;
      // While a fade runs, playing gains a second bit: 17 is 1 + 16 when the emitter is to go on
      // playing, 33 is 1 + 32 when it is fading towards a pause or stop.
      return m_requestedState == 1 ? 17 : 33;
    case 2:
      return 2;
    case 0:
    case 3:
      return 4;
    default:
      return 0;
  }
}

bool EmitterObj::IsPlaying() {
  MutexLock lock(m_objectMutex);
  // The request counts too, so this is true right after Play(), before any Update() has started
  // the driver.
  return m_state == 1 || m_requestedState == 1;
}

bool EmitterObj::IsDone() {
  MutexLock lock(m_objectMutex);
  // Both values must agree, so an emitter whose stop is still fading out is not done yet.
  return (m_state == 0 && m_requestedState == 0) || (m_state == 3 && m_requestedState == 3);
}

bool EmitterObj::ShouldDie() {
  MutexLock lock(m_objectMutex);
  bool done = (m_state == 0 && m_requestedState == 0) || (m_state == 3 && m_requestedState == 3);
  // References keep a finished emitter alive, but not one that failed or was told to die.
  return (done && m_refCount == 0) || m_mustDie || m_state == -1;
}

bool EmitterObj::IsAlive() { return !ShouldDie(); }

bool EmitterObj::IsReady() {
  MutexLock lock(m_objectMutex);
  return !m_loading;
}

bool EmitterObj::IsGroup(unsigned mask) {
  MutexLock lock(m_objectMutex);
  // Groups outside 0 to 31 match no mask; the range test also keeps the shift defined.
  return m_group >= 0 && m_group < 32 && (mask & (1u << m_group)) != 0;
}

int EmitterObj::GetGroup() {
  MutexLock lock(m_objectMutex);
  return m_group;
}

void EmitterObj::SetGroup(int group) {
  MutexLock lock(m_objectMutex);
  m_group = group;
}

EmitterHandleUserData EmitterObj::GetUserData() {
  MutexLock lock(m_objectMutex);
  return m_userData;
}

void EmitterObj::SetUserData(const EmitterHandleUserData& data) {
  MutexLock lock(m_objectMutex);
  m_userData = data;
}

void EmitterObj::NeedToDie() {
  MutexLock lock(m_objectMutex);
  m_mustDie = true;
}

void EmitterObj::SetAutoKillAfterDone(bool on) {
  MutexLock lock(m_objectMutex);
  m_autoKill = on;
}

void EmitterObj::SetGainModifier(float modifier) {
  MutexLock lock(m_objectMutex);
  m_gainModifier = modifier;
}

// ---------------------------------------------------------------------------------------------
// 3D and DSP parameters

void EmitterObj::Set3DParameteri(int id, int value) {
  MutexLock lock(m_objectMutex);
  // Ids are split by type over the setters and getters: 0 is an int, 1 to 7 are floats, 8 to 10
  // are three floats. A wrong id or type prints a message and changes nothing.
  if (id < 0 || id > 10) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  } else if (id != 0) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take an int as value\n", id);
  } else {
    m_relative = value;
    m_changed[0] = true;
  }
}

void EmitterObj::Set3DParameterf(int id, float value) {
  MutexLock lock(m_objectMutex);
  if (id < 0 || id > 10) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  } else if (id == 0 || id >= 8) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take an f32 as value\n", id);
  } else {
    m_floats[id] = value;
    // The flag makes the next Update3D() pass the value on; several sets between two updates cost
    // one driver call.
    m_changed[id] = true;
  }
}

void EmitterObj::Set3DParameter3f(int id, float x, float y, float z) {
  MutexLock lock(m_objectMutex);
  float* target = id == 8 ? m_position : id == 9 ? m_velocity : id == 10 ? m_direction : nullptr;
  if (id < 0 || id > 10) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  } else if (!target) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take 3 floats as value\n", id);
  } else {
    target[0] = x;
    target[1] = y;
    target[2] = z;
    m_changed[id] = true;
  }
}

void EmitterObj::Set3DParameterfv(int id, const WumVector3f& value) {
  // No lock here, because Set3DParameter3f() takes it; ids below 0 or above 10 go on to that call
  // and are reported there.
  if (id >= 0 && id < 8) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take a WumVector3f as value\n", id);
    return;
  }
  Set3DParameter3f(id, value.x, value.y, value.z);
}

void EmitterObj::Get3DParameteri(int id, int& value) {
  MutexLock lock(m_objectMutex);
  // On a wrong id the output is left untouched, so callers should initialise it.
  if (id < 0 || id > 10)
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  else if (id != 0)
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take an int as value\n", id);
  else
    value = m_relative;
}

void EmitterObj::Get3DParameterf(int id, float& value) {
  MutexLock lock(m_objectMutex);
  if (id < 0 || id > 10)
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  else if (id == 0 || id >= 8)
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take an f32 as value\n", id);
  else
    value = m_floats[id];
}

void EmitterObj::Get3DParameter3f(int id, float& x, float& y, float& z) {
  MutexLock lock(m_objectMutex);
  const float* source = id == 8 ? m_position : id == 9 ? m_velocity : id == 10 ? m_direction : nullptr;
  if (id < 0 || id > 10) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't exist\n", id);
  } else if (!source) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take 3 floats as value\n", id);
  } else {
    x = source[0];
    y = source[1];
    z = source[2];
  }
}

void EmitterObj::Get3DParameterfv(int id, WumVector3f& value) {
  if (id >= 0 && id < 8) {
    Console::GetInstance()->Print(4, "Emitter parameter %d doesn't take a WumVector3f as value\n", id);
    return;
  }
  Get3DParameter3f(id, value.x, value.y, value.z);
}

void EmitterObj::SetDefaultParameters() {
  // Going through the setters marks each of these values as changed, so the first Update3D() hands
  // the driver the whole set.
  Set3DParameteri(0, 1);
  Set3DParameterf(1, FLT_MAX);
  Set3DParameterf(2, 1000.0f);
  Set3DParameterf(3, 1.0f);
  Set3DParameterf(4, 360.0f);
  Set3DParameterf(5, 360.0f);
  Set3DParameterf(6, 0.0f);
  Set3DParameter3f(8, 0, 0, 0);
  Set3DParameter3f(9, 0, 0, 0);
  Set3DParameter3f(10, 0, 0, 0);
}

void EmitterObj::Update3D() {
  // Runs with the object mutex held by Update(), and sends just the values changed since the last
  // pass.
  if (!m_source) return;
  if (m_changed[0]) {
    m_source->Set3DParameter(0, &m_relative);
    m_changed[0] = false;
  }
  for (int id = 1; id <= 6; ++id) {
    if (!m_changed[id]) continue;
    m_source->Set3DParameter(id, &m_floats[id]);
    m_changed[id] = false;
  }
  float* vectors[3] = {m_position, m_velocity, m_direction};
  for (int id = 8; id <= 10; ++id) {
    if (!m_changed[id]) continue;
    m_source->Set3DParameter(id, vectors[id - 8]);
    m_changed[id] = false;
  }
}

void EmitterObj::SetDSPParameter(int id, void* value) {
  if (id != 0) {
    Console::GetInstance()->Print(4, "Emitter dsp parameter %d doesn't exist\n", id);
    return;
  }
  const char* text = static_cast<const char*>(value);
  if (!text || !*text) return;
  // Copied before the lock is taken, so the caller's text need not outlive the call and the
  // allocation does not hold up Update().
  char* copy = copyString(text);
  if (!copy) return;
  MutexLock lock(m_objectMutex);
  // Only the newest text set between two updates reaches the driver; an older one still waiting is
  // dropped.
  MemFree(m_pendingDsp);
  m_pendingDsp = copy;
}

void EmitterObj::UpdateDSP(float dt) {
  if (!m_source) return;
  if (m_pendingDsp) {
    MemFree(m_dsp);
    // The emitter keeps the text after handing its pointer to the driver, until a newer one
    // replaces it or CleanUp() runs.
    m_dsp = m_pendingDsp;
    m_pendingDsp = nullptr;
    m_source->SetDSPParameter(0, m_dsp);
  }
  m_source->Update(dt);
}

void EmitterObj::SetInteractiveMusicState(const char* state) {
  MutexLock lock(m_objectMutex);
  // The type test must come before the cast below, which is valid only for a cursor of decoder
  // type 4.
  if (!state || !m_cursor || !m_data || !m_data->IsReady() || !m_data->GetDecoder() ||
      m_data->GetDecoder()->GetType() != 4)
    return;
  static_cast<DecoderNativeCursor*>(m_cursor)->SetInteractiveMusicState(state);
  // At most 33 characters are kept; strncpy() writes no terminator when it fills the range, so the
  // next line adds one.
  std::strncpy(m_pendingState, state, 33);
  m_pendingState[33] = '\0';
  // Data already queued still belongs to the old state; ProcessNativeData() deals with it on the
  // next Update().
  m_musicStatePending = true;
}

// ---------------------------------------------------------------------------------------------
// State-change notification

void EmitterObj::RegisterStateChangedCallback(EmitterStateCallback callback, void* user) {
  MutexLock lock(m_objectMutex);
  m_callback = callback;
  m_callbackUser = user;
}

void EmitterObj::UnregisterStateChangedCallback() {
  MutexLock lock(m_objectMutex);
  m_callback = nullptr;
  m_callbackUser = nullptr;
}

bool EmitterObj::NeedToSendStateChangedCallback(EmitterStateCallback& callback, void*& user, EmitterExternState& state) {
  MutexLock lock(m_objectMutex);
  if (!m_callback || !m_stateChanged) return false;
  // Cleared on reading, so a change is reported once, and several changes between two calls become
  // one report of the current state.
  m_stateChanged = false;
  // The callback is handed out rather than called here, so the caller can run it after this mutex
  // is released.
  callback = m_callback;
  user = m_callbackUser;
  state = m_state == 1 ? WUM_EMITTER_PLAYING
                       : m_state == 2 ? WUM_EMITTER_PAUSED
                                      : (m_state == 0 || m_state == 3) ? WUM_EMITTER_STOPPED : WUM_EMITTER_NONE;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The update

bool EmitterObj::LoadAsync() {
  if (!m_data || !m_source) {
    m_mustDie = true;
    return false;
  }
  if (m_data->GetState() != 0) {
    // States -1 and 4 will not turn into ready, so waiting any longer is pointless.
    if (m_data->GetState() == -1 || m_data->GetState() == 4) m_mustDie = true;
    return false;  // waits for its data source's load
  }
  StreamInterface* stream = m_data->GetStream();
  DecoderInterface* decoder = m_data->GetDecoder();
  StreamCursorInterface* streamCursor = stream ? stream->CreateNewCursor() : nullptr;
  DecoderCursorInterface* cursor = streamCursor && decoder ? decoder->CreateNewCursor(streamCursor) : nullptr;
  int size = cursor ? BufferSize(m_source, cursor) : 0;
  if (!cursor || size <= 0) {
    // The decoder cursor goes first because it was made over the stream cursor.
    if (cursor) decoder->DestroyCursor(cursor);
    if (streamCursor) stream->DestroyCursor(streamCursor);
    m_state = -1;
    m_mustDie = true;
    return false;
  }
  // From here the emitter holds the cursor, and it stays held even when the ring fails, to be
  // collected through TakeDecoderCursor().
  m_cursor = cursor;
  if (!SetUpRing(size)) {
    m_mustDie = true;
    return false;
  }
  return true;
}

void EmitterObj::FeedOne(bool byReference) {
  unsigned char* entry = m_buffers[static_cast<size_t>(m_nextBuffer)];
  if (!entry && !m_cursor->AllowBufferReference()) {
    // The state switch at the end of Update() turns this request into the failed state, which
    // makes ShouldDie() true.
    m_requestedState = -1;
    return;
  }
  // A local copy, so that a decode by reference can point it elsewhere without changing the ring
  // entry.
  void* data = entry;
  int bytes = byReference ? m_cursor->DecodeRef(data, m_bufferSize) : m_cursor->Decode(data, m_bufferSize);
  if (bytes > 0 && data) m_source->UploadData(data, bytes);
  // Moves on even when nothing was decoded; with 4 buffers, 3 is followed by 0.
  m_nextBuffer = (m_nextBuffer + 1) % m_bufferCount;
}

void EmitterObj::ProcessNonNativeData() {
  if (m_bufferCount <= 0) return;
  // At most one buffer per Update(), which bounds the decoding time spent in a single pass.
  if (m_source->NeedData() && m_cursor->HasData()) FeedOne(true);
}

void EmitterObj::ProcessNativeData() {
  if (m_bufferCount <= 0) return;
  DecoderNativeCursor* cursor = static_cast<DecoderNativeCursor*>(m_cursor);
  // Playback has not begun, so nothing has to be kept: cursor, source and ring all start over. The
  // state is set after the reset so that it applies to the fresh cursor.
  if (m_musicStatePending && m_notStarted) {
    cursor->Reset();
    cursor->SetInteractiveMusicState(m_pendingState);
    m_source->Reset();
    m_nextBuffer = 0;
    m_musicStatePending = false;
  } else if (m_musicStatePending) {
    // While playing, the cursor limits how much may be taken back, and the driver reports what it
    // really dropped.
    int limit = cursor->GetRewindLimit();
    int freedSlots = 0, freedBytes = 0;
    m_source->FreeDisposableData(limit, freedSlots, freedBytes);
    m_musicStatePending = false;
    // The added count keeps the index positive, as a C++ remainder takes the sign of the dividend:
    // with 4 buffers, next 1 and 2 freed slots, -1 becomes 3.
    if (freedBytes > 0) {
      // The queue lost its newest, unplayed data: the ring and the cursor go back as far.
      m_nextBuffer = ((m_nextBuffer - freedSlots) % m_bufferCount + m_bufferCount) % m_bufferCount;
      cursor->Rewind(freedBytes);
      unsigned char* entry = m_buffers[static_cast<size_t>(m_nextBuffer)];
      // The gap is refilled at once with music of the new state, and the return below keeps this
      // pass to one buffer.
      if (entry && m_source->NeedData()) {
        int bytes = cursor->Decode(entry, m_bufferSize);
        if (bytes > 0) m_source->UploadData(entry, bytes);
        m_nextBuffer = (m_nextBuffer + 1) % m_bufferCount;
      }
      return;
    }
  }
  if (m_source->NeedData() && cursor->HasData()) FeedOne(true);
}

void EmitterObj::Update(float dt) {
  MutexLock lock(m_objectMutex);
  int oldState = m_state;
  if (m_loading && m_state != -1) {
    // Until the data is ready each Update() ends here; m_loading is cleared only on success, so
    // the next one tries again.
    if (!LoadAsync()) return;
    m_loading = false;
  }
  if (!m_source || !m_cursor) return;
  if (m_resetRequested) {
    m_resetRequested = false;
    m_cursor->Reset();
    m_state = m_source->GetState();
    // A source not in state 0 is reset and left for the next Update(), so the rest does not run on
    // a state that has just changed.
    if (m_state != 0) {
      m_source->Reset();
      return;
    }
  }
  if (m_requestedLoop != m_loop) {
    m_cursor->SetLoop(m_requestedLoop);
    m_loop = m_requestedLoop;
  }
  // Only mono tracks are positioned; for others the 3D values stay stored and flagged.
  if (m_cursor->GetTrackParams().channels == 1) Update3D();
  UpdateDSP(dt);
  m_gainFade.Advance(dt);
  m_playFade.Advance(dt);
  // The three factors multiply: modifier 0.5, play fade 0.5 and gain 0.8 give 0.2.
  float gain = m_gainModifier * m_playFade.Value() * m_gainFade.Value();
  m_effectiveGain = gain;
  // Compared with the driver's own value, so a gain set to 0 by the pause below is restored on the
  // next pass.
  if (m_source->GetGain() != gain) m_source->SetGain(gain);
  m_lastGain = gain;
  m_pitchFade.Advance(dt);
  m_pitch = m_pitchFade.Value();
  if (m_source->GetPitch() != m_pitch) m_source->SetPitch(m_pitch);
  m_lastPitch = m_pitch;
  m_state = m_source->GetState();
  // The driver stopped by itself and the cursor is empty, so the track has ended. If data remains,
  // the source merely ran dry: the request stays at 1, and the switch below plays again after
  // feeding.
  if (m_state == 3 && m_requestedState != 3 && !m_cursor->HasData()) {
    m_requestedState = 3;
    m_resetRequested = true;
    m_notStarted = true;
  }
  if (m_state == -1) {
    if (oldState != -1) m_stateChanged = true;
    return;
  }
  // Data is fed before the switch so that a source about to play already has something queued.
  if (m_decoderType == 4)
    ProcessNativeData();
  else
    ProcessNonNativeData();
  if (m_state != m_requestedState) {
    switch (m_requestedState) {
      case 1:
        m_notStarted = false;
        m_source->Play();
        m_state = m_source->GetState();
        break;
      case 2:
        // The pause waits for the fade-out, and until then each Update() comes back here.
        if (m_playFade.finished) {
          m_source->SetGain(0.0f);
          m_source->Pause();
          m_state = m_source->GetState();
        }
        break;
      case 3:
        if (m_state != 0) {
          if (m_playFade.finished) {
            m_source->Stop();
            m_state = m_source->GetState();
            // A stop that leaves the driver in state 0 is recorded as 3, so that IsDone() sees
            // both values equal and the listener is told of the stop.
            if (m_state == 0) m_state = 3;
            m_notStarted = true;
            m_resetRequested = true;
          }
        } else {
          // Stopped before it ever played: both values become 0, which also counts as done.
          m_requestedState = 0;
        }
        break;
      case 0:
        // Nothing was asked for, so the driver's state is simply adopted.
        m_requestedState = m_state;
        break;
      default:
        m_state = -1;
        m_requestedState = -1;
        break;
    }
  }
  // Compared with the state on entry, so changes that cancel out within one pass are not reported,
  // and neither is a move to 0.
  if (m_state != oldState && m_state != 0) m_stateChanged = true;
}

void EmitterObj::GetDebugInfo(DebugChunk_emitter* chunk) {
  if (!chunk) return;
  MutexLock lock(m_objectMutex);
  chunk->id = m_id;
  chunk->state = m_state;
  chunk->loop = m_loop;
  chunk->group = m_group;
  chunk->refCount = m_refCount;
  // Shows -1 for more than one channel, where Update() does not pass on the 3D values.
  chunk->relativeToListener = m_cursor && m_cursor->GetTrackParams().channels > 1 ? -1 : m_relative;
}

}  // namespace wum
