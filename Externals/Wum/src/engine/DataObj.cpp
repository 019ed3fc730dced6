/*
 * Keeps a stream and its decoder together with the ids of the emitters made from them, and carries
 * the pair through its loading states. In m_state, 3 waits for Update() to load, 0 is ready, -1
 * has failed and 4 is being discarded. Update() leaves the source streamed, copies it to memory or
 * decodes it to raw samples, and writes 0 only once stream, decoder and format are in place. The
 * object mutex guards the list and the ids, a second mutex guards m_state; Update() takes the
 * state mutex inside the object mutex, and no method here nests them the other way round.
 */
#include "engine/DataObj.h"

#include "decoder/DecoderRaw.h"
#include "files/StreamMemoryBuffer.h"
#include "system/Console.h"

namespace wum {

// Takes ownership of both pointers: the destructor deletes them, and Update() may replace them.
DataObj::DataObj(long long id, int slot, int group, int state, const TrackParams& params, StreamInterface* stream,
                 DecoderInterface* decoder, int loadingFlags)
    : Handlable(id, slot),
      m_group(group),
      m_params(params),
      m_stream(stream),
      m_decoder(decoder),
      m_state(state),
      m_loadingFlags(loadingFlags) {}

DataObj::~DataObj() {
  delete m_decoder;
  delete m_stream;
}

bool DataObj::IsReady() {
  // Only the state mutex is taken, so a caller does not wait for a running load, which holds the
  // object mutex throughout.
  MutexLock lock(m_stateMutex);
  return m_state == 0;
}

int DataObj::GetState() {
  MutexLock lock(m_stateMutex);
  return m_state;
}

bool DataObj::IsGroup(unsigned mask) {
  MutexLock lock(m_objectMutex);
  // The low byte of the group is the bit number: group 3 matches mask 0x8, while -1 becomes 255
  // and matches no mask. The range test must come before the shift, which is undefined from 32 up.
  unsigned bit = static_cast<unsigned>(m_group) & 0xffu;
  return bit < 32 && (mask & (1u << bit)) != 0;
}

int DataObj::GetGroup() {
  MutexLock lock(m_objectMutex);
  return m_group;
}

void DataObj::RegisterEmitter(long long id) {
  MutexLock lock(m_objectMutex);
  m_emitters.push_back(id);
}

void DataObj::UnregisterEmitter(long long id) {
  MutexLock lock(m_objectMutex);
  for (auto it = m_emitters.begin(); it != m_emitters.end(); ++it) {
    // Only the first match goes, so an id registered twice needs two calls; an unknown id changes
    // nothing.
    if (*it == id) {
      m_emitters.erase(it);
      return;
    }
  }
}

// With ids 10, 11, 12 in the list, skip 0 gives 12 and skip 2 gives 10; skip 3 returns false and
// leaves `id` as it was.
bool DataObj::GetEmitterFromEnd(int skip, long long& id) {
  MutexLock lock(m_objectMutex);
  auto it = m_emitters.rbegin();
  for (int i = 0; i < skip && it != m_emitters.rend(); ++i) ++it;
  if (it == m_emitters.rend()) return false;
  id = *it;
  return true;
}

int DataObj::GetEmitterCount() {
  MutexLock lock(m_objectMutex);
  return static_cast<int>(m_emitters.size());
}

bool DataObj::ShouldDie() {
  bool empty, dying;
  int refs;
  {
    MutexLock lock(m_objectMutex);
    empty = m_emitters.empty();
    refs = m_refCount;
    dying = m_dying;
  }
  // Without emitters and references the source may go in whatever state it is; otherwise only a
  // discard or a failed load ends it.
  if (empty && refs == 0) return true;
  MutexLock lock(m_stateMutex);
  return dying || m_state == -1;
}

void DataObj::NeedToDie() {
  {
    MutexLock lock(m_objectMutex);
    // The flag is never cleared, so ShouldDie() stays true whatever is written to m_state later;
    // state 4 tells emitters still waiting for the load to give up.
    m_dying = true;
  }
  MutexLock lock(m_stateMutex);
  m_state = 4;
}

int DataObj::GetUid() {
  MutexLock lock(m_objectMutex);
  return m_uid;
}
void DataObj::SetUid(int uid) {
  MutexLock lock(m_objectMutex);
  m_uid = uid;
}
void DataObj::SetPriorityBankId(int bank) {
  MutexLock lock(m_objectMutex);
  m_priorityBankId = bank;
}
int DataObj::GetPriorityBankId() {
  MutexLock lock(m_objectMutex);
  return m_priorityBankId;
}
DataHandleUserData DataObj::GetUserData() {
  MutexLock lock(m_objectMutex);
  return m_userData;
}
void DataObj::SetUserData(const DataHandleUserData& data) {
  MutexLock lock(m_objectMutex);
  m_userData = data;
}

void DataObj::GetDebugInfo(DebugChunk_dataSource* chunk) {
  if (!chunk) return;
  MutexLock lock(m_objectMutex);
  chunk->id = m_id;
  chunk->streamType = m_stream ? m_stream->GetType() : -1;
  chunk->decoderType = m_decoder ? m_decoder->GetType() : -1;
  chunk->sampleRate = m_params.sampleRate;
  chunk->channels = m_params.channels;
  chunk->bitsPerSample = m_params.bitsPerSample;
  // In seconds: 96000 frames at 48000 Hz give 2.0; an unknown rate gives 0 instead of a division
  // by zero.
  chunk->duration = m_params.sampleRate > 0 ? static_cast<float>(m_params.frames) / m_params.sampleRate : 0.0f;
  chunk->group = m_group;
  chunk->refCount = m_refCount;
  chunk->emitters = static_cast<int>(m_emitters.size());
}

namespace {

void setState(Mutex& mutex, int& state, int value) {
  MutexLock lock(mutex);
  state = value;
}

// Replaces the stream by a memory copy of `size` bytes of `buffer`.
StreamInterface* memoryCopy(unsigned char* buffer, int size) {
  StreamMemoryBufferParams params{buffer, size, true, false};
  return StreamMemoryBufferFactory(&params);
}

}  // namespace

// The asynchronous load, run by the source update pass (state 3 only).
void DataObj::Update() {
  MutexLock lock(m_objectMutex);
  // GetState() locks only the state mutex, so calling it with the object mutex held cannot block
  // on itself.
  if (GetState() != 3) return;
  if (!m_stream || !m_decoder) {
    setState(m_stateMutex, m_state, -1);
    return;
  }
  // The stream's own start (a file stream measures its file) runs here, on the source thread.
  m_stream->Init();
  m_decoder->Init();
  // Streamed: the cursors are opened just to read the real format, then closed, the decoder's
  // first because it reads through the stream's.
  if (m_loadingFlags == 0) {
    StreamCursorInterface* stream = m_stream->CreateNewCursor();
    DecoderCursorInterface* decoder = stream ? m_decoder->CreateNewCursor(stream) : nullptr;
    if (decoder) m_params = decoder->GetTrackParams();
    if (decoder) m_decoder->DestroyCursor(decoder);
    if (stream) m_stream->DestroyCursor(stream);
    if (decoder && m_params.channels > 0) {
      setState(m_stateMutex, m_state, 0);
    } else {
      Console::GetInstance()->Print(2, "%s\n", "Unable to load data source");
      setState(m_stateMutex, m_state, -1);
    }
    return;
  }
  // To memory: the encoded bytes are read whole and the decoder is kept, so playback still decodes
  // but no longer reads the original stream.
  if (m_loadingFlags == 1) {
    int size = m_stream->Size();
    unsigned char* buffer = size > 0 ? static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(size))) : nullptr;
    StreamCursorInterface* cursor = buffer ? m_stream->CreateNewCursor() : nullptr;
    // One exit for an empty stream, a failed allocation and a cursor that could not be made.
    if (!cursor) {
      MemFree(buffer);
      setState(m_stateMutex, m_state, -1);
      return;
    }
    int read = cursor->Read(buffer, size);
    m_stream->DestroyCursor(cursor);
    // A short read fails the load, since the rest of the buffer was never written.
    if (read != size) {
      MemFree(buffer);
      setState(m_stateMutex, m_state, -1);
      return;
    }
    StreamInterface* copy = memoryCopy(buffer, size);
    MemFree(buffer);
    if (!copy) {
      setState(m_stateMutex, m_state, -1);
      return;
    }
    // The old stream goes only once its copy exists, so a failure before this point leaves the
    // pair as it was.
    delete m_stream;
    m_stream = copy;
    StreamCursorInterface* stream = m_stream->CreateNewCursor();
    DecoderCursorInterface* decoder = stream ? m_decoder->CreateNewCursor(stream) : nullptr;
    if (decoder) {
      m_params = decoder->GetTrackParams();
      m_decoder->DestroyCursor(decoder);
      m_stream->DestroyCursor(stream);
      setState(m_stateMutex, m_state, 0);
    } else {
      if (stream) m_stream->DestroyCursor(stream);
      setState(m_stateMutex, m_state, -1);
    }
    return;
  }
  // As raw: the whole track is decoded now, and a raw decoder over the samples replaces the
  // original one.
  if (m_loadingFlags == 2) {
    StreamCursorInterface* stream = m_stream->CreateNewCursor();
    DecoderCursorInterface* decoder = stream ? m_decoder->CreateNewCursor(stream) : nullptr;
    if (!decoder) {
      if (stream) m_stream->DestroyCursor(stream);
      setState(m_stateMutex, m_state, -1);
      return;
    }
    m_params = decoder->GetTrackParams();
    // For example 48000 frames of 16-bit stereo take 48000 * 2 * 2 = 192000 bytes. The 64-bit
    // product lets the check below refuse sizes that do not fit an int.
    long long size = static_cast<long long>(m_params.frames) * m_params.channels * (m_params.bitsPerSample / 8);
    unsigned char* buffer =
        size > 0 && size <= 0x7fffffff ? static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(size))) : nullptr;
    int decoded = buffer ? decoder->Decode(buffer, static_cast<int>(size)) : 0;
    m_decoder->DestroyCursor(decoder);
    m_stream->DestroyCursor(stream);
    if (!buffer || decoded < 1) {
      MemFree(buffer);
      setState(m_stateMutex, m_state, -1);
      return;
    }
    StreamInterface* copy = memoryCopy(buffer, decoded);  // only what was decoded: never unwritten bytes
    MemFree(buffer);
    DecoderInterface* raw = copy ? DecoderRawFactory(&m_params) : nullptr;
    if (!copy || !raw) {
      delete copy;
      setState(m_stateMutex, m_state, -1);
      return;
    }
    // Stream and decoder change together: the old decoder expects the encoded bytes, not the
    // samples now in memory.
    delete m_stream;
    m_stream = copy;
    delete m_decoder;
    m_decoder = raw;
    setState(m_stateMutex, m_state, 0);
    return;
  }
  // Other flag values become ready after the two Init() calls alone, with the format given to the
  // constructor.
  setState(m_stateMutex, m_state, 0);
}

}  // namespace wum
