/*
 * Converts a profile to and from its saved byte layout: version, options, seven runs of state
 * records, statistics, records and garage. Writing lays out each block or record in an Out buffer
 * and hands it to the sink as a separate piece; reading walks one cursor over a complete file in
 * memory. Put and Get functions come in pairs that must agree byte for byte, since the file has no
 * tags to resynchronise on. The state counts near the start give the exact file size, which
 * ReadProfileFile checks before it changes the profile.
 */
#include "game/profile/ProfileFile.h"

#include <cstring>

namespace {

typedef PlayerProfile P;

// A record or block being laid out, little-endian, before it goes to the sink.
class Out {
 public:
  // There is no bounds check, so a block has to be flushed before it outgrows m_bytes. The longest
  // one laid out here is the options block with 360 bytes.
  void U8(uint8_t v) { m_bytes[m_size++] = v; }
  void U16(uint32_t v) {
    // Low byte first, whatever the machine's own order: 0x1234 is stored as 34 12.
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFFu);
    U16(v >> 16);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void F32(float v) {
    uint32_t bits;
    // Copies the bit pattern, so that a float returns exactly as it was saved, without reading it
    // through a pointer of another type.
    std::memcpy(&bits, &v, sizeof(bits));
    U32(bits);
  }
  void Bytes(const void* data, size_t size) {
    std::memcpy(m_bytes + m_size, data, size);
    m_size += size;
  }
  void Zeros(size_t size) {
    std::memset(m_bytes + m_size, 0, size);
    m_size += size;
  }
  bool Flush(ProfileFileSink& sink) {
    const bool stored = sink.Put(m_bytes, m_size);
    // The buffer is emptied even when the sink fails, so the next block starts at the front again.
    m_size = 0;
    return stored;
  }

 private:
  uint8_t m_bytes[PROFILE_HEADER_SIZE];
  size_t m_size = 0;
};

// Reads from a whole file held in memory; the caller has checked the size first.
class In {
 public:
  explicit In(const uint8_t* bytes) : m_at(bytes) {}
  uint8_t U8() { return *m_at++; }
  uint32_t U16() {
    // The low half is read in its own statement because C++ does not fix the order in which the
    // operands of | are evaluated. With both reads in one expression the halves could be swapped.
    const uint32_t low = U8();
    return low | (static_cast<uint32_t>(U8()) << 8);
  }
  uint32_t U32() {
    const uint32_t low = U16();
    return low | (U16() << 16);
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, sizeof(v));
    return v;
  }
  void Bytes(void* out, size_t size) {
    std::memcpy(out, m_at, size);
    m_at += size;
  }
  void Skip(size_t size) { m_at += size; }

 private:
  const uint8_t* m_at;
};

// Indexed by eStateArray. Each size must equal what the matching Put function writes, or the
// computed file size would no longer fit the data.
const size_t kRecordSizes[P::STATE_ARRAY_COUNT] = {
    PROFILE_OBJECT_STATE_SIZE, PROFILE_CAR_STATUS_SIZE,   PROFILE_EVENT_STATE_SIZE, PROFILE_OBJECT_STATE_SIZE,
    PROFILE_OBJECT_STATE_SIZE, PROFILE_OBJECT_STATE_SIZE, PROFILE_OBJECT_STATE_SIZE};

void PutObjectState(Out& out, const P::ObjectState& s) {
  out.I32(s.id);
  out.I16(s.state);
  // Fills the record up to 8 bytes. Writing zeros keeps the output the same for equal states; the
  // reader skips these bytes.
  out.Zeros(2);
}

void PutCarStatus(Out& out, const P::CarStatus& s) {
  out.I32(s.id);
  out.I16(s.state);
  out.Zeros(2);
  out.I16(s.colorIndex);
  out.Zeros(2);
  for (int32_t colour : s.customColor) out.I32(colour);
  out.I16(s.decal);
  // The ten levels end a record of 36 bytes: 12 up to the colours, 12 for the three colours, 2 for
  // the decal and 10 here.
  out.Bytes(s.tuningLevels, sizeof(s.tuningLevels));
}

void PutEventState(Out& out, const P::EventState& s) {
  out.I32(s.id);
  out.I16(s.state);
  out.Zeros(2);
  out.I16(s.stars);
  // Each 16-bit number is widened to four bytes, which makes the record 12 bytes long.
  out.Zeros(2);
}

P::ObjectState GetObjectState(In& in) {
  P::ObjectState s;
  s.id = in.I32();
  s.state = in.I16();
  in.Skip(2);
  return s;
}

P::CarStatus GetCarStatus(In& in) {
  P::CarStatus s;
  s.id = in.I32();
  s.state = in.I16();
  in.Skip(2);
  s.colorIndex = in.I16();
  in.Skip(2);
  for (int32_t& colour : s.customColor) colour = in.I32();
  s.decal = in.I16();
  in.Bytes(s.tuningLevels, sizeof(s.tuningLevels));
  return s;
}

P::EventState GetEventState(In& in) {
  P::EventState s;
  s.id = in.I32();
  s.state = in.I16();
  in.Skip(2);
  s.stars = in.I16();
  in.Skip(2);
  return s;
}

// Offsets 4 to 363.
void PutOptions(Out& out, const P& p, const uint32_t counts[P::STATE_ARRAY_COUNT]) {
  // Takes the limited counts from StoredCounts and not p.m_stateCounts, since a reader derives the
  // file size from these numbers.
  for (int i = 0; i < P::STATE_ARRAY_COUNT; ++i) out.U32(counts[i]);
  out.I32(p.m_selectedCar);
  out.I32(p.m_nextCareerEvent);
  out.Bytes(p.m_name, sizeof(p.m_name));
  out.Bytes(p.m_vfxPlayed, sizeof(p.m_vfxPlayed));
  out.Bytes(p.m_raceTypePlayed, sizeof(p.m_raceTypePlayed));
  out.Bytes(p.m_controlSchemeUsed, sizeof(p.m_controlSchemeUsed));
  out.I32(p.m_careerCompletionShown);
  out.I32(p.m_language);
  out.I32(p.m_speedUnit);
  out.I32(p.m_raceCamera);
  out.I32(p.m_controlType);
  for (const auto& position : p.m_controlPositions) {
    out.F32(position[0]);
    out.F32(position[1]);
  }
  for (float v : {p.m_controlSensitivity, p.m_masterVolume, p.m_musicVolume, p.m_coDriverVolume, p.m_effectsVolume,
                  p.m_engineVolume})
    out.F32(v);
  out.U8(p.m_minimapShown);
  out.Zeros(3);
}

void GetOptions(In& in, P& p) {
  // The counts are missing here on purpose of order: ReadProfileFile has already consumed them,
  // and the cursor stands just behind them.
  p.m_selectedCar = in.I32();
  p.m_nextCareerEvent = in.I32();
  in.Bytes(p.m_name, sizeof(p.m_name));
  // The stored 16 bytes may hold no terminator, so the last one is forced to 0 before the name is
  // used as a string.
  p.m_name[P::NAME_SIZE - 1] = 0;
  in.Bytes(p.m_vfxPlayed, sizeof(p.m_vfxPlayed));
  in.Bytes(p.m_raceTypePlayed, sizeof(p.m_raceTypePlayed));
  in.Bytes(p.m_controlSchemeUsed, sizeof(p.m_controlSchemeUsed));
  p.m_careerCompletionShown = in.I32();
  p.m_language = in.I32();
  p.m_speedUnit = in.I32();
  p.m_raceCamera = in.I32();
  p.m_controlType = in.I32();
  for (auto& position : p.m_controlPositions) {
    position[0] = in.F32();
    position[1] = in.F32();
  }
  for (float* v : {&p.m_controlSensitivity, &p.m_masterVolume, &p.m_musicVolume, &p.m_coDriverVolume,
                   &p.m_effectsVolume, &p.m_engineVolume})
    *v = in.F32();
  p.m_minimapShown = in.U8();
  in.Skip(3);
}

// A+0 to A+87.
void PutStatistics(Out& out, const P& p) {
  for (uint32_t v : {p.m_racesFinished, p.m_firstPlaces, p.m_secondPlaces, p.m_thirdPlaces, p.m_cash,
                     p.m_totalTakedowns, p.m_totalWrecks})
    out.U32(v);
  // Seven numbers take 28 bytes and the 12 by 5 flags another 60, 88 in all.
  out.Bytes(p.m_shortcutsTaken, sizeof(p.m_shortcutsTaken));
}

void GetStatistics(In& in, P& p) {
  for (uint32_t* v : {&p.m_racesFinished, &p.m_firstPlaces, &p.m_secondPlaces, &p.m_thirdPlaces, &p.m_cash,
                      &p.m_totalTakedowns, &p.m_totalWrecks})
    *v = in.U32();
  in.Bytes(p.m_shortcutsTaken, sizeof(p.m_shortcutsTaken));
}

// A+88 to A+259.
void PutRecords(Out& out, const P& p) {
  out.F32(p.m_longestDrift);
  out.F32(p.m_longestJump);
  for (uint32_t v : {p.m_bestRaceEarnings, p.m_mostTakedowns, p.m_mostWrecks, p.m_trophies}) out.U32(v);
  out.I32(p.m_winStreak);
  // Each track takes 12 bytes including the three zeros, so the twelve tracks add 144 to the 28
  // bytes above, 172 in all.
  for (const P::TrackRecord& r : p.m_trackRecords) {
    out.I32(r.trackId);
    out.U32(r.bestLapTime);
    out.U8(r.raced);
    out.Zeros(3);
  }
}

void GetRecords(In& in, P& p) {
  p.m_longestDrift = in.F32();
  p.m_longestJump = in.F32();
  for (uint32_t* v : {&p.m_bestRaceEarnings, &p.m_mostTakedowns, &p.m_mostWrecks, &p.m_trophies}) *v = in.U32();
  p.m_winStreak = in.I32();
  for (P::TrackRecord& r : p.m_trackRecords) {
    r.trackId = in.I32();
    r.bestLapTime = in.U32();
    r.raced = in.U8();
    in.Skip(3);
  }
}

void PutGarage(Out& out, const P& p) {
  // Nine slots of 8 bytes give 72. With the 88 and 172 bytes of the two blocks before, 332 bytes
  // follow the last state record.
  for (const P::GarageSlot& slot : p.m_garage) {
    out.I32(slot.carId);
    out.I32(slot.slot);
  }
}

void GetGarage(In& in, P& p) {
  for (P::GarageSlot& slot : p.m_garage) {
    slot.carId = in.I32();
    slot.slot = in.I32();
  }
}

// The counts the file stores: never more records than an array holds.
void StoredCounts(const P& p, uint32_t counts[P::STATE_ARRAY_COUNT]) {
  for (int i = 0; i < P::STATE_ARRAY_COUNT; ++i) {
    const unsigned length = p.GetStateArrayLength(static_cast<P::eStateArray>(i));
    // With 36 allocated entries, a count of 40 is stored as 36 and a count of 5 stays 5.
    counts[i] = p.m_stateCounts[i] < length ? p.m_stateCounts[i] : length;
  }
}

template <class Record, void (*Put)(Out&, const Record&)>
bool WriteRecords(ProfileFileSink& sink, const Record* records, unsigned count) {
  bool stored = true;
  Out out;
  for (unsigned i = 0; i < count; ++i) {
    Put(out, records[i]);
    // Flush stands before the && so that it runs even after a failure. The other way round, a
    // failed record would stop the flushing and later ones would pile up in the buffer.
    stored = out.Flush(sink) && stored;
  }
  return stored;
}

// Reads count stored records; the first kept ones go to the array, the rest are dropped.
template <class Record, Record (*Get)(In&)>
void ReadRecords(In& in, Record* records, unsigned count, unsigned kept) {
  for (unsigned i = 0; i < count; ++i) {
    // Dropped records are decoded as well, because that is what moves the cursor on to the next
    // array.
    const Record r = Get(in);
    if (i < kept) records[i] = r;
  }
}

}  // namespace

size_t ProfileStateRecordSize(int array) {
  return array >= 0 && array < P::STATE_ARRAY_COUNT ? kRecordSizes[array] : 0;
}

long long ProfileFileSize(const uint32_t counts[P::STATE_ARRAY_COUNT]) {
  long long size = PROFILE_HEADER_SIZE + PROFILE_TAIL_SIZE;
  for (int i = 0; i < P::STATE_ARRAY_COUNT; ++i) {
    // Limits each count before it is used and reports -1, so a damaged count cannot lead to an
    // absurd size.
    if (counts[i] > PROFILE_MAX_STATE_COUNT) return -1;
    size += static_cast<long long>(counts[i]) * static_cast<long long>(kRecordSizes[i]);
  }
  return size;
}

bool WriteObjectState(ProfileFileSink& sink, const P::ObjectState* states, unsigned count) {
  return WriteRecords<P::ObjectState, PutObjectState>(sink, states, count);
}

bool WriteCarStatus(ProfileFileSink& sink, const P::CarStatus* states, unsigned count) {
  return WriteRecords<P::CarStatus, PutCarStatus>(sink, states, count);
}

bool WriteEventState(ProfileFileSink& sink, const P::EventState* states, unsigned count) {
  return WriteRecords<P::EventState, PutEventState>(sink, states, count);
}

void ProfileRecordsSink::Reserve(const P& profile) {
  uint32_t counts[P::STATE_ARRAY_COUNT];
  StoredCounts(profile, counts);
  const long long size = ProfileFileSize(counts);
  // Reserving only saves reallocations, so giving up here does not affect what is written later.
  if (size < 0) return;
  // The version, the options, each state record and the three closing blocks.
  size_t records = 5;
  // One entry for each piece WriteProfileFile hands over: a profile without state records makes 5,
  // one with 3 makes 8.
  for (uint32_t count : counts) records += count;
  m_bytes.reserve(static_cast<size_t>(size));
  m_ends.reserve(records);
}

bool ProfileRecordsSink::Replay(ProfileFileSink& sink) const {
  bool stored = true;
  size_t start = 0;
  for (size_t end : m_ends) {
    // m_ends holds the end offset of each piece. Ends of 4 and 364 give pieces of 4 and 360 bytes,
    // so the target sink sees the same division as a direct write. Later pieces are still offered
    // after a failure, and the result is then false.
    stored = sink.Put(m_bytes.data() + start, end - start) && stored;
    start = end;
  }
  return stored;
}

bool WriteProfileFile(const P& p, ProfileFileSink& sink) {
  uint32_t counts[P::STATE_ARRAY_COUNT];
  // Calculated once and used for both the options block and the loops over the arrays, so the
  // stored counts and the records that follow cannot disagree.
  StoredCounts(p, counts);
  Out out;
  out.I32(p.m_version);
  bool stored = out.Flush(sink);
  PutOptions(out, p, counts);
  stored = out.Flush(sink) && stored;
  // The seven calls follow the order of eStateArray, which is the order in which the counts were
  // written.
  stored = WriteObjectState(sink, p.m_trackStates, counts[P::STATES_TRACKS]) && stored;
  stored = WriteCarStatus(sink, p.m_carStates, counts[P::STATES_CARS]) && stored;
  stored = WriteEventState(sink, p.m_eventStates, counts[P::STATES_EVENTS]) && stored;
  stored = WriteObjectState(sink, p.m_cupStates, counts[P::STATES_CUPS]) && stored;
  stored = WriteObjectState(sink, p.m_sponsorStates, counts[P::STATES_SPONSORS]) && stored;
  stored = WriteObjectState(sink, p.m_tuningStates, counts[P::STATES_TUNING]) && stored;
  stored = WriteObjectState(sink, p.m_decalStates, counts[P::STATES_DECALS]) && stored;
  PutStatistics(out, p);
  stored = out.Flush(sink) && stored;
  PutRecords(out, p);
  stored = out.Flush(sink) && stored;
  PutGarage(out, p);
  return out.Flush(sink) && stored;
}

ProfileReadResult ReadProfileFile(const uint8_t* bytes, size_t size, P& p) {
  if (!bytes || size < 4) return PROFILE_READ_DAMAGED;
  In in(bytes);
  // Tested before the full size, so a file of another version is reported as such even if its
  // length does not fit this layout.
  if (in.I32() != P::VERSION) return PROFILE_READ_WRONG_VERSION;
  if (size < PROFILE_HEADER_SIZE) return PROFILE_READ_DAMAGED;
  uint32_t counts[P::STATE_ARRAY_COUNT];
  for (uint32_t& count : counts) count = in.U32();
  const long long expected = ProfileFileSize(counts);
  // The size must match exactly; both a truncated file and one with extra bytes are refused. The
  // reads below have no bounds check and depend on this test. Up to here the profile is unchanged.
  if (expected < 0 || static_cast<unsigned long long>(expected) != size) return PROFILE_READ_DAMAGED;

  p.m_version = P::VERSION;
  unsigned kept[P::STATE_ARRAY_COUNT];
  for (int i = 0; i < P::STATE_ARRAY_COUNT; ++i) {
    const unsigned length = p.GetStateArrayLength(static_cast<P::eStateArray>(i));
    // The profile needs its arrays from Init, as their lengths limit what is kept. If the file has
    // 40 records and the array 36, the first 36 are stored and 4 dropped; if the file has fewer,
    // the remaining entries keep their values.
    kept[i] = counts[i] < length ? counts[i] : length;
    p.m_stateCounts[i] = kept[i];
  }
  GetOptions(in, p);
  // The literal indexes 0 to 6 are the eStateArray values. Records lie back to back without
  // markers, so changing the order of these calls would misread everything after them.
  ReadRecords<P::ObjectState, GetObjectState>(in, p.m_trackStates, counts[0], kept[0]);
  ReadRecords<P::CarStatus, GetCarStatus>(in, p.m_carStates, counts[1], kept[1]);
  ReadRecords<P::EventState, GetEventState>(in, p.m_eventStates, counts[2], kept[2]);
  ReadRecords<P::ObjectState, GetObjectState>(in, p.m_cupStates, counts[3], kept[3]);
  ReadRecords<P::ObjectState, GetObjectState>(in, p.m_sponsorStates, counts[4], kept[4]);
  ReadRecords<P::ObjectState, GetObjectState>(in, p.m_tuningStates, counts[5], kept[5]);
  ReadRecords<P::ObjectState, GetObjectState>(in, p.m_decalStates, counts[6], kept[6]);
  GetStatistics(in, p);
  GetRecords(in, p);
  GetGarage(in, p);
  return PROFILE_READ_OK;
}
