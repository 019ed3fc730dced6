#include "game/car/decals/DecalImageManager.h"

void DecalImageManager::AddEntry(int id, const std::string& file) { m_images.emplace(id, file); }

bool DecalImageManager::ActivateDecalImage(int id, const strova::video::CImageLoaderTGA& loader) {
  if (id == m_activeId) return true;
  if (m_locked) return false;
  auto found = m_images.find(id);
  if (found == m_images.end()) return false;
  m_active.Reset();
  // A file that does not load still becomes the active id, with an empty texture.
  m_active.Load(found->second, loader);
  m_activeId = id;
  return true;
}

void DecalImageManager::Reset() {
  m_locked = false;
  m_active.Reset();
  m_images.clear();
  m_activeId = -1;
}
