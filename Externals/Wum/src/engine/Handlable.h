// What handles name: an object with a 64-bit id, a reference count that the handles hold,
// and a time-stamp slot; and the id-ordered registry of such objects.
#pragma once

#include "system/Mutex.h"
#include "system/WumMemory.h"

namespace wum {

class Handlable : public WumObject {
 public:
  Handlable(long long id, int slot) : m_id(id), m_timeStampSlot(slot) {}
  virtual ~Handlable() {}
  virtual void Retain();
  virtual void Release();

  long long GetId() const { return m_id; }
  int GetTimeStampSlot() const { return m_timeStampSlot; }
  int GetRefCount();

 protected:
  long long m_id;
  int m_refCount = 0;
  int m_timeStampSlot;
  Mutex m_objectMutex;
};

struct HandleIdCompStruct {
  bool operator()(long long a, long long b) const { return a < b; }
};

class HandlableContainer {
 public:
  using Map = WMap<long long, Handlable*, HandleIdCompStruct>;

  ~HandlableContainer() { Clear(); }
  long long GetFreeHandleId() { return m_nextId++; }
  void Add(Handlable* object);
  Handlable* Find(long long id) const;
  Handlable* Detach(long long id);
  void Erase(long long id);
  void Clear();
  // Adds every object of the other map; the caller empties the other one.
  void Merge(HandlableContainer* other);
  void Forget() { m_map.clear(); }  // empties without destroying (after a merge)
  bool Empty() const { return m_map.empty(); }
  int Size() const { return static_cast<int>(m_map.size()); }
  Map::const_iterator begin() const { return m_map.begin(); }
  Map::const_iterator end() const { return m_map.end(); }

 private:
  Map m_map;
  long long m_nextId = 1;
};

}  // namespace wum
