#include "core/SSharedString.h"

#include <boost/functional/hash.hpp>
#include <boost/unordered_set.hpp>
#include <cstring>
#include <new>

#include "EngineInit.h"
#include "core/ProcessBuffer.h"
#include "core/SAllocator.h"
#include "os/Printer.h"

namespace strova {
namespace core {
namespace detail {
namespace {

typedef SSharedStringHeapEntry SEntry;

struct SEntryHash {
  std::size_t operator()(const SEntry& e) const { return boost::hash_range(e.Text, e.Text + std::strlen(e.Text)); }
};

struct SEntryEqual {
  bool operator()(const SEntry& a, const SEntry& b) const { return std::strcmp(a.Text, b.Text) == 0; }
};

// The table. One instance, reached through Heap, exists between the init and the exit
// step.
class CSharedStringHeap {
 public:
  typedef boost::unordered_set<SEntry, SEntryHash, SEntryEqual, SAllocator<SEntry>> TSet;

  CSharedStringHeap() : Entries(11) { Entries.max_load_factor(1.0f); }

  TSet Entries;

  // The empty text: never in the table, never freed.
  static SEntry::SData* emptyString() { return reinterpret_cast<SEntry::SData*>(EmptyString.Block); }

 private:
  struct SEmptyRecord {
    alignas(SEntry::SData) unsigned char Block[sizeof(SEntry::SData) + 4];
  };
  static SEmptyRecord EmptyString;
};

CSharedStringHeap::SEmptyRecord CSharedStringHeap::EmptyString = {};
CSharedStringHeap* Heap = nullptr;

void freeBlock(SEntry::SData* data) { delete[] reinterpret_cast<unsigned char*>(data); }

}  // namespace

void SSharedStringHeapEntry::commit() {
  const std::size_t length = std::strlen(Text);
  std::size_t size = sizeof(SData) + length + 1;
  if (size < 8) size = 8;
  unsigned char* block = new unsigned char[size];
  SData* data = new (block) SData;
  data->RefCount = 0;
  std::memcpy(block + sizeof(SData), Text, length + 1);
  Data = data;
  Text = data->text();
}

SSharedStringHeapEntry::SData* SSharedStringHeapEntry::SData::get(const char* text, bool add) {
  if (!text) return nullptr;
  if (!*text) return CSharedStringHeap::emptyString();
  if (!Heap) return nullptr;
  SEntry key = {text, nullptr};
  CSharedStringHeap::TSet::const_iterator found = Heap->Entries.find(key);
  if (found != Heap->Entries.end()) return found->Data;
  if (!add) return nullptr;
  key.commit();
  Heap->Entries.insert(key);
  return key.Data;
}

void SSharedStringHeapEntry::SData::release(SData* data) {
  if (!data || data == CSharedStringHeap::emptyString()) return;
  if (Heap) {
    // Matched by identity: after an exit and a new init the same text may belong to
    // another record.
    SEntry key = {data->text(), nullptr};
    CSharedStringHeap::TSet::const_iterator found = Heap->Entries.find(key);
    if (found != Heap->Entries.end() && found->Data == data) Heap->Entries.erase(found);
  }
  freeBlock(data);
}

}  // namespace detail

bool SSharedString::operator<(const SSharedString& o) const {
  if (!Data || !o.Data) return !Data && o.Data;
  return std::strcmp(Data->text(), o.Data->text()) < 0;
}

void initSharedStringHeap(bool init) {
  using detail::Heap;
  if (init) {
    if (!Heap) Heap = new detail::CSharedStringHeap();
    return;
  }
  if (!Heap) return;
  if (!Heap->Entries.empty()) os::Printer::log("Shared string objects not properly cleaned up", ELOG_ERROR);
  // Records still held by handles stay; each is freed when its last handle goes.
  delete Heap;
  Heap = nullptr;
}

int registerSharedStringHeapInitStep() {
  static const int position = (registerProcessBufferHeapInitStep(), registerInitStep(&initSharedStringHeap));
  return position;
}

namespace {
// Registered where the table lives, so that every program using shared strings has it.
const int SharedStringHeapInitStep = registerSharedStringHeapInitStep();
}  // namespace

}  // namespace core
}  // namespace strova
