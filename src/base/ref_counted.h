// Reference counting of the player's long-lived objects.
//
// Objects derive from ref_counted and are allocated in player memory
// (`new (swf::MEMHINT_DEFAULT) T`); they start owned by nobody (count 0).
// smart_ptr<T> owns one reference; weak_ptr<T> does not keep its target alive but reads
// null once the target has died (or detached its proxy); smart_ptr_proxy keeps a proxy to
// test an object's liveness later. Counts are plain integers: one thread at a time.
#pragma once

#include "base/bx_alloc.h"
#include "base/bx_assert.h"

namespace swfcore {

// The shared record through which weak pointers see whether their target lives.
struct weak_proxy {
  SWF_PLAYER_ALLOCATED

  weak_proxy() : m_ref_count(0), m_alive(true) {}
  void add_ref();
  void drop_ref();
  bool is_alive() const { return m_alive; }
  void notify_object_died() { m_alive = false; }
  int get_ref_count() const { return m_ref_count; }

 private:
  int m_ref_count;
  bool m_alive;
};

class ref_counted {
 public:
  SWF_PLAYER_ALLOCATED

  ref_counted() : m_ref_count(0), m_weak_proxy(nullptr) {}
  ref_counted(const ref_counted&) = delete;
  ref_counted& operator=(const ref_counted&) = delete;
  virtual ~ref_counted();

  void add_ref() const { ++m_ref_count; }
  // At 0 the object is destroyed and its memory returned to the player allocator.
  void drop_ref() {
    if (--m_ref_count == 0) destroy();
  }
  int get_ref_count() const { return m_ref_count; }
  weak_proxy* get_weak_proxy() const;
  // Old weak pointers read null from now on; the next get_weak_proxy makes a new proxy.
  void detach_weak_proxy();

 private:
  void destroy();

  mutable int m_ref_count;
  mutable weak_proxy* m_weak_proxy;
};

template <class T>
class smart_ptr {
 public:
  smart_ptr() : m_ptr(nullptr) {}
  smart_ptr(T* ptr) : m_ptr(ptr) {  // NOLINT: pointers convert, as everywhere in the player
    if (m_ptr) m_ptr->add_ref();
  }
  smart_ptr(const smart_ptr& other) : smart_ptr(other.m_ptr) {}
  template <class U>
  smart_ptr(const smart_ptr<U>& other) : smart_ptr(other.get_ptr()) {}
  ~smart_ptr() {
    if (m_ptr) m_ptr->drop_ref();
  }

  smart_ptr& operator=(const smart_ptr& other) {
    set_ref(other.m_ptr);
    return *this;
  }
  smart_ptr& operator=(T* ptr) {
    set_ref(ptr);
    return *this;
  }
  // The new reference is taken before the old one goes: the new target may be kept
  // alive only by the old one.
  void set_ref(T* ptr) {
    if (ptr == m_ptr) return;
    if (ptr) ptr->add_ref();
    T* old = m_ptr;
    m_ptr = ptr;
    if (old) old->drop_ref();
  }

  T* operator->() const {
    BX_ASSERT(m_ptr);
    return m_ptr;
  }
  T& operator*() const {
    BX_ASSERT(m_ptr);
    return *m_ptr;
  }
  T* get_ptr() const { return m_ptr; }
  operator T*() const { return m_ptr; }
  // Trades targets with other; no count changes.
  void swap(smart_ptr& other) {
    T* mine = m_ptr;
    m_ptr = other.m_ptr;
    other.m_ptr = mine;
  }
  bool operator==(const smart_ptr& other) const { return m_ptr == other.m_ptr; }
  bool operator!=(const smart_ptr& other) const { return m_ptr != other.m_ptr; }
  bool operator==(const T* ptr) const { return m_ptr == ptr; }
  bool operator!=(const T* ptr) const { return m_ptr != ptr; }

 private:
  T* m_ptr;
};

template <class T>
class weak_ptr {
 public:
  weak_ptr() : m_proxy(nullptr), m_ptr(nullptr) {}
  weak_ptr(T* ptr) : m_proxy(nullptr), m_ptr(nullptr) { operator=(ptr); }  // NOLINT
  weak_ptr(const weak_ptr& other) : m_proxy(nullptr), m_ptr(nullptr) { operator=(other.get_ptr()); }
  template <class U>
  weak_ptr(const smart_ptr<U>& other) : m_proxy(nullptr), m_ptr(nullptr) {  // NOLINT
    operator=(other.get_ptr());
  }
  ~weak_ptr() { release(); }

  weak_ptr& operator=(const weak_ptr& other) { return operator=(other.get_ptr()); }
  template <class U>
  weak_ptr& operator=(const smart_ptr<U>& other) {
    return operator=(other.get_ptr());
  }
  weak_ptr& operator=(T* ptr) {
    m_ptr = ptr;
    if (!ptr) {
      release();
      return *this;
    }
    weak_proxy* proxy = ptr->get_weak_proxy();
    if (proxy != m_proxy) {
      release();
      m_proxy = proxy;
      m_proxy->add_ref();
    }
    BX_ASSERT(m_proxy && m_proxy->is_alive());
    return *this;
  }

  // The death test behind every read: a dead target clears the pointer.
  void check_proxy() const {
    if (!m_ptr) return;
    BX_ASSERT(m_proxy);
    if (m_proxy && !m_proxy->is_alive()) {
      m_proxy->drop_ref();
      m_proxy = nullptr;
      m_ptr = nullptr;
    }
  }

  T* operator->() const {
    T* ptr = get_ptr();
    BX_ASSERT(ptr);
    return ptr;
  }
  T* get_ptr() const {
    check_proxy();
    return m_ptr;
  }
  operator T*() const { return get_ptr(); }
  bool operator==(const T* ptr) const { return get_ptr() == ptr; }
  bool operator!=(const T* ptr) const { return get_ptr() != ptr; }

 private:
  void release() {
    if (m_proxy) m_proxy->drop_ref();
    m_proxy = nullptr;
  }

  mutable weak_proxy* m_proxy;
  mutable T* m_ptr;
};

class smart_ptr_proxy {
 public:
  smart_ptr_proxy() : m_proxy(nullptr) {}
  smart_ptr_proxy(const smart_ptr_proxy& other) : m_proxy(nullptr) { operator=(other.m_proxy); }
  ~smart_ptr_proxy() {
    if (m_proxy) m_proxy->drop_ref();
  }
  smart_ptr_proxy& operator=(const smart_ptr_proxy& other) { return operator=(other.m_proxy); }
  smart_ptr_proxy& operator=(weak_proxy* proxy) {
    if (proxy == m_proxy) return *this;
    if (m_proxy) m_proxy->drop_ref();
    m_proxy = proxy;
    if (m_proxy) m_proxy->add_ref();
    return *this;
  }
  weak_proxy* operator->() const {
    BX_ASSERT(m_proxy);
    return m_proxy;
  }
  weak_proxy* get_ptr() const { return m_proxy; }

 private:
  weak_proxy* m_proxy;
};

}  // namespace swfcore
