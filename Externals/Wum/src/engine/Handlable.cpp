/*
 * Counts references to engine objects under each object's own mutex, and keeps a map from id to
 * object that owns what it holds. A count of zero destroys nothing here: the map deletes on Erase
 * or Clear, and a detached object belongs to whoever detached it.
 */
#include "engine/Handlable.h"

namespace wum {

void Handlable::Retain() {
  MutexLock lock(m_objectMutex);
  ++m_refCount;
}

void Handlable::Release() {
  MutexLock lock(m_objectMutex);
  if (m_refCount > 0) --m_refCount;
}

int Handlable::GetRefCount() {
  MutexLock lock(m_objectMutex);
  return m_refCount;
}

void HandlableContainer::Add(Handlable* object) {
  if (object) m_map[object->GetId()] = object;
}

Handlable* HandlableContainer::Find(long long id) const {
  auto it = m_map.find(id);
  return it == m_map.end() ? nullptr : it->second;
}

Handlable* HandlableContainer::Detach(long long id) {
  auto it = m_map.find(id);
  if (it == m_map.end()) return nullptr;
  Handlable* object = it->second;
  m_map.erase(it);
  return object;
}

void HandlableContainer::Erase(long long id) { delete Detach(id); }

void HandlableContainer::Clear() {
  for (auto& entry : m_map) delete entry.second;
  m_map.clear();
}

// Copies pointers only: until the other map is emptied, both would delete the same objects.
void HandlableContainer::Merge(HandlableContainer* other) {
  if (!other) return;
  for (auto& entry : other->m_map) Add(entry.second);
}

}  // namespace wum
