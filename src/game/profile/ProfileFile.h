// The profile save file: little-endian, every width exact, written field by field (never
// as an image of the record). In file order:
//
//   0     version (28)                  4-363  counts T R E U S K D, then the options
//   364   T track, R car, E event, U cup, S sponsor, K kit and D decal states
//   A     statistics (88 bytes)         A+88   records (172)        A+260  garage (72)
//
// with A = 364 + 8T + 36R + 12E + 8U + 8S + 8K + 8D; the file ends at A + 332.
//
//   ProfileFileSink* sink = ...;                 // a file, or bytes in memory
//   WriteProfileFile(profile, *sink);            // one call of the sink per record or block
//   ProfileReadResult r = ReadProfileFile(bytes, size, profile);
//
// A read checks the version, the stored counts and the exact size before it touches the
// profile; a stored count above the profile's array is read and its surplus dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/profile/PlayerProfile.h"

enum {
  PROFILE_HEADER_SIZE = 364,     // version and the 360-byte block
  PROFILE_TAIL_SIZE = 332,       // statistics, records and garage
  PROFILE_MAX_STATE_COUNT = 65536,
  PROFILE_OBJECT_STATE_SIZE = 8,
  PROFILE_CAR_STATUS_SIZE = 36,
  PROFILE_EVENT_STATE_SIZE = 12,
};

// Where a profile is written: each call is one record or one block.
class ProfileFileSink {
 public:
  virtual ~ProfileFileSink() {}
  // False when the bytes were not all stored; writing goes on regardless.
  virtual bool Put(const uint8_t* bytes, size_t size) = 0;
};

class ProfileBytesSink : public ProfileFileSink {
 public:
  bool Put(const uint8_t* bytes, size_t size) override {
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return true;
  }
  std::vector<uint8_t> m_bytes;
};

// The file laid out once in memory with each record or block kept apart, so that every
// file it goes to gets the same bytes in the same calls as from the writer itself.
class ProfileRecordsSink : public ProfileFileSink {
 public:
  // Room for the profile's whole file, so that laying it out allocates once.
  void Reserve(const PlayerProfile& profile);
  bool Put(const uint8_t* bytes, size_t size) override {
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    m_ends.push_back(m_bytes.size());
    return true;
  }
  // One call of the sink per record, all of them even after one fails; true when every
  // byte was stored.
  bool Replay(ProfileFileSink& sink) const;

 private:
  std::vector<uint8_t> m_bytes;
  std::vector<size_t> m_ends;  // where each record ends in m_bytes
};

// The record size of each state array, in file order.
size_t ProfileStateRecordSize(int array);
// The file size for seven state counts; -1 when a count is above PROFILE_MAX_STATE_COUNT.
long long ProfileFileSize(const uint32_t counts[PlayerProfile::STATE_ARRAY_COUNT]);

// Writes the version, the 360-byte block, the seven state arrays with their counts
// (m_stateCounts, at most the arrays' lengths), then the statistics, the records and the
// garage. True when every byte was stored.
bool WriteProfileFile(const PlayerProfile& profile, ProfileFileSink& sink);
// The records of one state array, one sink call per record.
bool WriteObjectState(ProfileFileSink& sink, const PlayerProfile::ObjectState* states, unsigned count);
bool WriteCarStatus(ProfileFileSink& sink, const PlayerProfile::CarStatus* states, unsigned count);
bool WriteEventState(ProfileFileSink& sink, const PlayerProfile::EventState* states, unsigned count);

enum ProfileReadResult {
  PROFILE_READ_OK,
  PROFILE_READ_WRONG_VERSION,  // the first word is not 28
  PROFILE_READ_DAMAGED,        // a count above 65,536, or a size that does not fit the counts
};

// Reads a whole file into the profile. Only PROFILE_READ_OK changes the profile; then
// m_stateCounts holds the records kept in each array (the stored count cut to the
// array's length).
ProfileReadResult ReadProfileFile(const uint8_t* bytes, size_t size, PlayerProfile& profile);
