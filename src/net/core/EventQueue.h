// Event queues: every network class reports what happened to it by queuing integer events,
// each with an optional private copy of a small data block; the layer above polls once per
// frame. Events age by the network frame counter (NetFrame.h): on a queue with lifetime N
// (N != 0) an event added in frame f is live through frame f + 19 and expired from f + 20;
// lifetime 0 never expires. The usual poll:
//
//   if (queue.HasEventOccured(EVENT_X, false)) {
//     int member = 0;
//     queue.GetEventData(EVENT_X, &member, sizeof member);
//     queue.ConsumeEvent(EVENT_X);
//   }
//
// Every operation holds the queue's recursive mutex, so a producer thread may add while
// the render thread polls.
#pragma once

#include "net/core/NetLocks.h"

#include <cstdint>
#include <list>
#include <memory>

class CEvent {
 public:
  CEvent(int id, const void* data, int size, uint32_t frame);
  CEvent(const CEvent& other);
  CEvent& operator=(const CEvent& other);
  virtual ~CEvent();

  // False for lifetime 0; otherwise true once the frame counter is more than 19 frames on.
  bool IsExpired(uint32_t lifetime) const;

  int GetId() const { return m_id; }
  const uint8_t* GetData() const { return m_data.get(); }
  int GetLength() const { return m_length; }
  uint32_t GetFrame() const { return m_frame; }

 private:
  int m_id;
  std::unique_ptr<uint8_t[]> m_data;
  int m_length;
  uint32_t m_frame;
};

class CEventQueueBase {
 public:
  explicit CEventQueueBase(uint32_t lifetime) : m_lifetime(lifetime) {}

  // Copies size bytes of data (none when data is null or size <= 0) and stamps the frame.
  virtual void AddEvent(int id, const void* data, int size);
  // True when a live event with the id is queued (removed when consume is set). Expired
  // events met before the first live match are removed on the way.
  virtual bool HasEventOccured(int id, bool consume);
  virtual bool ConsumeEvent(int id);
  virtual void Clear();
  virtual void Clear(int id);
  // Copies the data of the first event with the id (expired or not) and answers its
  // length; -1 without such an event, with a null or too small destination. The event stays.
  virtual int GetEventData(int id, void* destination, int destinationSize);
  virtual ~CEventQueueBase();
  // True while anything is queued, expired events included.
  virtual bool HasEvents();

  uint32_t GetLifetime() const { return m_lifetime; }

 private:
  CNetMutex m_mutex;
  std::list<CEvent> m_events;
  uint32_t m_lifetime;
};

// A queue over the owning class's event enumeration E with lifetime N (0 or 20).
template <typename E, unsigned N>
class CEventQueue : public CEventQueueBase {
 public:
  CEventQueue() : CEventQueueBase(N) {}
  using CEventQueueBase::Clear;
  void Clear() override { CEventQueueBase::Clear(); }
};
