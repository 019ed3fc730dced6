/*
 * Keeps data sources from load to destruction and turns value handles into objects. A loaded
 * source enters m_newData, and UpdateSources later merges it into m_liveData; lookups search both.
 * Releasing a source marks and queues it, then the source pass detaches it, kills its emitters and
 * destroys it, or defers that while another thread still kills one of them. Locks are taken in one
 * order: live data before new data, live emitters before new emitters, and the queue mutex inside
 * these. Sixteen time stamps, shared by sources and emitters, tell a handle whether its cached
 * pointer may still be used.
 */
#include "engine/WumEngineInternal.h"

#include "decoder/DecoderRaw.h"
#include "engine/WumEngineInternalAccess.h"
#include "files/FileSystemInterface.h"
#include "files/StreamMemoryBuffer.h"
#include "native/WumNativeSubDecoder.h"
#include "system/Console.h"

namespace wum {

// Holds the current engine. It is filled by GetWumEngineInternal and emptied by the last statement
// of the destructor, so the engine can still be reached through it during teardown.
EngineCell WumEngineInternal::s_wumEngineInternal{nullptr};

namespace {
std::atomic<WumEngineInternal::DriverMaker> s_driverMaker{nullptr};
}

// Read by Initialize, and only when there is no driver yet, so a maker has to be set before that
// call; a later one does not replace an existing driver.
void WumEngineInternal::SetDriverMaker(DriverMaker maker) { s_driverMaker.store(maker); }

WumEngineInternal* WumEngineInternal::GetWumEngineInternal() {
  WumEngineInternal* engine = s_wumEngineInternal.load();
  if (engine) return engine;
  engine = new WumEngineInternal();
  if (!engine) {
    ReportAssertion("GetWumEngineInternal", __LINE__, "WumEngineInternal creation failed\n");
    return nullptr;
  }
  s_wumEngineInternal.store(engine);
  return engine;
}

// The destructor clears the cell, so a second call deletes null, which does nothing, and the next
// GetWumEngineInternal builds a new engine with a higher serial.
void WumEngineInternal::DestroyWumEngineInternal() { delete s_wumEngineInternal.load(); }

namespace {
// Counts engines over the life of the process: the first gets serial 1, the next 2. FindObject
// compares serials, so a handle kept from a destroyed engine finds nothing in its successor, even
// if the ids match.
std::atomic<unsigned> s_engineSerial{0};
}

// Gains start at 1.0, so nothing is attenuated until a caller asks for it, and the factory tables
// start null because the loaders test an entry before calling it.
WumEngineInternal::WumEngineInternal() : m_serial(s_engineSerial.fetch_add(1) + 1) {
  m_banks = new PriorityBankManager();
  m_masterFade.Set(0, 1.0f, 0, 0, false);
  for (int g = 0; g < kGroups; ++g) {
    m_groupFades[g].Set(0, 1.0f, 0, 0, false);
    m_groupGains[g] = 1.0f;
  }
  for (int i = 0; i < kMaxTypes; ++i) {
    m_streamFactories[i] = nullptr;
    m_decoderFactories[i] = nullptr;
  }
  for (auto& stamp : m_timeStamps) stamp.store(0);
}

WumEngineInternal::~WumEngineInternal() {
  // The update threads have stopped: this thread is the only one here.
  while (true) {
    long long id;
    {
      // Detaching changes the map, so begin() is taken afresh in each round and the id is copied
      // out before the entry goes away.
      auto it = m_liveData.begin();
      if (it == m_liveData.end()) break;
      id = it->first;
    }
    ReleaseDatasource(DetachDataObject(id));
  }
  while (true) {
    auto it = m_newData.begin();
    if (it == m_newData.end()) break;
    ReleaseDatasource(DetachDataObject(it->first));
  }
  // No other thread is left to finish a kill, so the deferred sources are destroyed here without
  // checking their counters.
  for (DataObj* data : m_deferredSources) DestroyDataObject(data);
  m_deferredSources.clear();
  // Releasing a source also kills its emitters, so the emitter maps are expected to be empty here
  // too, although neither is walked directly.
  if (!m_liveData.Empty() || !m_newData.Empty() || !m_liveEmitters.Empty() || !m_newEmitters.Empty())
    ReportAssertion("~WumEngineInternal", __LINE__, "Not all data was released\n");
  WumNativeSubDecoder::Clean();
  delete m_banks;
  m_banks = nullptr;
  delete m_driver;
  m_driver = nullptr;
  FileSystemInterface::DestroyInstance();
  s_wumEngineInternal.store(nullptr);
}

void WumEngineInternal::Initialize() {
  // A second call keeps the existing driver. When creation fails the error is reported and
  // m_driver stays null, but the rest of the setup still runs.
  if (!m_driver) {
    DriverMaker maker = s_driverMaker.load();
    m_driver = maker ? maker() : CreateDriver();
    if (!m_driver) ReportAssertion("Initialize", __LINE__, "Hardware driver could not be created\n");
  }
  // The result is dropped on purpose of the call alone; the destructor ends the instance with
  // DestroyInstance.
  FileSystemInterface::GetInstance();
}

// Indices are handed out from the running count and entries are not removed, so an index stays
// good for the engine's life. The highest one given is 30; with a count of 31 the call returns -1.
int WumEngineInternal::RegisterStreamType(StreamFactory factory) {
  if (m_streamCount > 30) {
    Console::GetInstance()->Print(2, "%s\n", "Maximum stream type reached, cannot add new stream type");
    return -1;
  }
  m_streamFactories[m_streamCount] = factory;
  return m_streamCount++;
}

int WumEngineInternal::RegisterDecoderType(DecoderFactory factory) {
  if (m_decoderCount > 30) {
    Console::GetInstance()->Print(2, "%s\n", "Maximum decoder type reached, cannot add new decoder type");
    return -1;
  }
  m_decoderFactories[m_decoderCount] = factory;
  return m_decoderCount++;
}

// Spreads objects over the sixteen stamps in turn: counter values 15, 16 and 17 give slots 15, 0
// and 1. Objects that share a slot also share its stamp, so detaching one sends handles of the
// others through a lookup, which costs time but still finds them.
int WumEngineInternal::NextSlot() { return m_nextSlot.fetch_add(1) & 15; }

// ---------------------------------------------------------------------------------------------
// Registries

long long WumEngineInternal::GetFreeDataObjectId() {
  m_liveDataAccess.GetWriteAccess();
  long long id = m_liveData.GetFreeHandleId();
  m_liveDataAccess.ReleaseWriteAccess();
  return id;
}

long long WumEngineInternal::GetFreeEmitterObjectId() {
  m_liveEmitterAccess.GetWriteAccess();
  long long id = m_liveEmitters.GetFreeHandleId();
  m_liveEmitterAccess.ReleaseWriteAccess();
  return id;
}

// A handle whose slot stamp has not moved since it was last looked up keeps its pointer;
// otherwise the object is found by id among the live ones, then the new ones.
Handlable* WumEngineInternal::FindObject(Handle& handle, HandlableContainer& live, HandlableContainer& fresh,
                                         AccessController& freshAccess) {
  // The caller holds at least the read side of the live controller, since the live map is searched
  // without a lock here. That also keeps UpdateSources from moving a source between the two
  // searches, where it could be missed in both maps.
  if (handle.GetId() == -1 || handle.GetEngineSerial() != m_serial) return nullptr;
  unsigned stamp, slot;
  handle.GetTimeStamp(stamp, slot);
  // Example: a handle holds slot 5 and stamp 7. While slot 5 still reads 7 the cached pointer is
  // returned; once an object of that slot is detached it reads 8 and the maps are searched. The
  // range test comes first because the slot indexes the array.
  if (slot < 16 && m_timeStamps[slot].load() == stamp && handle.GetObjectPointer()) return handle.GetObjectPointer();
  Handlable* found = live.Find(handle.GetId());
  if (!found) {
    freshAccess.GetReadAccess();
    found = fresh.Find(handle.GetId());
    freshAccess.ReleaseReadAccess();
  }
  if (!found) return nullptr;
  // Refreshing the stamp makes the next lookup quick again, and it is why handles are passed by
  // non-const reference.
  int s = found->GetTimeStampSlot();
  handle.SetTimeStamp(m_timeStamps[s].load(), static_cast<unsigned>(s));
  return found;
}

DataObj* WumEngineInternal::GetDataObject(DataHandle& handle) {
  return static_cast<DataObj*>(FindObject(handle, m_liveData, m_newData, m_newDataAccess));
}

EmitterObj* WumEngineInternal::GetEmitterObject(EmitterHandle& handle) {
  return static_cast<EmitterObj*>(FindObject(handle, m_liveEmitters, m_newEmitters, m_newEmitterAccess));
}

// The caller holds the write side of the live-data controller. The slot's stamp rises here,
// before any thread can take the read side again, so no cached pointer outlives the detach.
DataObj* WumEngineInternal::DetachDataObject(long long id) {
  Handlable* found = m_liveData.Detach(id);
  if (!found) {
    m_newDataAccess.GetWriteAccess();
    found = m_newData.Detach(id);
    m_newDataAccess.ReleaseWriteAccess();
  }
  if (found) m_timeStamps[found->GetTimeStampSlot() & 15].fetch_add(1);
  return static_cast<DataObj*>(found);
}

// The caller holds the write side of the live-emitter controller. Besides the stamp, the
// emitter's data source learns that a kill of one of its emitters has begun.
EmitterObj* WumEngineInternal::DetachEmitterObject(long long id) {
  Handlable* found = m_liveEmitters.Detach(id);
  if (!found) {
    m_newEmitterAccess.GetWriteAccess();
    found = m_newEmitters.Detach(id);
    m_newEmitterAccess.ReleaseWriteAccess();
  }
  if (!found) return nullptr;
  m_timeStamps[found->GetTimeStampSlot() & 15].fetch_add(1);
  EmitterObj* emitter = static_cast<EmitterObj*>(found);
  // Raised while the write side is still held, so a thread that releases the source and no longer
  // finds this emitter by id sees a count above zero and leaves the source alone.
  if (emitter->GetDataObj()) emitter->GetDataObj()->m_killsInFlight.fetch_add(1);
  return emitter;
}

void WumEngineInternal::IncreaseDataObjectRefCount(DataHandle& handle) {
  m_liveDataAccess.GetReadAccess();
  if (DataObj* data = GetDataObject(handle)) data->Retain();
  m_liveDataAccess.ReleaseReadAccess();
}

// Dropping a reference does not destroy anything here. The source is queued, and the source pass
// asks ShouldDie under the write lock and decides there.
void WumEngineInternal::DecreaseDataObjectRefCount(DataHandle& handle) {
  m_liveDataAccess.GetReadAccess();
  if (DataObj* data = GetDataObject(handle)) {
    data->Release();
    QueueDataObject(data);
  }
  m_liveDataAccess.ReleaseReadAccess();
}

void WumEngineInternal::IncreaseEmitterObjectRefCount(EmitterHandle& handle) {
  m_liveEmitterAccess.GetReadAccess();
  if (EmitterObj* emitter = GetEmitterObject(handle)) emitter->Retain();
  m_liveEmitterAccess.ReleaseReadAccess();
}

void WumEngineInternal::DecreaseEmitterObjectRefCount(EmitterHandle& handle) {
  m_liveEmitterAccess.GetReadAccess();
  if (EmitterObj* emitter = GetEmitterObject(handle)) emitter->Release();
  m_liveEmitterAccess.ReleaseReadAccess();
}

// The m_queued flag keeps a source in the list at most once, and m_released bars one that is being
// destroyed, so no dead pointer gets back in. Both flags are tested under the mutex that guards
// the list.
void WumEngineInternal::QueueDataObject(DataObj* data) {
  MutexLock lock(m_queueMutex);
  if (!data || data->m_queued || data->m_released) return;
  data->m_queued = true;
  m_sourceQueue.push_back(data);
}

// ---------------------------------------------------------------------------------------------
// Loading

DataHandle WumEngineInternal::LoadDataSource(int streamType, void* streamParams, int decoderType, void* decoderParams,
                                             int group) {
  if (streamType < 0 || streamType >= m_streamCount || !m_streamFactories[streamType]) return DataHandle();
  if (decoderType < 0 || decoderType >= m_decoderCount || !m_decoderFactories[decoderType]) return DataHandle();
  // From here each early return has to delete what was made so far; once the DataObj has been
  // built, it holds both pointers and this function deletes neither.
  StreamInterface* stream = m_streamFactories[streamType](streamParams);
  if (!stream) return DataHandle();
  DecoderInterface* decoder = m_decoderFactories[decoderType](decoderParams);
  if (!decoder) {
    delete stream;
    return DataHandle();
  }
  stream->Init();  // a file stream measures its file here
  decoder->Init();
  // A temporary pair of cursors is opened just to learn the track parameters. The decoder cursor
  // reads through the stream cursor, so it is destroyed first.
  StreamCursorInterface* streamCursor = stream->CreateNewCursor();
  DecoderCursorInterface* cursor = streamCursor ? decoder->CreateNewCursor(streamCursor) : nullptr;
  TrackParams params{0, 0, 0, 0};
  if (cursor) {
    params = cursor->GetTrackParams();
    decoder->DestroyCursor(cursor);
  }
  if (!cursor || params.channels < 1) {
    if (streamCursor) stream->DestroyCursor(streamCursor);
    Console::GetInstance()->Print(2, "%s\n", "Could not create DataSource");
    delete decoder;
    delete stream;
    return DataHandle();
  }
  int slot = NextSlot();
  DataObj* data = new DataObj(GetFreeDataObjectId(), slot, group, 0, params, stream, decoder, 0);
  stream->DestroyCursor(streamCursor);
  // The handle takes its stamp before the source is added to m_newData. Read afterwards, the stamp
  // could already include a detach by another thread, and the handle would pair a dead pointer
  // with a current stamp.
  DataHandle handle(data->GetId(), Cell(), data, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
  m_newDataAccess.GetWriteAccess();
  m_newData.Add(data);
  m_newDataAccess.ReleaseWriteAccess();
  return handle;
}

DataHandle WumEngineInternal::LoadDataSourceAsync(int streamType, void* streamParams, int decoderType,
                                                  void* decoderParams, int group, WumSourceLoadingFlags flags) {
  if (streamType < 0 || streamType >= m_streamCount || !m_streamFactories[streamType]) return DataHandle();
  if (decoderType < 0 || decoderType >= m_decoderCount || !m_decoderFactories[decoderType]) return DataHandle();
  StreamInterface* stream = m_streamFactories[streamType](streamParams);
  if (!stream) return DataHandle();
  DecoderInterface* decoder = m_decoderFactories[decoderType](decoderParams);
  if (!decoder) {
    delete stream;
    return DataHandle();
  }
  int slot = NextSlot();
  // The track parameters are zero because nothing has been opened yet; this call runs neither Init
  // nor a cursor. Just the low 16 bits of the flags reach the source.
  DataObj* data = new DataObj(GetFreeDataObjectId(), slot, group, 3, TrackParams{0, 0, 0, 0}, stream, decoder,
                              static_cast<int>(flags & 0xffffu));
  DataHandle handle(data->GetId(), Cell(), data, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
  m_newDataAccess.GetWriteAccess();
  m_newData.Add(data);
  m_newDataAccess.ReleaseWriteAccess();
  // Queued after it has been added to the map, because the source pass calls Update on queued
  // sources and that is what moves this load forward.
  QueueDataObject(data);
  return handle;
}

// Decodes the whole track into one buffer and loads that buffer as a new source in the same group.
// The read side is held throughout the decoding, so the source cannot be detached under the
// cursors.
DataHandle WumEngineInternal::ConvertToRawSource(DataHandle& handle) {
  m_liveDataAccess.GetReadAccess();
  DataObj* data = GetDataObject(handle);
  if (!data || !data->IsReady() || !data->GetStream() || !data->GetDecoder()) {
    m_liveDataAccess.ReleaseReadAccess();
    return DataHandle();
  }
  StreamInterface* stream = data->GetStream();
  DecoderInterface* decoder = data->GetDecoder();
  StreamCursorInterface* streamCursor = stream->CreateNewCursor();
  DecoderCursorInterface* cursor = streamCursor ? decoder->CreateNewCursor(streamCursor) : nullptr;
  if (!cursor) {
    if (streamCursor) stream->DestroyCursor(streamCursor);
    m_liveDataAccess.ReleaseReadAccess();
    return DataHandle();
  }
  TrackParams params = cursor->GetTrackParams();
  // Worked out in 64 bits, since Decode takes an int size and a long track could overflow it.
  // Example: 44100 frames, 2 channels and 16 bits give 44100 * 2 * 2 = 176400 bytes. Sizes below 1
  // or above 0x7fffffff leave the buffer null.
  long long size = static_cast<long long>(params.frames) * params.channels * (params.bitsPerSample / 8);
  unsigned char* buffer =
      size >= 1 && size <= 0x7fffffff ? static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(size))) : nullptr;
  int decoded = 0;
  if (buffer) {
    cursor->Seek(0);
    decoded = cursor->Decode(buffer, static_cast<int>(size));
    if (decoded != size)
      Console::GetInstance()->Print(4, "(%s) Data size not the size expected : %d B instead of %d B\n",
                                    "ConvertToRawSource", decoded, static_cast<int>(size));
  }
  decoder->DestroyCursor(cursor);
  stream->DestroyCursor(streamCursor);
  int group = data->GetGroup();
  // Given back before LoadDataSource, which takes the write side of this same controller to get an
  // id.
  m_liveDataAccess.ReleaseReadAccess();
  if (!buffer) return DataHandle();
  StreamMemoryBufferParams memory{buffer, decoded > 0 ? decoded : 0, true, false};
  // Type 0 must be the stream that accepts StreamMemoryBufferParams and the decoder that accepts
  // TrackParams, so these two have to be registered first. The buffer is freed right after the
  // load, which relies on the new stream having its own copy.
  DataHandle result = LoadDataSource(0, &memory, 0, &params, group);
  MemFree(buffer);
  return result;
}

// Copies the stream's bytes as they are, without decoding, and keeps the decoder type; the result
// takes the memory of the encoded data, not of the decoded samples.
DataHandle WumEngineInternal::ConvertToRamBufferSource(DataHandle& handle) {
  m_liveDataAccess.GetReadAccess();
  DataObj* data = GetDataObject(handle);
  if (!data || !data->IsReady() || !data->GetStream() || !data->GetDecoder()) {
    m_liveDataAccess.ReleaseReadAccess();
    return DataHandle();
  }
  StreamInterface* stream = data->GetStream();
  StreamCursorInterface* cursor = stream->CreateNewCursor();
  int size = stream->Size();
  if (!cursor || size < 1) {
    if (cursor) stream->DestroyCursor(cursor);
    m_liveDataAccess.ReleaseReadAccess();
    return DataHandle();
  }
  unsigned char* buffer = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(size)));
  int read = 0;
  if (buffer) {
    cursor->Seek(0, 0);
    read = cursor->Read(buffer, size);
    if (read != size) ReportAssertion("ConvertToRamBufferSource", __LINE__, "Stream conversion error\n");
  }
  stream->DestroyCursor(cursor);
  int decoderType = data->GetDecoder()->GetType();
  void* decoderParams = data->GetDecoder()->GetParam();
  int group = data->GetGroup();
  TrackParams paramsCopy = data->GetTrackParams();
  // For decoder type 0 the parameters are copied to a local while the read side is held, so the
  // load below does not depend on the old source. Without decoder parameters, the source's own
  // track parameters serve.
  if (decoderType == 0 && decoderParams) paramsCopy = *static_cast<TrackParams*>(decoderParams);
  m_liveDataAccess.ReleaseReadAccess();
  if (!buffer) return DataHandle();
  // Only the bytes read are kept: a short read never leaves unwritten bytes in the copy.
  StreamMemoryBufferParams memory{buffer, read > 0 ? read : 0, true, false};
  DataHandle result = LoadDataSource(0, &memory, decoderType, decoderType == 0 ? &paramsCopy : decoderParams, group);
  MemFree(buffer);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Release and the source update pass

void WumEngineInternal::ReleaseDatasource(DataHandle& handle) {
  WithData(handle, [this](DataObj* data) {
    data->NeedToDie();
    QueueDataObject(data);
    return true;
  }, false);
}

// Marks matching sources in both maps. The live read side is kept while the new map is walked, so
// a merge cannot carry a source past the loop.
void WumEngineInternal::ReleaseDatasource(unsigned groupMask) {
  m_liveDataAccess.GetReadAccess();
  for (const auto& entry : m_liveData) {
    DataObj* data = static_cast<DataObj*>(entry.second);
    if (data->IsGroup(groupMask)) {
      data->NeedToDie();
      QueueDataObject(data);
    }
  }
  m_newDataAccess.GetReadAccess();
  for (const auto& entry : m_newData) {
    DataObj* data = static_cast<DataObj*>(entry.second);
    if (data->IsGroup(groupMask)) {
      data->NeedToDie();
      QueueDataObject(data);
    }
  }
  m_newDataAccess.ReleaseReadAccess();
  m_liveDataAccess.ReleaseReadAccess();
}

// The source is detached from both maps (its stamp already raised). Its emitters are killed
// here; an emitter that another thread has already detached is being killed there and still
// uses this source, so the source waits in the deferred list until that kill is over instead
// of this pass spinning on the id or destroying the source under the other thread.
void WumEngineInternal::ReleaseDatasource(DataObj* data) {
  if (!data) return;
  Console::GetInstance()->Print(5, "Releasing Data source %lld\n", data->GetId());
  {
    MutexLock lock(m_queueMutex);
    // Set together with the removal from the queue, under one lock: from then on QueueDataObject
    // refuses this source.
    data->m_released = true;
    data->m_queued = false;
    m_sourceQueue.remove(data);
  }
  int skip = 0;
  long long id;
  // Walks the registered emitters from the end. A killed emitter leaves the list, so skip stays;
  // one that is already detached elsewhere is stepped over. With three registered and the last
  // being killed by another thread, skip goes to 1 and the other two are then killed here.
  while (data->GetEmitterFromEnd(skip, id)) {
    m_liveEmitterAccess.GetWriteAccess();
    EmitterObj* emitter = DetachEmitterObject(id);
    m_liveEmitterAccess.ReleaseWriteAccess();
    if (emitter)
      KillEmitter(emitter);
    else
      ++skip;
  }
  // Both tests are needed: the counter covers kills that have begun, the list covers emitters
  // still registered with the source.
  if (data->m_killsInFlight.load(std::memory_order_acquire) > 0 || data->GetEmitterCount() > 0) {
    m_deferredSources.push_back(data);
    return;
  }
  DestroyDataObject(data);
}

void WumEngineInternal::DestroyDataObject(DataObj* data) { delete data; }

void WumEngineInternal::ReleaseDeferredSources() {
  for (size_t i = 0; i < m_deferredSources.size();) {
    DataObj* data = m_deferredSources[i];
    int skip = 0;
    long long id;
    // Tried again on each pass because an emitter is registered with its source before it enters
    // the registries, so one that could not be found earlier may be there now.
    while (data->GetEmitterFromEnd(skip, id)) {
      m_liveEmitterAccess.GetWriteAccess();
      EmitterObj* emitter = DetachEmitterObject(id);
      m_liveEmitterAccess.ReleaseWriteAccess();
      if (emitter)
        KillEmitter(emitter);
      else
        ++skip;
    }
    if (data->m_killsInFlight.load(std::memory_order_acquire) == 0 && data->GetEmitterCount() == 0) {
      DestroyDataObject(data);
      // Erasing moves the next source into position i, so the index advances only when a source is
      // kept.
      m_deferredSources.erase(m_deferredSources.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

int WumEngineInternal::GetDeferredSourceCount() { return static_cast<int>(m_deferredSources.size()); }

void WumEngineInternal::UpdateSources() {
  {
    // While suspended nothing is merged, updated or destroyed. New sources can still be found,
    // since lookups also search m_newData.
    MutexLock lock(m_mixMutex);
    if (m_suspendCount > 0) return;
  }
  // Both write sides are held across Merge and Forget, so no lookup sees a source in neither map
  // or in both.
  m_liveDataAccess.GetWriteAccess();
  m_newDataAccess.GetWriteAccess();
  if (!m_newData.Empty()) {
    m_liveData.Merge(&m_newData);
    m_newData.Forget();
  }
  m_newDataAccess.ReleaseWriteAccess();
  m_liveDataAccess.ReleaseWriteAccess();
  ReleaseDeferredSources();
  int n;
  {
    MutexLock lock(m_queueMutex);
    // The length is taken once to bound the pass: a source that queues itself again during Update
    // cannot keep the loop running. The list may also shrink meanwhile, hence the null test below.
    n = static_cast<int>(m_sourceQueue.size());
  }
  for (int i = 0; i < n; ++i) {
    // Taken before the source is popped and kept until it has been detached or found alive, so the
    // ShouldDie answer cannot go stale through a lookup in between.
    m_liveDataAccess.GetWriteAccess();
    DataObj* data = nullptr;
    {
      MutexLock lock(m_queueMutex);
      if (!m_sourceQueue.empty()) {
        data = m_sourceQueue.front();
        m_sourceQueue.pop_front();
      }
    }
    if (!data) {
      m_liveDataAccess.ReleaseWriteAccess();
      break;
    }
    if (data->ShouldDie()) {
      DataObj* detached = DetachDataObject(data->GetId());
      // Given back before the release, which takes the emitter locks and may kill many emitters;
      // the source is out of both maps by now.
      m_liveDataAccess.ReleaseWriteAccess();
      ReleaseDatasource(detached ? detached : data);
      continue;
    }
    {
      MutexLock lock(m_queueMutex);
      // Cleared before Update, so that a request made while it runs queues the source again
      // instead of being lost.
      data->m_queued = false;
    }
    m_liveDataAccess.ReleaseWriteAccess();
    // The write side is exchanged for the read side so that other threads can go on looking up
    // sources during Update.
    m_liveDataAccess.GetReadAccess();
    data->Update();
    m_liveDataAccess.ReleaseReadAccess();
  }
}

// ---------------------------------------------------------------------------------------------
// Data source queries

bool WumEngineInternal::IsValid(DataHandle& handle) {
  return WithData(handle, [](DataObj*) { return true; }, false);
}

bool WumEngineInternal::IsReady(DataHandle& handle) {
  return WithData(handle, [](DataObj* d) { return d->IsReady(); }, false);
}

float WumEngineInternal::GetDuration(DataHandle& handle) {
  return WithData(handle, [](DataObj* d) {
    if (!d->IsReady()) {
      Console::GetInstance()->Print(4, "Current data source state doesn't allow %s calls\n", "GetDuration");
      return 0.0f;
    }
    const TrackParams& p = d->GetTrackParams();
    // Seconds from frames and rate: 88200 frames at 44100 give 2.0. A rate of zero gives 0 instead
    // of a division by zero.
    return p.sampleRate > 0 ? static_cast<float>(p.frames) / static_cast<float>(p.sampleRate) : 0.0f;
  }, 0.0f);
}

int WumEngineInternal::GetUid(DataHandle& handle) {
  // A handle that finds no source yields -1, so a source given the uid -1 cannot be told apart
  // from a missing one.
  return WithData(handle, [](DataObj* d) { return d->GetUid(); }, -1);
}

void WumEngineInternal::SetUid(DataHandle& handle, int uid) {
  // The lambda returns true just to match the type of the fallback value; the result is not used.
  WithData(handle, [uid](DataObj* d) {
    d->SetUid(uid);
    return true;
  }, false);
}

void WumEngineInternal::SetPriorityBankId(DataHandle& handle, int bank) {
  WithData(handle, [bank](DataObj* d) {
    d->SetPriorityBankId(bank);
    return true;
  }, false);
}

DataHandleUserData WumEngineInternal::GetUserData(DataHandle& handle) {
  return WithData(handle, [](DataObj* d) { return d->GetUserData(); }, DataHandleUserData());
}

void WumEngineInternal::SetUserData(DataHandle& handle, DataHandleUserData& value) {
  WithData(handle, [&value](DataObj* d) {
    d->SetUserData(value);
    return true;
  }, false);
}

// Writes at most max handles, live sources first, and returns the number written; a null array
// gives 0. Stamps are read while the read sides are held, so no detach can fall between the
// pointer and its stamp.
int WumEngineInternal::GetAllDataSources(DataHandle* out, int max) {
  int n = 0;
  m_liveDataAccess.GetReadAccess();
  for (const auto& entry : m_liveData) {
    if (n >= max || !out) break;
    int slot = entry.second->GetTimeStampSlot();
    out[n++] = DataHandle(entry.first, Cell(), entry.second, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
  }
  m_newDataAccess.GetReadAccess();
  for (const auto& entry : m_newData) {
    if (n >= max || !out) break;
    int slot = entry.second->GetTimeStampSlot();
    out[n++] = DataHandle(entry.first, Cell(), entry.second, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
  }
  m_newDataAccess.ReleaseReadAccess();
  m_liveDataAccess.ReleaseReadAccess();
  return n;
}

int WumEngineInternal::GetEmitterHandles(DataHandle& handle, EmitterHandle* out, int max) {
  int n = 0;
  m_liveDataAccess.GetReadAccess();
  DataObj* data = GetDataObject(handle);
  // An emitter is registered with its source before it enters the registries and leaves
  // them before it is unregistered: a source with none registered has none to find.
  if (data && out && data->GetEmitterCount() > 0) {
    m_liveEmitterAccess.GetReadAccess();
    m_newEmitterAccess.GetReadAccess();
    for (const HandlableContainer* map : {&m_liveEmitters, &m_newEmitters}) {
      for (const auto& entry : *map) {
        // Leaves the inner loop alone; for the second map the same test stops at its first entry,
        // so max holds for both maps together.
        if (n >= max) break;
        EmitterObj* emitter = static_cast<EmitterObj*>(entry.second);
        if (emitter->GetDataObj() != data) continue;
        int slot = emitter->GetTimeStampSlot();
        out[n++] = EmitterHandle(entry.first, Cell(), emitter, m_timeStamps[slot].load(), static_cast<unsigned>(slot));
      }
    }
    m_newEmitterAccess.ReleaseReadAccess();
    m_liveEmitterAccess.ReleaseReadAccess();
  }
  m_liveDataAccess.ReleaseReadAccess();
  return n;
}

}  // namespace wum
