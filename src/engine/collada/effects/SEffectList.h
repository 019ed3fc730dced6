// The effects one material renderer is built from: the main effect first, then the
// additional effects a factory adds, each with a handle on the file that holds it.
//
//   SEffectList list(database, effect);          // the main effect
//   list.add("#Shadow");                         // another effect of the same file
//   list.add("common.bdae#Fog");                 // an effect of another file
//   list.add("common.bdae");                     // every effect of that file
//
// Entry nodes live in the calling thread's process-buffer heap.
#pragma once

#include <cstdint>

#include "collada/database/CColladaDatabase.h"
#include "collada/file/ResRecord.h"

namespace strova {
namespace collada {

struct SEffectList {
  struct SEntry {
    CColladaDatabase Database;
    res::Record Effect;
    SEntry* Previous;
    SEntry* Next;
  };

  SEffectList() : First(nullptr), Last(nullptr), Count(0) {}
  SEffectList(const CColladaDatabase& database, const res::Record& effect);
  ~SEffectList() { clear(); }
  SEffectList(const SEffectList&) = delete;
  SEffectList& operator=(const SEffectList&) = delete;

  // Appends an entry; false when no node can be had.
  bool push_back(const CColladaDatabase& database, const res::Record& effect);
  // "file#effect", "#effect" (the first entry's file) or "file" (all its effects).
  bool add(const char* text);
  void clear();
  bool empty() const { return First == nullptr; }
  uint32_t size() const { return Count; }

  SEntry* First;
  SEntry* Last;
  uint32_t Count;
};

}  // namespace collada
}  // namespace strova
