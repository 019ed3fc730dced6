/*
 * Records which material each batch material replaced, then puts the recorded ones back on the
 * nodes. The link between the two phases is the batch material's hash code, so the restore must
 * run while the nodes still carry the batch materials.
 */
#include "game/render/MaterialCallback.h"

#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

using namespace strova;

namespace {

bool drawsAMesh(uint32_t type) {
  static const uint32_t types[5] = {
      scene::makeSceneNodeType('b', 'g', 's', 'n'), scene::makeSceneNodeType('b', 'a', 's', 'n'),
      scene::makeSceneNodeType('d', 'a', 'e', 'm'), scene::makeSceneNodeType('d', 'a', 'e', 's'),
      scene::makeSceneNodeType('m', 'e', 's', 'h')};
  for (uint32_t t : types)
    if (t == type) return true;
  return false;
}

void restoreNode(scene::ISceneNode* node, const MaterialCallback::MaterialMap& materials) {
  // An empty map or another node type skips only this node; the caller still descends into its
  // children.
  if (materials.empty() || !drawsAMesh(node->getType())) return;
  scene::IMeshSceneNode* meshNode = dynamic_cast<scene::IMeshSceneNode*>(node);
  const boost::intrusive_ptr<scene::IMesh> mesh = meshNode ? meshNode->getMesh() : nullptr;
  if (!mesh) return;
  for (unsigned int i = 0, n = node->getMaterialCount(); i < n; ++i) {
    const boost::intrusive_ptr<video::CMaterial> material = node->getMaterial(i);
    if (!material) continue;
    // The node's present material is the key, and a material without a record stays as it is.
    const auto found = materials.find(material->getHashCode());
    if (found != materials.end()) mesh->setMaterial(i, found->second, nullptr);
  }
}

}  // namespace

void MaterialCallback::onSetMaterial(const boost::intrusive_ptr<video::CMaterial>& first,
                                     const boost::intrusive_ptr<video::CMaterial>& second) {
  // Without a second material there is no hash code to record under.
  if (!second) return;
  m_materials.emplace(second->getHashCode(), first);  // an existing key keeps its material
}

void RecursiveRestoreNodeMtl2(scene::ISceneNode* node, const MaterialCallback::MaterialMap& materials) {
  if (!node) return;
  restoreNode(node, materials);
  for (scene::ISceneNode* child : node->getChildren()) RecursiveRestoreNodeMtl2(child, materials);
}
