// Rays through the menu camera and the box measure that picks the node a ray hits.
#include "menu/flash/RayCastManager.h"

#include <algorithm>

#include "core/CMatrix4.h"
#include "game/camera/Camera.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/SViewFrustum.h"
#include "scene/mesh/IMesh.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

using strova::core::line3df;
using strova::core::vector3df;
using strova::scene::SViewFrustum;

RayCastManager::~RayCastManager() {}

// The triangles come from the mesh found for the node, but the selector is set on the node itself,
// where GetFlashTouchPosition looks for it. Registering again replaces the earlier selector.
void RayCastManager::RegisterNodeForRaycasting(ISceneNode* node) {
  if (!node) return;
  ISceneNode* meshNode = SceneHelper::GetMeshFromNode(node);
  boost::intrusive_ptr<strova::scene::IMesh> mesh = SceneHelper::MeshOf(meshNode);
  strova::scene::COctTreeTriangleSelector* selector =
      new strova::scene::COctTreeTriangleSelector(mesh.get(), node, OCTREE_MIN_TRIANGLES, false);
  node->setTriangleSelector(selector);
  // Gives up the reference from new; the node is then what keeps the selector alive.
  selector->drop();
}

// GetFlashTouchPosition then reports a miss for the node. GetClickedObject can still pick it,
// since it measures boxes and needs no selector.
void RayCastManager::UnregisterNodeForRaycasting(ISceneNode* node) {
  if (node) node->setTriangleSelector(nullptr);
}

namespace {

// The point where the far plane meets two side planes; the origin when they do not meet.
vector3df FarCorner(const SViewFrustum& f, int side1, int side2) {
  vector3df point;
  f.Planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(f.Planes[side1], f.Planes[side2], point);
  return point;
}

}  // namespace

// Builds the ray from the camera to the point of the far plane under the pixel. Without a camera
// node or a frustum it returns a ray of no length at the origin.
line3df RayCastManager::MakeRay(int x, int y) {
  strova::video::IVideoDriver* driver = GetGameDriver();
  // Changes x and y to screen coordinates, so it must come before they are divided by the
  // viewport's size.
  if (driver) driver->device2ScreenPos(x, y);
  Camera* camera = Game::GetCamera();
  strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
  if (!node || !node->getViewFrustum()) return line3df(0, 0, 0, 0, 0, 0);
  const SViewFrustum& f = *node->getViewFrustum();
  // Three corners are enough: the two edges from the upper left one span the whole far rectangle.
  const vector3df leftUp = FarCorner(f, SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_TOP_PLANE);
  const vector3df rightUp = FarCorner(f, SViewFrustum::VF_RIGHT_PLANE, SViewFrustum::VF_TOP_PLANE);
  const vector3df leftDown = FarCorner(f, SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_BOTTOM_PLANE);

  float width = 0, height = 0;
  if (strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr) {
    width = static_cast<float>(target->getViewport().getWidth());
    height = static_cast<float>(target->getViewport().getHeight());
  }
  // The pixel as a fraction of the viewport: x = 240 of 960 gives 0.25. Without a render target
  // the size is 0 and the fraction stays 0, which avoids a division by zero.
  const float dx = width > 0 ? static_cast<float>(x) / width : 0.0f;
  const float dy = height > 0 ? static_cast<float>(y) / height : 0.0f;
  const vector3df across = rightUp - leftUp, down = leftDown - leftUp;
  line3df ray;
  ray.end = leftUp + across * dx + down * dy;
  ray.start = f.CameraPosition;
  // Orthogonal rays run parallel, so the start moves as far from the centre as the end does. At
  // the middle, dx = dy = 0.5, it is the camera position itself.
  if (node->isOrthogonal()) ray.start = f.CameraPosition + across * (dx - 0.5f) + down * (dy - 0.5f);
  return ray;
}

// Finds the part of the ray, as fractions from 0 to 1, that lies between two box planes. From 0 to
// 10 with planes at 2 and 6 it gives 0.2 and 0.6; from 10 to 0 it gives 0.4 and 0.8. A ray that
// does not move along the axis keeps 0 to 1 if it starts between the planes, with no division.
bool RayCastManager::ClipAxis(float start, float end, float minimum, float maximum, float& entry, float& exit) {
  entry = 0.0f;
  exit = 1.0f;
  if (end > start) {
    if (start > maximum || end < minimum) return false;
    if (start < minimum) entry = (minimum - start) / (end - start);
    if (end > maximum) exit = (maximum - start) / (end - start);
  } else if (end < start) {
    if (start < minimum || end > maximum) return false;
    if (start > maximum) entry = (maximum - start) / (end - start);
    if (end < minimum) exit = (minimum - start) / (end - start);
  } else if (start < minimum || start > maximum) {
    return false;
  }
  return true;
}

// Returns 0 for a miss. For a hit it is not the distance to the point struck but the squared
// distance, in the node's space, from the ray's start to the box's farthest corner; use it for
// comparing only.
float RayCastManager::GetRayHitMeshDistance(const line3df& ray, ISceneNode* meshNode) {
  if (!meshNode) return 0.0f;
  strova::core::CMatrix4<float> inverse;
  if (!meshNode->getAbsoluteTransformation().getInverse(inverse)) return 0.0f;
  // In the node's own space the box lies along the axes, so each axis can be clipped by itself.
  vector3df start, end;
  inverse.transformVect(start, ray.start);
  inverse.transformVect(end, ray.end);
  const strova::core::aabbox3df& box = meshNode->getBoundingBox();
  const float s[3] = {start.X, start.Y, start.Z}, e[3] = {end.X, end.Y, end.Z};
  const float lo[3] = {box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z};
  const float hi[3] = {box.MaxEdge.X, box.MaxEdge.Y, box.MaxEdge.Z};
  float entry = 0.0f, exit = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    float in = 0, out = 1;
    if (!ClipAxis(s[axis], e[axis], lo[axis], hi[axis], in, out)) return 0.0f;
    entry = std::max(entry, in);
    exit = std::min(exit, out);
  }
  // The three ranges must overlap: 0.2 to 0.6 on one axis and 0.7 to 0.9 on another give entry 0.7
  // and exit 0.6, a miss.
  if (entry > exit) return 0.0f;
  float farthest = 0.0f;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the number picks one axis' edge: corner 5 has bits 1 and 4 set, so it takes the
    // maximum X, minimum Y and maximum Z.
    const vector3df c(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1], corner & 4 ? hi[2] : lo[2]);
    farthest = std::max(farthest, start.getDistanceFromSQ(c));
  }
  return farthest;
}

// A null node searches the whole scene. With a node, recurse adds its direct children but not
// their children.
RayCastManager::ISceneNode* RayCastManager::GetClickedObject(const line3df& ray, ISceneNode* node, bool recurse) {
  strova::core::vector<ISceneNode*> candidates;
  if (node) {
    candidates.push_back(node);
    if (recurse)
      for (ISceneNode* child : node->getChildren()) candidates.push_back(child);
  } else if (strova::scene::CSceneManager* scene = SceneHelper::SceneManager()) {
    scene->getSceneNodesFromType(strova::scene::ESNT_ANY, candidates, scene->getRootSceneNode());
  }
  ISceneNode* best = nullptr;
  float bestMeasure = 0.0f;
  for (ISceneNode* candidate : candidates) {
    // The measure inverts the absolute transformation, so that has to be brought up to date first.
    candidate->updateAbsolutePosition(true);
    const float measure = GetRayHitMeshDistance(ray, SceneHelper::GetMeshFromNode(candidate));
    // Zero means a miss and must not win as the smallest. On a tie the earlier candidate stays.
    if (measure > 0.0f && (!best || measure < bestMeasure)) {
      best = candidate;
      bestMeasure = measure;
    }
  }
  return best;
}

bool RayCastManager::IsObjectClicked(int x, int y, ISceneNode* node, bool recurse) {
  return GetClickedObject(MakeRay(x, y), node, recurse) != nullptr;
}

// The order matters, as the mirrors act on the swapped values: (0.2, 0.7) with FLAG_SWAP and
// FLAG_MIRROR_X becomes (0.7, 0.2) and then (0.3, 0.2).
void RayCastManager::ApplyRayCastFlags(int flags, float& u, float& v) {
  if (flags & FLAG_SWAP) std::swap(u, v);
  if (flags & FLAG_MIRROR_X) u = 1.0f - u;
  if (flags & FLAG_MIRROR_Y) v = 1.0f - v;
}
