/*
 * Forwards category and module calls from the scene node to the modular mesh it draws, and turns
 * the choice in each category into a saved attribute and back. The node keeps no choice of its
 * own: every call fetches the mesh through modularMesh and answers with a fallback value when
 * there is none. Saving writes module names as enumeration literals, and loading looks the modules
 * up by those names again.
 */
#include "collada/skin/CModularSkinnedMeshSceneNode.h"

#include <vector>

#include "collada/skin/CModularSkinnedMesh.h"
#include "collada/database/ColladaNodeTypes.h"
#include "io/IAttributes.h"

namespace strova {
namespace collada {

namespace {

const char* const kNotUsed = "not used (-1)";

}  // namespace

CModularSkinnedMeshSceneNode::CModularSkinnedMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh,
                                                           const res::Record& node, int id,
                                                           const core::vector3df& position,
                                                           const core::quaternion& rotation,
                                                           const core::vector3df& scale)
    : CSkinnedMeshSceneNode(mesh, node, id, position, rotation, scale) {}

CModularSkinnedMeshSceneNode::~CModularSkinnedMeshSceneNode() = default;

// The type is tested before the cast because the inherited mesh pointer can hold another kind of
// mesh or nothing. Callers must test the result for null.
CModularSkinnedMesh* CModularSkinnedMeshSceneNode::modularMesh() const {
  return Mesh && Mesh->getType() == EMT_MODULAR_SKINNED ? static_cast<CModularSkinnedMesh*>(Mesh.get()) : nullptr;
}

uint32_t CModularSkinnedMeshSceneNode::getType() const { return ESNT_COLLADA_MODULAR_SKIN_MESH; }

void CModularSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out,
                                                       io::SAttributeReadWriteOptions* options) const {
  // This runs before the mesh test, so the plain node attributes are written even when the mesh is
  // not modular.
  scene::ISceneNode::serializeAttributes(out, options);
  const CModularSkinnedMesh* mesh = modularMesh();
  if (!mesh || !out) return;
  for (int c = 0; c < mesh->getCategoryCount(); ++c) {
    // The list is rebuilt for each category. With two modules it holds their two names, the unused
    // literal and a null: four entries.
    std::vector<const char*> literals;
    const int count = mesh->getCategoryModuleCount(c);
    for (int m = 0; m < count; ++m) literals.push_back(mesh->getModuleName(c, m));
    literals.push_back(kNotUsed);
    // addEnum receives no count, so this null marks where the literals end.
    literals.push_back(nullptr);
    out->addEnum(mesh->getCategoryName(c), mesh->getCurrentModuleId(c), literals.data(), false);
  }
}

void CModularSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  scene::ISceneNode::deserializeAttributes(in, options);
  CModularSkinnedMesh* mesh = modularMesh();
  if (!mesh || !in) return;
  // The choice is found by the module's name and not by its position in the literals, so
  // reordering a category's modules does not change what a saved name selects.
  for (int c = 0; c < mesh->getCategoryCount(); ++c)
    mesh->setCategoryModule(c, mesh->getModuleId(in->getEnum(mesh->getCategoryName(c))), true);
}

// Both setters pass true for update, so a caller that wants to delay the update has to use the
// mesh itself.
int CModularSkinnedMeshSceneNode::setCategoryModule(int slot, int module) {
  CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->setCategoryModule(slot, module, true) : 0;
}

int CModularSkinnedMeshSceneNode::setCategoryModule(const char* category, const char* module) {
  CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->setCategoryModule(category, module, true) : 0;
}

int CModularSkinnedMeshSceneNode::getCategoryModuleCount(int category) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getCategoryModuleCount(category) : 0;
}

int CModularSkinnedMeshSceneNode::getCategoryCount() const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getCategoryCount() : 0;
}

const char* CModularSkinnedMeshSceneNode::getModuleName(int category, int module) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getModuleName(category, module) : nullptr;
}

const char* CModularSkinnedMeshSceneNode::getCurrentModuleName(int slot) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getCurrentModuleName(slot) : nullptr;
}

// The fallback is -1 and not 0, because 0 is a valid index.
int CModularSkinnedMeshSceneNode::getCurrentModuleId(int slot) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getCurrentModuleId(slot) : -1;
}

int CModularSkinnedMeshSceneNode::getModuleId(const char* name) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getModuleId(name) : -1;
}

const char* CModularSkinnedMeshSceneNode::getCategoryName(int category) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getCategoryName(category) : nullptr;
}

int CModularSkinnedMeshSceneNode::getCategoryId(const char* name) const {
  const CModularSkinnedMesh* mesh = modularMesh();
  return mesh ? mesh->getCategoryId(name) : -1;
}

}  // namespace collada
}  // namespace strova
