// One playing instance of a data source: a decoder cursor, a driver source fed from a small
// ring of buffers, and the requested and actual play states with their fades.
#pragma once

#include <cfloat>

#include "decoder/DecoderInterface.h"
#include "driver/DriverInterface.h"
#include "engine/Handlable.h"
#include "engine/Handles.h"
#include "engine/LinearFade.h"

namespace wum {

// Used by pointer only, so this declaration is enough and the header need not include the data
// object's own.
class DataObj;

// Apart from zero the values are single bits (1, 2, 4), so several states fit in one int mask; a
// further state would take 8.
enum EmitterExternState : int { WUM_EMITTER_NONE = 0, WUM_EMITTER_PLAYING = 1, WUM_EMITTER_PAUSED = 2, WUM_EMITTER_STOPPED = 4 };
using EmitterStateCallback = void (*)(EmitterHandle&, void*, EmitterExternState);

// Parameter 0 then parameters 1 to 7, in id order.
struct Wum3DEmitterParameters {
  // The one integer of the set, which is why emitter parameters have separate int and float
  // accessors.
  int relativeToListener;
  float maxDistance;
  float referenceDistance;
  float rolloffFactor;
  float innerConeAngle;
  float outerConeAngle;
  float outerConeGain;
  float parameter7;
};

struct DebugChunk_emitter {
  long long id;
  int state;
  int loop;
  int group;
  int refCount;
  int relativeToListener;
};

class EmitterObj : public Handlable {
 public:
  // Synchronous: cursor and driver source made by the creator; the ring is set up here.
  EmitterObj(long long id, int slot, DataObj* data, DecoderCursorInterface* cursor, DriverSourceInterface* source,
             int priority, int bankId, int bufferSize, int decoderType);
  // Asynchronous: the cursor and ring come with the first update.
  EmitterObj(long long id, int slot, DataObj* data, DriverSourceInterface* source, int priority, int bankId,
             const TrackParams& params, int decoderType);
  // HandlableContainer deletes its objects as Handlable pointers, so this destructor is reached
  // only because the base one is virtual.
  ~EmitterObj() override;

  void Play(float fade);
  // PriorityBankManager::AddEmitter calls this with a fade of 0 on the voice that loses its place,
  // while it holds the bank mutex.
  void Stop(float fade);
  void Pause(float fade);
  void Resume(float fade);
  void SetGain(float gain, float fade);
  void SetPitch(float pitch, float fade);
  float GetGain();
  float GetPitch();
  void SetLoop(bool loop);
  bool GetLoop();
  void Reset();
  void SetPlayCursor(float seconds);
  float GetPlayCursor();
  int GetStatus();
  // PriorityBankManager::Update calls this under the bank mutex and drops the emitter from its
  // bank once it returns false.
  bool IsPlaying();
  bool IsDone();
  bool ShouldDie();
  bool IsAlive();
  bool IsReady();
  bool IsGroup(unsigned mask);
  int GetGroup();
  void SetGroup(int group);
  EmitterHandleUserData GetUserData();
  void SetUserData(const EmitterHandleUserData& data);
  void NeedToDie();
  void SetAutoKillAfterDone(bool on);
  void SetGainModifier(float modifier);
  int GetPriority() const { return m_priority; }
  int GetPriorityBankId() const { return m_priorityBankId; }
  // Set when a bank admits the emitter, cleared on eviction, on removal or by the bank's update.
  // AddEmitter refuses an emitter that has it set, so an emitter sits in one bank at most.
  bool m_inBank = false;  // under the priority bank mutex

  void Set3DParameteri(int id, int value);
  void Set3DParameterf(int id, float value);
  void Set3DParameter3f(int id, float x, float y, float z);
  void Set3DParameterfv(int id, const WumVector3f& value);
  void Get3DParameteri(int id, int& value);
  void Get3DParameterf(int id, float& value);
  void Get3DParameter3f(int id, float& x, float& y, float& z);
  void Get3DParameterfv(int id, WumVector3f& value);
  void SetDefaultParameters();
  void SetDSPParameter(int id, void* value);
  void SetInteractiveMusicState(const char* state);

  void RegisterStateChangedCallback(EmitterStateCallback callback, void* user);
  void UnregisterStateChangedCallback();
  // Hands the callback, its user pointer and the state back by reference: the callback takes an
  // EmitterHandle, which this class does not hold, so the caller has to supply one.
  bool NeedToSendStateChangedCallback(EmitterStateCallback& callback, void*& user, EmitterExternState& state);

  void Update(float dt);
  void GetDebugInfo(DebugChunk_emitter* chunk);

  DataObj* GetDataObj() const { return m_data; }
  DriverSourceInterface* TakeDriverSource();
  DecoderCursorInterface* TakeDecoderCursor();
  int GetDecoderType() const { return m_decoderType; }
  void CleanUp();

  // Static because the synchronous constructor takes a buffer size, which must therefore be known
  // before an emitter exists.
  static int BufferSize(DriverSourceInterface* source, DecoderCursorInterface* cursor);

 private:
  bool SetUpRing(int bufferSize);
  bool LoadAsync();
  void Update3D();
  void UpdateDSP(float dt);
  void ProcessNonNativeData();
  void ProcessNativeData();
  void FeedOne(bool byReference);
  bool CanSeek();

  bool m_loading = false;
  int m_bytesPerSecond = 0;
  int m_totalBytes = 0;
  int m_group = 0;
  int m_priority;
  int m_priorityBankId;
  float m_lastGain = 1.0f;
  float m_effectiveGain = 1.0f;
  float m_requestedGain = 1.0f;
  float m_gainModifier = 1.0f;
  // A default LinearFade has a duration of 0, so Value() gives its target, 1.0, at once. After
  // Restart(0, 2) it starts from 1.0, and Advance(0.5) brings it to 1 + 0.5 * (0 - 1) / 2 = 0.75.
  LinearFade m_gainFade;
  LinearFade m_playFade;
  float m_lastPitch = 1.0f;
  float m_pitch = 1.0f;
  LinearFade m_pitchFade;
  bool m_loop = false;
  bool m_requestedLoop = false;
  int m_state = 0;
  int m_requestedState = 0;
  bool m_stateChanged = false;
  bool m_resetRequested = false;
  float m_position[3] = {0, 0, 0};
  float m_direction[3] = {0, 0, 0};
  float m_velocity[3] = {0, 0, 0};
  int m_relative = 1;
  // The index is the parameter id, in the field order of Wum3DEmitterParameters: slot 3 is
  // rolloffFactor, 1.0 by default. Slot 0 only keeps index and id equal, as id 0 is the integer
  // m_relative.
  float m_floats[8] = {0, FLT_MAX, 1000.0f, 1.0f, 360.0f, 360.0f, 0.0f, FLT_MAX};  // ids 1 to 7 (0 unused)
  bool m_changed[11] = {false, false, false, false, false, false, false, false, false, false, false};
  char* m_dsp = nullptr;
  char* m_pendingDsp = nullptr;
  WVector<unsigned char*> m_buffers;
  int m_nextBuffer = 0;
  int m_bufferCount = 0;
  int m_bufferSize = 0;
  bool m_ownsBuffers = true;
  // This pointer and the next two have no initializer, so both constructors have to set them,
  // including the asynchronous one, which is given no cursor.
  DriverSourceInterface* m_source;
  DecoderCursorInterface* m_cursor;
  DataObj* m_data;
  bool m_mustDie = false;
  bool m_autoKill = false;
  EmitterHandleUserData m_userData;
  EmitterStateCallback m_callback = nullptr;
  void* m_callbackUser = nullptr;
  int m_decoderType;
  bool m_musicStatePending = false;
  bool m_notStarted = true;
  char m_pendingState[34] = {0};
};

}  // namespace wum
