// Touch rays through the menu camera, the node a ray hits, and the movie pixel under a
// finger on a mesh that shows a Flash movie:
//
//   RayCastManager* rays = Game::GetRayCastMgr();
//   rays->RegisterNodeForRaycasting(screenNode);         // once: an octree of its triangles
//   strova::core::line3df ray = rays->MakeRay(x, y);      // device coordinates
//   ISceneNode* hit = rays->GetClickedObject(ray, nullptr, false);   // nearest by box
//   rays->GetCurrentFlashTouchPosition(plane, flags, touch, screenNode, nullptr);
//
// The cheap box clip decides which node is hit; the exact triangle query runs only for
// the one node that shows a Flash plane. Holds no data; logs nothing. Render thread only.
#pragma once

#include "core/line3d.h"
#include "core/position2d.h"
#include "core/vector2d.h"
#include "platform/hub/Singleton.h"

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class RayCastManager : public Singleton<RayCastManager> {
 public:
  typedef strova::scene::ISceneNode ISceneNode;
  enum { OCTREE_MIN_TRIANGLES = 4 };
  // The ray-cast flags of a Flash object: swap first, then mirror.
  enum { FLAG_SWAP = 1, FLAG_MIRROR_X = 2, FLAG_MIRROR_Y = 4 };

  ~RayCastManager() override;

  // The node keeps an octree selector over its mesh node's mesh; nothing for a null node.
  void RegisterNodeForRaycasting(ISceneNode* node);
  void UnregisterNodeForRaycasting(ISceneNode* node);

  // The segment under a device position from the camera to its far plane; the zero
  // segment without a game camera or camera node.
  strova::core::line3df MakeRay(int x, int y);
  // The node hit nearest (smallest measure above 0; ties keep the first), or null. With a
  // node: it, then with recurse its direct children; without: every node of the scene.
  ISceneNode* GetClickedObject(const strova::core::line3df& ray, ISceneNode* node, bool recurse);
  bool IsObjectClicked(int x, int y, ISceneNode* node, bool recurse);
  // The largest squared distance, in the node's own space, from the ray's start to a
  // corner of the node's box when the ray crosses the box; 0 on a miss.
  float GetRayHitMeshDistance(const strova::core::line3df& ray, ISceneNode* meshNode);
  // The movie pixel of a plane under the ray on the node's Flash screen; (-100, -100)
  // when the ray misses its triangles or the screen's corners coincide.
  strova::core::vector2df GetFlashTouchPosition(int plane, const strova::core::line3df& ray, ISceneNode* node,
                                                int flags);
  // position becomes the movie pixel under it, (-1, -1) when the node's box is missed.
  void GetCurrentFlashTouchPosition(int plane, int flags, strova::core::position2d<int>& position, ISceneNode* node,
                                    void* event);

  // The (u, v) of the flags from the measured fractions: swap, then mirror.
  static void ApplyRayCastFlags(int flags, float& u, float& v);
  // The entry/exit clip of a segment against a box along one axis; false on a miss.
  static bool ClipAxis(float start, float end, float minimum, float maximum, float& entry, float& exit);
};
