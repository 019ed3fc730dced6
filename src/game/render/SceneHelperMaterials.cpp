// The scene helper's material functions: techniques by name, simple built-in materials,
// the fog and lighting techniques, and materials replaced over a subtree.
#include <cstring>

#include "collada/database/ColladaNodeTypes.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/material/CMaterialVertexAttributeMap.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

namespace {

// An empty one goes with each setMaterial call below.
typedef boost::intrusive_ptr<video::CMaterialVertexAttributeMap> MapPtr;

// Null while there is no driver, so callers test the result before use.
video::CMaterialRendererManager* renderers() {
  video::IVideoDriver* driver = GetGameDriver();
  return driver ? driver->getMaterialRendererManager() : nullptr;
}

// The parameter's id belongs to the renderer, so it is looked up through the material's own one. A
// null material is accepted, which lets callers pass on a failed creation unchecked.
void setFirstTexture(video::CMaterial* material, const boost::intrusive_ptr<video::ITexture>& texture) {
  if (!material || !material->Renderer) return;
  material->setParameter(material->Renderer->getParameterID(video::EPST_TEXTURE, 0), 0u, texture);
}

}  // namespace

// Guards the unchecked cast in MeshOf: a type added here must belong to a class derived from
// IMeshSceneNode.
bool SceneHelper::IsMeshNode(const ISceneNode* node) {
  if (!node) return false;
  const uint32_t type = node->getType();
  return type == scene::ESNT_MESH || type == collada::ESNT_COLLADA_MESH || type == collada::ESNT_COLLADA_SKIN_MESH;
}

// Null for a null node or one of another type, so callers can pass nodes straight in and test just
// the mesh.
boost::intrusive_ptr<scene::IMesh> SceneHelper::MeshOf(ISceneNode* node) {
  if (!IsMeshNode(node)) return nullptr;
  return static_cast<scene::IMeshSceneNode*>(node)->getMesh();
}

// Compares whole names, case included, and returns the first match. Techniques without a name are
// passed over, and -1 means no match or a null argument.
int SceneHelper::GetMaterialTechniqueID(const video::CMaterialRenderer* renderer, const char* name) {
  if (!renderer || !name) return -1;
  for (uint8_t t = 0; t < renderer->TechniqueCount; ++t) {
    const char* techniqueName = renderer->getTechnique(t).Name.get();
    if (techniqueName && std::strcmp(techniqueName, name) == 0) return t;
  }
  return -1;
}

// Returns null when there is no manager. A null texture doesn't stop the material from being made.
SceneHelper::MaterialPtr SceneHelper::CreateMaterialWithTexture(video::E_MATERIAL_TYPE type,
                                                                const TexturePtr& texture) {
  video::CMaterialRendererManager* manager = renderers();
  MaterialPtr material = manager ? manager->createMaterialInstance(type) : nullptr;
  setFirstTexture(material.get(), texture);
  return material;
}

// A missing name or texture manager turns into a null texture, so the caller still gets a
// material, just without a picture.
SceneHelper::MaterialPtr SceneHelper::CreateMaterialWithTexture(video::E_MATERIAL_TYPE type,
                                                                const char* textureName) {
  video::IVideoDriver* driver = GetGameDriver();
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  const TexturePtr texture = textures && textureName ? textures->getTexture(textureName, nullptr) : nullptr;
  return CreateMaterialWithTexture(type, texture);
}

SceneHelper::MaterialPtr SceneHelper::CreateGenericTexturedMaterial(const TexturePtr& texture) {
  video::CMaterialRendererManager* manager = renderers();
  if (!manager) return nullptr;
  // The renderer is requested before the instance of the same type, so that the type is set up by
  // the time the material is made. CreateGenericMaterial keeps the same order.
  manager->createMaterialRenderer(video::EMT_UNLIT_TEXTURED_NO_DEPTH);
  MaterialPtr material = manager->createMaterialInstance(video::EMT_UNLIT_TEXTURED_NO_DEPTH);
  setFirstTexture(material.get(), texture);
  return material;
}

// rgba points to four floats; null leaves the new material with the colour it was created with.
SceneHelper::MaterialPtr SceneHelper::CreateGenericMaterial(const float* rgba) {
  video::CMaterialRendererManager* manager = renderers();
  if (!manager) return nullptr;
  manager->createMaterialRenderer(video::EMT_UNLIT_NON_TEXTURED_BLEND_MATERIAL_COLOR);
  MaterialPtr material = manager->createMaterialInstance(video::EMT_UNLIT_NON_TEXTURED_BLEND_MATERIAL_COLOR);
  if (material && rgba) SetFirstDiffuseColor(*material, rgba);
  return material;
}

// Picks the form by the type the renderer declares: a four-float parameter takes the values
// unchanged, another type gets a byte colour through the converting setter. rgba is read without a
// null test, so it must hold four floats, from 0 to 1 for the byte form.
void SceneHelper::SetFirstDiffuseColor(video::CMaterial& material, const float* rgba) {
  if (!material.Renderer) return;
  const uint16_t id = material.Renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0);
  const video::SShaderParameterDef* def = material.Renderer->getParameterDef(id);
  if (!def) return;
  if (def->ValueType == video::ESPVT_FLOAT4) {
    // Floats go in directly here, which avoids the rounding of the byte form, where 0.5 becomes
    // 127.
    material.setParameter(id, 0u, core::vector4d<float>(rgba[0], rgba[1], rgba[2], rgba[3]));
  } else {
    // Cut to integers, as the colour bytes are.
    const video::SColor color(static_cast<unsigned>(rgba[0] * 255.0f), static_cast<unsigned>(rgba[1] * 255.0f),
                              static_cast<unsigned>(rgba[2] * 255.0f), static_cast<unsigned>(rgba[3] * 255.0f));
    material.setParameterCvt(id, 0u, color);
  }
}

// Changes this node's materials and leaves its children alone.
void SceneHelper::SetNodeFogLightingEnabled(ISceneNode* node, bool fog, bool lighting) {
  if (!node || node->getMaterialCount() == 0) return;
  // The index is built from two bits: 0 for neither, 1 for fog, 2 for lighting, 3 for both. It
  // relies on the renderers listing their techniques in that order.
  const uint8_t technique = static_cast<uint8_t>((fog ? 1 : 0) + (lighting ? 2 : 0));
  for (unsigned int i = 0; i < node->getMaterialCount(); ++i) {
    const MaterialPtr material = node->getMaterial(i);
    if (!material) continue;
    const char* name = material->Name.get();
    // Materials with either mark in their name keep their technique. The mark may stand anywhere
    // in the name, and a material without a name is treated as a plain one.
    if (name && (std::strstr(name, "_reflection") || std::strstr(name, "_alphatest"))) continue;
    // A renderer without that technique keeps the material's own: drawing would read past
    // the renderer's techniques.
    if (material->Renderer && technique >= material->Renderer->TechniqueCount) continue;
    material->Technique = technique;
  }
}

// Works through the materials of the node itself, mesh or not, and then down the subtree. The
// colour is written into the material object, so another node holding the same object changes
// colour too.
void SceneHelper::SetDiffuseColor(ISceneNode* node, video::SColor color) {
  if (!node) return;
  for (unsigned int i = 0; i < node->getMaterialCount(); ++i) {
    const MaterialPtr material = node->getMaterial(i);
    if (material && material->Renderer)
      material->setParameterCvt(material->Renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0), 0u, color);
  }
  for (ISceneNode* child : node->getChildren()) SetDiffuseColor(child, color);
}

// Matches by pointer, not by name, so an equal copy of oldMaterial is left alone. A null
// oldMaterial matches the buffers that have no material. Nodes without a mesh are still searched
// for children.
void SceneHelper::ReplaceMaterial(ISceneNode* node, const MaterialPtr& newMaterial, const MaterialPtr& oldMaterial) {
  if (!node) return;
  if (const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(node)) {
    for (unsigned int b = 0; b < mesh->getMeshBufferCount(); ++b)
      if (mesh->getMaterial(b) == oldMaterial) mesh->setMaterial(b, newMaterial, MapPtr());
  }
  for (ISceneNode* child : node->getChildren()) ReplaceMaterial(child, newMaterial, oldMaterial);
}

// Like ReplaceMaterial but without the comparison: the buffers of the whole subtree end up sharing
// one material object, so a later change to it shows on them all.
void SceneHelper::SetMaterial(ISceneNode* node, const MaterialPtr& material) {
  if (!node) return;
  if (const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(node)) {
    for (unsigned int b = 0; b < mesh->getMeshBufferCount(); ++b) mesh->setMaterial(b, material, MapPtr());
  }
  for (ISceneNode* child : node->getChildren()) SetMaterial(child, material);
}

// Sets the buffers of the single node that GetMeshFromNode picks, without going down the subtree.
// MeshOf turns a null or non-mesh node into a null mesh.
void SceneHelper::AssignMaterialToNodeMesh(ISceneNode* node, const MaterialPtr& material) {
  const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(GetMeshFromNode(node));
  if (!mesh) return;
  for (unsigned int b = 0; b < mesh->getMeshBufferCount(); ++b) mesh->setMaterial(b, material, MapPtr());
}

void SceneHelper::SetColladaMaterialType(ISceneNode* node, video::E_MATERIAL_TYPE type) {
  if (!node) return;
  const uint32_t nodeType = node->getType();
  // Stricter than IsMeshNode: a plain ESNT_MESH node is left unchanged.
  if (nodeType != collada::ESNT_COLLADA_MESH && nodeType != collada::ESNT_COLLADA_SKIN_MESH) return;
  const boost::intrusive_ptr<scene::IMesh> mesh = MeshOf(node);
  video::CMaterialRendererManager* manager = renderers();
  if (!mesh || !manager) return;
  // Asks for a new instance per buffer, so the buffers don't share one material as they do after
  // SetMaterial. Textures and colours of the old materials are not carried over.
  for (unsigned int b = 0; b < mesh->getMeshBufferCount(); ++b)
    mesh->setMaterial(b, manager->createMaterialInstance(type), MapPtr());
}
