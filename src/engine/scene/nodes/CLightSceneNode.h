// A dynamic light placed in the scene: the light follows the node's absolute
// transformation (its transformation source points at the node's matrix, no copying),
// registers in the light pass and is handed to the video driver when drawn.
//
//   CLightSceneNode* light = new CLightSceneNode(-1, position, SColorf(1, 1, 1, 1), 40.0f);
//   parent->addChild(light);   // drawn each frame: driver->addDynamicLight(light->getLight())
//
// The box, and with it culling, follow the light's kind and radius: a point or spot light
// culls by a box of half-size radius x radius x 0.5, a directional light never culls.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/ISceneNode.h"
#include "video/CLight.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

class CLightSceneNode : public ISceneNode {
 public:
  CLightSceneNode(int id, const core::vector3df& position, const video::SColorf& color, float radius);
  // A default light; the argument has no effect.
  explicit CLightSceneNode(bool unused);
  // A light still shared with others keeps the node's last transformation.
  ~CLightSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  // Recomputed first when the light's kind changed since the box was made.
  const core::aabbox3df& getBoundingBox() const override;
  uint32_t getType() const override { return ESNT_LIGHT; }
  ISceneNode* clone() override;
  // The node's attributes, then the light's in the group "Light".
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // The box and culling type from the light's kind and radius.
  void doLightRecalc();
  const boost::intrusive_ptr<video::CLight>& getLight() const { return Light; }

 private:
  // Used by clone: the light given, bound to this node.
  CLightSceneNode(const boost::intrusive_ptr<video::CLight>& light, video::STransformationSource* source);
  void bindSource();

  video::STransformationSource* Source;
  boost::intrusive_ptr<video::CLight> Light;
  uint32_t CachedType;
  core::aabbox3df Box;
};

}  // namespace scene
}  // namespace strova
