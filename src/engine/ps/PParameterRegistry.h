// The named parameters of one particle system: a tree from the 32-bit hash of a name to
// the address of the model field holding the value, with the width of that value in bytes
// and whether the field is a scale slot (SScaleSlot).
//
// The first registration of a hash wins; a lookup of a name never registered inserts a
// null entry and returns null. Writes through the registry carry their width and are
// refused when it differs from the registered one, so a three-float value never lands on
// a one-float field and its neighbours.
//
//   PParameterRegistry r;
//   r.add("Life", &life);                       // width 4
//   float* life = static_cast<float*>(r.find("Life"));
//   r.write("Life", &value, sizeof(float));     // true; with 12 bytes: false, unchanged
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/SAllocator.h"
#include "ps/hashString.h"

namespace strova {
namespace ps {

// A scale that is either a plain float or an animation track over the particles' life.
// On 64-bit a track pointer does not fit a float's slot, so the two are kept apart and
// Kind tells which was set last.
struct SScaleSlot {
  enum EKind : int32_t { EK_FLOAT = 0, EK_TRACK = 1 };

  float Value;
  const void* Track;
  int32_t Kind;

  void setFloat(float value) {
    Value = value;
    Kind = EK_FLOAT;
  }
  void setTrack(const void* track) {
    Track = track;
    Kind = EK_TRACK;
  }
  // The track when it was set last and is not null.
  const void* getTrack() const { return Kind == EK_TRACK ? Track : nullptr; }
};

struct SParameterEntry {
  void* Address;
  uint32_t Width;    // bytes of the value; 0 for an entry left by a lookup
  bool IsScaleSlot;  // Address points at an SScaleSlot; Width is that of its float
};

class PParameterRegistry {
 public:
  template <typename T>
  void add(const char* name, T* field) {
    insert(name, SParameterEntry{field, static_cast<uint32_t>(sizeof(T)), false});
  }
  void add(const char* name, SScaleSlot* slot) {
    insert(name, SParameterEntry{slot, static_cast<uint32_t>(sizeof(float)), true});
  }

  // The registered address, or null (leaving a null entry behind).
  void* find(const char* name) { return entry(name).Address; }
  // The registered width in bytes, 0 when none.
  uint32_t width(const char* name) { return entry(name).Width; }
  bool isScaleSlot(const char* name) { return entry(name).IsScaleSlot; }

  // Copies width bytes to the parameter; false (nothing written) when the name has no
  // field or its width differs. A scale slot takes a float and then holds that float.
  bool write(const char* name, const void* value, uint32_t width);

  size_t size() const { return Entries.size(); }
  void clear() { Entries.clear(); }

 private:
  typedef std::pair<const uint32_t, SParameterEntry> Pair;
  typedef std::map<uint32_t, SParameterEntry, std::less<uint32_t>, core::SAllocator<Pair>> Map;

  void insert(const char* name, const SParameterEntry& e) { Entries.insert(Pair(hashString(name), e)); }
  SParameterEntry& entry(const char* name);

  Map Entries;
};

}  // namespace ps
}  // namespace strova
