// An asset node that turns itself, and everything below it, toward the active camera each
// time its absolute transformation is updated: freely (its axis a points at the camera,
// its reference axis b fixing the rest of the frame) or about the axis b only. The turn
// sits between the parent's translation and the parent's rotation and scale. It draws
// nothing itself; its children carry the geometry. Without an active camera it is an
// ordinary asset node; without a parent it turns as if the parent were the identity.
//
// The settings block of the node record: mode (2 = about one axis), facing source (2 =
// the camera's view axes, else the direction from the parent to the camera), a, b.
#pragma once

#include "collada/nodes/CSceneNode.h"

namespace strova {
namespace collada {

class CBillboardSceneNode : public CSceneNode {
 public:
  enum { EBM_AXIS = 2 };
  enum { EBF_VIEW_AXES = 2 };

  CBillboardSceneNode(const CColladaDatabase& database, const res::Record& node);
  ~CBillboardSceneNode() override;

  void updateAbsolutePosition(bool recursive) override;
  // The box from getBoundingBox placed by the parent's transformation, not the node's own
  // (which holds the turn).
  const core::aabbox3df& getTransformedBoundingBox() const override;
  // The asset node's box widened to the sphere the turn can sweep: a cube of the larger
  // corner distance, or, turning about a main axis, that axis's extent kept.
  void computeBoundingBox() override;
  using CSceneNode::computeBoundingBox;

 private:
  res::Record settings() const;
};

}  // namespace collada
}  // namespace strova
