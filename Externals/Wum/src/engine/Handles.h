// Value handles of data sources and emitters. A handle keeps its object alive through the
// object's reference count and finds it again on every use: its cached pointer is trusted only
// while no object of its time-stamp slot has died since it was last validated, else the id is
// looked up. A handle that outlives the engine finds a null engine cell and does nothing.
#pragma once

#include <atomic>

#include "engine/Handlable.h"

namespace wum {

class WumEngineInternal;
using EngineCell = std::atomic<WumEngineInternal*>;

class Handle {
 public:
  Handle() = default;
  Handle(long long id, unsigned stamp, unsigned slot, Handlable* cached)
      : m_id(id), m_timeStamp(stamp), m_timeStampSlot(slot), m_object(cached) {}
  Handle(const Handle& other)
      : m_id(other.m_id),
        m_timeStamp(other.m_timeStamp.load(std::memory_order_relaxed)),
        m_timeStampSlot(other.m_timeStampSlot.load(std::memory_order_relaxed)),
        m_object(other.m_object),
        m_engineSerial(other.m_engineSerial) {}
  Handle& operator=(const Handle& other) {
    m_id = other.m_id;
    m_timeStamp.store(other.m_timeStamp.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_timeStampSlot.store(other.m_timeStampSlot.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_object = other.m_object;
    m_engineSerial = other.m_engineSerial;
    return *this;
  }
  virtual ~Handle() {}
  virtual long long GetId() const { return m_id; }
  virtual Handlable* GetObjectPointer() const { return m_object; }
  virtual void GetTimeStamp(unsigned& stamp, unsigned& slot) const {
    stamp = m_timeStamp.load(std::memory_order_relaxed);
    slot = m_timeStampSlot.load(std::memory_order_relaxed);
  }
  // A lookup refreshes the stamp of the very handle it was given, which two threads may
  // share: the two words are atomic. A torn pair only makes the next lookup use the maps.
  virtual void SetTimeStamp(unsigned stamp, unsigned slot) {
    m_timeStamp.store(stamp, std::memory_order_relaxed);
    m_timeStampSlot.store(slot, std::memory_order_relaxed);
  }
  unsigned GetEngineSerial() const { return m_engineSerial; }
  bool operator==(const Handle& other) const { return m_id == other.m_id; }
  bool operator!=(const Handle& other) const { return m_id != other.m_id; }

 protected:
  long long m_id = -1;
  std::atomic<unsigned> m_timeStamp{0};
  std::atomic<unsigned> m_timeStampSlot{0};
  Handlable* m_object = nullptr;
  // The engine the handle was made by: a later engine in the same cell does not revive it.
  unsigned m_engineSerial = 0;
};

class DataHandle : public Handle {
 public:
  DataHandle() = default;
  DataHandle(long long id, EngineCell* cell, Handlable* object, unsigned stamp, unsigned slot);
  DataHandle(const DataHandle& other);
  DataHandle& operator=(const DataHandle& other);
  ~DataHandle() override;
  bool IsInvalid() const { return m_id == -1; }

 private:
  WumEngineInternal* engine() const;
  void take();
  void give();
  EngineCell* m_engine = nullptr;
  Handlable* m_creationObject = nullptr;
};

class EmitterHandle : public Handle {
 public:
  EmitterHandle() = default;
  EmitterHandle(long long id, EngineCell* cell, Handlable* object, unsigned stamp, unsigned slot);
  EmitterHandle(const EmitterHandle& other);
  EmitterHandle& operator=(const EmitterHandle& other);
  ~EmitterHandle() override;
  bool IsInvalid() const { return m_id == -1; }

 private:
  WumEngineInternal* engine() const;
  void take();
  void give();
  EngineCell* m_engine = nullptr;
  Handlable* m_creationObject = nullptr;
};

struct DataHandleUserData {
  int value = -1;
};
struct EmitterHandleUserData {
  int value = -1;
};

}  // namespace wum
