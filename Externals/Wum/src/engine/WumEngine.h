// The audio engine as the game sees it: one process-wide object that owns the two update
// threads ("WumEngine::UpdateEmitters", "WumEngine::UpdateSources") and forwards every call to
// the internal engine; data sources and emitters are named by value handles.
#pragma once

#include "engine/WumEngineInternal.h"
#include "system/WumThread.h"

namespace wum {

// A scope for the enum and nothing more: it has no data members, and the fixed int base sets the
// size of the value that SetRoutingVolume takes.
struct WumDSPGeneralParameter {
  enum BusRoutingType : int { BUS_ROUTING_STATIC = 0, BUS_ROUTING_DYNAMIC = 1 };
};

class WumEngine : public WumObject {
 public:
  // The constructor is private, so code outside the class gets the engine here and gives it up
  // through DestroyWumEngine instead of using new and delete.
  static WumEngine* GetWumEngine();
  static void DestroyWumEngine();
  // Elapsed time from a to b, with the earlier time first. A clock that steps back gives zero
  // instead of a negative step: (2.0, 2.5) gives 0.5 and (2.5, 2.0) gives 0.0.
  static double GetTimeDT(double a, double b) { return b - a < 0.0 ? 0.0 : b - a; }

  virtual ~WumEngine();
  virtual void Initialize();
  virtual void Shutdown();
  // The internal source pass returns at once while its suspend count is above zero, so sources
  // released or queued during a suspension are dealt with after it ends.
  virtual void SuspendEngine();
  virtual void ResumeEngine();
  virtual bool IsEngineSuspended();

  void UpdateEmittersThreaded();
  void UpdateSourcesThreaded();
  void UpdateThreaded();
  // The static overloads share their names with the members and are told apart by the two void
  // pointers, a shape that a plain thread entry can have; the engine travels in the first one and
  // the second is unnamed.
  static void UpdateThreaded(void* engine, void*);
  static void UpdateSourcesThreaded(void* engine, void*);
  static void UpdateEmittersThreaded(void* engine, void*);
  void Update(float dt);
  void UpdateEmitters(float dt);
  // Takes no time step, unlike UpdateEmitters: the source pass works through a queue of sources
  // and does not depend on elapsed time.
  void UpdateSources();
  // Tests whether a thread object exists, not whether it is executing, so the answer turns false
  // once both pointers are null again.
  bool IsRunning() const { return m_emitterThread || m_sourceThread; }

  // The result is the index to pass later as decoderType, or -1 when the table is full.
  // Registration order matters, because the conversions below load their result with type 0.
  int RegisterDecoderType(DecoderFactory factory);
  int RegisterStreamType(StreamFactory factory);

  // Opens the stream and reads the track parameters before it returns. A type out of range, a
  // factory that gives null or a track without channels yields an empty handle.
  DataHandle LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams, int group);
  // Returns before the track parameters are known; the source pass goes on with the load. Check
  // IsReady first, since GetDuration answers 0 until then.
  DataHandle LoadDataSourceAsync(int streamType, void* streamParams, int decoderType, void* decoderParams, int group,
                                 WumSourceLoadingFlags flags);
  // Both conversions need a ready source and make a second, independent one. The original stays
  // loaded, so each handle needs its own release.
  DataHandle ConvertToRawSource(DataHandle& h);
  DataHandle ConvertToRamBufferSource(DataHandle& h);
  // Marks the source and queues it; the emitters are killed and the object destroyed in a later
  // source pass, so the handle can still resolve for a while.
  void ReleaseDatasource(DataHandle& h);
  void ReleaseDatasource(unsigned groupMask);
  bool IsValid(DataHandle& h);
  bool IsReady(DataHandle& h);
  float GetDuration(DataHandle& h);
  int GetUid(DataHandle& h);
  void SetUid(DataHandle& h, int uid);
  void SetPriorityBankId(DataHandle& h, int bank);
  DataHandleUserData GetUserData(DataHandle& h);
  void SetUserData(DataHandle& h, DataHandleUserData& d);
  // Returns how many handles were written, not how many sources exist: a result equal to max may
  // mean that some were left out.
  int GetAllDataSources(DataHandle* out, int max);
  int GetEmitterHandles(DataHandle& h, EmitterHandle* out, int max);

  EmitterHandle CreateEmitter(DataHandle& h, int priority, void* driverParams);
  EmitterHandle CreateEmitterAsync(DataHandle& h, int priority, void* driverParams);
  void KillEmitter(EmitterHandle& h);
  void Play(EmitterHandle& h, bool loop, float fade);
  void Stop(EmitterHandle& h, float fade);
  void Pause(EmitterHandle& h, float fade);
  void Resume(EmitterHandle& h, float fade);
  void PlayAllEmitters(unsigned mask, float fade);
  void StopAllEmitters(unsigned mask, float fade);
  void PauseAllEmitters(unsigned mask, float fade);
  void ResumeAllEmitters(unsigned mask, float fade);
  int GetAllEmitters(EmitterHandle* out, int max);
  void SetLoop(EmitterHandle& h, bool loop);
  void SetGain(EmitterHandle& h, float gain, float fade);
  float GetGain(EmitterHandle& h);
  void SetPitch(EmitterHandle& h, float pitch, float fade);
  float GetPitch(EmitterHandle& h);
  void SetPlayCursor(EmitterHandle& h, float seconds);
  float GetPlayCursor(EmitterHandle& h);
  void SetGroup(EmitterHandle& h, int group);
  int GetGroup(EmitterHandle& h);
  int GetStatus(EmitterHandle& h);
  bool IsDone(EmitterHandle& h);
  bool IsPlaying(EmitterHandle& h);
  bool IsAlive(EmitterHandle& h);
  bool IsValid(EmitterHandle& h);
  bool IsReady(EmitterHandle& h);
  void SetAutoKillAfterDone(EmitterHandle& h, bool on);
  DataHandle GetData(EmitterHandle& h);
  EmitterHandleUserData GetUserData(EmitterHandle& h);
  void SetUserData(EmitterHandle& h, EmitterHandleUserData& d);
  void SetInteractiveMusicState(EmitterHandle& h, const char* state);
  void SetDSPEmitterParameter(EmitterHandle& h, int id, void* value);
  void RegisterForEmitterStateChangeNotification(EmitterHandle& h, EmitterStateCallback callback, void* user);
  void UnregisterForEmitterStateChangeNotification(EmitterHandle& h);
  void SetGroupGain(unsigned mask, float gain, float fade);
  float GetGroupGain(int group);
  void SetMasterGain(float gain, float fade);
  float GetMasterGain();
  bool SetPriorityBank(int bank, int minPriority, int maxVoices, PriorityBankBehavior behavior);
  void Set3DListenerPosition(float x, float y, float z);
  void Set3DListenerVelocity(float x, float y, float z);
  void Set3DListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz);
  void Get3DListenerPosition(float& x, float& y, float& z);
  void Get3DListenerVelocity(float& x, float& y, float& z);
  void Get3DListenerOrientation(float& fx, float& fy, float& fz, float& ux, float& uy, float& uz);
  void Set3DGeneralParameter(const Wum3DGeneralParameters& p);
  void Get3DGeneralParameter(Wum3DGeneralParameters& p);
  void Set3DGeneralParameteri(int id, int v);
  void Set3DGeneralParameterf(int id, float v);
  void Get3DGeneralParameteri(int id, int& v);
  void Get3DGeneralParameterf(int id, float& v);
  void Set3DEmitterPosition(EmitterHandle& h, float x, float y, float z);
  void Set3DEmitterVelocity(EmitterHandle& h, float x, float y, float z);
  void Set3DEmitterDirection(EmitterHandle& h, float x, float y, float z);
  void Get3DEmitterPosition(EmitterHandle& h, float& x, float& y, float& z);
  void Get3DEmitterVelocity(EmitterHandle& h, float& x, float& y, float& z);
  void Get3DEmitterDirection(EmitterHandle& h, float& x, float& y, float& z);
  void Set3DEmitterParameters(EmitterHandle& h, const Wum3DEmitterParameters& p);
  void Get3DEmitterParameters(EmitterHandle& h, Wum3DEmitterParameters& p);
  void Set3DEmitterParameteri(EmitterHandle& h, int id, int v);
  void Set3DEmitterParameterf(EmitterHandle& h, int id, float v);
  void Get3DEmitterParameteri(EmitterHandle& h, int id, int& v);
  void Get3DEmitterParameterf(EmitterHandle& h, int id, float& v);
  void SetOutputMode(WumOutputMode mode);
  WumOutputMode GetOutputMode();
  void SetSFXPresetActive(int preset, bool active, float fade);
  void SetDynamicBusRouting(char* routing);
  void SetStaticBusRouting(char* routing);
  void SetRoutingVolume(char*, char*, WumDSPGeneralParameter::BusRoutingType, float, float, float) {}
  void GetDebugInfo(DebugInfo& info);
  void PrintDebug();

 private:
  WumEngine();
  WumEngineInternal* Internal(const char* operation, int line);

  // Null while there is no such thread; IsRunning relies on this.
  WumThread* m_emitterThread = nullptr;
  WumThread* m_sourceThread = nullptr;
  double m_lastEmitterUpdate = 0.0;
  // Both threads must have ended before this object is destroyed, because its destructor walks the
  // registries without taking their locks.
  WumEngineInternal* m_internal = nullptr;
  static WumEngine* s_wumEngine;
};

}  // namespace wum
