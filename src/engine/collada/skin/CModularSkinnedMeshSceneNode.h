// Draws a modular skinned mesh and offers its category choice: one enumeration attribute
// per category, named after it, whose literals are the category's module names followed
// by "not used (-1)" (which empties the category when read back).
#pragma once

#include "collada/skin/CSkinnedMeshSceneNode.h"

namespace strova {
namespace collada {

class CModularSkinnedMesh;

class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode {
 public:
  CModularSkinnedMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const res::Record& node, int id,
                               const core::vector3df& position, const core::quaternion& rotation,
                               const core::vector3df& scale);
  ~CModularSkinnedMeshSceneNode() override;

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  uint32_t getType() const override;

  int setCategoryModule(int slot, int module);
  int setCategoryModule(const char* category, const char* module);
  int getCategoryModuleCount(int category) const;
  int getCategoryCount() const;
  const char* getModuleName(int category, int module) const;
  const char* getCurrentModuleName(int slot) const;
  int getCurrentModuleId(int slot) const;
  int getModuleId(const char* name) const;
  const char* getCategoryName(int category) const;
  int getCategoryId(const char* name) const;

 private:
  CModularSkinnedMesh* modularMesh() const;
};

}  // namespace collada
}  // namespace strova
