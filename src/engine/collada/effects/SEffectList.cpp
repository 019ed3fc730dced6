/*
 * Builds and frees a doubly linked list of effects, each node pairing a record with the database
 * handle it was read through. Both the constructor and add() end in push_back(), which constructs
 * nodes in raw process-buffer memory, so clear() has to destroy and release them by hand. Entries
 * are not checked for duplicates.
 */
#include "collada/effects/SEffectList.h"

#include <cstring>
#include <new>

#include "core/ProcessBuffer.h"
#include "core/SAllocator.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

SEffectList::SEffectList(const CColladaDatabase& database, const res::Record& effect)
    : First(nullptr), Last(nullptr), Count(0) {
  push_back(database, effect);
}

// The node is fully built, with Previous set to the old Last, before any link changes, so a failed
// allocation leaves the list as it was.
bool SEffectList::push_back(const CColladaDatabase& database, const res::Record& effect) {
  void* memory = core::allocProcessBuffer(static_cast<int>(sizeof(SEntry)));
  if (!memory) return false;
  SEntry* entry = new (memory) SEntry{database, effect, Last, nullptr};
  if (Last)
    Last->Next = entry;
  else
    First = entry;
  Last = entry;
  ++Count;
  return true;
}

void SEffectList::clear() {
  for (SEntry* entry = First; entry;) {
    // Next is read first because the node's memory is gone after the release.
    SEntry* next = entry->Next;
    entry->~SEntry();
    core::releaseProcessBuffer(entry);
    entry = next;
  }
  First = Last = nullptr;
  Count = 0;
}

bool SEffectList::add(const char* text) {
  if (!text) text = "";
  const char* hash = std::strchr(text, '#');
  const core::stringc filePart = hash ? core::stringc(text, hash) : core::stringc(text);
  // "common.bdae#Fog" gives filePart "common.bdae" and effectPart "Fog"; without a '#', effectPart
  // stays null, which selects all effects below.
  const char* effectPart = hash ? hash + 1 : nullptr;

  CColladaDatabase database(static_cast<CResFile*>(nullptr), &CColladaDatabase::DefaultFactory);
  if (!filePart.empty()) {
    database = CColladaDatabase(filePart.c_str(), &CColladaDatabase::DefaultFactory);
    if (!database.getResFile()) {
      os::Printer::logf(ELOG_ERROR, "effect file not file: %s", filePart.c_str());
      return false;
    }
  } else if (First) {
    database = First->Database;
  }
  if (!database.getResFile()) {
    os::Printer::logf(ELOG_ERROR, "effect file not file: %s", filePart.c_str());
    return false;
  }

  if (effectPart) {
    const res::Record effect = database.getEffect(effectPart);
    if (!effect) {
      os::Printer::logf(ELOG_ERROR, "effect not found in %s: %s", database.getResFile()->getName().c_str(),
                        effectPart);
      return false;
    }
    return push_back(database, effect);
  }
  // Effects are taken by index until the first null record. If a node cannot be had midway, the
  // entries already appended stay.
  for (int32_t i = 0;; ++i) {
    const res::Record effect = database.getEffect(i);
    if (!effect) break;
    if (!push_back(database, effect)) return false;
  }
  return true;
}

}  // namespace collada
}  // namespace strova
