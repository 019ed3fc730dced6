// What the two projected-shadow nodes share: the light lifted high above the track, the
// shadow material "Car Projected Shadow", the mesh's own materials kept aside, and the
// matrix that flattens the car onto the ground under it.
//
//   ProjectedShadow shadow(driver, car, sun, ProjectedShadow::MeshHeightFactor);
//   node.setAbsoluteTransformation(shadow.shadowTransform());   // once a frame
//   shadow.drawWithStencilOrTwoPasses(driver, [&] { draw the buffer });
//
// Without "Car Projected Shadow" the shadow material stays null and nothing is drawn.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <vector>

#include "core/CMatrix4.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"

namespace strova {
namespace scene {
class ISceneNode;
}
namespace video {
class CMaterial;
class IVideoDriver;
}  // namespace video
}  // namespace strova

class ProjectedShadow {
 public:
  static constexpr float MeshHeightFactor = 3.0f;
  static constexpr float MorphingHeightFactor = 4.8f;

  // The light keeps its x and z; its height becomes factor x |x + z|.
  ProjectedShadow(strova::video::IVideoDriver* driver, strova::scene::ISceneNode* target,
                  const strova::core::vector3df& light, float heightFactor);
  virtual ~ProjectedShadow();

  // Used by the next update only.
  void SetGroundTriangle(const strova::core::triangle3df& triangle);
  // The node's new absolute transformation: over the pending ground triangle once, else
  // over the plane under the player car (position P, mean wheel height minus mean ground
  // contact height dh) corrected for the car's lift; without a player car the target's
  // own position and no lift.
  strova::core::CMatrix4<float> shadowTransform();
  strova::core::CMatrix4<float> shadowTransformFor(const strova::core::CMatrix4<float>& target,
                                                  const strova::core::vector3df& carPosition, float dh) const;
  // With a stencil buffer (driver type not 0): one draw that passes where the stencil is
  // still 127 and increments it. Without: alpha only with technique 0, then every channel
  // with technique 1.
  void drawShadow(strova::video::IVideoDriver* driver, const std::function<void()>& draw);

  // The ratio by which the car's lift dh moves the ground point along the light's ray;
  // 1 when the light is at the car's height.
  static float heightCorrection(float lightY, float carY, float dh);

 private:
  void drawPasses(strova::video::IVideoDriver* driver, const std::function<void()>& draw);

 public:

  std::vector<boost::intrusive_ptr<strova::video::CMaterial>> m_savedMaterials;
  boost::intrusive_ptr<strova::video::CMaterial> m_shadowMaterial;
  strova::scene::ISceneNode* m_target;
  strova::core::vector3df m_light;
  strova::core::triangle3df m_groundTriangle;
  bool m_groundTrianglePending;
};
