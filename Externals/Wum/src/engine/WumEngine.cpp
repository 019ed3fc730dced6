/*
 * Runs the two update threads and passes the public operations on to the single internal engine.
 * Construction obtains that engine; Initialize registers the stream and decoder factories, then
 * starts one thread that advances emitters by measured time and one that updates sources. A
 * forwarded operation looks the internal engine up again and, if there is none, returns a fixed
 * default, in nearly all cases after a report. Destruction stops the threads before it destroys
 * the internal engine.
 */
#include "engine/WumEngine.h"

#include "decoder/DecoderMPC8.h"
#include "decoder/DecoderMSWav.h"
#include "decoder/DecoderRaw.h"
#include "decoder/DecoderStbVorbis.h"
#include "files/StreamCFile.h"
#include "files/StreamMemoryBuffer.h"
#include "native/DecoderNative.h"
#include "system/Console.h"
#include "system/WumClock.h"

namespace wum {

WumEngine* WumEngine::s_wumEngine = nullptr;

// Creates the engine on first use and returns the same one until DestroyWumEngine. Creation starts
// no threads; they come with Initialize.
WumEngine* WumEngine::GetWumEngine() {
  if (s_wumEngine) return s_wumEngine;
  s_wumEngine = new WumEngine();
  if (!s_wumEngine) ReportAssertion("GetWumEngine", __LINE__, "WumEngine creation failed\n\n");
  return s_wumEngine;
}

// Deleting null does nothing, so a second call has no effect. Clearing the pointer lets a later
// GetWumEngine build a new engine instead of returning the dead one.
void WumEngine::DestroyWumEngine() {
  delete s_wumEngine;
  s_wumEngine = nullptr;
}

WumEngine::WumEngine() { m_internal = WumEngineInternal::GetWumEngineInternal(); }

WumEngine::~WumEngine() {
  // Comes first because the passes of both threads call into m_internal, which the next line
  // destroys.
  Shutdown();
  WumEngineInternal::DestroyWumEngineInternal();
  m_internal = nullptr;
  Console::DestroyInstance();
}

void WumEngine::Initialize() {
  if (!m_internal) return;
  m_internal->Initialize();
  m_internal->RegisterStreamType(StreamMemoryBufferFactory);
  m_internal->RegisterStreamType(StreamCFileFactory);
  // Decoder types are numbered in order of registration: raw 0, MS WAV 1, stb_vorbis 2, MPC8 3,
  // native 4, and the null entry 5. Moving or inserting a line would change what the later numbers
  // mean to callers.
  m_internal->RegisterDecoderType(DecoderRawFactory);
  m_internal->RegisterDecoderType(DecoderMSWavFactory);
  m_internal->RegisterDecoderType(DecoderStbVorbisFactory);
  m_internal->RegisterDecoderType(DecoderMPC8Factory);
  m_internal->RegisterDecoderType(DecoderNativeFactory);
  m_internal->RegisterDecoderType(nullptr);  // type 5 exists and loads nothing
  // The time is taken before the threads start: the emitter thread owns it from then on.
  m_lastEmitterUpdate = GetEngineTime();
  // The threads start last, so no pass runs before the factories are registered. The engine is
  // passed as the first argument, which the static overloads cast back; the second is unused.
  m_emitterThread = new WumThread(&WumEngine::UpdateEmittersThreaded, this, nullptr, "WumEngine::UpdateEmitters");
  m_sourceThread = new WumThread(&WumEngine::UpdateSourcesThreaded, this, nullptr, "WumEngine::UpdateSources");
}

void WumEngine::UpdateEmittersThreaded() {
  double now = GetEngineTime();
  double dt = GetTimeDT(m_lastEmitterUpdate, now);
  // The stored time only moves forward. If it is 10.0 and the clock reads 9.5, it stays 10.0, so a
  // following reading of 10.2 is measured from 10.0 and the stretch from 9.5 is not counted again.
  if (now > m_lastEmitterUpdate) m_lastEmitterUpdate = now;
  if (m_internal) m_internal->UpdateEmitters(static_cast<float>(dt));
}

void WumEngine::UpdateSourcesThreaded() {
  if (m_internal) m_internal->UpdateSources();
}

// Does the work of both threads in one pass, sources before emitters.
void WumEngine::UpdateThreaded() {
  UpdateSourcesThreaded();
  UpdateEmittersThreaded();
}

// The static overloads match the thread's entry signature, a plain function with two pointers;
// each casts the first back to the engine and calls the member function of the same name.
void WumEngine::UpdateThreaded(void* engine, void*) { static_cast<WumEngine*>(engine)->UpdateThreaded(); }
void WumEngine::UpdateSourcesThreaded(void* engine, void*) { static_cast<WumEngine*>(engine)->UpdateSourcesThreaded(); }
void WumEngine::UpdateEmittersThreaded(void* engine, void*) { static_cast<WumEngine*>(engine)->UpdateEmittersThreaded(); }

// The manual updates do no work and ignore their time step: the passes belong to the threads, and
// running one here as well would touch m_lastEmitterUpdate from a second thread. The message
// appears whether or not the threads are running.
void WumEngine::Update(float) { Console::GetInstance()->Print(1, "%s cannot be call when threading is enabled\n", "Update"); }
void WumEngine::UpdateEmitters(float) {
  Console::GetInstance()->Print(1, "%s cannot be call when threading is enabled\n", "UpdateEmitters");
}
void WumEngine::UpdateSources() {
  Console::GetInstance()->Print(1, "%s cannot be call when threading is enabled\n", "UpdateSources");
}

// Stops each thread before deleting it. The pointers are then cleared, so the destructor's own
// call does nothing after an explicit shutdown. The internal engine stays alive, so operations are
// still forwarded, but no thread carries out the passes any more.
void WumEngine::Shutdown() {
  if (m_emitterThread) {
    m_emitterThread->Stop();
    delete m_emitterThread;
    m_emitterThread = nullptr;
  }
  if (m_sourceThread) {
    m_sourceThread->Stop();
    delete m_sourceThread;
    m_sourceThread = nullptr;
  }
}

void WumEngine::SuspendEngine() {
  // Uses Get() rather than Internal(), so suspending without an engine does nothing and reports
  // nothing.
  if (WumEngineInternal* internal = WumEngineInternal::Get()) internal->Suspend();
}

void WumEngine::ResumeEngine() {
  if (WumEngineInternal* internal = WumEngineInternal::Get()) internal->Resume();
}

bool WumEngine::IsEngineSuspended() {
  WumEngineInternal* internal = WumEngineInternal::Get();
  // No engine counts as suspended, so a caller that waits for false does not take a missing engine
  // for a running one.
  return internal ? internal->IsSuspended() : true;
}

// Looks the engine up on each call instead of using m_internal, and reports the operation and line
// it was given when there is none. The caller still gets null and has to test it.
WumEngineInternal* WumEngine::Internal(const char* operation, int line) {
  WumEngineInternal* internal = WumEngineInternal::Get();
  if (!internal) ReportAssertion(operation, line, "WumInternal doesn't exist\n\n");
  return internal;
}

int WumEngine::RegisterDecoderType(DecoderFactory f) {
  WumEngineInternal* i = Internal("RegisterDecoderType", __LINE__);
  // Type numbers start at 0, so -1 cannot be mistaken for a registered type.
  return i ? i->RegisterDecoderType(f) : -1;
}
int WumEngine::RegisterStreamType(StreamFactory f) {
  WumEngineInternal* i = Internal("RegisterStreamType", __LINE__);
  return i ? i->RegisterStreamType(f) : -1;
}

// Each operation: the report and its default without the internal engine, else forwarded.
#define WUM_FORWARD(name, fallback, ...)                     \
  WumEngineInternal* i = Internal(#name, __LINE__);         \
  if (!i) return fallback;                                  \
  return i->name(__VA_ARGS__)
// For operations without a result: with no engine, the call is reported and dropped. Both macros
// declare a local named i, so a function that uses one can have no parameter of that name and can
// use it only once. #name supplies the reported name and __LINE__ the line of the function using
// the macro, not of its definition.
#define WUM_FORWARD_VOID(name, ...)                  \
  WumEngineInternal* i = Internal(#name, __LINE__); \
  if (i) i->name(__VA_ARGS__)

// Without an engine the caller gets a default handle: its id is -1, IsInvalid() is true, and
// copying or destroying it counts no reference.
DataHandle WumEngine::LoadDataSource(int st, void* sp, int dt, void* dp, int g) {
  WUM_FORWARD(LoadDataSource, DataHandle(), st, sp, dt, dp, g);
}
DataHandle WumEngine::LoadDataSourceAsync(int st, void* sp, int dt, void* dp, int g, WumSourceLoadingFlags f) {
  WUM_FORWARD(LoadDataSourceAsync, DataHandle(), st, sp, dt, dp, g, f);
}
DataHandle WumEngine::ConvertToRawSource(DataHandle& h) { WUM_FORWARD(ConvertToRawSource, DataHandle(), h); }
DataHandle WumEngine::ConvertToRamBufferSource(DataHandle& h) { WUM_FORWARD(ConvertToRamBufferSource, DataHandle(), h); }
void WumEngine::ReleaseDatasource(DataHandle& h) { WUM_FORWARD_VOID(ReleaseDatasource, h); }
void WumEngine::ReleaseDatasource(unsigned mask) { WUM_FORWARD_VOID(ReleaseDatasource, mask); }
bool WumEngine::IsValid(DataHandle& h) { WUM_FORWARD(IsValid, false, h); }
bool WumEngine::IsReady(DataHandle& h) { WUM_FORWARD(IsReady, false, h); }
float WumEngine::GetDuration(DataHandle& h) { WUM_FORWARD(GetDuration, 0.0f, h); }
int WumEngine::GetUid(DataHandle& h) { WUM_FORWARD(GetUid, -1, h); }
void WumEngine::SetUid(DataHandle& h, int uid) { WUM_FORWARD_VOID(SetUid, h, uid); }
void WumEngine::SetPriorityBankId(DataHandle& h, int bank) { WUM_FORWARD_VOID(SetPriorityBankId, h, bank); }
DataHandleUserData WumEngine::GetUserData(DataHandle& h) { WUM_FORWARD(GetUserData, DataHandleUserData(), h); }
void WumEngine::SetUserData(DataHandle& h, DataHandleUserData& d) { WUM_FORWARD_VOID(SetUserData, h, d); }
// A result of 0 without an engine also means that out was not written, so callers should read only
// as many entries as were returned.
int WumEngine::GetAllDataSources(DataHandle* out, int max) { WUM_FORWARD(GetAllDataSources, 0, out, max); }
int WumEngine::GetEmitterHandles(DataHandle& h, EmitterHandle* out, int max) {
  WUM_FORWARD(GetEmitterHandles, 0, h, out, max);
}
EmitterHandle WumEngine::CreateEmitter(DataHandle& h, int p, void* dp) { WUM_FORWARD(CreateEmitter, EmitterHandle(), h, p, dp); }
EmitterHandle WumEngine::CreateEmitterAsync(DataHandle& h, int p, void* dp) {
  WUM_FORWARD(CreateEmitterAsync, EmitterHandle(), h, p, dp);
}
void WumEngine::KillEmitter(EmitterHandle& h) { WUM_FORWARD_VOID(KillEmitter, h); }
void WumEngine::Play(EmitterHandle& h, bool loop, float fade) { WUM_FORWARD_VOID(Play, h, loop, fade); }
void WumEngine::Stop(EmitterHandle& h, float fade) { WUM_FORWARD_VOID(Stop, h, fade); }
void WumEngine::Pause(EmitterHandle& h, float fade) { WUM_FORWARD_VOID(Pause, h, fade); }
void WumEngine::Resume(EmitterHandle& h, float fade) { WUM_FORWARD_VOID(Resume, h, fade); }
void WumEngine::PlayAllEmitters(unsigned m, float f) { WUM_FORWARD_VOID(PlayAllEmitters, m, f); }
void WumEngine::StopAllEmitters(unsigned m, float f) { WUM_FORWARD_VOID(StopAllEmitters, m, f); }
void WumEngine::PauseAllEmitters(unsigned m, float f) { WUM_FORWARD_VOID(PauseAllEmitters, m, f); }
void WumEngine::ResumeAllEmitters(unsigned m, float f) { WUM_FORWARD_VOID(ResumeAllEmitters, m, f); }
// Written out instead of using the macro so that a missing engine gives 0 without a report, unlike
// GetAllDataSources.
int WumEngine::GetAllEmitters(EmitterHandle* out, int max) {
  WumEngineInternal* i = WumEngineInternal::Get();
  return i ? i->GetAllEmitters(out, max) : 0;
}
void WumEngine::SetLoop(EmitterHandle& h, bool loop) { WUM_FORWARD_VOID(SetLoop, h, loop); }
void WumEngine::SetGain(EmitterHandle& h, float g, float f) { WUM_FORWARD_VOID(SetGain, h, g, f); }
// The 0.0 returned without an engine is not an emitter's starting gain, which is 1.0.
float WumEngine::GetGain(EmitterHandle& h) { WUM_FORWARD(GetGain, 0.0f, h); }
void WumEngine::SetPitch(EmitterHandle& h, float p, float f) { WUM_FORWARD_VOID(SetPitch, h, p, f); }
float WumEngine::GetPitch(EmitterHandle& h) { WUM_FORWARD(GetPitch, 0.0f, h); }
void WumEngine::SetPlayCursor(EmitterHandle& h, float s) { WUM_FORWARD_VOID(SetPlayCursor, h, s); }
float WumEngine::GetPlayCursor(EmitterHandle& h) { WUM_FORWARD(GetPlayCursor, 0.0f, h); }
void WumEngine::SetGroup(EmitterHandle& h, int g) { WUM_FORWARD_VOID(SetGroup, h, g); }
int WumEngine::GetGroup(EmitterHandle& h) { WUM_FORWARD(GetGroup, 0, h); }
int WumEngine::GetStatus(EmitterHandle& h) { WUM_FORWARD(GetStatus, 0, h); }
// The default is true, unlike those of IsPlaying and IsAlive: without an engine nothing can still
// be playing, and a loop that waits for the end of a sound must finish.
bool WumEngine::IsDone(EmitterHandle& h) { WUM_FORWARD(IsDone, true, h); }
bool WumEngine::IsPlaying(EmitterHandle& h) { WUM_FORWARD(IsPlaying, false, h); }
bool WumEngine::IsAlive(EmitterHandle& h) { WUM_FORWARD(IsAlive, false, h); }
bool WumEngine::IsValid(EmitterHandle& h) { WUM_FORWARD(IsValid, false, h); }
bool WumEngine::IsReady(EmitterHandle& h) { WUM_FORWARD(IsReady, false, h); }
void WumEngine::SetAutoKillAfterDone(EmitterHandle& h, bool on) { WUM_FORWARD_VOID(SetAutoKillAfterDone, h, on); }
DataHandle WumEngine::GetData(EmitterHandle& h) { WUM_FORWARD(GetData, DataHandle(), h); }
EmitterHandleUserData WumEngine::GetUserData(EmitterHandle& h) { WUM_FORWARD(GetUserData, EmitterHandleUserData(), h); }
void WumEngine::SetUserData(EmitterHandle& h, EmitterHandleUserData& d) { WUM_FORWARD_VOID(SetUserData, h, d); }
void WumEngine::SetInteractiveMusicState(EmitterHandle& h, const char* s) { WUM_FORWARD_VOID(SetInteractiveMusicState, h, s); }
void WumEngine::SetDSPEmitterParameter(EmitterHandle& h, int id, void* v) { WUM_FORWARD_VOID(SetDSPEmitterParameter, h, id, v); }
// Registration is accepted and goes nowhere: the passes do not deliver state changes.
void WumEngine::RegisterForEmitterStateChangeNotification(EmitterHandle&, EmitterStateCallback, void*) {
  // Called only for its report when there is no engine; the returned pointer is ignored and
  // neither the callback nor the user pointer is kept.
  Internal("RegisterForEmitterStateChangeNotification", __LINE__);
}
void WumEngine::UnregisterForEmitterStateChangeNotification(EmitterHandle&) {
  Internal("UnregisterForEmitterStateChangeNotification", __LINE__);
}
void WumEngine::SetGroupGain(unsigned m, float g, float f) { WUM_FORWARD_VOID(SetGroupGain, m, g, f); }
float WumEngine::GetGroupGain(int g) { WUM_FORWARD(GetGroupGain, 0.0f, g); }
void WumEngine::SetMasterGain(float g, float f) { WUM_FORWARD_VOID(SetMasterGain, g, f); }
float WumEngine::GetMasterGain() { WUM_FORWARD(GetMasterGain, 0.0f); }
bool WumEngine::SetPriorityBank(int b, int minP, int maxV, PriorityBankBehavior be) {
  WUM_FORWARD(SetPriorityBank, false, b, minP, maxV, be);
}
void WumEngine::Set3DListenerPosition(float x, float y, float z) { WUM_FORWARD_VOID(Set3DListenerPosition, x, y, z); }
void WumEngine::Set3DListenerVelocity(float x, float y, float z) { WUM_FORWARD_VOID(Set3DListenerVelocity, x, y, z); }
void WumEngine::Set3DListenerOrientation(float a, float b, float c, float d, float e, float f) {
  WUM_FORWARD_VOID(Set3DListenerOrientation, a, b, c, d, e, f);
}
// The getters that answer through references leave them untouched when there is no engine, so
// callers should set the variables beforehand if they read them regardless. The same goes for the
// emitter and general parameter getters below.
void WumEngine::Get3DListenerPosition(float& x, float& y, float& z) { WUM_FORWARD_VOID(Get3DListenerPosition, x, y, z); }
void WumEngine::Get3DListenerVelocity(float& x, float& y, float& z) { WUM_FORWARD_VOID(Get3DListenerVelocity, x, y, z); }
void WumEngine::Get3DListenerOrientation(float& a, float& b, float& c, float& d, float& e, float& f) {
  WUM_FORWARD_VOID(Get3DListenerOrientation, a, b, c, d, e, f);
}
void WumEngine::Set3DGeneralParameter(const Wum3DGeneralParameters& p) { WUM_FORWARD_VOID(Set3DGeneralParameter, p); }
void WumEngine::Get3DGeneralParameter(Wum3DGeneralParameters& p) { WUM_FORWARD_VOID(Get3DGeneralParameter, p); }
void WumEngine::Set3DGeneralParameteri(int id, int v) { WUM_FORWARD_VOID(Set3DGeneralParameteri, id, v); }
void WumEngine::Set3DGeneralParameterf(int id, float v) { WUM_FORWARD_VOID(Set3DGeneralParameterf, id, v); }
void WumEngine::Get3DGeneralParameteri(int id, int& v) { WUM_FORWARD_VOID(Get3DGeneralParameteri, id, v); }
void WumEngine::Get3DGeneralParameterf(int id, float& v) { WUM_FORWARD_VOID(Get3DGeneralParameterf, id, v); }
void WumEngine::Set3DEmitterPosition(EmitterHandle& h, float x, float y, float z) {
  WUM_FORWARD_VOID(Set3DEmitterPosition, h, x, y, z);
}
void WumEngine::Set3DEmitterVelocity(EmitterHandle& h, float x, float y, float z) {
  WUM_FORWARD_VOID(Set3DEmitterVelocity, h, x, y, z);
}
void WumEngine::Set3DEmitterDirection(EmitterHandle& h, float x, float y, float z) {
  WUM_FORWARD_VOID(Set3DEmitterDirection, h, x, y, z);
}
void WumEngine::Get3DEmitterPosition(EmitterHandle& h, float& x, float& y, float& z) {
  WUM_FORWARD_VOID(Get3DEmitterPosition, h, x, y, z);
}
void WumEngine::Get3DEmitterVelocity(EmitterHandle& h, float& x, float& y, float& z) {
  WUM_FORWARD_VOID(Get3DEmitterVelocity, h, x, y, z);
}
void WumEngine::Get3DEmitterDirection(EmitterHandle& h, float& x, float& y, float& z) {
  WUM_FORWARD_VOID(Get3DEmitterDirection, h, x, y, z);
}
// Takes the whole set in one struct, whose fields follow the ids used by the single-parameter
// calls below.
void WumEngine::Set3DEmitterParameters(EmitterHandle& h, const Wum3DEmitterParameters& p) {
  WUM_FORWARD_VOID(Set3DEmitterParameters, h, p);
}
void WumEngine::Get3DEmitterParameters(EmitterHandle& h, Wum3DEmitterParameters& p) {
  WUM_FORWARD_VOID(Get3DEmitterParameters, h, p);
}
// For emitters, id 0 is the integer relativeToListener, while ids 1 to 7 are floats and belong to
// the f variants. For example, maxDistance is id 1.
void WumEngine::Set3DEmitterParameteri(EmitterHandle& h, int id, int v) { WUM_FORWARD_VOID(Set3DEmitterParameteri, h, id, v); }
void WumEngine::Set3DEmitterParameterf(EmitterHandle& h, int id, float v) { WUM_FORWARD_VOID(Set3DEmitterParameterf, h, id, v); }
void WumEngine::Get3DEmitterParameteri(EmitterHandle& h, int id, int& v) { WUM_FORWARD_VOID(Get3DEmitterParameteri, h, id, v); }
void WumEngine::Get3DEmitterParameterf(EmitterHandle& h, int id, float& v) { WUM_FORWARD_VOID(Get3DEmitterParameterf, h, id, v); }
void WumEngine::SetOutputMode(WumOutputMode m) { WUM_FORWARD_VOID(SetOutputMode, m); }
// Without an engine the result is -1 cast to the enum, so code that switches on the mode or
// indexes by it has to allow for that value.
WumOutputMode WumEngine::GetOutputMode() { WUM_FORWARD(GetOutputMode, static_cast<WumOutputMode>(-1)); }
void WumEngine::SetSFXPresetActive(int p, bool a, float f) { WUM_FORWARD_VOID(SetSFXPresetActive, p, a, f); }
void WumEngine::SetDynamicBusRouting(char* r) { WUM_FORWARD_VOID(SetDynamicBusRouting, r); }
void WumEngine::SetStaticBusRouting(char* r) { WUM_FORWARD_VOID(SetStaticBusRouting, r); }
// Without an engine info keeps whatever the caller had in it.
void WumEngine::GetDebugInfo(DebugInfo& info) { WUM_FORWARD_VOID(GetDebugInfo, info); }
void WumEngine::PrintDebug() { WUM_FORWARD_VOID(PrintDebug); }

}  // namespace wum
