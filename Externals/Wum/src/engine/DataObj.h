// One loaded data source: a decoder over a stream, its format, the ids of the emitters made
// from it and its loading state.
#pragma once

#include <atomic>
#include <list>

#include "decoder/DecoderInterface.h"
#include "engine/Handlable.h"
#include "engine/Handles.h"
#include "files/StreamInterface.h"

namespace wum {

enum WumSourceLoadingFlags : unsigned {
  WUM_SOURCE_LOADING_STREAMED = 0,
  WUM_SOURCE_LOADING_TO_RAM = 1,
  WUM_SOURCE_LOADING_AS_RAW = 2,
  WUM_SOURCE_LOADING_ASYNC = 0x10000,
};

struct DebugChunk_dataSource {
  long long id;
  int streamType;
  int decoderType;
  int sampleRate;
  int channels;
  int bitsPerSample;
  float duration;
  int group;
  int refCount;
  int emitters;
};

class DataObj : public Handlable {
 public:
  DataObj(long long id, int slot, int group, int state, const TrackParams& params, StreamInterface* stream,
          DecoderInterface* decoder, int loadingFlags);
  ~DataObj() override;

  bool IsReady();
  bool IsGroup(unsigned mask);
  int GetGroup();
  void RegisterEmitter(long long id);
  void UnregisterEmitter(long long id);
  // Takes the newest emitter id of the list, skipping `skip` ids from the end; false when none.
  bool GetEmitterFromEnd(int skip, long long& id);
  int GetEmitterCount();
  bool ShouldDie();
  void NeedToDie();
  int GetState();
  void Update();

  int GetUid();
  void SetUid(int uid);
  void SetPriorityBankId(int bank);
  int GetPriorityBankId();
  DataHandleUserData GetUserData();
  void SetUserData(const DataHandleUserData& data);
  const TrackParams& GetTrackParams() const { return m_params; }
  StreamInterface* GetStream() const { return m_stream; }
  DecoderInterface* GetDecoder() const { return m_decoder; }
  void GetDebugInfo(DebugChunk_dataSource* chunk);

  // Kills of its emitters that another thread has begun (detached, not yet finished): the
  // source is destroyed only once this is 0 (see WumEngineInternal::ReleaseDatasource).
  std::atomic<int> m_killsInFlight{0};
  // Under the engine's queue mutex.
  bool m_queued = false;
  bool m_released = false;

 private:
  int m_group;
  int m_priorityBankId = 0;
  int m_uid = -1;
  TrackParams m_params;
  StreamInterface* m_stream;
  DecoderInterface* m_decoder;
  std::list<long long, WumStlAllocator<long long>> m_emitters;
  DataHandleUserData m_userData;
  bool m_dying = false;
  int m_state;
  int m_loadingFlags;
  Mutex m_stateMutex;
};

}  // namespace wum
