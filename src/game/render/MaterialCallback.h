// Keeps compiled nodes' materials through static batch compilation. While the engine
// compiles, its batch driver reports every material it replaces by a batch material; the
// callback records the node's material under the batch material's 64-bit hash code (the
// first recorded wins). Afterwards RecursiveRestoreNodeMtl2 walks the compiled tree and
// gives each mesh-drawing node whose material's hash is recorded the recorded material.
//
//   MaterialCallback switches;
//   batchDriver->setMaterialCallback(&switches);
//   node = compile(...);
//   batchDriver->setMaterialCallback(nullptr);
//   RecursiveRestoreNodeMtl2(node, switches.m_materials);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <map>

#include "scene/batch/CBatchDriver.h"

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class MaterialCallback : public strova::video::IMaterialCallback {
 public:
  typedef std::map<uint64_t, boost::intrusive_ptr<strova::video::CMaterial>> MaterialMap;

  // Records first under second's hash code unless that code is already recorded.
  void onSetMaterial(const boost::intrusive_ptr<strova::video::CMaterial>& first,
                     const boost::intrusive_ptr<strova::video::CMaterial>& second) override;

  MaterialMap m_materials;
};

// Depth first, the node before its children: for each material i of a batch grid, batch,
// asset mesh, asset skinned mesh or engine mesh node whose hash code is in the map, the
// node's mesh gets the mapped material as material i (no vertex-attribute map).
void RecursiveRestoreNodeMtl2(strova::scene::ISceneNode* node, const MaterialCallback::MaterialMap& materials);
