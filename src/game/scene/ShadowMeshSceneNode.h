// The player car's projected shadow over an ordinary mesh (the car model's low-resolution
// part): the car's own mesh drawn flattened onto the ground, as seen from a far light, with
// the material "Car Projected Shadow", in the game's blended pass 13.
//
//   ShadowMeshSceneNode* s = new ShadowMeshSceneNode(driver, mesh, carRoot, sun, -1, pos, rot, scale);
//   smgr->getRootSceneNode()->addChild(s); s->drop();
//
// Each draw puts the shadow material into the buffer it draws and the mesh's own back
// afterwards. The node's boxes are the car's; it is never culled. Render thread only.
#pragma once

#include "game/scene/ProjectedShadow.h"
#include "scene/nodes/CMeshSceneNode.h"

class ShadowMeshSceneNode : public strova::scene::CMeshSceneNode, public ProjectedShadow {
 public:
  // 's', 'h', 'd', 'w', the first in the lowest byte.
  static constexpr uint32_t Type = 's' | ('h' << 8) | ('d' << 16) | (uint32_t('w') << 24);

  ShadowMeshSceneNode(strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::scene::IMesh>& mesh,
                      strova::scene::ISceneNode* target, strova::core::vector3df light, int id,
                      const strova::core::vector3df& position, const strova::core::quaternion& rotation,
                      const strova::core::vector3df& scale);
  ~ShadowMeshSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const strova::core::aabbox3df& getBoundingBox() const override;
  const strova::core::aabbox3df& getTransformedBoundingBox() const override;
  uint32_t getType() const override { return Type; }
  // Draws buffer renderData - 1 with its current material under the node's transformation.
  virtual void renderMesh(void* renderData);

  void UpdateShadow(void* renderData);
};
