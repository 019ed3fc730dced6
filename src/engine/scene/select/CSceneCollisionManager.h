// The scene manager's collision manager. The collision queries hand one scratch array to
// the selectors, grown to the largest selector queried and kept until destruction; the
// ellipsoid slide works in ellipsoid space (world space divided by the radii per axis) and
// recurses at most six steps deep.
#pragma once

#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "scene/ISceneCollisionManager.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace scene {

class CSceneManager;

class CSceneCollisionManager : public ISceneCollisionManager {
 public:
  // The state of one ellipsoid slide.
  struct SCollisionData {
    core::vector3df eRadius;
    core::vector3df R3Velocity;  // world units, the pass's
    core::vector3df R3Position;
    core::vector3df velocity;  // ellipsoid space, the step's
    core::vector3df normalizedVelocity;
    core::vector3df basePoint;
    bool foundCollision = false;
    float nearestDistance = 0;
    core::vector3df intersectionPoint;
    core::triangle3df intersectionTriangle;
    int triangleHits = 0;
    float slidingSpeed = 0;  // the very-close distance
    ITriangleSelector* selector = nullptr;
  };

  // driver may be null; one reference is held on it.
  CSceneCollisionManager(CSceneManager* sceneManager, video::IVideoDriver* driver);
  ~CSceneCollisionManager() override;

  bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector, core::vector3df& outIntersection,
                         core::triangle3df& outTriangle) override;
  core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& ellipsoidPosition,
                                             const core::vector3df& ellipsoidRadius,
                                             const core::vector3df& ellipsoidDirectionAndSpeed,
                                             core::triangle3df& triout, bool& outFalling, float slidingSpeed,
                                             const core::vector3df& gravityDirectionAndSpeed) override;
  core::line3df getRayFromScreenCoordinates(core::position2d<int> pos, ICameraSceneNode* camera) override;
  core::position2d<int> getScreenCoordinatesFrom3DPosition(core::vector3df pos, ICameraSceneNode* camera) override;
  ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<int> pos, int idBitMask,
                                                  bool noDebugObjects) override;
  ISceneNode* getSceneNodeFromRayBB(core::line3df ray, int idBitMask, bool noDebugObjects, ISceneNode* root) override;
  ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, int idBitMask, bool noDebugObjects) override;

  // The smallest root of a t^2 + b t + c in (0, maxR), if there is one.
  static bool getLowestRoot(float a, float b, float c, float maxR, float* root);
  // The segment clipped against the box slab by slab keeps a part of [0, 1].
  static bool segmentCrossesBox(const core::line3df& segment, const core::aabbox3df& box);

  core::vector3df collideEllipsoidWithWorld(ITriangleSelector* selector, const core::vector3df& position,
                                            const core::vector3df& radius, const core::vector3df& velocity,
                                            float slidingSpeed, const core::vector3df& gravity,
                                            core::triangle3df& triout, bool& outFalling);
  core::vector3df collideWithWorld(int recursionDepth, SCollisionData& colData, core::vector3df pos,
                                   core::vector3df vel);
  void testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle);
  void getPickedNodeBB(ISceneNode* root, const core::line3df& ray, int bits, bool noDebugObjects,
                       float& outBestDistance, ISceneNode*& outBestNode);

 private:
  CSceneManager* SceneManager;
  video::IVideoDriver* Driver;
  core::vector<core::triangle3df> Triangles;
};

}  // namespace scene
}  // namespace strova
