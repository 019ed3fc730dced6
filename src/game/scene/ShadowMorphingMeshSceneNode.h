// The player car's projected shadow over its morphing (damage) mesh: the scene-file mesh
// node's drawing of each prepared buffer with "Car Projected Shadow", flattened onto the
// ground, in the game's blended pass 13. Unlike the ordinary variant the shadow material
// stays in the mesh after drawing. Render thread only.
#pragma once

#include "collada/nodes/CMeshSceneNode.h"
#include "game/scene/ProjectedShadow.h"

class ShadowMorphingMeshSceneNode : public strova::collada::CMeshSceneNode, public ProjectedShadow {
 public:
  static constexpr uint32_t Type = 's' | ('h' << 8) | ('d' << 16) | (uint32_t('w') << 24);

  // node: the scene-file node description, may be null.
  ShadowMorphingMeshSceneNode(strova::video::IVideoDriver* driver,
                              const boost::intrusive_ptr<strova::collada::IMesh>& mesh,
                              strova::scene::ISceneNode* target, strova::core::vector3df light,
                              const strova::res::Record& node, int id, const strova::core::vector3df& position,
                              const strova::core::quaternion& rotation, const strova::core::vector3df& scale);
  ~ShadowMorphingMeshSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const strova::core::aabbox3df& getBoundingBox() const override;
  const strova::core::aabbox3df& getTransformedBoundingBox() const override;
  uint32_t getType() const override { return Type; }

  void UpdateShadow(void* renderData);
};
