// The decal sheets of one car: the image list (id to TGA file name, the first file of an
// id wins), one active sheet loaded as an RO_Texture, and a lock that keeps the active
// sheet while an explicitly chosen decal image is in use.
//
//   images.AddEntry(1, "decals_1.tga");
//   if (images.ActivateDecalImage(1, loader)) images.GetDecalImage().GetData();
//   images.LockActiveImage();     // no other sheet can be activated until Reset
//
// Render thread only.
#pragma once

#include <map>
#include <string>

#include "game/car/decals/RO_Texture.h"

class DecalImageManager {
 public:
  void AddEntry(int id, const std::string& file);
  bool ActivateDecalImage(int id, const strova::video::CImageLoaderTGA& loader);
  void LockActiveImage() { m_locked = true; }
  void UnlockActiveImage() { m_locked = false; }
  bool IsActiveImageLocked() const { return m_locked; }
  const RO_Texture& GetDecalImage() const { return m_active; }
  const std::map<int, std::string>& GetListOfImages() const { return m_images; }
  int GetActiveId() const { return m_activeId; }
  void Reset();

 private:
  RO_Texture m_active;
  std::map<int, std::string> m_images;
  int m_activeId = -1;
  bool m_locked = false;
};
