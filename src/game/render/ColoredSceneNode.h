// A mesh node that draws its mesh tinted with a colour of its own: the colour goes into
// material 0's "Diffuse Color" just before the draw and white is put back right after,
// so nobody else sharing the material sees the tint outside this node's draw.
//
//   ColoredSceneNode* node = new ColoredSceneNode(mesh, -1, position, rotation, scale);
//   parent->addChild(node); node->drop();
//   node->setDiffuseColor(0, 0, 0, 255);   // drawn black from the next frame on
//
// A material 0 without a "Diffuse Color" parameter draws untinted. Render thread only.
#pragma once

#include "scene/nodes/CMeshSceneNode.h"

class ColoredSceneNode : public strova::scene::CMeshSceneNode {
 public:
  ColoredSceneNode(const boost::intrusive_ptr<strova::scene::IMesh>& mesh, int id,
                   const strova::core::vector3df& position, const strova::core::quaternion& rotation,
                   const strova::core::vector3df& scale);
  ~ColoredSceneNode() override;

  void render(void* renderData) override;
  virtual void setDiffuseColor(int red, int green, int blue, int alpha);

  int m_red, m_green, m_blue, m_alpha;
};
