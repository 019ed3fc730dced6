// Interned strings: every distinct text is stored once, in one process-wide table, and
// handles to it compare by identity, so comparing two interned names is a pointer
// comparison and a text is hashed only when a handle is made from it.
//
//   initSharedStringHeap(true);              // engine init step: create the table
//   SSharedString a("Diffuse", true);        // interns the text
//   SSharedString b("Diffuse", false);       // finds it: a == b
//   SSharedString c("Unknown", false);       // not interned: c is null, nothing added
//   ...                                      // the last handle to a text frees it
//   initSharedStringHeap(false);             // engine exit step: destroy the table
//
// The empty text is one static record, never stored in the table. The table is not
// locked: shared strings are made and released on the render thread only. Handles
// should not outlive the table; one released after the exit step just frees its text.
#pragma once

#include <cstddef>

namespace strova {
namespace core {
namespace detail {

struct SSharedStringHeapEntry {
  // One block per distinct text: the reference count (0 when created), then the text
  // and its terminating zero.
  struct SData {
    int RefCount;

    const char* text() const { return reinterpret_cast<const char*>(this + 1); }

    // The interned record of a text, or null: null for a null text or when the text is
    // not interned and add is false (or no table exists); the empty-string record for
    // "". A record added here has count 0; the caller's handle adds its reference.
    static SData* get(const char* text, bool add);
    // Unlinks and frees a record whose count has dropped to zero.
    static void release(SData* data);
  };

  // A lookup key has the caller's text and no data; a stored entry has its data and
  // the data's own text.
  const char* Text;
  SData* Data;

  // Copies the key's text into a block of its own, which becomes the entry's data.
  void commit();
};

}  // namespace detail

class SSharedString {
 public:
  typedef detail::SSharedStringHeapEntry::SData SData;

  SSharedString() : Data(nullptr) {}
  SSharedString(const char* text, bool add) : Data(SData::get(text, add)) { grab(); }
  explicit SSharedString(SData* data) : Data(data) { grab(); }
  SSharedString(const SSharedString& other) : Data(other.Data) { grab(); }
  SSharedString(SSharedString&& other) noexcept : Data(other.Data) { other.Data = nullptr; }
  ~SSharedString() { drop(); }

  SSharedString& operator=(const SSharedString& other) {
    if (other.Data != Data) {
      SData* old = Data;
      Data = other.Data;
      grab();
      dropData(old);
    }
    return *this;
  }
  SSharedString& operator=(SSharedString&& other) noexcept {
    if (this != &other) {
      drop();
      Data = other.Data;
      other.Data = nullptr;
    }
    return *this;
  }

  // The text, null for a null handle.
  const char* get() const { return Data ? Data->text() : nullptr; }
  SData* getData() const { return Data; }
  bool isNull() const { return Data == nullptr; }

  // Same text exactly when same record.
  bool operator==(const SSharedString& o) const { return Data == o.Data; }
  bool operator!=(const SSharedString& o) const { return Data != o.Data; }
  // By text (strcmp); a null handle comes before every text.
  bool operator<(const SSharedString& o) const;

 private:
  void grab() {
    if (Data) ++Data->RefCount;
  }
  void drop() { dropData(Data); }
  static void dropData(SData* data) {
    if (data && --data->RefCount == 0) SData::release(data);
  }

  SData* Data;
};

// Engine init step of the table: true creates it (11 buckets, load factor 1.0), false
// destroys it, logging an error when strings are still interned.
void initSharedStringHeap(bool init);
// Registers initSharedStringHeap as an engine init step once, after the process-buffer
// heap's step.
int registerSharedStringHeapInitStep();

}  // namespace core
}  // namespace strova
