/*
 * Finds materials, nodes and shader parameters in a scene tree and writes colours, floats and
 * textures into them. One-off writes look the parameter up on each call. For a colour written
 * repeatedly, AddColour6Targets does the lookup once and SetColour6Targets then only writes. A
 * material without a renderer, or without the parameter, is left as it is.
 */
#include "game/car/CarMaterials.h"

#include <cstring>

#include "scene/ISceneNode.h"
#include "video/EShaderParameterTypes.h"
#include "video/ITexture.h"
#include "video/SColor.h"
#include "video/material/CMaterial.h"

// The match is case-sensitive and may sit anywhere in the name; a missing renderer, name or text
// gives false.
bool MaterialRendererNameHas(const strova::video::CMaterial& material, const char* text) {
  const char* name = material.Renderer ? material.Renderer->Name : nullptr;
  return name && text && std::strstr(name, text) != nullptr;
}

void SetMaterialFloat(strova::video::CMaterial& material, const char* name, float value) {
  if (!material.Renderer) return;
  const uint16_t id = material.Renderer->getParameterID(name);
  if (id != 0xffff) material.setParameterCvt(id, 0, value);
}

namespace {
// The first parameter of type 6, "Diffuse Color" (0xffff when there is none). Call with a
// renderer.
uint16_t Colour6Id(const strova::video::CMaterial& material) {
  return material.Renderer->getParameterID(strova::video::EPST_DIFFUSE_COLOR, 0);
}
}  // namespace

void SetMaterialColour6(strova::video::CMaterial& material, const float rgba[4]) {
  if (!material.Renderer) return;
  // An unknown id writes nothing.
  material.setParameterCvt(Colour6Id(material), 0, strova::video::SColorf(rgba[0], rgba[1], rgba[2], rgba[3]));
}

// Appends without clearing, so several trees can share one list.
void AddColour6Targets(strova::scene::ISceneNode* root, std::vector<SColour6Target>& targets) {
  ForEachMaterial(root, [&targets](strova::video::CMaterial& m) {
    if (!m.Renderer) return;
    const uint16_t id = Colour6Id(m);
    if (id == 0xffff) return;
    // Nodes may share a material: two nodes with the same one yield a single target.
    for (const SColour6Target& known : targets)
      if (known.Material == &m) return;
    targets.push_back(SColour6Target{&m, id});
  });
}

// Nothing is checked here: the materials must still be alive, and each Id is the one its renderer
// gave at collection.
void SetColour6Targets(const std::vector<SColour6Target>& targets, const float rgba[4]) {
  const strova::video::SColorf colour(rgba[0], rgba[1], rgba[2], rgba[3]);
  for (const SColour6Target& target : targets) target.Material->setParameterCvt(target.Id, 0, colour);
}

// The returned pointer carries no reference, so it lasts only while something else keeps the
// material.
strova::video::CMaterial* FirstMaterial(strova::scene::ISceneNode* node) {
  if (!node || node->getMaterialCount() == 0) return nullptr;
  return node->getMaterial(0).get();
}

// Depth first: a match deep under the first child wins over the second child itself.
strova::scene::ISceneNode* FindNode(strova::scene::ISceneNode* root, const char* name) {
  if (!root || !name) return nullptr;
  if (std::strcmp(root->getName(), name) == 0) return root;
  for (strova::scene::ISceneNode* child : root->getChildren())
    if (strova::scene::ISceneNode* found = FindNode(child, name)) return found;
  return nullptr;
}

void SetMaterialSecondTexture(strova::video::CMaterial& material, strova::video::ITexture* texture) {
  int samplers = 0;
  for (uint16_t id = 0; id < material.getParameterDefCount(); ++id) {
    const strova::video::SShaderParameterDef* def = material.getParameterDef(id);
    if (!def || !strova::video::isSamplerValueType(def->ValueType)) continue;
    // With parameters sampler, float, sampler, the count reaches 2 at id 2, which is written; with
    // fewer than two samplers nothing changes.
    if (++samplers < 2) continue;
    material.setParameterCvt(id, 0, boost::intrusive_ptr<strova::video::ITexture>(texture));
    return;
  }
}
