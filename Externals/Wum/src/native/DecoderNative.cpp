/*
 * Parses an interactive music file into tables of states, playlists, segments, cues and
 * transitions, then decodes it through a PCM or IMA ADPCM sub-decoder. The parsed music belongs to
 * the decoder and is shared by its cursors, while each cursor works on its own copy of the
 * playlists. State names are queued under a mutex, and Decode takes at most one per call. Decode
 * also keeps two snapshots of the player, from which Rewind restores an earlier point and replays
 * forward. One serial counter orders snapshots and state changes, so that a rewind never crosses a
 * change.
 */
#include "native/DecoderNative.h"

#include <cstring>

#include "system/Console.h"

namespace wum {

namespace {

// Builds the value from little-endian bytes, so neither host byte order nor alignment matters: hex
// 10 00 00 00 gives 16. The shifts are unsigned because a high top byte would overflow a signed
// int.
int32_t rd32(const unsigned char* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
uint16_t rd16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
float rdFloat(const unsigned char* p) {
  uint32_t bits = static_cast<uint32_t>(rd32(p));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A field of a record: its value when the record holds it, else the fallback.
int32_t field(const unsigned char* record, int length, int offset, int32_t fallback = 0) {
  // A 32-byte Rule record ends before offset 32 and gives the fallback; a 36-byte one gives its
  // own value.
  return offset + 4 <= length ? rd32(record + offset) : fallback;
}

// Returns false every time, so a check can report and leave in one statement.
bool refuse(const char* why) {
  Console* console = Console::GetInstance();
  if (console) console->Print(2, "Interactive music file refused: %s\n", why);
  return false;
}

struct TableLimits {
  const char* tag;
  int minLength;
  int maxLength;
};

// Record lengths: never longer than the in-memory form, never shorter than the fields read.
const TableLimits kTables[] = {
    {"Stat", 4, 32}, {"Plst", 1, 16}, {"Grps", 24, 24}, {"Grpe", 32, 32},
    {"Segm", 12, 24}, {"Cues", 12, 16}, {"Trsn", 13, 16}, {"Rule", 32, 36},
};

}  // namespace

// Cursors and their sub-decoders are handed plain pointers to this music, so the decoder has to
// outlive them.
DecoderNative::~DecoderNative() { delete m_music; }

// A cursor comes back even when the file was refused; without a player its Decode returns 0.
DecoderCursorInterface* DecoderNative::CreateNewCursor(StreamCursorInterface* stream) {
  return new DecoderNativeCursor(this, stream);
}

DecoderInterface* DecoderNativeFactory(void*) { return new DecoderNative(); }

// Walks the chunks in file order. Plst must precede Grps, Grps precede Grpe, Segm precede Cues and
// Stat precede Trsn, because the later table indexes the earlier one. References that may point to
// a table still to come (state to playlist, element to segment, transition to rule) are left to
// validate.
bool DecoderNativeCursor::parseChunks(NativeMusic& music, const unsigned char* area, int size) {
  bool seenAfmt = false, seenStat = false, seenPlst = false, seenGrps = false, seenSegm = false, seenRule = false;
  int pos = 0;
  while (pos < size) {
    if (size - pos < 8) return refuse("truncated chunk header");
    const unsigned char* chunk = area + pos;
    uint32_t chunkSize = static_cast<uint32_t>(rd32(chunk + 4));
    // Compared unsigned, so a size with the top bit set is refused too. At position 40 of a
    // 100-byte area, at most 52 bytes may follow the 8-byte header.
    if (chunkSize > static_cast<uint32_t>(size - pos - 8)) return refuse("chunk past the chunk area");
    const unsigned char* data = chunk + 8;
    if (std::memcmp(chunk, "Afmt", 4) == 0) {
      if (seenAfmt || chunkSize != 12) return refuse("audio format chunk");
      seenAfmt = true;
      NativeChunks& c = music.chunks;
      std::memcpy(c.afmtTag, chunk, 4);
      c.afmtSize = chunkSize;
      c.formatTag = rd16(data);
      c.channels = rd16(data + 2);
      c.sampleRate = rd32(data + 4);
      c.blockSize = rd16(data + 8);
      c.bitsPerSample = 16;  // the decoder always delivers 16-bit samples
      pos += 8 + static_cast<int>(chunkSize);
      continue;
    }
    const TableLimits* table = nullptr;
    for (const TableLimits& t : kTables) {
      if (std::memcmp(chunk, t.tag, 4) == 0) table = &t;
    }
    if (!table) {
      pos += 8 + static_cast<int>(chunkSize);  // an unknown chunk is skipped
      continue;
    }
    if (chunkSize < 4) return refuse("table without a record count");
    int32_t count = rd32(data);
    if (count < 0) return refuse("negative record count");
    int length = count > 0 ? static_cast<int>((chunkSize - 4) / static_cast<uint32_t>(count)) : 0;
    // Record length is derived, not stored: a Grps chunk of 52 bytes with 2 records gives (52 - 4)
    // / 2 = 24. As the smallest minimum is 1, a count larger than the bytes present gives length 0
    // and is refused before it can size a vector.
    if (count > 0 && (length < table->minLength || length > table->maxLength)) return refuse("record length");
    const unsigned char* records = data + 4;
    auto record = [&](int i) { return records + static_cast<size_t>(i) * static_cast<size_t>(length); };
    char tag[5] = {0};
    std::memcpy(tag, chunk, 4);
    std::string name(tag);

    if (name == "Rule") {
      if (seenRule) return refuse("second rule table");
      seenRule = true;
      music.rules.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        TransitionRule& rule = music.rules[static_cast<size_t>(i)];
        rule.startMode = rd32(r);
        rule.sync = rd32(r + 4);
        rule.destinationPreEntry = rd32(r + 8);
        rule.sourcePostExit = rd32(r + 12);
        rule.fadeInLength = rdFloat(r + 16);
        rule.fadeInEnd = rdFloat(r + 20);
        rule.fadeOutLength = rdFloat(r + 24);
        rule.fadeOutStart = rdFloat(r + 28);
        rule.reserved = field(r, length, 32);
      }
    } else if (name == "Grpe") {
      if (!seenGrps) return refuse("group elements before their groups");
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        PlaylistElementInfos info;
        info.playlist = rd32(r);
        info.position = rd32(r + 4);
        info.group = rd32(r + 8);
        info.segment = rd32(r + 12);
        info.preEntry = rd32(r + 16);
        info.postExit = rd32(r + 20);
        info.loopCount = rd32(r + 24);
        info.weight = rd32(r + 28);
        NativePlaylist* playlist = music.playlists.GetPlaylist(info.playlist);
        if (!playlist) return refuse("element of a playlist that does not exist");
        if (info.group < 0 || info.group >= playlist->GetGroupCount()) return refuse("element of a group that does not exist");
        if (playlist->GroupAt(info.group)->IsRandom() && info.weight <= 0) return refuse("random element without weight");
        music.playlists.AddPlaylistElement(info);
        if (!music.playlists.IsValid()) return refuse("playlist element");
        // Kept as playlist and position pairs for validate, since a playlist's final element count
        // is known only after the last Grpe chunk.
        m_elementPositions.push_back(info.playlist);
        m_elementPositions.push_back(info.position);
      }
    } else if (name == "Segm") {
      if (seenSegm) return refuse("second segment table");
      seenSegm = true;
      music.segments.resize(static_cast<size_t>(count));
      music.cues.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        AudioSegment& segment = music.segments[static_cast<size_t>(i)];
        segment.dataOffset = rd32(r);
        segment.dataSize = rd32(r + 4);
        segment.frames = rd32(r + 8);
        for (int k = 0; k < 3; ++k) segment.reserved[k] = field(r, length, 12 + 4 * k);
        if (segment.dataOffset < 0 || segment.dataSize < 0 || segment.frames < 1) return refuse("segment record");
        // Cue 0 opens every list, so no list is empty and cues from the file start at index 1;
        // SetImplicitSegmentCues counts on both.
        music.cues[static_cast<size_t>(i)].push_back(0);
      }
    } else if (name == "Cues") {
      if (!seenSegm) return refuse("cues before their segments");
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        int32_t segment = rd32(r + 4);
        int32_t position = rd32(r + 8);
        if (segment < 0 || segment >= static_cast<int>(music.segments.size())) return refuse("cue of a segment that does not exist");
        if (position < 0 || position >= music.segments[static_cast<size_t>(segment)].frames) return refuse("cue outside its segment");
        music.cues[static_cast<size_t>(segment)].push_back(position);
      }
    } else if (name == "Trsn") {
      if (!seenStat) return refuse("transitions before the states");
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        int32_t source = rd32(r);
        if (source < 0 || source >= static_cast<int>(music.transitions.size())) return refuse("transition from a state that does not exist");
        TransitionParams params;
        // The word at offset 4 is not read: a transition's place in its row is the order in which
        // records arrive.
        params.rule = rd32(r + 8);
        params.resetDestination = r[12];
        music.transitions[static_cast<size_t>(source)].push_back(params);
      }
    } else if (name == "Grps") {
      if (!seenPlst) return refuse("groups before their playlists");
      seenGrps = true;
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        GroupInfos info;
        info.playlist = rd32(r);
        info.unused = rd32(r + 4);
        info.selectMode = rd32(r + 8);
        info.noRepeat = rd32(r + 12);
        info.loopCount = rd32(r + 16);
        info.playCount = rd32(r + 20);
        if (!music.playlists.GetPlaylist(info.playlist)) return refuse("group of a playlist that does not exist");
        music.playlists.AddGroup(info);
        if (!music.playlists.IsValid()) return refuse("group");
      }
    } else if (name == "Stat") {
      if (seenStat) return refuse("second state table");
      seenStat = true;
      music.statePlaylists.resize(static_cast<size_t>(count));
      music.transitions.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        music.statePlaylists[static_cast<size_t>(i)] = rd32(r);
        const char* text = reinterpret_cast<const char*>(r + 4);
        // The name may fill the record without a terminator, so the scan also stops at the
        // record's end: a 32-byte record holds up to 28 characters.
        size_t n = 0;
        while (n < static_cast<size_t>(length - 4) && text[n] != '\0') ++n;
        music.stateNames[WString(text, n)] = i;  // a repeated name maps to its last state
      }
    } else if (name == "Plst") {
      if (seenPlst) return refuse("second playlist table");
      seenPlst = true;
      music.playlists.Init(count);
      for (int i = 0; i < count; ++i) {
        const unsigned char* r = record(i);
        PlaylistInfos info;
        // A shorter record keeps the defaults of PlaylistInfos.
        if (length >= 8) {
          info.mode = rd32(r);
          info.loopCount = rd32(r + 4);
        }
        music.playlists.AddPlaylist(i, info);
      }
      if (!music.playlists.IsValid()) return refuse("playlists");
    }
    pos += 12 + count * length;
  }
  return true;
}

// Checks the references between tables once all are loaded, so that playback can index them
// directly. It also requires at least one state, because the first Decode falls back to state 0.
bool DecoderNativeCursor::validate(NativeMusic& music) {
  if (music.statePlaylists.empty()) return refuse("no music state");
  for (int32_t playlist : music.statePlaylists) {
    if (!music.playlists.GetPlaylist(playlist)) return refuse("state of a playlist that does not exist");
  }
  // Two entries per element. In a playlist that ended up with 3 elements, positions 0 to 2 pass.
  for (size_t i = 0; i + 1 < m_elementPositions.size(); i += 2) {
    NativePlaylist* playlist = music.playlists.GetPlaylist(m_elementPositions[i]);
    int position = m_elementPositions[i + 1];
    if (!playlist || position < 0 || position >= playlist->GetElementCount()) return refuse("element position");
  }
  for (int p = 0; p < music.playlists.GetNbPlaylists(); ++p) {
    NativePlaylist* playlist = music.playlists.GetPlaylist(p);
    if (!playlist) continue;
    for (int e = 0; e < playlist->GetElementCount(); ++e) {
      int segment = playlist->ElementAt(e).segment;
      if (segment < 0 || segment >= static_cast<int>(music.segments.size())) return refuse("element of a segment that does not exist");
    }
    for (int g = 0; g < playlist->GetGroupCount(); ++g) {
      if (playlist->GroupAt(g)->TotalWeight() > 0x7FFFFFFF) return refuse("random group weight");
    }
  }
  for (const WVector<TransitionParams>& row : music.transitions) {
    for (const TransitionParams& t : row) {
      // -1 passes although it is no index: with 3 rules the accepted range is -1 to 2.
      if (t.rule < -1 || t.rule >= static_cast<int>(music.rules.size())) return refuse("transition of a rule that does not exist");
    }
  }
  return true;
}

// Completes each cue list to at least start, entry, exit and end. For 1000 frames, no file cue
// gives 0, 0, 999, 999; one cue at 200 gives 0, 200, 999, 999; cues at 200 and 800 give 0, 200,
// 800, 999. Run it once per parsed file, as a second run would append another end.
void DecoderNativeCursor::SetImplicitSegmentCues() {
  if (!m_music) return;
  for (size_t i = 0; i < m_music->cues.size() && i < m_music->segments.size(); ++i) {
    WVector<int32_t>& list = m_music->cues[i];
    int32_t end = m_music->segments[i].frames - 1;
    if (list.size() == 1) {
      list.push_back(0);
      list.push_back(end);
      list.push_back(end);
    } else if (list.size() == 2) {
      list.push_back(end);
      list.push_back(end);
    } else {
      list.push_back(end);
    }
  }
}

// Reads an 8-byte head, a 16-byte header and the chunk area, and builds the music apart from the
// decoder's. Until parsing and validation have passed, a refusal leaves the decoder's music as it
// was. A stream with another magic is turned down without a message.
bool DecoderNativeCursor::ParseFile() {
  StreamCursorInterface* s = m_streamCursor;
  if (!s) return false;
  if (s->Tell() != 0) s->Seek(0, 0);
  unsigned char head[8];
  if (s->Read(head, 8) < 8 || std::memcmp(head, "WumN", 4) != 0) return false;
  NativeMusic* music = new NativeMusic();
  if (!music) return false;
  std::memcpy(music->chunks.magic, head, 4);
  music->chunks.headerSize = static_cast<uint32_t>(rd32(head + 4));
  bool ok = true;
  unsigned char* area = nullptr;
  int streamSize = s->GetStream() ? s->GetStream()->Size() : 0;
  if (music->chunks.headerSize != 16) ok = refuse("header size");
  if (ok && s->Read(music->chunks.header, 16) < 16) ok = refuse("truncated header");
  int64_t areaSize = 0;
  if (ok) {
    music->chunks.dataOffset = rd32(music->chunks.header + 12);
    // The offset counts from the start of the file. With 1024 the area is 992 bytes, from 24 to
    // 1015, and the 8 bytes before the audio stay unread. 64-bit arithmetic keeps a very negative
    // offset from wrapping.
    areaSize = static_cast<int64_t>(music->chunks.dataOffset) - 16 - 16;
    if (areaSize < 0 || music->chunks.dataOffset > streamSize) ok = refuse("audio data offset");
  }
  if (ok) {
    // Asks for at least one byte, so that null can only mean a failed allocation and not an empty
    // area.
    area = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(areaSize > 0 ? areaSize : 1)));
    if (!area) ok = false;
  }
  if (ok && areaSize > 0 && s->Read(area, static_cast<int>(areaSize)) < areaSize) ok = refuse("truncated chunk area");
  m_elementPositions.clear();
  if (ok) ok = parseChunks(*music, area, static_cast<int>(areaSize)) && validate(*music);
  MemFree(area);
  m_elementPositions.clear();
  if (!ok) {
    delete music;
    return false;
  }
  delete m_native->m_music;
  m_native->m_music = music;
  m_music = music;
  SetImplicitSegmentCues();
  // Runs after the implicit cues are filled in, which guarantees indices 1 and 2. Cues stored as
  // 800 then 200 are refused; equal cues pass. Both pointers are cleared before the delete so that
  // none is left dangling.
  for (size_t i = 0; i < music->cues.size(); ++i) {
    if (music->cues[i][1] > music->cues[i][2]) {
      // An entry cue after the exit cue leaves no pass to play.
      m_native->m_music = nullptr;
      m_music = nullptr;
      delete music;
      return refuse("entry cue after exit cue");
    }
  }
  return true;
}

DecoderNativeCursor::DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream), m_native(decoder) {
  // Later cursors reuse a successful parse; after a failure the flag stays set and the next cursor
  // tries again with its own stream.
  if (decoder->m_notParsed) {
    if (!ParseFile()) return;
    decoder->m_notParsed = false;
  }
  m_music = decoder->m_music;
  if (!m_music) return;
  // A private copy, so that progress through the playlists in one cursor does not disturb another.
  m_playlists = new NativePlaylistsManager(m_music->playlists);
  if (!m_playlists || !m_playlists->IsValid()) return;
  for (int i = 0; i < m_playlists->GetNbPlaylists(); ++i) m_playlists->ResetPlaylist(i);
  int tag = m_music->chunks.formatTag;
  if (tag == 1) m_player = new WumNativeSubDecoderPCM(stream, m_music, m_playlists);
  else if (tag == 17) m_player = new WumNativeSubDecoderIMAADPCM(stream, m_music, m_playlists);
  if (!m_player) {
    WUM_ASSERT_REPORT("Could not initialize Wum native subdecoder\n");
    return;
  }
  if (!m_player->IsUsable()) return;
  // The snapshot class has to match the player's, because GetState and SetState exchange data
  // through it.
  if (tag == 1) {
    m_older = new NativeSubDecoderPCMState(*m_playlists);
    m_newer = new NativeSubDecoderPCMState(*m_playlists);
  } else {
    m_older = new NativeSubDecoderIMAADPCMState(*m_playlists);
    m_newer = new NativeSubDecoderIMAADPCMState(*m_playlists);
  }
  if (!m_older || !m_newer) return;
  // Filled only once the player and both snapshots exist: Decode and HasData do nothing without a
  // positive channel count.
  m_params = TrackParams{m_player->GetChannels(), m_player->GetSampleRate(), 16, 0};
  // One second of 16-bit output in bytes: 2 channels at 48000 Hz give 192000.
  m_period = static_cast<long long>(m_params.channels) * m_params.sampleRate * 1000 / 500;
}

DecoderNativeCursor::~DecoderNativeCursor() {
  // The player goes first, since it was given the playlists deleted last. The music stays with the
  // decoder.
  delete m_player;
  delete m_older;
  delete m_newer;
  delete m_playlists;
}

// Swaps the two state objects and overwrites the former older one, so nothing is allocated while
// decoding. Byte counts and serials move along with their snapshot.
void DecoderNativeCursor::takeSnapshot() {
  NativeSubDecoderState* swap = m_older;
  m_older = m_newer;
  m_newer = swap;
  m_sinceOlder = m_sinceNewer;
  m_olderSerial = m_newerSerial;
  m_player->GetState(*m_newer);
  m_sinceNewer = 0;
  m_newerSerial = ++m_serial;
}

int DecoderNativeCursor::Decode(void* buffer, int bytes) {
  if (!m_player) {
    WUM_ASSERT_REPORT("Not Wum native subdecoder, cannot decode\n\n");
    return 0;
  }
  if (m_params.channels <= 0 || !buffer || bytes <= 0) return 0;
  ++m_calls;
  m_callBytes = bytes;
  // The first call takes no snapshot, the second takes one, and later ones keep the newest within
  // about a period. With 4096-byte calls and a period of 192000, the next follows at call 48,
  // after 188416 bytes. It must come before the state change below, so that its serial is lower
  // and GetRewindLimit sees the change as later.
  if (m_calls == 2 || (m_calls > 2 && m_sinceNewer + bytes > m_period)) takeSnapshot();
  int state = GetStateIndex();
  if (state >= 0) {
    m_player->SetState(state);
    m_sinceStateChange = 0;
    m_stateChangeSerial = ++m_serial;
  } else if (m_calls == 1) {
    m_player->SetState(0);
  }
  int got = m_player->Decode(buffer, bytes);
  if (m_calls >= 2) {
    m_sinceOlder += got;
    m_sinceNewer += got;
    m_sinceStateChange += got;
  }
  return got;
}

bool DecoderNativeCursor::HasData() { return m_player && m_params.channels > 0 && m_player->HasData(); }

// Serial -1 marks both snapshots as unusable, and a zero call count makes the next Decode start
// again from state 0 unless a new state is queued.
void DecoderNativeCursor::Reset() {
  if (m_player) m_player->Reset();
  m_sinceOlder = m_sinceNewer = m_sinceStateChange = 0;
  m_olderSerial = m_newerSerial = m_stateChangeSerial = -1;
  m_calls = 0;
  MutexLock lock(m_queueMutex);
  m_queue.clear();
}

// Tells how many bytes Rewind may go back without crossing a state change. With the change at
// serial 4, a newer snapshot at 3 allows nothing; snapshots at 3 and 5 allow the bytes since the
// newer; snapshots at 5 and 6 allow the bytes since the older.
int DecoderNativeCursor::GetRewindLimit() {
  if (m_newerSerial < 0) return 0;
  long long limit;
  if (m_stateChangeSerial > m_newerSerial) limit = 0;
  else if (m_olderSerial >= 0 && m_stateChangeSerial <= m_olderSerial) limit = m_sinceOlder;
  else limit = m_sinceNewer;
  return limit > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(limit);
}

// Moves the player forward without an output buffer, in steps of the last Decode size. A step that
// yields nothing ends the loop, which would otherwise never finish.
void DecoderNativeCursor::replay(long long bytes) {
  int step = m_callBytes > 0 ? m_callBytes : static_cast<int>(bytes);
  while (bytes > 0) {
    int chunk = static_cast<int>(bytes < step ? bytes : step);
    int got = m_player->EmulateDecode(chunk);
    if (got <= 0) break;
    bytes -= got;
  }
}

// Restores the nearest snapshot at or before the target and replays the rest. With 10000 bytes
// since the newer one, Rewind(4000) restores it and replays 6000. With 3000 since the newer and
// 12000 since the older, Rewind(5000) restores the older and replays 7000.
void DecoderNativeCursor::Rewind(int bytes) {
  if (!m_player || bytes <= 0) return;
  // Beyond the limit a restored snapshot would undo a state change.
  if (bytes > GetRewindLimit()) {
    Console* console = Console::GetInstance();
    if (console) console->Print(4, "Trying to rewind native decoder before oldest snapshot");
    return;
  }
  if (bytes <= m_sinceNewer) {
    m_player->SetState(*m_newer);
    replay(m_sinceNewer - bytes);
  } else {
    m_player->SetState(*m_older);
    replay(m_sinceOlder - bytes);
    // The newer snapshot now lies ahead of the player: the older one takes its place.
    NativeSubDecoderState* swap = m_older;
    m_older = m_newer;
    m_newer = swap;
    m_newerSerial = m_olderSerial;
    m_sinceNewer = m_sinceOlder;
    // The displaced snapshot is only a spare object now; -1 keeps it out of the limit until new
    // snapshots replace it.
    m_olderSerial = -1;
    m_sinceOlder = m_sinceNewer;
  }
  m_sinceOlder -= bytes;
  m_sinceNewer -= bytes;
  m_sinceStateChange -= bytes;
  if (m_sinceStateChange < 0) m_sinceStateChange = 0;
}

int DecoderNativeCursor::Seek(unsigned int frame) {
  if (!m_player) {
    WUM_ASSERT_REPORT("Not Wum native subdecoder, cannot Seek\n\n");
    return -1;
  }
  return m_player->Seek(frame);
}

// The flag itself is ignored.
void DecoderNativeCursor::SetLoop(bool) {
  if (!m_player) WUM_ASSERT_REPORT("Not Wum native subdecoder, cannot SetLoop\n\n");
}

// Unknown names are dropped silently. Names queued together take effect one by one, in order, on
// successive Decode calls.
void DecoderNativeCursor::SetInteractiveMusicState(const char* name) {
  if (!name || !m_music) return;
  MutexLock lock(m_queueMutex);
  auto found = m_music->stateNames.find(WString(name));
  if (found != m_music->stateNames.end()) m_queue.push_back(found->second);
}

// Removes the oldest queued state as it returns it, so each request is seen once; -1 means none.
int DecoderNativeCursor::GetStateIndex() {
  MutexLock lock(m_queueMutex);
  if (m_queue.empty()) return -1;
  int state = m_queue.front();
  m_queue.erase(m_queue.begin());
  return state;
}

}  // namespace wum
