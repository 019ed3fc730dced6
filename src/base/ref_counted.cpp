/*
 * Ends the life of counted objects and their weak proxies; a proxy has its own count, so it
 * outlives its object while a weak pointer still holds it.
 */
#include "base/ref_counted.h"

namespace swfcore {

void weak_proxy::add_ref() {
  BX_ASSERT(m_ref_count >= 0);
  ++m_ref_count;
}

void weak_proxy::drop_ref() {
  BX_ASSERT(m_ref_count > 0);
  --m_ref_count;
  if (m_ref_count == 0) delete this;
}

ref_counted::~ref_counted() { detach_weak_proxy(); }

void ref_counted::destroy() { delete this; }  // virtual destructor, then the player allocator

weak_proxy* ref_counted::get_weak_proxy() const {
  if (!m_weak_proxy) {
    m_weak_proxy = new (swf::MEMHINT_DEFAULT) weak_proxy;
    // This reference belongs to the object itself; detach_weak_proxy gives it back.
    m_weak_proxy->add_ref();
  }
  return m_weak_proxy;
}

void ref_counted::detach_weak_proxy() {
  if (!m_weak_proxy) return;
  m_weak_proxy->notify_object_died();
  m_weak_proxy->drop_ref();
  m_weak_proxy = nullptr;
}

}  // namespace swfcore
