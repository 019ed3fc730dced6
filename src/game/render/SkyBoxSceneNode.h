// A track's sky: an ordinary mesh (a box or dome modelled around the origin) that always
// stays centred on the active camera, drawn in the engine's unsorted pass 2 before
// everything else, with depth testing off so that it never hides anything.
//
//   SkyBoxSceneNode* sky = new SkyBoxSceneNode(mesh, -1, origin, identity, one);
//   root->addChild(sky); sky->drop();
//
// The node's own position, rotation and scale are ignored: it draws at a pure
// translation to the camera. Without an active camera it draws nothing. Its materials'
// renderers lose depth testing for good (every material of those renderers).
#pragma once

#include "scene/nodes/CMeshSceneNode.h"

class SkyBoxSceneNode : public strova::scene::CMeshSceneNode {
 public:
  SkyBoxSceneNode(const boost::intrusive_ptr<strova::scene::IMesh>& mesh, int id,
                  const strova::core::vector3df& position, const strova::core::quaternion& rotation,
                  const strova::core::vector3df& scale);
  ~SkyBoxSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }
  uint32_t getType() const override { return strova::scene::ESNT_SKY_BOX; }

 private:
  strova::core::aabbox3df m_box;
};
