// A first-in first-out queue of copies, singly linked from the oldest element to the newest.
//
//   bx_queue<int> q;
//   q.push(1); q.push(2);
//   int first = q.front();   // 1
//   q.pop();                 // the oldest goes; front() is now 2
#pragma once

#include <cstdint>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"

namespace swfcore {

template <class T>
class bx_queue {
 public:
  bx_queue() : m_newest(nullptr), m_oldest(nullptr), m_count(0) {}
  ~bx_queue() {
    while (m_oldest) pop();
  }
  bx_queue(const bx_queue&) = delete;
  bx_queue& operator=(const bx_queue&) = delete;

  void push(const T& value) {
    element* e = new (swf::MEMHINT_DEFAULT) element(value);
    if (m_newest) m_newest->m_next = e;
    else m_oldest = e;
    m_newest = e;
    ++m_count;
  }

  // The oldest element; asserts on an empty queue, which the caller must not read then.
  T& front() {
    if (!m_oldest) assert_failed(__FILE__, "front", __LINE__);
    return m_oldest->m_value;
  }

  void pop() {
    if (!m_oldest) {
      assert_failed(__FILE__, "pop", __LINE__);
      return;
    }
    element* e = m_oldest;
    m_oldest = e->m_next;
    --m_count;
    if (!m_oldest) {
      m_newest = nullptr;
      BX_ASSERT(m_count == 0);
    }
    delete e;
  }

  bool empty() const { return m_oldest == nullptr; }
  int32_t size() const { return m_count; }

 private:
  struct element {
    SWF_PLAYER_ALLOCATED
    explicit element(const T& value) : m_value(value), m_next(nullptr) {}
    T m_value;
    element* m_next;  // the next newer element
  };

  element* m_newest;
  element* m_oldest;
  int32_t m_count;
};

}  // namespace swfcore
