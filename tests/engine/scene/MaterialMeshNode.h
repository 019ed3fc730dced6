// A mesh node that files its one entry with the material of its first buffer (solid or
// transparent by that material), as the asset mesh nodes do: the solid list then sorts
// it by material, so that compiling a subtree of them makes one batch per material run
// whatever the nodes' addresses.
#pragma once

#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace kestrtest {

class CMaterialMeshNode : public strova::scene::CMeshSceneNode {
 public:
  using strova::scene::CMeshSceneNode::CMeshSceneNode;

  bool onRegisterSceneNode() override {
    strova::scene::CSceneManager* manager = getSceneManager();
    if (!manager || !getMesh() || getMesh()->getMeshBufferCount() == 0) return true;
    boost::intrusive_ptr<strova::video::CMaterial> material = getMesh()->getMaterial(0);
    manager->registerNodeForRendering(this, material, nullptr,
                                      blends(material.get()) ? strova::scene::ERP_TRANSPARENT
                                                             : strova::scene::ERP_SOLID);
    return true;
  }

  static bool blends(const strova::video::CMaterial* material) {
    if (!material || !material->Renderer) return false;
    const strova::video::STechnique& t = material->Renderer->getTechnique(material->getTechnique());
    return t.PassCount && t.Passes[0].RenderState.BlendEnable;
  }
};

}  // namespace kestrtest
