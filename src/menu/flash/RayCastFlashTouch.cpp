// The movie pixel under a finger on a mesh that shows a Flash plane: the exact hit on the
// node's triangles, measured across the screen's three corners.
#include "core/triangle3d.h"
#include "game/render/SceneHelper.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/select/CSceneCollisionManager.h"

using strova::core::vector2df;
using strova::core::vector3df;

namespace {

const vector2df kMissed(-100, -100);

// The point's distance from the line through a and b; negative when a and b coincide.
float DistanceFromLine(const vector3df& point, const vector3df& a, const vector3df& b) {
  const vector3df direction = b - a;
  const float length = direction.getLength();
  if (length <= 0.0f) return -1.0f;
  return direction.crossProduct(point - a).getLength() / length;
}

}  // namespace

vector2df RayCastManager::GetFlashTouchPosition(int plane, const strova::core::line3df& ray, ISceneNode* node,
                                                int flags) {
  strova::scene::CSceneManager* scene = SceneHelper::SceneManager();
  strova::scene::ITriangleSelector* selector = node ? node->getTriangleSelector() : nullptr;
  if (!scene || !selector || !scene->getSceneCollisionManager()) return kMissed;
  vector3df point;
  strova::core::triangle3df triangle;
  if (!scene->getSceneCollisionManager()->getCollisionPoint(ray, selector, point, triangle)) return kMissed;
  vector3df first, second, third;
  SceneHelper::GetFlashScreenCorners(node, first, second, third);
  const float across = first.getDistanceFrom(third), down = second.getDistanceFrom(third);
  const float fromSecondLine = DistanceFromLine(point, second, third);
  const float fromFirstLine = DistanceFromLine(point, first, third);
  // Corners that coincide span no screen: there is no pixel under the finger.
  if (across <= 0.0f || down <= 0.0f || fromSecondLine < 0.0f || fromFirstLine < 0.0f) return kMissed;
  float u = fromSecondLine / across, v = fromFirstLine / down;
  ApplyRayCastFlags(flags, u, v);
  T_SWFManager* manager = T_SWFManager::PeekInstance();
  FlashFXHandler* movie = manager ? manager->GetFxByPlane(plane) : nullptr;
  if (!movie) return kMissed;
  return vector2df(u * static_cast<float>(movie->GetW() - 1), v * static_cast<float>(movie->GetH() - 1));
}

void RayCastManager::GetCurrentFlashTouchPosition(int plane, int flags, strova::core::position2d<int>& position,
                                                  ISceneNode* node, void*) {
  const strova::core::line3df ray = MakeRay(position.X, position.Y);
  ISceneNode* hit = GetClickedObject(ray, node, false);
  if (!hit) {
    position = strova::core::position2d<int>(-1, -1);
    return;
  }
  const vector2df pixel = GetFlashTouchPosition(plane, ray, hit, flags);
  position = strova::core::position2d<int>(static_cast<int>(pixel.X), static_cast<int>(pixel.Y));
}
