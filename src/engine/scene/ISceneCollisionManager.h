// The scene's geometric questions: where a segment first hits a selector's triangles,
// where an ellipsoid ends up sliding along them, which ray a screen pixel stands for and
// which pixel a point falls on, and which node a ray, a pixel or a camera's line of sight
// picks by bounding box.
#pragma once

#include "IReferenceCounted.h"
#include "core/line3d.h"
#include "core/position2d.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"

namespace strova {
namespace scene {

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

class ISceneCollisionManager : public virtual IReferenceCounted {
 public:
  ~ISceneCollisionManager() override {}

  virtual bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                 core::vector3df& outIntersection, core::triangle3df& outTriangle) = 0;
  virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector,
                                                     const core::vector3df& ellipsoidPosition,
                                                     const core::vector3df& ellipsoidRadius,
                                                     const core::vector3df& ellipsoidDirectionAndSpeed,
                                                     core::triangle3df& triout, bool& outFalling, float slidingSpeed,
                                                     const core::vector3df& gravityDirectionAndSpeed) = 0;
  virtual core::line3df getRayFromScreenCoordinates(core::position2d<int> pos, ICameraSceneNode* camera) = 0;
  virtual core::position2d<int> getScreenCoordinatesFrom3DPosition(core::vector3df pos, ICameraSceneNode* camera) = 0;
  virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<int> pos, int idBitMask,
                                                          bool noDebugObjects) = 0;
  virtual ISceneNode* getSceneNodeFromRayBB(core::line3df ray, int idBitMask, bool noDebugObjects,
                                            ISceneNode* root) = 0;
  virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, int idBitMask, bool noDebugObjects) = 0;
};

}  // namespace scene
}  // namespace strova
