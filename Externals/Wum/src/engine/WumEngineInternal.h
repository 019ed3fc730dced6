// The engine behind the facade: the registries of data sources and emitters with their access
// controllers, the time-stamp table behind handle lookups, loading and conversion, the two
// update passes, groups, master gain, priority banks, suspension and the listener.
//
// Lock order: live before new controller of each kind; the live-data read side may be held
// while taking an emitter controller, never its write side; the priority-bank mutex before an
// emitter's mutex before its driver source's; the queue mutex innermost; the mix mutex is
// never held while waiting for a controller.
#pragma once

#include <atomic>
#include <list>

#include "driver/DriverInterface.h"
#include "engine/DataObj.h"
#include "engine/EmitterObj.h"
#include "engine/Handles.h"
#include "engine/LinearFade.h"
#include "engine/PriorityBank.h"
#include "engine/WumCallbackManager.h"
#include "system/AccessController.h"

namespace wum {

using StreamFactory = StreamInterface* (*)(void*);
using DecoderFactory = DecoderInterface* (*)(void*);

// Counts filled in by GetDebugInfo. They cover the live maps only, so an emitter created since the
// last UpdateEmitters pass is not counted yet.
struct DebugInfo {
  int dataSources;
  int emitters;
  int playingEmitters;
  int unused;
};

// Emitters are created into the new map and join the live map at the next UpdateEmitters, so
// creation does not wait for the live emitter controller. Requests look the emitter up under the
// live controller's read side and act on it there. Removal needs the write side, which is why an
// emitter cannot be deleted in the middle of a request.
class WumEngineInternal : public WumObject {
 public:
  static const int kMaxTypes = 32;
  // One group per bit of the unsigned group masks: group g is bit 1u << g, so mask 0x5 selects
  // groups 0 and 2. The count cannot grow past 32 without widening each mask, and checkedGroup in
  // the emitter file has its own literal limit of 31.
  static const int kGroups = 32;

  static WumEngineInternal* GetWumEngineInternal();
  // Only reads the current pointer and creates nothing, so it gives null when no engine is stored
  // in the cell.
  static WumEngineInternal* Get() { return s_wumEngineInternal.load(); }
  static void DestroyWumEngineInternal();
  // Handles are given the address of this static cell and not the engine's own address. The cell
  // outlives any one engine instance, so a handle kept too long still has something valid to read.
  static EngineCell* Cell() { return &s_wumEngineInternal; }
  // The driver maker the engine uses (tests may give their own; null: the platform's).
  using DriverMaker = DriverInterface* (*)();
  static void SetDriverMaker(DriverMaker maker);

  virtual ~WumEngineInternal();
  virtual void Initialize();

  int RegisterStreamType(StreamFactory factory);
  int RegisterDecoderType(DecoderFactory factory);

  // Registries and handles.
  long long GetFreeDataObjectId();
  long long GetFreeEmitterObjectId();
  DataObj* GetDataObject(DataHandle& handle);
  EmitterObj* GetEmitterObject(EmitterHandle& handle);
  void IncreaseDataObjectRefCount(DataHandle& handle);
  void DecreaseDataObjectRefCount(DataHandle& handle);
  void IncreaseEmitterObjectRefCount(EmitterHandle& handle);
  void DecreaseEmitterObjectRefCount(EmitterHandle& handle);
  // The slot is masked to the 16 entries, so slot 17 reads entry 1. Objects share entries, so a
  // changed stamp says that something in that slot changed and not which object it was.
  unsigned GetTimeStamp(int slot) const { return m_timeStamps[slot & 15].load(); }
  void QueueDataObject(DataObj* data);

  // Data sources.
  DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
  DataHandle LoadDataSourceAsync(int streamType, void* streamParams, int decoderType, void* decoderParams, int group,
                                 WumSourceLoadingFlags flags);
  DataHandle ConvertToRawSource(DataHandle& handle);
  DataHandle ConvertToRamBufferSource(DataHandle& handle);
  void ReleaseDatasource(DataHandle& handle);
  void ReleaseDatasource(unsigned groupMask);
  bool IsValid(DataHandle& handle);
  bool IsReady(DataHandle& handle);
  float GetDuration(DataHandle& handle);
  int GetUid(DataHandle& handle);
  void SetUid(DataHandle& handle, int uid);
  void SetPriorityBankId(DataHandle& handle, int bank);
  DataHandleUserData GetUserData(DataHandle& handle);
  void SetUserData(DataHandle& handle, DataHandleUserData& data);
  int GetAllDataSources(DataHandle* out, int max);
  int GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int max);
  void UpdateSources();

  // Emitters.
  EmitterHandle CreateEmitter(DataHandle& data, int priority, void* driverParams);
  EmitterHandle CreateEmitterAsync(DataHandle& data, int priority, void* driverParams);
  // Takes the write side of the live emitter controller, so it must not be called from code that
  // already runs under its read side, such as a ForEachEmitter or WithEmitter callback.
  void KillEmitter(EmitterHandle& handle);
  void Play(EmitterHandle& handle, bool loop, float fade);
  void Stop(EmitterHandle& handle, float fade);
  void Pause(EmitterHandle& handle, float fade);
  void Resume(EmitterHandle& handle, float fade);
  void SetLoop(EmitterHandle& handle, bool loop);
  void SetGain(EmitterHandle& handle, float gain, float fade);
  float GetGain(EmitterHandle& handle);
  void SetPitch(EmitterHandle& handle, float pitch, float fade);
  float GetPitch(EmitterHandle& handle);
  void SetPlayCursor(EmitterHandle& handle, float seconds);
  float GetPlayCursor(EmitterHandle& handle);
  void SetGroup(EmitterHandle& handle, int group);
  int GetGroup(EmitterHandle& handle);
  int GetStatus(EmitterHandle& handle);
  // True for a handle that no longer finds its emitter, unlike IsPlaying, IsAlive, IsValid and
  // IsReady, which are false then.
  bool IsDone(EmitterHandle& handle);
  bool IsPlaying(EmitterHandle& handle);
  bool IsAlive(EmitterHandle& handle);
  bool IsValid(EmitterHandle& handle);
  bool IsReady(EmitterHandle& handle);
  void SetAutoKillAfterDone(EmitterHandle& handle, bool on);
  DataHandle GetData(EmitterHandle& handle);
  EmitterHandleUserData GetUserData(EmitterHandle& handle);
  void SetUserData(EmitterHandle& handle, EmitterHandleUserData& data);
  void SetInteractiveMusicState(EmitterHandle& handle, const char* state);
  void SetDSPEmitterParameter(EmitterHandle& handle, int id, void* value);
  void RegisterForEmitterStateChangeNotification(EmitterHandle& handle, EmitterStateCallback callback, void* user);
  void UnregisterForEmitterStateChangeNotification(EmitterHandle& handle);
  void Set3DEmitterPosition(EmitterHandle& handle, float x, float y, float z);
  void Set3DEmitterVelocity(EmitterHandle& handle, float x, float y, float z);
  void Set3DEmitterDirection(EmitterHandle& handle, float x, float y, float z);
  void Get3DEmitterPosition(EmitterHandle& handle, float& x, float& y, float& z);
  void Get3DEmitterVelocity(EmitterHandle& handle, float& x, float& y, float& z);
  void Get3DEmitterDirection(EmitterHandle& handle, float& x, float& y, float& z);
  void Set3DEmitterParameters(EmitterHandle& handle, const Wum3DEmitterParameters& params);
  void Get3DEmitterParameters(EmitterHandle& handle, Wum3DEmitterParameters& params);
  void Set3DEmitterParameteri(EmitterHandle& handle, int id, int value);
  void Set3DEmitterParameterf(EmitterHandle& handle, int id, float value);
  void Get3DEmitterParameteri(EmitterHandle& handle, int id, int& value);
  void Get3DEmitterParameterf(EmitterHandle& handle, int id, float& value);
  void UpdateEmitters(float dt);

  // Many emitters at once, groups, master gain, banks.
  void PlayAllEmitters(unsigned groupMask, float fade);
  void StopAllEmitters(unsigned groupMask, float fade);
  void PauseAllEmitters(unsigned groupMask, float fade);
  void ResumeAllEmitters(unsigned groupMask, float fade);
  int GetAllEmitters(EmitterHandle* out, int max);
  void SetGroupGain(unsigned groupMask, float gain, float fade);
  // Gives the gain the fade is heading for, not the value reached so far.
  float GetGroupGain(int group);
  // Gives master times group gain as computed by the last update pass, so it follows fades and
  // stands still while the engine is suspended.
  float GetEffectiveGroupGain(int group);
  void SetMasterGain(float gain, float fade);
  float GetMasterGain();
  bool SetPriorityBank(int bank, int minPriority, int maxVoices, PriorityBankBehavior behavior);
  PriorityBankManager* GetPriorityBankManager() { return m_banks; }

  // Suspension, listener, driver pass-throughs, debug.
  void Suspend();
  void Resume();
  bool IsSuspended();
  void Set3DListenerPosition(float x, float y, float z);
  void Set3DListenerVelocity(float x, float y, float z);
  void Set3DListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz);
  void Get3DListenerPosition(float& x, float& y, float& z);
  void Get3DListenerVelocity(float& x, float& y, float& z);
  void Get3DListenerOrientation(float& fx, float& fy, float& fz, float& ux, float& uy, float& uz);
  void Set3DGeneralParameter(const Wum3DGeneralParameters& params);
  void Get3DGeneralParameter(Wum3DGeneralParameters& params);
  void Set3DGeneralParameteri(int id, int value);
  void Set3DGeneralParameterf(int id, float value);
  void Get3DGeneralParameteri(int id, int& value);
  void Get3DGeneralParameterf(int id, float& value);
  void SetOutputMode(WumOutputMode mode);
  WumOutputMode GetOutputMode();
  void SetSFXPresetActive(int preset, bool active, float fade);
  void SetDynamicBusRouting(char* routing);
  void SetStaticBusRouting(char* routing);
  void GetDebugInfo(DebugInfo& info);
  void PrintDebug();
  void UpdateDebugServer() {}

  DriverInterface* GetDriver() { return m_driver; }
  unsigned GetSerial() const { return m_serial; }
  int GetDeferredSourceCount();

 private:
  WumEngineInternal();
  int NextSlot();
  DataObj* DetachDataObject(long long id);
  EmitterObj* DetachEmitterObject(long long id);
  void ReleaseDatasource(DataObj* data);
  void DestroyDataObject(DataObj* data);
  void ReleaseDeferredSources();
  // Takes over an emitter that is already out of the maps and deletes it. It does not take the
  // live emitter controller itself, so it can run with the write side held, as in UpdateEmitters,
  // or after its release, as in the handle version.
  void KillEmitter(EmitterObj* emitter);
  // The pointer versions of Play and Stop do no locking of the registry. The caller holds the read
  // side of the emitter controller, which keeps the emitter alive during the call.
  void Play(EmitterObj* emitter, bool loop, float fade);
  void Stop(EmitterObj* emitter, float fade);
  // Shared by CreateEmitter and CreateEmitterAsync. Every failure gives back an empty handle.
  EmitterHandle MakeEmitter(DataHandle& data, int priority, void* driverParams, bool async);
  Handlable* FindObject(Handle& handle, HandlableContainer& live, HandlableContainer& fresh, AccessController& freshAccess);
  // Defined in the emitter .cpp, so it can be used only there. The callback runs with the read
  // sides of both emitter controllers held.
  template <typename F>
  void ForEachEmitter(unsigned groupMask, F f);
  // Defined in WumEngineInternalAccess.h, which a file must include to call it. The callback has
  // to return a value of the fallback's type; calls with nothing to report return true.
  template <typename F>
  auto WithEmitter(EmitterHandle& handle, F f, decltype(f(nullptr)) fallback) -> decltype(f(nullptr));
  template <typename F>
  auto WithData(DataHandle& handle, F f, decltype(f(nullptr)) fallback) -> decltype(f(nullptr));

  HandlableContainer m_liveData;
  HandlableContainer m_newData;
  AccessController m_liveDataAccess;
  AccessController m_newDataAccess;
  std::list<DataObj*, WumStlAllocator<DataObj*>> m_sourceQueue;
  Mutex m_queueMutex;
  HandlableContainer m_liveEmitters;
  // Holds emitters made since the last update pass. ForEachEmitter walks this map as well as the
  // live one, so a stop or pause of all emitters reaches them too.
  HandlableContainer m_newEmitters;
  WVector<std::pair<long long, EmitterObj*>> m_killList;  // with ids: detach never reads a killed object
  AccessController m_liveEmitterAccess;
  AccessController m_newEmitterAccess;
  PriorityBankManager* m_banks;
  LinearFade m_masterFade;
  // One fade per group, indexed by group number. Its target is what GetGroupGain reports.
  LinearFade m_groupFades[kGroups];
  // Master times group value, rewritten for each group on every update pass that is not suspended.
  float m_groupGains[kGroups];
  // Guards the fades and gains, the listener and general 3D values, their changed flags and the
  // suspend count. Driver calls for suspension, output mode, presets, routing and the driver's own
  // update are made under it as well.
  Mutex m_mixMutex;
  float m_listenerPosition[3] = {0, 0, 0};
  float m_listenerVelocity[3] = {0, 0, 0};
  float m_listenerOrientation[6] = {0, 0, 0, 0, 0, 0};
  float m_dopplerFactor = 0.0f;
  float m_speedOfSound = 0.0f;
  int m_distanceModel = 0;
  // One flag per driver 3D parameter, with the index equal to the id passed to Set3DParameter: 0
  // Doppler factor, 1 speed of sound, 2 distance model, 3 listener position, 4 velocity, 5
  // orientation. Setters raise them and the update pass clears them after sending the values.
  bool m_changed[6] = {false, false, false, false, false, false};
  WumCallbackManager m_callbacks;
  StreamFactory m_streamFactories[kMaxTypes];
  int m_streamCount = 0;
  DecoderFactory m_decoderFactories[kMaxTypes];
  int m_decoderCount = 0;
  DriverInterface* m_driver = nullptr;
  std::atomic<unsigned> m_timeStamps[16];
  // Atomic because emitters are created under the shared read side of the data controller, so
  // several threads can ask for a slot at once.
  std::atomic<int> m_nextSlot{0};
  // Depth of nested Suspend calls, guarded by m_mixMutex. Above zero, UpdateEmitters returns
  // before doing anything.
  int m_suspendCount = 0;
  // Released data sources whose last emitter kill is still running on another thread; the
  // source pass destroys them once those kills are over (only the source thread touches it).
  WVector<DataObj*> m_deferredSources;
  unsigned m_serial;

  static EngineCell s_wumEngineInternal;
};

}  // namespace wum
